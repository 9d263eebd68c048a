#pragma once
// The one door that keeps control characters out of the program's text
// boxes. A key never types one, but a paste, a drop or an input method hands
// a box whatever text it carries: a tab, U+0003, U+007F or a byte-order mark
// copied from a file would otherwise be saved with the value and written
// into a management file. A box of one line takes none of them; a box of
// several lines keeps its line breaks (each a line of the value) and nothing
// else. Read-only boxes show what they are given.

#include <QString>
#include <QValidator>

#include <functional>

#include "obcommon_ui_export.h"

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace ob {

// Every text box of every window of the process, those there now and those
// made later: line edits (also of editable combo boxes and grid cells), plain
// and rich text boxes. Called once by each program's start and by the
// components whose windows may be shown by another host; a second call does
// nothing.
OBCOMMON_UI_EXPORT void RefuseControlCharactersInTextBoxes();

// The same for one box at once (the process-wide guard does this for every
// box it meets). A line edit keeps the validator it has: the refusal comes
// first, then that validator. A paste into a line edit that loses characters
// stays one undo step of its own, as every paste is.
OBCOMMON_UI_EXPORT void RefuseControlCharacters(QLineEdit* box);

// Adds rule to what a line edit takes, typed or brought: the refusal of
// control characters first, then the validator the box had, then rule (the
// box owns it). Whatever the order the box meets the guard and its rules in,
// none replaces another.
OBCOMMON_UI_EXPORT void AddTextRule(QLineEdit* box, QValidator* rule);

// A rule of a box that can say, in the words of a notice, what it refuses.
class OBCOMMON_UI_EXPORT ExplainedRule : public QValidator {
public:
    using QValidator::QValidator;
    // "この欄には数字 (0～9) だけを入力できます。"
    virtual QString why() const = 0;
};

// A box that takes numbers: whatever brings its text (a key, a paste, a drop,
// an input method, the program), the full-width digits, minus signs and full
// stop in it become "0"-"9", "-" and "." before any rule of the box (its key
// rule, its length, its byte limit) judges it and before anyone reads the
// box. The other digits of Unicode (Arabic-Indic, Devanagari, ...) are left
// for the box's rule to refuse as it refuses letters.
OBCOMMON_UI_EXPORT void TakeNumbers(QLineEdit* box);
OBCOMMON_UI_EXPORT bool TakesNumbers(const QLineEdit* box);
// text as a number box takes it.
OBCOMMON_UI_EXPORT QString NarrowNumberText(const QString& text);

// A text brought into box (pasted, dropped, committed by an input method),
// as the box would take it (refused characters out, numbers narrowed), goes
// first to take; true: take dealt with it, and the box takes nothing. The
// boundary boxes fill their neighbours with a run of digits this way.
OBCOMMON_UI_EXPORT void TakeBroughtTextFirst(QLineEdit* box, std::function<bool(const QString&)> take);

// The beep and the notice of a brought text that box refuses: why says
// what the box takes. The notice comes after the event that brought the text.
OBCOMMON_UI_EXPORT void TellRefusedText(QLineEdit* box, const QString& why);
OBCOMMON_UI_EXPORT void RefuseControlCharacters(QPlainTextEdit* box);
OBCOMMON_UI_EXPORT void RefuseControlCharacters(QTextEdit* box);

// A box shown on several lines whose value is one line: it takes no line
// break either (the Enter key is the window's own business).
OBCOMMON_UI_EXPORT void TakeNoLineBreaks(QWidget* box);

} // namespace ob
