#pragma once
// The rule dialogs of the check settings as tables: one per dialog, each box
// with its tab, caption, value and which edition, code or drawing form has
// it. The values, their sub-keys and read defaults are the rule-switch
// store's; the dialog window only binds these tables.

#include <QString>
#include <QStringList>

#include <span>

#include "check/CheckSettingsStore.h"

namespace ob::rules_ui {

enum class RuleDialogKind { IndexC02, IndexC03, Drawing, Meet, Plan, Othrs02, Othrs03, Facility };

enum class Only { All, Older, Newer, Code5, OrderDrawings };

struct RuleBox {
    int tab; // 1-based
    const char16_t* caption;
    const char* value;
    Only only = Only::All;
    bool hidden = false;
};

struct RuleDialogDef {
    RuleDialogKind kind;
    const char16_t* caption;         // the drawing dialog's depends on its form
    std::initializer_list<int> codes;  // the first is what any other code becomes
    int defaultCode;
    QStringList tabs;
    std::span<const RuleBox> boxes;
    int numberTypeDefault = 0;       // index dialogs: the construction-number method
};

const RuleDialogDef& RuleDialog(RuleDialogKind kind);

// The dialog a row of the check-settings dialog opens for a code (rows 0..6).
RuleDialogKind DialogForRow(int row, int code);

// The code the dialog works for.
int NormaliseCode(RuleDialogKind kind, int code);
// The store's category of the dialog (drawings by form).
SwitchCategory CategoryOf(RuleDialogKind kind, bool isDrawingS);
bool IsNewer(RuleDialogKind kind, int normalisedCode);
// The store's value list the dialog reads and writes.
const SwitchList& ListOf(RuleDialogKind kind, int normalisedCode, bool isDrawingS);
QString DialogCaption(RuleDialogKind kind, bool isDrawingS);

// The box is not in this edition or form: cleared, disabled, never read or written.
bool IsLeftOut(RuleDialogKind kind, const RuleBox& box, int normalisedCode, bool isDrawingS);
// A whole tab the edition has not (its boxes keep their state and are not read or written).
bool IsTabDisabled(RuleDialogKind kind, int tab, int normalisedCode);
// Left out and also hidden (the completion drawings' spec-file boxes).
bool IsHiddenByForm(RuleDialogKind kind, const RuleBox& box, bool isDrawingS);
// The read default of a box's value in the dialog's list.
int ReadDefault(RuleDialogKind kind, const RuleBox& box, int normalisedCode, bool isDrawingS);
// Ticked on loading while AllFileCheck is not 0.
bool IsFileContentBox(RuleDialogKind kind, const RuleBox& box, bool isDrawingS);

// The guideline names the settings and rule dialogs show: kind 0 the index
// (meeting, plan, others, facility) guideline, 1 and 2 drawings, 3 photos;
// empty for a code without a name.
QString GuidelineName(int labelKind, int code);

} // namespace ob::rules_ui
