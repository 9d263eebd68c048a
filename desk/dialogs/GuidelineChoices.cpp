#include "GuidelineChoices.h"

#include "VbSemantics.h"
#include "basRegCtrl2.h"

namespace ob {

namespace {

std::vector<GuidelineEntry> drawingEntries()
{
    return {{QStringLiteral("CAD製図基準(案) 平成15年7月 国土交通省"), 2},
            {QStringLiteral("CAD製図基準(案) 平成16年6月 国土交通省"), 5},
            {QStringLiteral("CAD製図基準(案) 電気通信設備編 平成15年7月 国土交通省"), 3},
            {QStringLiteral("CAD製図基準(案) 電気通信設備編 平成16年6月 国土交通省"), 6}};
}

} // namespace

const std::array<GuidelineListSpec, kGuidelineListCount>& GuidelineLists()
{
    static const std::array<GuidelineListSpec, kGuidelineListCount> lists{{
        {QStringLiteral("cboIndex"), QStringLiteral("工事管理等(&K):"), QStringLiteral("DefRuleIndexC"), 6,
         QStringLiteral("工事管理等に使用する要領(案)を選択してください。"),
         {{QStringLiteral("工事完成図書の電子納品要領(案) 平成13年8月 国土交通省"), 1},
          {QStringLiteral("工事完成図書の電子納品要領(案) 平成16年6月 国土交通省"), 6},
          {QStringLiteral("工事完成図書の電子納品要領(案) 電気通信設備編 平成15年7月 国土交通省"), 2},
          {QStringLiteral("工事完成図書の電子納品要領(案) 電気通信設備編 平成16年6月 国土交通省"), 7}}},
        {QStringLiteral("cboDrawings"), QStringLiteral("発注図面(&S):"), QStringLiteral("DefRuleDrawings"), 5,
         QStringLiteral("発注図に使用する基準(案)を選択してください。"), drawingEntries()},
        {QStringLiteral("cboDrawingf"), QStringLiteral("完成図面(&F):"), QStringLiteral("DefRuleDrawingf"), 5,
         QStringLiteral("完成図に使用する基準(案)を選択してください。"), drawingEntries()},
        {QStringLiteral("cboPhoto"), QStringLiteral("写真管理(&P):"), QStringLiteral("DefRulePhoto"), 5,
         QStringLiteral("写真管理に使用する基準(案)を選択してください。"),
         {{QStringLiteral("デジタル写真管理情報基準(案) 平成14年7月 国土交通省"), 2},
          {QStringLiteral("デジタル写真管理情報基準(案) 平成16年6月 国土交通省"), 5}}},
    }};
    return lists;
}

const std::vector<GuidelinePreset>& GuidelinePresets()
{
    static const std::vector<GuidelinePreset> presets{
        {QString(), {0, 0, 0, 0}},
        {QStringLiteral("国土交通省 土木工事用"), {6, 5, 5, 5}},
        {QStringLiteral("国土交通省 電気通信設備用"), {7, 6, 6, 5}},
    };
    return presets;
}

int SyncPresetIndex(const GuidelineCodes& codes)
{
    const auto& presets = GuidelinePresets();
    for (int i = 1; i < int(presets.size()); ++i)
        if (presets[i].codes == codes)
            return i;
    return 0;
}

int EntryIndexOfCode(int list, int code)
{
    if (list < 0 || list >= kGuidelineListCount)
        return -1;
    const auto& entries = GuidelineLists()[list].entries;
    for (int i = 0; i < int(entries.size()); ++i)
        if (entries[i].code == code)
            return i;
    return -1;
}

int DefaultEntryIndex(int list, int projectCode)
{
    if (list < 0 || list >= kGuidelineListCount)
        return -1;
    const GuidelineListSpec& spec = GuidelineLists()[list];
    int index = projectCode != 0 ? EntryIndexOfCode(list, projectCode) : -1;
    if (index < 0) {
        const QString stored = ReadSetting(QStringLiteral("Common"), spec.registryName,
                                           QString::number(spec.fixedDefault)).toString();
        index = EntryIndexOfCode(list, CLng(Val(stored)));
    }
    if (index < 0)
        index = EntryIndexOfCode(list, spec.fixedDefault);
    return index;
}

void WriteDefaultRules(const GuidelineCodes& codes)
{
    for (int i = 0; i < kGuidelineListCount; ++i)
        WriteSetting(QStringLiteral("Common"), GuidelineLists()[i].registryName, codes[i]);
}

GuidelineCodes CodesOf(const GuidelineSettings& s)
{
    return {s.IndexC, s.DrawingS, s.DrawingF, s.Photo};
}

GuidelineSettings WithCodes(GuidelineSettings s, const GuidelineCodes& codes)
{
    s.IndexC = codes[kListIndex];
    s.DrawingS = codes[kListDrawings];
    s.DrawingF = codes[kListDrawingf];
    s.Photo = codes[kListPhoto];
    return s;
}

} // namespace ob
