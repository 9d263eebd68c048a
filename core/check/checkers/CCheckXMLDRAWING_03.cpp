#include "check/checkers/CCheckXMLDRAWING_03.h"

#include "basFileExist.h"
#include "basRegularFile.h"
#include "check/mdlCheckerFactory.h"
#include "rules/LayerNameRules.h"
#include "rules/basXMLString.h"
#include "xml/XmlDom.h"

namespace ob {

OB_REGISTER_CHECKER(CCheckXMLDRAWING_03)

namespace {
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
QString quoted(const QString& name, const QString& value) { return name + QStringLiteral(" '") + value + u'\''; }
} // namespace

const QString CCheckXMLDRAWING_03::kUnreadableDatabase =
    QStringLiteral("CAD製図基準のデータベース[Drawing.dat]を読み込めなかったため、図面種類のチェックは行いませんでした。");
const QString CCheckXMLDRAWING_03::kAbsentDatabase =
    QStringLiteral("CAD製図基準のデータベース[Drawing.dat]が見つからないため、図面種類のチェックは行いませんでした。");

std::vector<CCheckXMLDRAWING::ItemRow> CCheckXMLDRAWING_03::itemRows() const
{
    return {{1, 'C', 0},  {34, 'C', 0}, {40, 'C', 0}, {2, 'F', 0},  {3, 'F', 0},  {4, 'F', 0},  {5, 'F', 0},
            {6, 'F', 0},  {7, 'F', 0},  {8, 'D', 0},  {9, 'D', 1},  {10, 'D', 2}, {11, 'D', 3}, {12, 'D', 4},
            {13, 'D', 5}, {14, 'D', 6}, {15, 'D', 37}, {16, 'D', 38}, {17, 'D', 39}, {18, 'D', 40}, {19, 'D', 49},
            {24, 'D', 8}, {26, 'D', 41}, {28, 'D', 43}, {29, 'D', 44}, {31, 'D', 46}, {32, 'D', 47}, {33, 'D', 48},
            {35, 'D', 51}, {36, 'D', 52}, {37, 'D', 9}, {38, 'D', 9}, {39, 'D', 9}};
}

QString CCheckXMLDRAWING_03::expectedDtdVersion() const
{
    return StandardType() == 5 || StandardType() == 6 ? QStringLiteral("03") : QString();
}

bool CCheckXMLDRAWING_03::addUnique(QStringList& list, const QString& value)
{
    if (list.contains(value))
        return false;
    list << value;
    return true;
}

void CCheckXMLDRAWING_03::CheckRootElement(const xml::Node& root)
{
    Group g;
    g.nested(s("共通情報"), [this](const xml::Node& e) { CheckCommonInfo(e); })
        .nested(s("図面情報"), [this](const xml::Node& e) { CheckDrawingInfo(e); })
        .repeat(s("ソフトメーカ用TAG"));
    g.walk(root, *this);
    if (AbortFlag())
        return;
    judgeGroup(g, s("共通情報"), true, 1);
    if (g.count(s("図面情報")) == 0)
        AddErrorLog(CErrorLog::kCustomType, missingText(s("図面情報")), 8);
    if (const QStringList* tags = g.texts(s("ソフトメーカ用TAG")))
        for (const QString& t : *tags)
            valueTest(t, 40, 6, 254);
}

void CCheckXMLDRAWING_03::CheckCommonInfo(const xml::Node& e)
{
    Group g;
    g.single(s("適用要領基準"))
        .repeat(s("対象工種-数値"))
        .nested(s("追加工種"), [this](const xml::Node& n) { CheckAddedKosyu(n); })
        .nested(s("サブフォルダ"), [this](const xml::Node& n) { CheckSubFolder(n); });
    g.walk(e, *this);

    // An empty applied standard passes; only its absence is a finding.
    const QString standard = s("適用要領基準");
    if (g.count(standard) == 0)
        AddErrorLog(CErrorLog::kCustomType, missingText(standard), 2);
    else if (g.count(standard) > 1)
        AddErrorLog(CErrorLog::kCustomType, repeatedText(standard), 2);
    else
        valueTest(g.text(standard), 2, 6, 60);

    const QString target = s("対象工種-数値");
    if (contentsOn()) {
        if (const QStringList* texts = g.texts(target)) {
            for (const QString& t : *texts) {
                valueTest(t, 3, 1, 3);
                if (t.isEmpty())
                    continue;
                if (!IsDigits(t, 3))
                    AddErrorLog(CErrorLog::kCustomType, target + s("は 3桁の数字で記入しなければなりません。"), 3);
                if (!addUnique(targetKosyu_, t))
                    AddErrorLog(CErrorLog::kCustomType, quoted(target, t) + s(" が重複しています。"), 3);
            }
        }
    }
    // One added work type may stand alone; with two or more each must be used.
    if (g.count(s("追加工種")) >= 2) {
        for (const QString& added : addedKosyu_)
            if (!targetKosyu_.contains(added))
                AddErrorLog(CErrorLog::kCustomType,
                            s("未使用の追加工種 '") + added + s("'が定義されています。不要な追加対象工種は削除して下さい"), 3);
    }
}

void CCheckXMLDRAWING_03::CheckAddedKosyu(const xml::Node& e)
{
    const QString number = s("追加対象工種-数値"), note = s("追加対象工種-概要");
    Group g;
    g.single(number).single(note);
    g.walk(e, *this);
    const QString value = g.text(number);
    if (!value.isEmpty() && judgeItem(g, number, 4, false, 1, 3) && contentsOn()) {
        if (!IsDigits(value, 3))
            AddErrorLog(CErrorLog::kCustomType, number + s("は 3桁の数字で記入しなければなりません。"), 4);
        else if (value.toInt() < 100)
            AddErrorLog(CErrorLog::kCustomType, number + s("は 100～999までの数字で記入しなければなりません。"), 4);
        if (!addUnique(addedKosyu_, value))
            AddErrorLog(CErrorLog::kCustomType, quoted(number, value) + s(" が重複しています。"), 4);
    }
    judgeItem(g, note, 5, false, 6, 254);
    pairRule(number, value, 4, note, g.text(note), 5);
}

void CCheckXMLDRAWING_03::CheckSubFolder(const xml::Node& e)
{
    const QString name = s("追加サブフォルダ名称"), note = s("追加サブフォルダ名称の概要");
    Group g;
    g.single(name).single(note);
    g.walk(e, *this);
    const QString value = g.text(name);
    if (!value.isEmpty() && judgeItem(g, name, 6, false, 3, 8) && contentsOn()) {
        if (!addUnique(subFolders_, value))
            AddErrorLog(CErrorLog::kCustomType, quoted(name, value) + s(" が重複しています。"), 6);
    }
    judgeItem(g, note, 7, false, 6, 254);
    pairRule(name, value, 6, note, g.text(note), 7);
}

void CCheckXMLDRAWING_03::CheckDrawingInfo(const xml::Node& e)
{
    const std::shared_ptr<CDrawingInfo2> record = nextDrawingRecord(e);
    const int recordNo = recordNo_;
    latLongComplete_ = xyComplete_ = false;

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
        .single(s("縮尺"))
        .single(s("図面番号"))
        .single(s("対象工種-数値"))
        .nested(s("追加図面種類"), [&](const xml::Node& n) { CheckAddedZumenType(n, record.get()); })
        .single(s("格納サブフォルダ"))
        .nested(s("基準点情報"), [this](const xml::Node& n) { CheckBasePoint(n); })
        .nested(s("その他"), [&](const xml::Node& n) { CheckOtherInfo(n, record.get()); });
    g.walk(e, *this);

    if (record) {
        fillDrawingRecord(*record, g, fileName, s("縮尺"));
        record->TargetKosyu = g.text(s("対象工種-数値"));
        record->SubFolder = g.text(s("格納サブフォルダ"));
    }

    // 1: name and file.
    judgeItem(g, s("図面名"), 9, on(sw::DRZumenName), 6, 128);
    QString kind;
    const bool fileMissing = fileName.isEmpty() && on(sw::DRZumenFile);
    if (fileMissing) {
        AddErrorLog(CErrorLog::kCustomType, missingText(fileElement), 10);
    } else if (fileCount > 1) {
        AddErrorLog(CErrorLog::kCustomType, repeatedText(fileElement), 10);
    } else {
        valueTest(fileName, 10, 8, 12);
        judgeDrawingFileName(fileName, 10, false);
        drawingFileNamed(filePath, fileName, g.text(s("格納サブフォルダ")), recordNo,
                         record ? record->Layers() : nullptr);
        kind = DrawingKindOf(fileName);
    }
    const bool locationPlanGeneral = IsLocationPlanGeneral(kind);

    // 2 to 4.
    judgeItem(g, s("作成者名"), 11, on(sw::DRMaker), 6, 64);
    judgeItem(g, s("図面ファイル作成ソフトウェア名"), 12, on(sw::DRSoftwareName), 6, 128);
    judgeItem(g, s("縮尺"), 13, on(sw::DRZumenRatio), 3, 16,
              s("縮尺が複数記入されています。複数の縮尺が混在する場合は、代表の縮尺を記入します。"));
    if (judgeItem(g, s("図面番号"), 14, on(sw::DRZumenNo), 1, 3) && g.text(s("図面番号")).contains(u'.'))
        AddErrorLog(CErrorLog::kCustomType, s("小数点が使用されています。"), 14);

    // 5: the target work type.
    const QString addZumenMark = record ? record->AddZumenMark : QString();
    if (judgeItem(g, s("対象工種-数値"), 15, on(sw::DRTargetKosyu), 1, 3) && contentsOn() && on(sw::DRTargetKosyu)
        && !g.text(s("対象工種-数値")).isEmpty())
        judgeTargetWorkType(g.text(s("対象工種-数値")), kind, addZumenMark);

    // 6: the added drawing kind.
    const QString added = s("追加図面種類");
    if (g.count(added) > 1) {
        AddErrorLog(CErrorLog::kCustomType, repeatedText(added), 16);
    } else if (g.count(added) == 1) {
        if (StandardType() == 6) {
            AddErrorLog(CErrorLog::kCustomType,
                        added + s("は「CAD製図基準(案) 電気通信設備編 平成16年6月 国土交通省」には存在しないタグです。"), 16);
        } else {
            QString found;
            if (LookupDrawingKind(g.text(s("対象工種-数値")), addZumenMark, &found) == DrawingKindLookup::Defined)
                AddErrorLog(CErrorLog::kCustomType,
                            found.isEmpty()
                                ? quoted(added, addZumenMark) + s(" は対象工種において、すでに定義されているので追加できません。")
                                : quoted(added, addZumenMark) + s(" は対象工種において '") + found
                                      + s("' として定義されているので追加できません。"),
                            16);
        }
    }

    // 7: the storage sub-folder.
    const QString sub = s("格納サブフォルダ");
    const QString subText = g.text(sub);
    if (!subText.isEmpty() && judgeItem(g, sub, 19, false, 3, 8) && contentsOn() && !subFolders_.contains(subText))
        AddErrorLog(CErrorLog::kCustomType,
                    quoted(sub, subText) + s("が共通情報の 'サブフォルダ 'に記入されていません。"), 19);

    // 8, 9.
    const QString base = s("基準点情報");
    const int bases = g.count(base);
    if (bases > 1)
        AddErrorLog(CErrorLog::kCustomType, repeatedText(base), 24);
    if (on(sw::DRBaseNecessary) && locationPlanGeneral
        && (bases == 0 || (bases == 1 && !latLongComplete_ && !xyComplete_)))
        AddErrorLog(CErrorLog::kCustomType, baseNecessaryText(), 24);
    if (g.count(s("その他")) > 1)
        AddErrorLog(CErrorLog::kCustomType, repeatedText(s("その他")), 34);
}

void CCheckXMLDRAWING_03::drawingFileNamed(const QString& commentPath, const QString& fileName, const QString&,
                                           int recordNo, const std::shared_ptr<CLayers>& layers)
{
    if (FileExists(commentPath)) {
        CheckDrawingFile(commentPath, recordNo, layers);
        return;
    }
    // Missing only when nothing stands there; a name that cannot be looked
    // at is told with why.
    AddErrorLog(CErrorLog::kCustomType, NotThereText(s("ファイル '") + fileName + s("' "), commentPath), 0);
}

QString CCheckXMLDRAWING_03::baseNecessaryText() const
{
    return s("「位置図」「平面図」「一般図」の場合、緯度経度、又は平面直角座標のどちらか片方は必須記入となります。");
}

void CCheckXMLDRAWING_03::judgeTargetWorkType(const QString& text, const QString& kind, const QString& addZumenMark)
{
    const QString target = s("対象工種-数値");
    if (!IsDigits(text, 3)) {
        AddErrorLog(CErrorLog::kCustomType, target + s(" は 3桁の数字で記入しなければなりません。"), 15);
        return;
    }
    const int v = text.toInt();
    if (StandardType() == 5 && !((v >= 1 && v <= 35) || v >= 100))
        AddErrorLog(CErrorLog::kCustomType, target + s(" は 001～035（追加工種の場合は100～999）の範囲で記入してください。"), 15);
    else if (StandardType() == 6 && !((v >= 1 && v <= 25) || v >= 100))
        AddErrorLog(CErrorLog::kCustomType, target + s(" は 001～025（追加工種の場合は100～999）の範囲で記入してください。"), 15);
    if (!targetKosyu_.contains(text))
        AddErrorLog(CErrorLog::kCustomType,
                    quoted(target, text) + s(" が共通情報の '対象工種-数値' に記入されていません。"), 15);
    if (kind.isEmpty())
        return;
    const bool civil = StandardType() == 5 && v >= 1 && v <= 35;
    const bool electric = StandardType() == 6 && v >= 1 && v <= 25;
    if (!civil && !electric)
        return;
    QString found;
    if (LookupDrawingKind(text, kind, &found) != DrawingKindLookup::NotDefined)
        return;
    const QString text1 = s("図面ファイル名 中の図面種類 '") + kind + s("' は対象工種の図面種類として基準(案)で定義されていません。");
    if (civil && kind != addZumenMark)
        AddErrorLog(CErrorLog::kCustomType, text1 + s("対象工種-数値を記入するか、図面ファイル名を変更してください。"), 15);
    else if (electric)
        AddErrorLog(CErrorLog::kCustomType, text1, 15);
}

void CCheckXMLDRAWING_03::CheckAddedZumenType(const xml::Node& e, CDrawingInfo2* record)
{
    const QString mark = s("追加図面種類-略語"), note = s("追加図面種類-概要");
    Group g;
    g.single(mark).single(note);
    g.walk(e, *this);
    if (record) {
        record->AddZumenMark = g.text(mark);
        record->AddZumenNote = g.text(note);
    }
    judgeItem(g, mark, 17, false, 3, 2);
    judgeItem(g, note, 18, false, 6, 254);
}

void CCheckXMLDRAWING_03::CheckBasePoint(const xml::Node& e)
{
    latLongComplete_ = xyComplete_ = false;
    Group g;
    g.single(s("測地系"))
        .nested(s("緯度経度"), [this](const xml::Node& n) { CheckBasePointLatLong(n); })
        .nested(s("平面直角座標"), [this](const xml::Node& n) { CheckBasePointXY(n); });
    g.walk(e, *this);
    judgeItem(g, s("測地系"), 26, on(sw::DRBasePointLand), 1, 2);
}

void CCheckXMLDRAWING_03::CheckBasePointLatLong(const xml::Node& e)
{
    const QString lat = s("基準点情報緯度"), lon = s("基準点情報経度");
    Group g;
    g.single(lat).single(lon);
    g.walk(e, *this);
    judgeItem(g, lat, 28, on(sw::DRBasePointLatitude), 9, 8);
    judgeItem(g, lon, 29, on(sw::DRBasePointLongitude), 9, 8);
    if (!g.text(lat).isEmpty() && !g.text(lon).isEmpty())
        latLongComplete_ = true;
}

void CCheckXMLDRAWING_03::CheckBasePointXY(const xml::Node& e)
{
    const QString zone = s("基準点情報平面直角座標系番号"), x = s("基準点情報平面直角座標X座標"),
                  y = s("基準点情報平面直角座標Y座標");
    Group g;
    g.single(zone).single(x).single(y);
    g.walk(e, *this);
    const QString zoneText = g.text(zone);
    if (judgeItem(g, zone, 31, on(sw::DRBasePointNo), 3, 2) && contentsOn() && !zoneText.isEmpty()
        && !IsZoneNumber(zoneText))
        AddErrorLog(CErrorLog::kCustomType, zone + s("は 01～19 までの2桁の数字で記入しなければなりません。"), 31);
    judgeItem(g, x, 32, on(sw::DRBasePointX), 3, 11);
    judgeItem(g, y, 33, on(sw::DRBasePointY), 3, 11);
    if (!zoneText.isEmpty() && !g.text(x).isEmpty() && !g.text(y).isEmpty())
        xyComplete_ = true;
}

void CCheckXMLDRAWING_03::CheckOtherInfo(const xml::Node& e, CDrawingInfo2* record)
{
    int ordinal = 0;
    Group g;
    g.nested(s("新規レイヤ"), [&](const xml::Node& n) { CheckAddLayer(n, record, ++ordinal); })
        .single(s("受注者説明文"))
        .single(s("発注者説明文"))
        .repeat(s("予備"));
    g.walk(e, *this);
    judgeItem(g, s("受注者説明文"), 37, on(sw::DRCompNote), 6, 254);
    judgeItem(g, s("発注者説明文"), 38, on(sw::DROrderNote), 6, 254);
    const QStringList* reserve = g.texts(s("予備"));
    if ((!reserve || reserve->isEmpty()) && on(sw::DRReserve))
        AddErrorLog(CErrorLog::kCustomType, missingText(s("予備")), 39);
    if (reserve)
        for (const QString& t : *reserve)
            valueTest(t, 39, 6, 254);
}

void CCheckXMLDRAWING_03::CheckAddLayer(const xml::Node& e, CDrawingInfo2* record, int ordinal)
{
    const QString name = s("新規レイヤ-略語"), note = s("新規レイヤ-概要");
    Group g;
    g.single(name).single(note);
    g.walk(e, *this);
    if (record) {
        if (const auto layer = record->Layers()->Add(ordinal)) {
            layer->AddLayerName = g.text(name);
            layer->AddLayerNote = g.text(note);
        }
    }
    const QString value = g.text(name);
    if (!value.isEmpty() && judgeItem(g, name, 35, false, 3, 11) && (contentsOn() || on(sw::DRAddLayerName))
        && !CheckLayerName(value))
        AddErrorLog(CErrorLog::kCustomType, quoted(name, value) + s(" はレイヤ名の命名規則に準拠していません。"), 35);
    judgeItem(g, note, 36, false, 6, 254);
    pairRule(name, value, 35, note, g.text(note), 36);
}

bool CCheckXMLDRAWING_03::CheckLayerName(const QString& layerName)
{
    return IsLayerNameForm(layerName);
}

int CCheckXMLDRAWING_03::LookupDrawingKind(const QString& targetWorkType, const QString& kind, QString* found)
{
    if (!IsDigits(targetWorkType, 3) || kind.isEmpty() || basXMLString::CheckValue(kind, 3, 2, false) != 0)
        return DrawingKindLookup::NotLookedUp;
    const int v = targetWorkType.toInt();
    if (!(StandardType() == 5 && v >= 1 && v <= 35) && !(StandardType() == 6 && v >= 1 && v <= 25))
        return DrawingKindLookup::NotLookedUp;
    const int group = DrawingKindLookup::WorkTypeGroup(StandardType(), v);
    if (group == 0)
        return DrawingKindLookup::NotLookedUp;
    const int answer = drawingKinds_.Lookup(StandardType() == 5 ? 6 : 7, group, kind, found);
    if ((drawingKinds_.Absent() || drawingKinds_.Unreadable()) && !databaseReported_) {
        databaseReported_ = true;
        AddCustomError(drawingKinds_.Absent() ? kAbsentDatabase : kUnreadableDatabase, CategoryCode(), 0);
    }
    return answer;
}

} // namespace ob
