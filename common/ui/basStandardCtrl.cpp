#include "basStandardCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include "TextBoxGuard.h"

#include "text/TextRules.h"

namespace ob {

namespace {

constexpr int kBackspace = 8;

bool isDigit(int code)
{
    return code >= '0' && code <= '9';
}

// Step 3 of every filter: digits and Backspace pass.
int digitOrBackspace(int code)
{
    return (isDigit(code) || code == kBackspace) ? code : 0;
}

// A sign goes in when the text holds none yet, or the selection holds all of
// them (typing replaces the selection).
int singleSign(int code, const QString& text, const QString& selected)
{
    const QChar c(code);
    const qsizetype inText = text.count(c);
    return (inText == 0 || selected.count(c) == inText) ? code : 0;
}

void beepUnless(int code)
{
    if (code == 0 && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

// What a filter takes from a paste, a drop or an input method: the text
// typing could have made, character by character as the keys would go in.
// Anything else is refused whole, as the box refuses the key. The box's
// guard has narrowed full-width digits and signs before this rule sees them.
class TypedTextRule : public ExplainedRule {
public:
    TypedTextRule(KeyFilterKind kind, QObject* parent) : ExplainedRule(parent), kind_(kind) {}

    QString why() const override
    {
        switch (kind_) {
        case KeyFilterKind::Digit:
            return QStringLiteral("この欄には数字 (0～9) だけを入力できます。");
        case KeyFilterKind::Integer:
            return QStringLiteral("この欄には数字 (0～9) と「-」(1 つ) だけを入力できます。");
        case KeyFilterKind::UnsignedDecimal:
            return QStringLiteral("この欄には数字 (0～9) と「.」(1 つ) だけを入力できます。");
        case KeyFilterKind::Decimal:
            return QStringLiteral("この欄には数字 (0～9)、「-」と「.」(各 1 つ) だけを入力できます。");
        case KeyFilterKind::DottedNumber:
            return QStringLiteral("この欄には数字 (0～9) と「.」だけを入力できます。");
        }
        return {};
    }

    State validate(QString& input, int&) const override
    {
        QString typed;
        typed.reserve(input.size());
        for (QChar c : input) {
            const int code = FilterKeyCode(kind_, typed, QString(), c.unicode());
            if (code == 0 || code == kBackspace)
                return Invalid;
            typed += QChar(char16_t(code));
        }
        return Acceptable;
    }

private:
    KeyFilterKind kind_;
};

// A value already longer than the keys would make (one stored so) may still
// be edited down, never grown. The box holds the changed text while its
// rules judge it, so the text it held before is kept from its last change.
// A number box's guard has narrowed its digits before this rule counts them:
// "２０２４" is the four bytes of 2024.
class BroughtByteRule : public ExplainedRule {
public:
    BroughtByteRule(int maxBytes, QLineEdit* box) : ExplainedRule(box), maxBytes_(maxBytes), held_(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { held_ = text; });
    }

    QString why() const override
    {
        return maxBytes_ >= 2 ? QStringLiteral("この欄には半角 %1 文字 (全角 %2 文字) までしか入力できません。")
                                    .arg(maxBytes_)
                                    .arg(maxBytes_ / 2)
                              : QStringLiteral("この欄には半角 %1 文字までしか入力できません。").arg(maxBytes_);
    }

    State validate(QString& input, int&) const override
    {
        const int bytes = TextRules::byteLength(input);
        if (bytes <= maxBytes_ || bytes <= TextRules::byteLength(held_))
            return Acceptable;
        return Invalid;
    }

private:
    int maxBytes_;
    QString held_;
};

void runFilter(KeyFilterKind kind, QLineEdit* box, int& keyCode)
{
    keyCode = FilterKeyCode(kind, box ? box->text() : QString(), box ? box->selectedText() : QString(), keyCode);
    beepUnless(keyCode);
}

} // namespace

QChar NarrowKeyChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t('0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0D: // full-width hyphen-minus
    case 0x2212: // minus sign
    case 0x30FC: // the long vowel mark an input method gives for "-"
        return QChar(u'-');
    case 0xFF0E: // full-width full stop
        return QChar(u'.');
    default:
        return c;
    }
}

int FilterKeyCode(KeyFilterKind kind, const QString& text, const QString& selected, int keyCode)
{
    if (keyCode <= 0 || keyCode > 0xFFFF)
        return 0;
    const int code = NarrowKeyChar(QChar(char16_t(keyCode))).unicode();
    switch (kind) {
    case KeyFilterKind::Digit:
        return digitOrBackspace(code);
    case KeyFilterKind::Integer:
        return code == '-' ? singleSign(code, text, selected) : digitOrBackspace(code);
    case KeyFilterKind::Decimal:
        return (code == '-' || code == '.') ? singleSign(code, text, selected) : digitOrBackspace(code);
    case KeyFilterKind::UnsignedDecimal:
    case KeyFilterKind::DottedNumber:
        if (code == '.')
            return kind == KeyFilterKind::DottedNumber ? code : singleSign(code, text, selected);
        if (code > 32 || code == kBackspace || code == 9 || code == 10 || code == 13)
            return digitOrBackspace(code);
        return code;
    }
    return 0;
}

void SelectAllText(QLineEdit* box)
{
    if (box)
        box->selectAll();
}

bool LimitText(QLineEdit* box, int maxLength)
{
    if (!box)
        return false;
    box->setMaxLength(maxLength > 0 ? maxLength : 32767);
    return true;
}

void FilterDigitKey(QLineEdit* box, int& keyCode) { runFilter(KeyFilterKind::Digit, box, keyCode); }
void FilterIntegerKey(QLineEdit* box, int& keyCode) { runFilter(KeyFilterKind::Integer, box, keyCode); }
void FilterUnsignedDecimalKey(QLineEdit* box, int& keyCode)
{
    runFilter(KeyFilterKind::UnsignedDecimal, box, keyCode);
}
void FilterDecimalKey(QLineEdit* box, int& keyCode) { runFilter(KeyFilterKind::Decimal, box, keyCode); }

KeyFilter::KeyFilter(KeyFilterKind kind, QLineEdit* box) : QObject(box), kind_(kind) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false; // shortcuts (copy, paste, undo) are not typed characters
    int code = 0;
    if (key->key() == Qt::Key_Backspace)
        code = kBackspace;
    else if (key->text().size() == 1 && key->text().at(0).unicode() >= 32)
        code = key->text().at(0).unicode();
    else
        return false; // navigation and editing keys are not characters
    const int typed = code;
    runFilter(kind_, box, code);
    if (code == 0)
        return true;
    if (code == typed)
        return false;
    box->insert(QString(QChar(char16_t(code))));
    return true;
}

