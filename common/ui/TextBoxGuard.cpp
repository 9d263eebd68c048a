#include "TextBoxGuard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>

#include "PromptService.h"
#include "basStandardCtrl.h"
#include "text/TextRules.h"
#include "text/ValueIntake.h"

namespace ob {

namespace {

const char* const kOneLine = "obTakesNoLineBreaks";

// How many brought texts were refused and told so far (the first taker of a
// box tells its own refusals).
int refusalsTold = 0;
const char* const kGuardedDocument = "obGuardedDocument";

bool isLineBreak(char16_t c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

QString withoutRefused(const QString& text) { return WithoutRefusedCharacters(text, LineBreaks::Refused); }

// Takes the refused characters out of every text the box is given and keeps
// the caret where it stood among the others; then each rule the box has, in
// the order it was given them, judges what is left: the first to refuse it
// refuses it.
class ControlCharacterValidator : public QValidator {
public:
    ControlCharacterValidator(const QValidator* inner, QObject* parent) : QValidator(parent)
    {
        if (inner)
            rules_ << inner;
    }

    void add(const QValidator* rule) { rules_ << rule; }
    void takeNumbers() { numbers_ = true; }
    bool takesNumbers() const { return numbers_; }
    void takeFirst(std::function<bool(const QString&)> take) { take_ = std::move(take); }
    bool takenFirst(const QString& text) const { return take_ && take_(text); }
    // What the rule that refused the last text judged says of itself.
    QString refusal() const { return refusal_; }

    // text as the box takes it before its rules judge it.
    QString keptOf(const QString& text) const
    {
        const QString without = withoutRefused(text);
        return numbers_ ? NarrowNumberText(without) : without;
    }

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
        // A full-width digit is the digit it is, before any rule counts or
        // reads it; the narrow forms have the same length, the caret stays.
        if (numbers_) {
            const QString narrow = NarrowNumberText(input);
            if (narrow != input)
                input = narrow;
        }
        State state = Acceptable;
        refusal_.clear();
        for (const QPointer<const QValidator>& rule : rules_) {
            if (!rule)
                continue;
            state = qMin(state, rule->validate(input, pos));
            if (state == Invalid) {
                if (auto* explained = dynamic_cast<const ExplainedRule*>(rule.data()))
                    refusal_ = explained->why();
                break;
            }
        }
        return state;
    }

    void fixup(QString& input) const override
    {
        for (const QPointer<const QValidator>& rule : rules_)
            if (rule)
                rule->fixup(input);
    }

private:
    QList<QPointer<const QValidator>> rules_;
    bool numbers_ = false;
    std::function<bool(const QString&)> take_;
    mutable QString refusal_;
};

ControlCharacterValidator* guardOf(const QLineEdit* box)
{
    return const_cast<ControlCharacterValidator*>(dynamic_cast<const ControlCharacterValidator*>(box->validator()));
}

// Moving the caret away and back ends the box's current undo step, as a
// paste does before and after its text: typing next to it stays apart.
void endUndoStep(QLineEdit* box)
{
    const int at = box->cursorPosition();
    if (box->text().isEmpty())
        return;
    box->setCursorPosition(at > 0 ? at - 1 : at + 1);
    box->setCursorPosition(at);
}

// The box's text with kept in place of its selection (or at the caret).
QString textWith(const QLineEdit* box, const QString& kept)
{
    QString whole = box->text();
    const int at = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    whole.replace(at, box->hasSelectedText() ? box->selectedText().size() : 0, kept);
    return whole;
}

// Whether the box's rules take kept whole in place of its selection. A box
// cuts what goes beyond its length before its validator sees it: "12AB"
// pasted into a box of two digits would reach it as "12" and pass.
bool takesWhole(const QLineEdit* box, const QString& kept)
{
    QString whole = textWith(box, kept);
    const int at = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    int pos = int(at + kept.size());
    return box->validator()->validate(whole, pos) != QValidator::Invalid;
}

// A text longer than the box holds would be cut to its length, silently.
bool beyondLength(const QLineEdit* box, const QString& kept)
{
    return textWith(box, kept).size() > box->maxLength();
}

bool isDigit(QChar c)
{
    const QChar narrow = NarrowKeyChar(c);
    return narrow >= QLatin1Char('0') && narrow <= QLatin1Char('9');
}

// The invisible characters of text that stand between two digits ("1", U+200B,
// "2"): the box takes them out, and a reader of the number must know why
// its digits are not what they saw.
QStringList invisibleBetweenDigits(const QString& text)
{
    QStringList names;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDigit(text.at(i)))
            continue;
        qsizetype j = i + 1;
        while (j < text.size() && !isDigit(text.at(j)) && TextRules::isRefusedInTextBox(text.at(j).unicode())
               && !TextRules::isControlCharacter(text.at(j).unicode()))
            ++j;
        if (j > i + 1 && j < text.size() && isDigit(text.at(j))) {
            for (qsizetype k = i + 1; k < j; ++k) {
                const QString name = TextRules::characterName(text.at(k).unicode());
                if (!names.contains(name))
                    names << name;
            }
        }
        i = j - 1;
    }
    return names;
}

