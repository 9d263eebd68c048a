#include "TextBoxGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

#include "text/TextRules.h"

namespace ob {

namespace {

const char* const kOneLine = "obTakesNoLineBreaks";
const char* const kGuardedDocument = "obGuardedDocument";

bool isLineBreak(char16_t c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

// Takes the refused characters out of every text the box is given and keeps
// the caret where it stood among the others; then the box's own validator,
// if it had one, judges what is left.
class ControlCharacterValidator : public QValidator {
public:
    ControlCharacterValidator(const QValidator* inner, QObject* parent) : QValidator(parent), inner_(inner) {}

    State validate(QString& input, int& pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int caret = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const char16_t c = input.at(i).unicode();
            if (TextRules::isRefusedInTextBox(c) || isLineBreak(c)) {
                if (i < pos)
                    --caret;
                continue;
            }
            kept += input.at(i);
        }
        if (kept.size() != input.size()) {
            input = kept;
            pos = qMax(0, caret);
        }
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (inner_)
            inner_->fixup(input);
    }

private:
    QPointer<const QValidator> inner_;
};

// Removes the refused characters of what an edit just put into doc, in the
// same undo step as that edit, so that one undo takes back the paste whole.
void dropRefused(QTextDocument* doc, int from, int added, bool keepLineBreaks)
{
    // The document's last paragraph end is its own, never the edit's.
    const int end = qMin(from + added, doc->characterCount() - 1);
    const auto refusedAt = [doc, keepLineBreaks](int at) {
        const char16_t c = doc->characterAt(at).unicode();
        return isLineBreak(c) ? !keepLineBreaks : TextRules::isRefusedInTextBox(c);
    };
    QTextCursor cursor(doc);
    bool joined = false;
    for (int i = end - 1; i >= from; --i) {
        if (!refusedAt(i))
            continue;
        int first = i;
        while (first > from && refusedAt(first - 1))
            --first;
        if (!joined) {
            cursor.joinPreviousEditBlock();
            joined = true;
        }
        cursor.setPosition(first);
        cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        i = first;
    }
    if (joined)
        cursor.endEditBlock();
}

template <class Box> void guardDocument(Box* box)
{
    QTextDocument* doc = box->document();
    if (!doc || box->property(kGuardedDocument).template value<QObject*>() == doc)
        return;
    box->setProperty(kGuardedDocument, QVariant::fromValue<QObject*>(doc));
    QPointer<Box> watched(box);
    QObject::connect(doc, &QTextDocument::contentsChange, box, [watched, doc](int from, int, int added) {
        if (!watched || added <= 0 || watched->isReadOnly() || watched->document() != doc)
            return;
        dropRefused(doc, from, added, !watched->property(kOneLine).toBool());
    });
}

void guardBox(QObject* object)
{
    if (auto* line = qobject_cast<QLineEdit*>(object)) {
        // A spin box's or date box's line takes numbers by its own rule and
        // must keep the validator the box gave it.
        if (!qobject_cast<QAbstractSpinBox*>(line->parent()))
            RefuseControlCharacters(line);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(object)) {
        RefuseControlCharacters(plain);
    } else if (auto* rich = qobject_cast<QTextEdit*>(object)) {
        RefuseControlCharacters(rich);
    } else if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->parent()) {
        // A text box takes drops on its viewport.
        if (auto* p = qobject_cast<QPlainTextEdit*>(widget->parent()); p && p->viewport() == widget)
            RefuseControlCharacters(p);
        else if (auto* r = qobject_cast<QTextEdit*>(widget->parent()); r && r->viewport() == widget)
            RefuseControlCharacters(r);
    }
}

// Meets every box when it is first polished (before it is shown), and again
// whenever it takes the focus or a drag, where its validator or document may
// have been replaced since.
class TextBoxGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FocusIn:
        case QEvent::DragEnter:
        case QEvent::InputMethod:
            guardBox(watched);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void RefuseControlCharacters(QLineEdit* box)
{
    if (!box || dynamic_cast<const ControlCharacterValidator*>(box->validator()))
        return;
    box->setValidator(new ControlCharacterValidator(box->validator(), box));
}

void RefuseControlCharacters(QPlainTextEdit* box)
{
    if (box)
        guardDocument(box);
}

void RefuseControlCharacters(QTextEdit* box)
{
    if (box)
        guardDocument(box);
}

void TakeNoLineBreaks(QWidget* box)
{
    if (box)
        box->setProperty(kOneLine, true);
}

void RefuseControlCharactersInTextBoxes()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || app->property("obTextBoxGuard").toBool())
        return;
    app->setProperty("obTextBoxGuard", true);
    app->installEventFilter(new TextBoxGuard(app));
    for (QWidget* widget : QApplication::allWidgets())
        guardBox(widget);
}

} // namespace ob
