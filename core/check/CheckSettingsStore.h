#pragma once
// The rule-switch store: which values each category keeps under "xmlchk" for
// each edition, with their read defaults and the guideline's own settings. The
// checkers read through it (CheckSwitches), a data check applies the guideline
// settings as an in-memory overlay (CheckSwitchOverlay) instead of writing them
// over the user's values, and the rule dialogs edit the same tables.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace ob {

enum class SwitchCategory { IndexC, DrawingS, Meet, Plan, DrawingF, Photo, Othrs, Facility };

// The eight categories in the order a check run applies and restores them.
inline constexpr SwitchCategory kSwitchCategories[] = {
    SwitchCategory::IndexC, SwitchCategory::DrawingS, SwitchCategory::Meet,  SwitchCategory::Plan,
    SwitchCategory::DrawingF, SwitchCategory::Photo, SwitchCategory::Othrs, SwitchCategory::Facility};

struct SwitchDef {
    const char* name;
    int readDefault; // also the guideline's setting, but for the character checks
};

struct SwitchList {
    const char* subKey; // under the root; empty for values in the root itself
    std::span<const SwitchDef> values;
    bool newer;
    // The root section of the table set the list belongs to; null: "xmlchk".
    const char* root = nullptr;

    // "<root>" or "<root>/<subKey>": the settings section that holds the values.
    QString section() const;
    const SwitchDef* find(const QString& name) const;
};

namespace checkset {

inline const QString kSection = QStringLiteral("xmlchk");

// The list of a category for a guideline code: the newer edition for index
// codes 6 and 7 (drawing codes 5 and 6), the older for every other code.
const SwitchList& ListFor(SwitchCategory category, int code);
// The list of one edition, as a checker class of that edition reads it.
const SwitchList& EditionList(SwitchCategory category, bool newer);
bool IsNewerCode(SwitchCategory category, int code);

// "ICDataCheck" … "FCDataCheck": the category's all-rules value in "xmlchk".
const char* AllRulesValueName(SwitchCategory category);
// The character-check switches that follow "AllFileCheck" under the guideline
// settings (none for the index and photo values).
QStringList CharacterCheckSwitches(SwitchCategory category);

// The guideline's setting of one value of the category.
int GuidelineDefault(SwitchCategory category, const SwitchDef& def, bool allFileCheck,
                     int photoNumberType);

// The number a stored text begins with ("1", "0", "80"); a value that is no
// number counts 0.
int NumberOf(const QString& text);
// The all-rules reading: any number but 0, or the word True.
bool TruthOf(const QString& text);

// Reads a value of a section with its default (settings file only).
QString ReadText(const QString& section, const QString& name, const QString& defaultText);
// False when the settings file could not be written (see WriteSetting).
bool WriteText(const QString& section, const QString& name, const QString& text);
// True when the value exists in the settings file.
bool Exists(const QString& section, const QString& name);

// Whether the category conforms to the guideline (its all-rules value, default 1).
bool Conforms(SwitchCategory category);

// Every value of the category's list for code that is missing is written with
// its read default; present values stay as they are. What the user sees in the
// rule dialogs after a conforming check is then what the checkers used as
// their own default.
void EnsureListValues(SwitchCategory category, int code);

} // namespace checkset

// The guideline settings of the conforming categories for one check run. The
// checkers read through it first; nothing of it reaches the settings file, so
// a run that ends in any way leaves the user's switches as they were.
class CheckSwitchOverlay {
public:
    // The guideline settings of category's list for code ("AllFileCheck" read
    // now decides the character checks; photoNumberType goes to PHKojiNumberType).
    void ApplyGuidelineDefaults(SwitchCategory category, int code, int photoNumberType = 3);
    // One guideline setting, for a table set whose settings another owner
    // computes.
    void Set(const QString& section, const QString& name, int value);
    std::optional<int> Value(const QString& section, const QString& name) const;
    bool IsEmpty() const { return values_.isEmpty(); }

private:
    QHash<QString, int> values_; // section + '/' + name
};

// One checker's switches, read once when its check starts: the all-rules
// value forces the default-on values to their setting without reading them;
// the default-off values are always read (overlay, then settings, then default).
class CheckSwitches {
public:
    CheckSwitches() = default;
    static CheckSwitches Load(SwitchCategory category, bool newer, const CheckSwitchOverlay* overlay);
    // Every value of a list without an all-rules value: overlay, then the
    // settings file, then the read default (also for a value stored empty).
    static CheckSwitches Load(const SwitchList& list, const CheckSwitchOverlay* overlay);

    bool AllRules() const { return allRules_; }
    // A switch of the list: on when its number is not 0. A name outside the
    // list is a programming error and reads off.
    bool On(const char* name) const { return Number(name) != 0; }
    int Number(const char* name) const;
    // A value of the sub-key outside the list, read with its own default.
    int Extra(const char* name, int defaultValue) const;
    // Gives name the value number (a program that keeps a value under another
    // spelling hands it to the shared checkers under theirs).
    void Set(const QString& name, int number) { values_.insert(name, number); }

private:
    QHash<QString, int> values_;
    QString section_;
    const CheckSwitchOverlay* overlay_ = nullptr;
    bool allRules_ = true;
};

} // namespace ob