KeyFilter* InstallKeyFilter(QLineEdit* box, KeyFilterKind kind)
{
    if (!box)
        return nullptr;
    auto* filter = new KeyFilter(kind, box);
    box->installEventFilter(filter);
    // A box of number keys takes a full-width digit as the digit, by every way.
    TakeNumbers(box);
    // A paste or a drop skips the keys: the same rule judges what it brings.
    AddTextRule(box, new TypedTextRule(kind, box));
    return filter;
}

void LimitInputBytes(const QString& current, int maxBytes, int& keyCode)
{
    if (keyCode == kBackspace || keyCode == 0 || maxBytes <= 0)
        return;
    const char32_t ch = char32_t(keyCode);
    const QString typed = QString::fromUcs4(&ch, 1);
    if (TextRules::byteLength(current + typed) > maxBytes)
        keyCode = 0;
}

InputByteLimit::InputByteLimit(int maxBytes, QLineEdit* box) : QObject(box), maxBytes_(maxBytes) {}

bool InputByteLimit::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->text().isEmpty() || key->text().at(0).unicode() < 32)
        return false;
    // A number box counts the digit its guard makes of a full-width key.
    int code = (TakesNumbers(box) ? NarrowKeyChar(key->text().at(0)) : key->text().at(0)).unicode();
    LimitInputBytes(box->text(), maxBytes_, code);
    if (code != 0)
        return false;
    QApplication::beep();
    return true;
}

InputByteLimit* InstallInputByteLimit(QLineEdit* box, int maxBytes)
{
    if (!box)
        return nullptr;
    auto* limit = new InputByteLimit(maxBytes, box);
    box->installEventFilter(limit);
    return limit;
}

void LimitBroughtBytes(QLineEdit* box, int maxBytes)
{
    if (box && maxBytes > 0)
        AddTextRule(box, new BroughtByteRule(maxBytes, box));
}

} // namespace ob
