#pragma once
// The division presets that the wizard's division page and the division dialog
// offer: one medium's size in megabytes and its sector size in bytes.

#include <QString>

namespace ob {

struct DividePreset {
    const char* name; // UTF-8
    int megabytes;    // 0 for the last entry, which keeps the current sizes
    int sector;
};

constexpr int kDividePresetCount = 8;
// "カスタマイズ": chooses nothing.
constexpr int kDivideCustom = 7;

const DividePreset& DividePresetAt(int index);
QString DividePresetName(int index);

} // namespace ob
