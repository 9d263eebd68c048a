#include "check/checkers/CCheckXMLINDEXC_03.h"

#include "check/mdlCheckerFactory.h"
#include "xml/XmlDom.h"

namespace ob {

OB_REGISTER_CHECKER(CCheckXMLINDEXC_03)

namespace {
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
}

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLINDEXC_03::itemTable() const
{
    static const std::vector<ItemPos> table = {
        {1, 9, 1},    {2, 9, 2},    {3, 9, 3},    {4, 9, 4},    {5, 9, 5},    {6, 9, 6},    {7, 9, 7},
        {8, 9, 8},    {9, 9, 9},    {10, 9, 10},  {11, 9, 11},  {12, 9, 12},  {13, 9, 14},  {14, 9, 15},
        {15, 9, 13},  {16, 9, 13},  {17, 11, 1},  {18, 11, 2},  {19, 11, 4},  {20, 11, 20}, {21, 11, 5},
        {22, 11, 6},  {23, 11, 15}, {24, 11, 16}, {25, 11, 18}, {26, 11, 19}, {27, 11, 11}, {28, 11, 12},
        {29, 11, 13}, {30, 12, 13}, {32, 12, 20}, {33, 12, 21}, {34, 12, 22}, {35, 12, 23}, {36, 12, 24},
        {37, 12, 26}, {38, 12, 27}, {39, 12, 28}, {40, 12, 29}, {41, 12, 25}, {42, 12, 30}, {43, 12, 31},
        {44, 12, 32}, {45, 12, 33}, {46, 12, 15}, {50, 12, 16}, {54, 12, 17}, {58, 12, 18}, {62, 12, 19},
        {63, 13, 0},  {64, 14, 1},  {65, 14, 2},  {66, 14, 3},  {67, 14, 4},  {68, 15, 1},  {69, 15, 2},
        {70, 16, 0},  {71, 1, 0},
    };
    return table;
}

void CCheckXMLINDEXC_03::LoadCheckSetting() { loadSwitches(true, sw::Contents); }

void CCheckXMLINDEXC_03::CheckRootElement(const xml::Node& root)
{
    Group g;
    g.nested(s("基礎情報"), [this](const xml::Node& e) { CheckBasicInfo(e); })
        .nested(s("工事件名等"), [this](const xml::Node& e) { CheckConstructionInfo(e); })
        .nested(s("場所情報"), [this](const xml::Node& e) { CheckLocationInfo(e); })
        .nested(s("施設情報"), [this](const xml::Node& e) { CheckFacilityInfo(e); })
        .nested(s("発注者情報"), [this](const xml::Node& e) { CheckClientInfo(e); })
        .nested(s("請負者情報"), [this](const xml::Node& e) { CheckContractorInfo(e); })
        .repeat(s("予備"))
        .repeat(s("ソフトメーカ用TAG"));
    g.walk(root, *this);

    judgeGroup(g, s("基礎情報"), true);
    judgeGroup(g, s("工事件名等"),
               anyOn({sw::ICKojiNendo, sw::ICKojiNumber, sw::ICKojiName, sw::ICKojiCorinsVersion, sw::ICKojiBunya,
                      sw::ICKojiGyosyu, sw::ICKojiKosyu, sw::ICKojiKoho, sw::ICKojiAddrCode, sw::ICKojiAddr,
                      sw::ICKojiNaiyou}));
    judgeGroup(g, s("場所情報"),
               anyOn({sw::ICBasyoLand, sw::ICBasyoKasen, sw::ICBasyoDivision, sw::ICBasyoKasenCode, sw::ICBasyoLRCode,
                      sw::ICBasyoSS, sw::ICBasyoSE, sw::ICBasyoKS, sw::ICBasyoKE, sw::ICBasyoWest, sw::ICBasyoEast,
                      sw::ICBasyoNorth, sw::ICBasyoSouth}));
    judgeGroup(g, s("施設情報"), on(sw::ICSisetuName));
    judgeGroup(g, s("発注者情報"), anyOn({sw::ICKojiOrder1, sw::ICKojiOrder2, sw::ICKojiOrder3, sw::ICKojiOrderCode}));
    judgeGroup(g, s("請負者情報"), anyOn({sw::ICKojiComp, sw::ICKojiCompCode}));
    judgeAny(g, s("予備"), 70, on(sw::ICReserve), 6, 254, 0);
    if (const QStringList* tags = g.texts(s("ソフトメーカ用TAG")))
        for (const QString& t : *tags)
            valueTest(t, 71, 6, 254);
}

void CCheckXMLINDEXC_03::CheckBasicInfo(const xml::Node& e)
{
    Group g;
    for (const char* name : {"メディア番号", "メディア総枚数", "適用要領基準", "発注図フォルダ名",
                             "特記仕様書オリジナルファイルフォルダ名", "打合せ簿フォルダ名",
                             "打合せ簿オリジナルファイルフォルダ名", "施工計画書フォルダ名",
                             "施工計画書オリジナルファイルフォルダ名", "完成図フォルダ名", "写真フォルダ名",
                             "その他フォルダ名", "設備図書フォルダ名", "設備図書オリジナルファイルフォルダ名"})
        g.single(s(name));
    g.nested(s("その他オリジナルフォルダ情報"), [this](const xml::Node& c) { CheckOthrsOrgFolder(c); });
    g.walk(e, *this);

    judgeOnce(g, s("メディア番号"), 1, true, 1, 8);
    judgeOnce(g, s("メディア総枚数"), 2, false, 1, 8);
    takeMediaCount(g);
    judgeOnce(g, s("適用要領基準"), 3, true, 6, 60);
    if (g.count(s("適用要領基準")) == 1)
        standardTypeName_ = g.text(s("適用要領基準"));
    struct Folder {
        const char* name;
        int item;
        const char* fixed;
    };
    static constexpr Folder folders[] = {
        {"発注図フォルダ名", 4, "DRAWINGS"},
        {"特記仕様書オリジナルファイルフォルダ名", 5, "DRAWINGS/SPEC"},
        {"打合せ簿フォルダ名", 6, "MEET"},
        {"打合せ簿オリジナルファイルフォルダ名", 7, "MEET/ORG"},
        {"施工計画書フォルダ名", 8, "PLAN"},
        {"施工計画書オリジナルファイルフォルダ名", 9, "PLAN/ORG"},
        {"完成図フォルダ名", 10, "DRAWINGF"},
        {"写真フォルダ名", 11, "PHOTO"},
        {"その他フォルダ名", 12, "OTHRS"},
        {"設備図書フォルダ名", 13, "FACILITY"},
        {"設備図書オリジナルファイルフォルダ名", 14, "FACILITY/ORG"},
    };
    for (const Folder& f : folders) {
        if (f.item >= 13 && !facilityFoldersJudged())
            continue;
        judgeFolder(g, s(f.name), f.item, false, QLatin1String(f.fixed));
    }
}

void CCheckXMLINDEXC_03::CheckOthrsOrgFolder(const xml::Node& e)
{
    Group g;
    g.single(s("その他オリジナルファイルフォルダ名")).single(s("その他オリジナルファイルフォルダ日本語名"));
    g.walk(e, *this);
    judgeOnce(g, s("その他オリジナルファイルフォルダ名"), 15, true, 2, 127);
    judgeOnce(g, s("その他オリジナルファイルフォルダ日本語名"), 16, true, 6, 127);
}

void CCheckXMLINDEXC_03::CheckConstructionInfo(const xml::Node& e)
{
    Group g;
    for (const char* name : {"発注年度", "工事番号", "工事名称", "工事実績システムバージョン番号", "工事分野", "工事業種",
                             "工期開始日", "工期終了日", "工事内容"})
        g.single(s(name));
    g.nested(s("工種-工法型式"), [this](const xml::Node& c) { CheckKosyuKoho(c); })
        .nested(s("住所情報"), [this](const xml::Node& c) { CheckAddrInfo(c); });
    g.walk(e, *this);

    takeKojiName(g);
    judgeOnce(g, s("発注年度"), 17, on(sw::ICKojiNendo), 1, 4);
    const int numberType = switches_.Number(sw::ICKojiNumberType);
    judgeOnce(g, s("工事番号"), 18, on(sw::ICKojiNumber), numberType == 1 ? 1 : numberType == 2 ? 2 : 3, 127);
    judgeOnce(g, s("工事名称"), 19, on(sw::ICKojiName), 6, 254);
    judgeOnce(g, s("工事実績システムバージョン番号"), 20, on(sw::ICKojiCorinsVersion), 1, 12);
    judgeOnce(g, s("工事分野"), 21, on(sw::ICKojiBunya), 6, 32);
    judgeOnce(g, s("工事業種"), 22, on(sw::ICKojiGyosyu), 6, 32);
    if (g.count(s("工種-工法型式")) == 0 && anyOn({sw::ICKojiKosyu, sw::ICKojiKoho}))
        AddErrorLog(CErrorLog::kCustomType, missingText(s("工種-工法型式")), 0);
    if (g.count(s("住所情報")) == 0 && anyOn({sw::ICKojiAddrCode, sw::ICKojiAddr}))
        AddErrorLog(CErrorLog::kCustomType, missingText(s("住所情報")), 0);
    judgeDate(g, s("工期開始日"), 27, true);
    judgeDate(g, s("工期終了日"), 28, false);
    judgePeriodOrder(27);
    judgeOnce(g, s("工事内容"), 29, on(sw::ICKojiNaiyou), 6, 254);
}

void CCheckXMLINDEXC_03::CheckKosyuKoho(const xml::Node& e)
{
    Group g;
    g.single(s("工種")).single(s("工法型式"));
    g.walk(e, *this);
    judgeOnce(g, s("工種"), 23, on(sw::ICKojiKosyu), 6, 254);
    judgeOnce(g, s("工法型式"), 24, on(sw::ICKojiKoho), 6, 254);
}

void CCheckXMLINDEXC_03::CheckAddrInfo(const xml::Node& e)
{
    // One code may carry several names (a run of names under one code):
    // every occurrence is judged, not only the last.
    Group g;
    g.repeat(s("住所コード")).repeat(s("住所"));
    g.walk(e, *this);
    judgeAny(g, s("住所コード"), 25, on(sw::ICKojiAddrCode), 1, 5, 25);
    judgeAny(g, s("住所"), 26, on(sw::ICKojiAddr), 6, 254, 26);
}

void CCheckXMLINDEXC_03::CheckLocationInfo(const xml::Node& e)
{
    Group g;
    g.single(s("測地系"))
        .nested(s("水系-路線情報"), [this](const xml::Node& c) { CheckRiverRouteInfo(c); })
        .nested(s("境界座標情報"), [this](const xml::Node& c) { CheckBoundaryInfo(c); });
    g.walk(e, *this);
    judgeOnce(g, s("測地系"), 30, on(sw::ICBasyoLand), 1, 2);
    if (g.count(s("水系-路線情報")) == 0
        && anyOn({sw::ICBasyoKasen, sw::ICBasyoDivision, sw::ICBasyoKasenCode, sw::ICBasyoLRCode, sw::ICBasyoSS,
                  sw::ICBasyoSE, sw::ICBasyoKS, sw::ICBasyoKE}))
        AddErrorLog(CErrorLog::kCustomType, missingText(s("水系-路線情報")), riverRouteMissingItem());
    if (g.count(s("境界座標情報")) == 0 && anyOn({sw::ICBasyoWest, sw::ICBasyoEast, sw::ICBasyoNorth, sw::ICBasyoSouth}))
        AddErrorLog(CErrorLog::kCustomType, missingText(s("境界座標情報")), 46);
}

void CCheckXMLINDEXC_03::CheckRiverRouteInfo(const xml::Node& e)
{
    Group g;
    g.single(s("対象水系路線名"))
        .single(s("現道-旧道区分"))
        .repeat(s("対象河川コード"))
        .repeat(s("左右岸上下線コード"))
        .nested(s("測点情報"), [this](const xml::Node& c) { CheckStationInfo(c); })
        .nested(s("距離標情報"), [this](const xml::Node& c) { CheckDistanceMarkInfo(c); });
    g.walk(e, *this);
    judgeOnce(g, s("対象水系路線名"), 32, on(sw::ICBasyoKasen), 6, 254);
    judgeOnce(g, s("現道-旧道区分"), 33, on(sw::ICBasyoDivision), 1, 1);
    judgeAny(g, s("対象河川コード"), 34, on(sw::ICBasyoKasenCode), 1, 10, 34);
    judgeAny(g, s("左右岸上下線コード"), 35, on(sw::ICBasyoLRCode), 1, 2, 35);
    if (g.count(s("測点情報")) == 0 && anyOn({sw::ICBasyoSS, sw::ICBasyoSE}))
        AddErrorLog(CErrorLog::kCustomType, missingText(s("測点情報")), 37);
    if (g.count(s("距離標情報")) == 0 && anyOn({sw::ICBasyoKS, sw::ICBasyoKE}))
        AddErrorLog(CErrorLog::kCustomType, missingText(s("距離標情報")), 42);
}

void CCheckXMLINDEXC_03::fourItemRule(const Group& g, const QString& group, const QString (&names)[4], int itemNo)
{
    if (!contentsOn())
        return;
    int total = 0;
    for (const QString& n : names)
        total += g.count(n);
    if (total != 4)
        AddErrorLog(CErrorLog::kCustomType,
                    group + QStringLiteral("を記入する場合は「") + names[0] + QStringLiteral("」,「") + names[1]
                        + QStringLiteral("」,「") + names[2] + QStringLiteral("」,「") + names[3]
                        + QStringLiteral("」の４項目すべて記入して下さい。"),
                    itemNo);
}

void CCheckXMLINDEXC_03::CheckStationInfo(const xml::Node& e)
{
    const QString names[4] = {s("起点側測点-n"), s("起点側測点-m"), s("終点側測点-n"), s("終点側測点-m")};
    Group g;
    for (const QString& n : names)
        g.single(n);
    g.walk(e, *this);
    judgeOnce(g, names[0], 37, on(sw::ICBasyoSS), 1, 4);
    judgeOnce(g, names[1], 38, on(sw::ICBasyoSS), 1, 3);
    judgeOnce(g, names[2], 39, on(sw::ICBasyoSE), 1, 4);
    judgeOnce(g, names[3], 40, on(sw::ICBasyoSE), 1, 3);
    fourItemRule(g, s("測点情報"), names, 36);
}

void CCheckXMLINDEXC_03::CheckDistanceMarkInfo(const xml::Node& e)
{
    const QString names[4] = {s("起点側距離標-n"), s("起点側距離標-m"), s("終点側距離標-n"), s("終点側距離標-m")};
    Group g;
    for (const QString& n : names)
        g.single(n);
    g.walk(e, *this);
    judgeOnce(g, names[0], 42, on(sw::ICBasyoKS), 1, 3);
    judgeOnce(g, names[1], 43, on(sw::ICBasyoKS), 1, 3);
    judgeOnce(g, names[2], 44, on(sw::ICBasyoKE), 1, 3);
    judgeOnce(g, names[3], 45, on(sw::ICBasyoKE), 1, 3);
    fourItemRule(g, s("距離標情報"), names, 41);
}

void CCheckXMLINDEXC_03::CheckBoundaryInfo(const xml::Node& e)
{
    Group g;
    g.single(s("西側境界座標経度")).single(s("東側境界座標経度")).single(s("北側境界座標緯度")).single(s("南側境界座標緯度"));
    g.walk(e, *this);
    judgeOnce(g, s("西側境界座標経度"), 50, true, 9, 8);
    judgeOnce(g, s("東側境界座標経度"), 54, true, 9, 8);
    judgeOnce(g, s("北側境界座標緯度"), 58, true, 9, 8);
    judgeOnce(g, s("南側境界座標緯度"), 62, true, 9, 8);
    if (comparesBoundary())
        judgeBoundary(g, 50, 54, 58, 62, true);
}

void CCheckXMLINDEXC_03::CheckFacilityInfo(const xml::Node& e)
{
    Group g;
    g.single(s("施設名称"));
    g.walk(e, *this);
    judgeOnce(g, s("施設名称"), 63, on(sw::ICSisetuName), 6, 254);
}

void CCheckXMLINDEXC_03::CheckClientInfo(const xml::Node& e)
{
    Group g;
    g.single(s("発注者-大分類")).single(s("発注者-中分類")).single(s("発注者-小分類")).single(s("発注者コード"));
    g.walk(e, *this);
    judgeOnce(g, s("発注者-大分類"), 64, on(sw::ICKojiOrder1), 6, 32);
    judgeOnce(g, s("発注者-中分類"), 65, on(sw::ICKojiOrder2), 6, 64);
    judgeOnce(g, s("発注者-小分類"), 66, on(sw::ICKojiOrder3), 6, 60);
    judgeOnce(g, s("発注者コード"), 67, on(sw::ICKojiOrderCode), 1, 8);
}

void CCheckXMLINDEXC_03::CheckContractorInfo(const xml::Node& e)
{
    Group g;
    g.single(s("請負者名")).single(s("請負者コード"));
    g.walk(e, *this);
    judgeOnce(g, s("請負者名"), 68, on(sw::ICKojiComp), 6, 254);
    judgeOnce(g, s("請負者コード"), 69, on(sw::ICKojiCompCode), 1, 127);
}

} // namespace ob
