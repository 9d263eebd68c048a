#include "NumberBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include "TextBoxGuard.h"
#include "basStandardCtrl.h"

namespace ob {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Pasted or composed text meets the same rule as typed keys.
class ShapeValidator : public ExplainedRule {
public:
    explicit ShapeValidator(NumberBox* box) : ExplainedRule(box), box_(box) {}
    State validate(QString& input, int&) const override { return box_->Shaped(input) ? Acceptable : Invalid; }
    QString why() const override
    {
        if (box_->allowMinus && box_->allowPoint)
            return QStringLiteral("この欄には数字 (0～9)、先頭の「-」と「.」(1 つ) だけを入力できます。");
        if (box_->allowMinus)
            return QStringLiteral("この欄には数字 (0～9) と先頭の「-」だけを入力できます。");
        if (box_->allowPoint)
            return QStringLiteral("この欄には数字 (0～9) と「.」(1 つ) だけを入力できます。");
        return QStringLiteral("この欄には数字 (0～9) だけを入力できます。");
    }

private:
    NumberBox* box_;
};

} // namespace

NumberBox::NumberBox(QWidget* parent, const char* name, int maxLength)
    : QLineEdit(parent)
{
    setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        setMaxLength(maxLength);
    // The guard narrows full-width digits and signs first, by every way a
    // text comes; the shape then judges the narrow text.
    AddTextRule(this, new ShapeValidator(this));
    TakeNumbers(this);
}

bool NumberBox::Shaped(const QString& text) const
{
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only "0"-"9": an Arabic-Indic or Devanagari digit is no digit of a value.
        if (IsDigit(c))
            continue;
        if (allowMinus && c == QLatin1Char('-') && i == 0)
            continue;
        if (allowPoint && c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

void NumberBox::ConvertNow()
{
    if (onLeave && !text().isEmpty())
        setText(onLeave(text()));
}

void NumberBox::DropLastCharacter()
{
    setFocus();
    if (!text().isEmpty())
        setText(text().left(text().size() - 1));
    setCursorPosition(text().size());
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace && text().isEmpty() && onBackspaceWhenEmpty && onBackspaceWhenEmpty())
        return;
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        // A full-width key types its narrow character, as the guard narrows a paste.
        const QChar c = NarrowKeyChar(typed.at(0));
        // The text as it would stand with the key typed over the selection.
        QString after = text();
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        after.replace(from, selectedText().size(), c);
        if ((!IsDigit(c) && !(allowMinus && c == QLatin1Char('-')) && !(allowPoint && c == QLatin1Char('.'))) ||
            !Shaped(after)) {
            QApplication::beep();
            return;
        }
        if (c != typed.at(0)) {
            insert(QString(c));
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    ConvertNow();
}

namespace {
// Backspace on OK goes back into the last box.
class BackspaceButton : public QPushButton {
public:
    BackspaceButton(const QString& text, QWidget* parent, NumberBox* back)
        : QPushButton(text, parent)
        , back_(back)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Backspace) {
            back_->DropLastCharacter();
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }

private:
    NumberBox* back_;
};
} // namespace

QPushButton* MakeBackspaceButton(const QString& text, QWidget* parent, NumberBox* back)
{
    return new BackspaceButton(text, parent, back);
}

} // namespace ob