// The notice of a brought text the box took without some invisible
// characters between its digits; after the event that brought it.
void tellInvisibleRemoved(QLineEdit* box, const QStringList& names)
{
    if (names.isEmpty() || !box)
        return;
    QPointer<QLineEdit> told(box);
    const QString text = QStringLiteral("貼り付けられた数字の間にあった見えない文字 (") + names.join(QStringLiteral("、"))
        + QStringLiteral(") を取り除きました。入力された値を確認してください。");
    QTimer::singleShot(0, box, [told, text] {
        if (!told)
            return;
        const QString title = told->window() ? told->window()->windowTitle() : QString();
        MsgBox(text, vbInformation, title);
    });
}

// Why a box refused the text it was brought: what its rule says it takes.
QString refusalOf(const QLineEdit* box)
{
    const QString why = guardOf(box) ? guardOf(box)->refusal() : QString();
    return why.isEmpty() ? QStringLiteral("この欄に入力できない文字が含まれています。") : why;
}

// Why a text made only of refused characters brings nothing.
QString onlyRefusedWhy(const QString& text)
{
    QStringList names;
    for (char32_t ch : TextRules::codePoints(text)) {
        const QString name = TextRules::characterName(ch);
        if (!names.contains(name))
            names << name;
        if (names.size() == 3)
            break;
    }
    return QStringLiteral("使用できない文字 (") + names.join(QStringLiteral("、")) +
           QStringLiteral(") だけが含まれています。");
}

// What a text brought into box comes to: true when the box's first taker
// dealt with it or its rules refused it whole (then told); false when the
// box is to take kept as it takes any text.
bool broughtDealtWith(QLineEdit* box, const QString& text, const QString& kept)
{
    if (kept.isEmpty()) {
        if (text.isEmpty())
            return false;
        TellRefusedText(box, onlyRefusedWhy(text));
        return true;
    }
    const int refusedBefore = refusalsTold;
    if (guardOf(box)->takenFirst(kept)) {
        // Told only when the run went in; a refused one has its own notice.
        if (refusalsTold == refusedBefore)
            tellInvisibleRemoved(box, invisibleBetweenDigits(text));
        return true;
    }
    if (beyondLength(box, kept)) {
        TellRefusedText(box, QStringLiteral("この欄には %1 文字までしか入力できません。").arg(box->maxLength()));
        return true;
    }
    if (takesWhole(box, kept)) {
        tellInvisibleRemoved(box, invisibleBetweenDigits(text));
        return false;
    }
    TellRefusedText(box, refusalOf(box));
    return true;
}

// Pastes text into box in place of its selection as one undo step, without
// what the box refuses and with its numbers narrowed; false when the text
// goes in as it came (the box's own paste then runs as ever). A text the
// box's rules refuse is refused whole, as the box refuses such a key, and
// the user is told why.
bool pasteKept(QLineEdit* box, const QString& text)
{
    const QString kept = guardOf(box)->keptOf(text);
    if (broughtDealtWith(box, text, kept))
        return true;
    if (kept == text)
        return false;
    const bool selected = box->hasSelectedText();
    const int start = selected ? box->selectionStart() : box->cursorPosition();
    const int length = selected ? int(box->selectedText().size()) : 0;
    endUndoStep(box);
    if (selected)
        box->setSelection(start, length);
    box->insert(kept);
    endUndoStep(box);
    return true;
}

// What a line edit held and had selected when a composition began.
const char* const kBeforeComposition = "obBeforeComposition";

struct BoxState {
    bool valid = false;
    QString text;
    int selectionStart = -1;
    int selectionLength = 0;
    int cursor = 0;

    static BoxState of(const QLineEdit* box)
    {
        return {true, box->text(), box->hasSelectedText() ? box->selectionStart() : -1,
                int(box->selectedText().size()), box->cursorPosition()};
    }
    QVariant toVariant() const { return QVariantList{text, selectionStart, selectionLength, cursor}; }
    static BoxState from(const QVariant& v)
    {
        const QVariantList l = v.toList();
        if (l.size() != 4)
            return {};
        return {true, l.at(0).toString(), l.at(1).toInt(), l.at(2).toInt(), l.at(3).toInt()};
    }
    void restore(QLineEdit* box) const
    {
        if (box->text() != text)
            box->setText(text);
        if (selectionStart >= 0)
            box->setSelection(selectionStart, selectionLength);
        else
            box->setCursorPosition(cursor);
    }
};

// A line edit the guard watches and the user may write into.
QLineEdit* guardedBox(QObject* object)
{
    auto* box = qobject_cast<QLineEdit*>(object);
    return box && !box->isReadOnly() && guardOf(box) ? box : nullptr;
}

