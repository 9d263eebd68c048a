#pragma once
// The field rules of every register: per category and guideline edition one
// block of string-table entries. Entry X holds the field count N; field n lies
// at X + 10n: +0 caption, +1 requirement mark, +2 maximum length in CP932
// bytes, +3 input kind, +4 editor kind, +8 help text (title, NUL, body),
// +9 four-digit help context number. The entries are text, read with the
// leading-number parse where they are numbers.

#include <QString>

#include <span>

#include "project/GuidelineEditions.h"

namespace ob {

// Editor kinds of a property-grid value cell that open an editor.
enum GridEditorCode : qint32 {
    EditorDate = qint32(0x80000001),
    EditorStation = qint32(0x80000002),
    EditorKiloPost = qint32(0x80000003),
    EditorLatLong = qint32(0x80000004),
    EditorDrawingFileName = qint32(0x80000005),
    EditorOriginalFile = qint32(0x80000006),
    EditorTargetWorkTypes = qint32(0x80000007),
    EditorAddedDrawingTypes = qint32(0x80000008),
    EditorReferenceLatLongs = qint32(0x80000009),
    EditorReferencePlaneCoordinates = qint32(0x8000000A),
    EditorNewLayers = qint32(0x8000000B),
    EditorMeetSerialNo = qint32(0x80002001),
    EditorMeetDrawingLinks = qint32(0x80002002),
    EditorMeetPhotoLinks = qint32(0x80002003),
};

// The other editor kinds: read-only and free text.
inline constexpr qint32 kEditorReadOnly = -1;
inline constexpr qint32 kEditorTextImeOff = 0;
inline constexpr qint32 kEditorTextImeOn = 1;
inline constexpr qint32 kEditorTextImeOff2 = 2;

// Entry offsets within a field.
enum FieldRuleOffset : int {
    RuleCaption = 0,
    RuleMark = 1,
    RuleMaxLength = 2,
    RuleInputKind = 3,
    RuleEditorKind = 4,
    RuleHelp = 8,
    RuleHelpContext = 9,
};

// One field as written in code. Numbers stay text, as the string table holds them.
struct FieldRuleDef {
    const char16_t* caption;
    const char16_t* mark;
    const char16_t* maxLength;
    const char16_t* inputKind;
    const char16_t* editorKind;   // "-1", "0", "1", "2" or "&H8000000n"
    const char16_t* helpTitle;
    const char16_t* helpBody;     // lines separated by "\n"
    const char16_t* helpContext;  // four digits, "0" without a topic
};

struct FieldRuleBlock {
    int base;                         // X, a multiple of 1000
    std::span<const FieldRuleDef> fields;
};

// Register categories that have field rule blocks.
enum class RuleCategory { Meet, Plan, Others, Facility };

class FieldRuleTable {
public:
    // The text of entry id; empty when no block holds it.
    static QString Entry(int id);
    // Entry id read as a number (0 when missing or not a number).
    static qint32 Number(int id);
    // Field count of the block at base (0 when there is no such block).
    static int FieldCount(int base);
    static bool HasBlock(int base);

    // Block for a category under the construction index guideline code:
    // codes 1 and 2 are the older edition, every other code the newer one.
    static int BlockFor(RuleCategory category, int indexC);
    // Drawing block for a drawing-standard code: 2 or 3 → 31000, 6 → 33000, else 32000.
    static int DrawingBlockFor(int drawingCode);
    static bool IsOlderEdition(int indexC) { return GuidelineEditions::IsOlderIndexEdition(indexC); }
};

// Help text of a grid row split at its NUL: without a NUL all of it is the title.
struct HelpText {
    QString title;
    QString body;
};
HelpText SplitHelpText(const QString& help);

// Whether an editor kind (as stored in the value cell) lets the cell be typed
// into or opens an editor: a kind that is not a number, or -1, is read-only.
bool EditorKindIsReadOnly(const QString& editorKind);

} // namespace ob
