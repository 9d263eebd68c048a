#include "check/checkers/CCheckXMLINDEXC_02.h"

#include "check/mdlCheckerFactory.h"
#include "xml/XmlDom.h"

namespace ob {

OB_REGISTER_CHECKER(CCheckXMLINDEXC_02)

namespace {
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
}

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLINDEXC_02::itemTable() const
{
    static const std::vector<ItemPos> table = [] {
        std::vector<ItemPos> t = {{1, 9, 1}, {2, 9, 2}};
        for (int item = 3; item <= 14; ++item)
            t.push_back({item, 9, item + 1});
        for (int item = 15; item <= 19; ++item)
            t.push_back({item, 10, item - 14});
        for (int item = 20; item <= 32; ++item)
            t.push_back({item, 11, item - 19});
        for (int item = 33; item <= 40; ++item)
            t.push_back({item, 12, item - 32});
        t.insert(t.end(), {{44, 12, 9}, {48, 12, 10}, {52, 12, 11}, {56, 12, 12}, {57, 13, 0}, {58, 14, 1},
                           {59, 14, 2}, {60, 14, 3}, {61, 14, 4}, {62, 15, 1}, {63, 15, 2}, {64, 16, 0}});
        return t;
    }();
    return table;
}

QString CCheckXMLINDEXC_02::expectedDtdVersion() const
{
    if (StandardType() == 1)
        return QStringLiteral("02");
    if (StandardType() == 2)
        return QStringLiteral("01");
    return {};
}

void CCheckXMLINDEXC_02::LoadCheckSetting() { loadSwitches(false, sw::ICContensCheck); }

void CCheckXMLINDEXC_02::CheckRootElement(const xml::Node& root)
{
    Group g;
    g.nested(s("基礎情報"), [this](const xml::Node& e) { CheckBasicInfo(e); })
        .nested(s("ソフトウェア情報"), [this](const xml::Node& e) { CheckSoftwareInfo(e); })
        .nested(s("工事件名等"), [this](const xml::Node& e) { CheckConstructionInfo(e); })
        .nested(s("場所情報"), [this](const xml::Node& e) { CheckLocationInfo(e); })
        .nested(s("施設情報"), [this](const xml::Node& e) { CheckFacilityInfo(e); })
        .nested(s("発注者情報"), [this](const xml::Node& e) { CheckClientInfo(e); })
        .nested(s("請負者情報"), [this](const xml::Node& e) { CheckContractorInfo(e); })
        .repeat(s("予備"));
    g.walk(root, *this);

    judgeGroup(g, s("基礎情報"), true);
    judgeGroup(g, s("ソフトウェア情報"), false);
    judgeGroup(g, s("工事件名等"),
               anyOn({sw::ICKojiNendo, sw::ICKojiNumber, sw::ICKojiName, sw::ICKojiKasen, sw::ICKojiBunya,
                      sw::ICKojiGyosyu, sw::ICKojiKosyu, sw::ICKojiKoho, sw::ICKojiAddrCode, sw::ICKojiAddr,
                      sw::ICKojiNaiyou}));
    if (g.count(s("場所情報")) > 1
        && anyOn({sw::ICBasyoSS, sw::ICBasyoSE, sw::ICBasyoKS, sw::ICBasyoKE, sw::ICBasyoWest, sw::ICBasyoEast,
                  sw::ICBasyoNorth, sw::ICBasyoSouth}))
        judgeGroup(g, s("場所情報"), false);
    if (g.count(s("施設情報")) > 1 && on(sw::ICSisetuName))
        judgeGroup(g, s("施設情報"), false);
    judgeGroup(g, s("発注者情報"), anyOn({sw::ICKojiOrder1, sw::ICKojiOrder2, sw::ICKojiOrder3, sw::ICKojiOrderCode}));
    judgeGroup(g, s("請負者情報"), anyOn({sw::ICKojiComp, sw::ICKojiCompCode}));
    judgeAny(g, s("予備"), 64, on(sw::ICReserve), 6, 254, 0);
}

void CCheckXMLINDEXC_02::CheckBasicInfo(const xml::Node& e)
{
    struct Folder {
        const char* name;
        int item;
        const char* fixed;
    };
    static constexpr Folder folders[] = {
        {"発注図面フォルダ名", 3, "DRAWINGS"},
        {"特記仕様書オリジナルファイルフォルダ名", 4, "DRAWINGS/SPEC"},
        {"打合せ簿フォルダ名", 5, "MEET"},
        {"打合せ簿オリジナルファイルフォルダ名", 6, "MEET/ORG"},
        {"施工計画書フォルダ名", 7, "PLAN"},
        {"施工計画書オリジナルファイルフォルダ名", 8, "PLAN/ORG"},
        {"完成図面フォルダ名", 9, "DRAWINGF"},
        {"写真フォルダ名", 10, "PHOTO"},
        {"その他フォルダ名", 11, "OTHRS"},
        {"その他オリジナルファイルフォルダ名", 12, "OTHRS/ORG"},
        {"設備図書フォルダ名", 13, "FACILITY"},
        {"設備図書オリジナルファイルフォルダ名", 14, "FACILITY/ORG"},
    };
    const int code = StandardType();
    // Which items this code reads: 1 → 1 to 12, 2 → 1 to 14, 4 and 5 → the
    // medium items and the photo folder; any other code reads nothing, so the
    // three items every code requires are reported missing.
    auto reads = [code](int item) {
        if (code == 1)
            return item <= 12;
        if (code == 2)
            return item <= 14;
        if (code == 4 || code == 5)
            return item == 1 || item == 2 || item == 10;
        return false;
    };
    Group g;
    if (reads(1))
        g.single(s("メディア番号")).single(s("メディア総枚数"));
    for (const Folder& f : folders)
        if (reads(f.item))
            g.single(s(f.name));
    if (code == 1 || code == 2 || code == 4 || code == 5)
        g.walk(e, *this);

    judgeOnce(g, s("メディア番号"), 1, true, 1, 8);
    judgeOnce(g, s("メディア総枚数"), 2, true, 1, 8);
    takeMediaCount(g);
    for (const Folder& f : folders) {
        const bool tested = f.item == 10 || ((code == 1 || code == 2) && f.item <= 12) || (code == 2 && f.item <= 14);
        if (tested)
            judgeFolder(g, s(f.name), f.item, true, QLatin1String(f.fixed));
    }
}

void CCheckXMLINDEXC_02::CheckSoftwareInfo(const xml::Node& e)
{
    Group g;
    g.single(s("ソフトウェア名")).single(s("バージョン情報")).single(s("メーカ名")).single(s("メーカ連絡先"))
        .single(s("ソフトメーカ用TAG"));
    g.walk(e, *this);
    judgeOnce(g, s("ソフトウェア名"), 15, false, 6, 128);
    judgeOnce(g, s("バージョン情報"), 16, false, 3, 127);
    judgeOnce(g, s("メーカ名"), 17, false, 6, 128);
    judgeOnce(g, s("メーカ連絡先"), 18, false, 6, 254);
    judgeOnce(g, s("ソフトメーカ用TAG"), 19, false, 6, 254);
}

void CCheckXMLINDEXC_02::CheckConstructionInfo(const xml::Node& e)
{
    Group g;
    for (const char* name : {"発注年度", "工事番号", "路線水系名等", "工事名称", "工事分野", "工事業種", "工期開始日",
                             "工期終了日", "工事内容"})
        g.single(s(name));
    for (const char* name : {"工種", "工法型式", "住所コード", "住所"})
        g.repeat(s(name));
    g.walk(e, *this);

    takeKojiName(g);
    judgeOnce(g, s("発注年度"), 20, on(sw::ICKojiNendo), 1, 4);
    const int numberType = switches_.Number(sw::ICKojiNumberType);
    judgeOnce(g, s("工事番号"), 21, on(sw::ICKojiNumber), numberType == 3 ? 3 : numberType == 2 ? 2 : 1, 127);
    judgeOnce(g, s("路線水系名等"), 22, on(sw::ICKojiKasen), 6, 128);
    judgeOnce(g, s("工事名称"), 23, on(sw::ICKojiName), 6, 254);
    judgeOnce(g, s("工事分野"), 24, on(sw::ICKojiBunya), 6, 32);
    judgeOnce(g, s("工事業種"), 25, on(sw::ICKojiGyosyu), 6, 32);
    judgeAny(g, s("工種"), 26, on(sw::ICKojiKosyu), 6, 128, 26);
    judgeAny(g, s("工法型式"), 27, on(sw::ICKojiKoho), 6, 128, 27);
    judgeAny(g, s("住所コード"), 28, on(sw::ICKojiAddrCode), 1, 5, 28);
    judgeAny(g, s("住所"), 29, on(sw::ICKojiAddr), 6, 128, 29);
    judgeDate(g, s("工期開始日"), 30, true);
    judgeDate(g, s("工期終了日"), 31, false);
    judgePeriodOrder(30);
    judgeOnce(g, s("工事内容"), 32, on(sw::ICKojiNaiyou), 6, 254);
}

void CCheckXMLINDEXC_02::CheckLocationInfo(const xml::Node& e)
{
    struct Item {
        const char* name;
        int item;
        const char* sw;
        int bytes;
    };
    static constexpr Item items[] = {
        {"起点側測点-n", 33, sw::ICBasyoSS, 4},   {"起点側測点-m", 34, sw::ICBasyoSS, 3},
        {"終点側測点-n", 35, sw::ICBasyoSE, 4},   {"終点側測点-m", 36, sw::ICBasyoSE, 3},
        {"起点側距離標-n", 37, sw::ICBasyoKS, 3}, {"起点側距離標-m", 38, sw::ICBasyoKS, 3},
        {"終点側距離標-n", 39, sw::ICBasyoKE, 3}, {"終点側距離標-m", 40, sw::ICBasyoKE, 3},
        {"西側境界座標経度", 44, sw::ICBasyoWest, 7}, {"東側境界座標経度", 48, sw::ICBasyoEast, 7},
        {"北側境界座標緯度", 52, sw::ICBasyoNorth, 7}, {"南側境界座標緯度", 56, sw::ICBasyoSouth, 7},
    };
    Group g;
    for (const Item& i : items)
        g.single(s(i.name));
    g.walk(e, *this);
    for (const Item& i : items)
        judgeOnce(g, s(i.name), i.item, on(i.sw), 3, i.bytes);
    judgeBoundary(g, 44, 48, 52, 56, false);
}

void CCheckXMLINDEXC_02::CheckFacilityInfo(const xml::Node& e)
{
    Group g;
    g.single(s("施設名称"));
    g.walk(e, *this);
    judgeOnce(g, s("施設名称"), 57, on(sw::ICSisetuName), 6, 128);
}

void CCheckXMLINDEXC_02::CheckClientInfo(const xml::Node& e)
{
    Group g;
    g.single(s("発注者-大分類")).single(s("発注者-中分類")).single(s("発注者-小分類")).single(s("発注者コード"));
    g.walk(e, *this);
    judgeOnce(g, s("発注者-大分類"), 58, on(sw::ICKojiOrder1), 6, 32);
    judgeOnce(g, s("発注者-中分類"), 59, on(sw::ICKojiOrder2), 6, 64);
    judgeOnce(g, s("発注者-小分類"), 60, on(sw::ICKojiOrder3), 6, 32);
    judgeOnce(g, s("発注者コード"), 61, on(sw::ICKojiOrderCode), 1, 8);
}

void CCheckXMLINDEXC_02::CheckContractorInfo(const xml::Node& e)
{
    Group g;
    g.single(s("請負者名")).single(s("請負者コード"));
    g.walk(e, *this);
    judgeOnce(g, s("請負者名"), 62, on(sw::ICKojiComp), 6, 254);
    judgeOnce(g, s("請負者コード"), 63, on(sw::ICKojiCompCode), 1, 127);
}

} // namespace ob
