#include "FolderNodes.h"
#include "project/GuidelineEditions.h"

#include <QHash>

namespace ob {

QString CountText(int count)
{
    return count > 0 ? QStringLiteral("(%1)").arg(count) : QString();
}

QString RootCaption(const QString& kojiName)
{
    return kojiName.isEmpty() ? QStringLiteral("(工事名称なし)") : kojiName;
}

std::vector<FolderNodeSpec> FolderNodeSpecs(int indexCode, const QString& kojiName)
{
    const bool older = GuidelineEditions::IsOlderIndexEdition(indexCode);
    const QString drawingS = older ? QStringLiteral("発注図面") : QStringLiteral("発注図");
    const QString drawingF = older ? QStringLiteral("完成図面") : QStringLiteral("完成図");
    std::vector<FolderNodeSpec> nodes{
        {"root", RootCaption(kojiName), "", true},
        {"drawings", drawingS + QStringLiteral(" <DRAWINGS>"), "root", true},
        {"spec", QStringLiteral("特記仕様書 <SPEC>"), "drawings", false},
        {"meet", QStringLiteral("打合せ簿 <MEET>"), "root", true},
        {"meet_shiji", QStringLiteral("指示"), "meet", false},
        {"meet_shodaku", QStringLiteral("承諾"), "meet", false},
        {"meet_kyogi", QStringLiteral("協議"), "meet", false},
        {"meet_teishutsu", QStringLiteral("提出"), "meet", false},
        {"meet_teiji", QStringLiteral("提示"), "meet", false},
        {"meet_houkoku", QStringLiteral("報告"), "meet", false},
        {"meet_tsuchi", QStringLiteral("通知"), "meet", false},
        {"meet_etc", QStringLiteral("(その他)"), "meet", false},
        {"plan", QStringLiteral("施工計画書 <PLAN>"), "root", false},
        {"drawingf", drawingF + QStringLiteral(" <DRAWINGF>"), "root", false},
        {"photo", QStringLiteral("写真 <PHOTO>"), "root", false},
        {"othrs", QStringLiteral("その他資料 <OTHRS>"), "root", true},
    };
    if (indexCode == 2 || indexCode == 7)
        nodes.push_back({"facility", QStringLiteral("設備図書 <FACILITY>"), "root", false});
    return nodes;
}

int PaneMaskForNode(const QString& key)
{
    static const QHash<QString, int> fixed{
        {"drawings", 3}, {"spec", 1},         {"meet", 7},         {"meet_shiji", 7},   {"meet_shodaku", 7},
        {"meet_kyogi", 7}, {"meet_teishutsu", 7}, {"meet_teiji", 7}, {"meet_houkoku", 7}, {"meet_tsuchi", 7},
        {"meet_etc", 7},  {"plan", 7},         {"drawingf", 3},     {"othrs", 7},        {"facility", 7},
    };
    const auto it = fixed.constFind(key);
    if (it != fixed.constEnd())
        return *it;
    if (key.startsWith(QLatin1String("othrs_folder")))
        return 7;
    for (const char* prefix : {"dirmeet", "dirplan", "dirothrs", "dirfacility"}) {
        if (key.startsWith(QLatin1String(prefix)))
            return 6;
    }
    return 0;
}

} // namespace ob