// The ways a user pastes into a line edit: the paste keys, the middle button
// (X's selection) and the context menu's 貼り付け, and a drop. A paste is taken
// over when the text holds a refused character, so that the trimmed paste
// keeps the box's undo history (the validator alone would have to set the
// trimmed text, which empties it); a paste or a drop the box's rules refuse
// is refused whole.
bool pasteEvent(QObject* watched, QEvent* event)
{
    QLineEdit* box = guardedBox(watched);
    // An editable combo box takes the keys and the input method for its line
    // edit and hands them on to it directly, past every event filter.
    if (auto* combo = qobject_cast<QComboBox*>(watched);
        !box && combo && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod))
        box = guardedBox(combo->lineEdit());
    if (!box)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        return key->matches(QKeySequence::Paste) && pasteKept(box, clipboard->text(QClipboard::Clipboard));
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return false;
        box->deselect();
        return pasteKept(box, clipboard->text(QClipboard::Selection));
    }
    if (event->type() == QEvent::Drop) {
        // A drop goes in where it falls; the box's rules judge it whole.
        auto* drop = static_cast<QDropEvent*>(event);
        const QString text = drop->mimeData() ? drop->mimeData()->text() : QString();
        if (!broughtDealtWith(box, text, guardOf(box)->keptOf(text)))
            return false;
        drop->ignore();
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        // An input method's commit goes in as a paste would; one the box
        // does not take commits nothing, so that its composition ends.
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString text = input->commitString();
        if (text.isEmpty() || input->replacementLength() != 0) {
            // A composition that starts takes the selected text away at once;
            // what the box held is kept until its commit is taken.
            if (text.isEmpty() && !input->preeditString().isEmpty() && !box->property(kBeforeComposition).isValid())
                box->setProperty(kBeforeComposition, BoxState::of(box).toVariant());
            return false;
        }
        const BoxState before = BoxState::from(box->property(kBeforeComposition));
        box->setProperty(kBeforeComposition, QVariant());
        const QString kept = guardOf(box)->keptOf(text);
        const int refusedBefore = refusalsTold;
        if (broughtDealtWith(box, text, kept)) {
            input->setCommitString(QString());
            if (refusalsTold == refusedBefore || !before.valid)
                return false;
            // Refused: the composition ends committing nothing, and the box
            // is again as it was before it began.
            static_cast<QObject*>(box)->event(input);
            before.restore(box);
            return true;
        }
        if (kept != text)
            input->setCommitString(kept); // the box's length counts what it keeps
        return false;
    }
    return false;
}

// The context menu a line edit makes for itself: its 貼り付け pastes as the
// paste keys do.
void takeOverMenuPaste(QMenu* menu)
{
    QLineEdit* box = guardedBox(menu->parent());
    if (!box)
        return;
    // The menu's own text of the action, in the language Qt speaks here.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().startsWith(paste))
            continue;
        QObject::disconnect(action, &QAction::triggered, box, nullptr);
        QPointer<QLineEdit> target(box);
        QObject::connect(action, &QAction::triggered, box, [target] {
            if (target && !pasteKept(target, QGuiApplication::clipboard()->text(QClipboard::Clipboard)))
                target->paste();
        });
    }
}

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
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
            return pasteEvent(watched, event);
        case QEvent::Polish:
            if (auto* menu = qobject_cast<QMenu*>(watched))
                takeOverMenuPaste(menu);
            guardBox(watched);
            break;
        case QEvent::InputMethod:
            guardBox(watched);
            return pasteEvent(watched, event);
        case QEvent::FocusIn:
        case QEvent::DragEnter:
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
    if (!box || guardOf(box))
        return;
    box->setValidator(new ControlCharacterValidator(box->validator(), box));
}

void AddTextRule(QLineEdit* box, QValidator* rule)
{
    if (!box || !rule)
        return;
    rule->setParent(box);
    RefuseControlCharacters(box);
    guardOf(box)->add(rule);
}

void TakeNumbers(QLineEdit* box)
{
    if (!box)
        return;
    RefuseControlCharacters(box);
    guardOf(box)->takeNumbers();
    // What the box held before is narrowed as well.
    if (const QString narrow = NarrowNumberText(box->text()); narrow != box->text())
        box->setText(narrow);
}

bool TakesNumbers(const QLineEdit* box)
{
    return box && guardOf(box) && guardOf(box)->takesNumbers();
}

QString NarrowNumberText(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = NarrowKeyChar(c);
    return out;
}

void TakeBroughtTextFirst(QLineEdit* box, std::function<bool(const QString&)> take)
{
    if (!box)
        return;
    RefuseControlCharacters(box);
    guardOf(box)->takeFirst(std::move(take));
}

void TellRefusedText(QLineEdit* box, const QString& why)
{
    ++refusalsTold;
    QApplication::beep();
    if (!box)
        return;
    // After the event that brought the text: a box over a drop or a key
    // the box is still handling would run inside it.
    QPointer<QLineEdit> told(box);
    QTimer::singleShot(0, box, [told, why] {
        if (!told)
            return;
        const QString title = told->window() ? told->window()->windowTitle() : QString();
        MsgBox(QStringLiteral("貼り付けられた文字列はこの欄に入力できません。\r\n") + why, vbExclamation, title);
    });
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
