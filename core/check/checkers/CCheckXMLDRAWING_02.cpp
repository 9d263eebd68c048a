#include "check/checkers/CCheckXMLDRAWING_02.h"

#include "basFileExist.h"
#include "basRegularFile.h"
#include "check/mdlCheckerFactory.h"
#include "xml/XmlDom.h"

namespace ob {

OB_REGISTER_CHECKER(CCheckXMLDRAWING_02)

namespace {
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

std::vector<CCheckXMLDRAWING::ItemRow> CCheckXMLDRAWING_02::itemRows() const
{
    std::vector<ItemRow> rows = {{41, 'C', 0}, {1, 'F', 0}, {2, 'F', 1}, {3, 'F', 2}, {4, 'F', 3}, {5, 'F', 4},
                                 {6, 'F', 5},  {7, 'D', 0}, {8, 'D', 1}, {9, 'D', 2}, {10, 'D', 3}, {11, 'D', 4},
                                 {12, 'D', 5}, {13, 'D', 6}};
    for (int item = 18; item <= 33; ++item)
        rows.push_back({item, 'D', 7});
    for (int item = 34; item <= 40; ++item)
        rows.push_back({item, 'D', 8});
    for (int item = 42; item <= 45; ++item)
        rows.push_back({item, 'D', 9});
    return rows;
}

QString CCheckXMLDRAWING_02::expectedDtdVersion() const
{
    return StandardType() == 2 || StandardType() == 3 ? QStringLiteral("02") : QString();
}

void CCheckXMLDRAWING_02::CheckRootElement(const xml::Node& root)
{
    Group g;
    g.nested(s("ソフトウェア情報"), [this](const xml::Node& e) { CheckSoftwareInfo(e); })
        .nested(s("図面情報"), [this](const xml::Node& e) { CheckDrawingInfo(e); });
    g.walk(root, *this);
    judgeGroup(g, s("ソフトウェア情報"), true, 1);
    if (g.count(s("図面情報")) == 0)
        AddErrorLog(CErrorLog::kCustomType, missingText(s("図面情報")), 7);
}

bool CCheckXMLDRAWING_02::checkOriginalFiles()
{
    for (const auto& file : drawingFiles_)
        CheckDrawingFile(file->SrcFileName, file->FileID, nullptr);
    return true;
}

void CCheckXMLDRAWING_02::CheckSoftwareInfo(const xml::Node& e)
{
    struct Row {
        const char* name;
        int item, charType, maxBytes;
    };
    static const Row rows[] = {{"ソフトウェア名", 2, 6, 128}, {"バージョン情報", 3, 3, 127}, {"メーカ名", 4, 6, 128},
                               {"メーカ連絡先", 5, 6, 256}, {"ソフトメーカ用TAG", 6, 6, 254}};
    Group g;
    for (const Row& r : rows)
        g.single(s(r.name));
    g.walk(e, *this);
    for (const Row& r : rows)
        judgeItem(g, s(r.name), r.item, false, r.charType, r.maxBytes);
}

void CCheckXMLDRAWING_02::CheckDrawingInfo(const xml::Node& e)
{
    const std::shared_ptr<CDrawingInfo2> record = nextDrawingRecord(e);
    const int recordNo = recordNo_;
    boundaryComplete_ = placeXyComplete_ = latLongComplete_ = baseXyComplete_ = false;

    const QString fileElement = s("図面ファイル名");
    int fileCount = 0;
    QString fileName, filePath;
    Group g;
    g.single(s("図面名"))
        .single(fileElement,
                [&](const xml::Node& n) {
                    ++fileCount;
                    fileName = n.text();
                    filePath = GetCommentText(&n);
                })
        .single(s("作成者名"))
        .single(s("図面ファイル作成ソフトウェア名"))
        .single(s("図面尺度"))
        .single(s("図面番号"))
        .nested(s("場所情報"), [this](const xml::Node& n) { CheckPlaceInfo(n); })
        .nested(s("基準点情報"), [this](const xml::Node& n) { CheckBasePoint(n); })
        .nested(s("その他"), [this](const xml::Node& n) { CheckOtherInfo(n); });
    g.walk(e, *this);

    if (record)
        fillDrawingRecord(*record, g, fileName, s("図面尺度"));

    judgeItem(g, s("図面名"), 8, on(sw::DRZumenName), 6, 40);
    QString kind;
    if (fileName.isEmpty() && on(sw::DRZumenFile)) {
        AddErrorLog(CErrorLog::kCustomType, missingText(fileElement), 9);
    } else if (fileCount > 1) {
        AddErrorLog(CErrorLog::kCustomType, repeatedText(fileElement), 9);
    } else {
        valueTest(fileName, 9, 8, 12);
        kind = DrawingKindOf(fileName);
        judgeDrawingFileName(fileName, 9, true);
        if (FileExists(filePath)) {
            // Listed without a key: two records may name the same file.
            const auto listed = drawingFiles_.Add(QString(), 0, 0);
            listed->FileID = recordNo;
            listed->FileName = filePath;
            listed->SrcFileName = filePath;
        } else {
            // Missing only when nothing stands there; a name that cannot be
            // looked at is told with why.
            AddErrorLog(CErrorLog::kCustomType, NotThereText(s("ファイル '") + fileName + s("' "), filePath), 0);
        }
    }
    const bool locationPlanGeneral = IsLocationPlanGeneral(kind);

    judgeItem(g, s("作成者名"), 10, on(sw::DRMaker), 6, 60);
    judgeItem(g, s("図面ファイル作成ソフトウェア名"), 11, on(sw::DRSoftwareName), 6, 128);
    judgeItem(g, s("図面尺度"), 12, on(sw::DRZumenRatio), 3, 10);
    if (judgeItem(g, s("図面番号"), 13, on(sw::DRZumenNo), 1, 3) && g.text(s("図面番号")).contains(u'.'))
        AddErrorLog(CErrorLog::kCustomType, s("小数点が使用されています。"), 13);

    const QString place = s("場所情報");
    const int places = g.count(place);
    if (places > 1)
        AddErrorLog(CErrorLog::kCustomType, repeatedText(place), 18);
    if (forcedOn(sw::DRBasyoNecessary) && locationPlanGeneral
        && (places == 0 || (places == 1 && !boundaryComplete_ && !placeXyComplete_)))
        AddErrorLog(CErrorLog::kCustomType,
                    s("「位置図」「平面図」「一般図」の場合、境界座標関連事項、又は平面直角座標関連事項のどちらか片方は全項目必須記入となります。"),
                    18);
    const QString base = s("基準点情報");
    const int bases = g.count(base);
    if (bases > 1)
        AddErrorLog(CErrorLog::kCustomType, repeatedText(base), 34);
    if (forcedOn(sw::DRBaseNecessary) && locationPlanGeneral
        && (bases == 0 || (bases == 1 && !latLongComplete_ && !baseXyComplete_)))
        AddErrorLog(CErrorLog::kCustomType,
                    s("「位置図」「平面図」「一般図」の場合、緯度･経度、又は平面直角座標関連事項のどちらか片方は全項目必須記入となります。"),
                    34);
    if (g.count(s("その他")) > 1)
        AddErrorLog(CErrorLog::kCustomType, repeatedText(s("その他")), 41);
}

void CCheckXMLDRAWING_02::CheckPlaceInfo(const xml::Node& e)
{
    struct Row {
        const char* name;
        int item;
        const char* switchName;
        int maxBytes;
    };
    static const Row rows[] = {
        {"起点側測点-n", 20, sw::DRBasyoSS, 4},     {"起点側測点-m", 20, sw::DRBasyoSS, 3},
        {"終点側測点-n", 21, sw::DRBasyoSE, 4},     {"終点側測点-m", 21, sw::DRBasyoSE, 3},
        {"起点側距離標-n", 23, sw::DRBasyoKS, 3},   {"起点側距離標-m", 23, sw::DRBasyoKS, 3},
        {"終点側距離標-n", 23, sw::DRBasyoKE, 3},   {"終点側距離標-m", 23, sw::DRBasyoKE, 3},
        {"西側境界座標経度", 24, sw::DRBasyoWest, 7}, {"東側境界座標経度", 25, sw::DRBasyoEast, 7},
        {"北側境界座標緯度", 26, sw::DRBasyoNorth, 7}, {"南側境界座標緯度", 27, sw::DRBasyoSouth, 7},
        {"平面直角座標系", 28, sw::DRPointDimension, 2}, {"西側境界平面直角座標", 29, sw::DRPointWest, 11},
        {"東側境界平面直角座標", 30, sw::DRPointEast, 11}, {"北側境界平面直角座標", 31, sw::DRPointNorth, 11},
        {"南側境界平面直角座標", 32, sw::DRPointSouth, 11},
    };
    Group g;
    for (const Row& r : rows)
        g.single(s(r.name));
    g.single(s("詳細住所"));
    g.walk(e, *this);
    for (const Row& r : rows) {
        const QString name = s(r.name);
        if (judgeItem(g, name, r.item, on(r.switchName), 3, r.maxBytes) && r.item == 28 && contentsOn()
            && !g.text(name).isEmpty() && !IsZoneNumber(g.text(name)))
            AddErrorLog(CErrorLog::kCustomType, name + s("は 01～19 までの2桁の数字で記入しなければなりません。"), 28);
    }
    judgeItem(g, s("詳細住所"), 33, on(sw::DRAddress), 6, 128);
    auto filled = [&g](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (g.text(s(n)).isEmpty())
                return false;
        return true;
    };
    boundaryComplete_ = filled({"西側境界座標経度", "東側境界座標経度", "北側境界座標緯度", "南側境界座標緯度"});
    placeXyComplete_ = filled({"平面直角座標系", "西側境界平面直角座標", "東側境界平面直角座標", "北側境界平面直角座標",
                               "南側境界平面直角座標"});
}

void CCheckXMLDRAWING_02::CheckBasePoint(const xml::Node& e)
{
    const QString lat = s("基準点情報緯度"), lon = s("基準点情報経度"), zone = s("基準点情報平面直角座標系番号"),
                  x = s("基準点情報平面直角座標X座標"), y = s("基準点情報平面直角座標Y座標");
    Group g;
    g.single(lat).single(lon).single(zone).single(x).single(y);
    g.walk(e, *this);
    judgeItem(g, lat, 36, on(sw::DRBasePointLatitude), 3, 7);
    judgeItem(g, lon, 37, on(sw::DRBasePointLongitude), 3, 7);
    if (judgeItem(g, zone, 38, on(sw::DRBasePointNo), 3, 2) && contentsOn() && !g.text(zone).isEmpty()
        && !IsZoneNumber(g.text(zone)))
        AddErrorLog(CErrorLog::kCustomType, zone + s("は 01～19 までの2桁の数字で記入しなければなりません。"), 38);
    judgeItem(g, x, 39, on(sw::DRBasePointX), 3, 11);
    judgeItem(g, y, 40, on(sw::DRBasePointY), 3, 11);
    latLongComplete_ = !g.text(lat).isEmpty() && !g.text(lon).isEmpty();
    baseXyComplete_ = !g.text(zone).isEmpty() && !g.text(x).isEmpty() && !g.text(y).isEmpty();
}

void CCheckXMLDRAWING_02::CheckOtherInfo(const xml::Node& e)
{
    Group g;
    g.single(s("受注者説明文")).single(s("発注者説明文")).single(s("成果品保存場所")).repeat(s("予備"));
    g.walk(e, *this);
    judgeItem(g, s("受注者説明文"), 42, on(sw::DRCompNote), 6, 256);
    judgeItem(g, s("発注者説明文"), 43, on(sw::DROrderNote), 6, 256);
    judgeItem(g, s("成果品保存場所"), 44, on(sw::DRFilePlace), 6, 80);
    const QStringList* reserve = g.texts(s("予備"));
    if ((!reserve || reserve->isEmpty()) && on(sw::DRReserve))
        AddErrorLog(CErrorLog::kCustomType, missingText(s("予備")), 45);
    if (reserve)
        for (const QString& t : *reserve)
            valueTest(t, 45, 6, 128);
}

} // namespace ob
