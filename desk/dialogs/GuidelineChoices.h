#pragma once
// The guideline editions a project can apply: the four choice lists with their
// codes, the two presets, and the defaults remembered for the next project.
// The new-project wizard and the guideline selection show the same table.

#include <QString>

#include <array>
#include <vector>

#include "project/SettingsRecords.h"

namespace ob {

enum GuidelineListIndex : int { kListIndex = 0, kListDrawings = 1, kListDrawingf = 2, kListPhoto = 3 };
inline constexpr int kGuidelineListCount = 4;

struct GuidelineEntry {
    QString text;
    int code = 0;
};

struct GuidelineListSpec {
    QString name;            // the control's name ("cboIndex" ...)
    QString caption;         // the label before the list
    QString registryName;    // its default under Common
    int fixedDefault = 0;
    QString missingMessage;  // the warning when nothing is chosen
    std::vector<GuidelineEntry> entries;
};

// Index (construction), order drawings, completion drawings, photos.
using GuidelineCodes = std::array<int, kGuidelineListCount>;

struct GuidelinePreset {
    QString text;
    GuidelineCodes codes{};
};

const std::array<GuidelineListSpec, kGuidelineListCount>& GuidelineLists();
// "" (no preset), then the two presets.
const std::vector<GuidelinePreset>& GuidelinePresets();

// The preset the four codes match (1, 2), else 0 (the empty entry). A list
// without a choice counts as code 0.
int SyncPresetIndex(const GuidelineCodes& codes);
// Position of the entry with that code in the list; -1 when none.
int EntryIndexOfCode(int list, int code);
// The entry a list starts with: the project's code (0 = none), else the stored
// default (its text read as a number), else the fixed default.
int DefaultEntryIndex(int list, int projectCode = 0);

// The defaults under Common: DefRuleIndexC, DefRuleDrawings, DefRuleDrawingf, DefRulePhoto.
void WriteDefaultRules(const GuidelineCodes& codes);

GuidelineCodes CodesOf(const GuidelineSettings& settings);
// The record with the four codes replaced; the other four stay.
GuidelineSettings WithCodes(GuidelineSettings settings, const GuidelineCodes& codes);

} // namespace ob
