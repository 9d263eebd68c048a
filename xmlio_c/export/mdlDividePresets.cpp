#include "mdlDividePresets.h"

namespace ob {

namespace {

const DividePreset kPresets[kDividePresetCount] = {
    {"CD-R (650MB) 形式", 640, 2048}, {"CD-R (700MB) 形式", 685, 2048}, {"MO (1.3GB) 形式", 1280, 2048},
    {"MO (640MB) 形式", 620, 2048},   {"MO (540MB) 形式", 520, 512},    {"MO (230MB) 形式", 220, 512},
    {"MO (128MB) 形式", 120, 512},    {"カスタマイズ", 0, 0},
};

} // namespace

const DividePreset& DividePresetAt(int index)
{
    return kPresets[index >= 0 && index < kDividePresetCount ? index : kDivideCustom];
}

QString DividePresetName(int index)
{
    return QString::fromUtf8(DividePresetAt(index).name);
}

} // namespace ob
