#include "checkers/CCheckXMLDrawing.h"

#include <QFileInfo>

#include "ElementNameTable.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "checkers/MediaOriginalPass.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "check/CheckSwitchNames.h"
#include "checkers/SpecFolderCheck.h"
#include "media/LocateMediaFile.h"
#include "rules/basXMLString.h"
#include "rules/mdlXMLFileName.h"
#include "xml/XmlDom.h"
#include "xml/XmlReader.h"
#include "xml/XmlReasonText.h"

namespace ob::verify {

OB_REGISTER_VERIFY_CHECKER(CCheckXMLDrawing)

// One element of a group: its ErrSubTagID, the element-name identifier, its
// required switch (after DS/DF), its value rule and which complete flag an
// empty text clears (1 the first, 2 the second).
struct CCheckXMLDrawing::Item {
    int sub;
    int nameId;
    const char* switchName;
    int charType, maxLength;
    bool fixed;
    int flag;
};

namespace {

using Item = CCheckXMLDrawing::Item;

constexpr Item kSoftware[] = {
    {1, 21041, nullptr, 6, 128, false, 0}, {2, 21042, nullptr, 3, 127, false, 0},
    {3, 21043, nullptr, 6, 128, false, 0}, {4, 21044, nullptr, 6, 256, false, 0},
    {5, 21045, nullptr, 6, 128, false, 0},
};
constexpr Item kRecord[] = {
    {1, 24021, "ZumenName", 6, 40, false, 0},  {2, 24022, "ZumenFile", 2, 12, true, 0},
    {3, 24023, "Maker", 6, 60, false, 0},      {4, 24024, "SoftwareName", 6, 128, false, 0},
    {5, 24025, "ZumenRatio", 3, 10, false, 0}, {6, 24026, "ZumenNo", 1, 3, false, 0},
};
constexpr Item kLocation[] = {
    {10, 24041, "BasyoSS", 3, 4, true, 0},     {11, 24042, "BasyoSS", 3, 3, true, 0},
    {12, 24043, "BasyoSE", 3, 4, true, 0},     {13, 24044, "BasyoSE", 3, 3, true, 0},
    {14, 24045, "BasyoKS", 3, 3, true, 0},     {15, 24046, "BasyoKS", 3, 3, true, 0},
    {16, 24047, "BasyoKE", 3, 3, true, 0},     {17, 24048, "BasyoKE", 3, 3, true, 0},
    {18, 24049, "BasyoWest", 3, 7, true, 1},   {19, 24050, "BasyoEast", 3, 7, true, 1},
    {20, 24051, "BasyoNorth", 3, 7, true, 1},  {21, 24052, "BasyoSouth", 3, 7, true, 1},
    {22, 24053, "PointDimension", 3, 2, true, 2}, {23, 24054, "PointWest", 3, 11, false, 2},
    {24, 24055, "PointEast", 3, 11, false, 2}, {25, 24056, "PointNorth", 3, 11, false, 2},
    {26, 24057, "PointSouth", 3, 11, false, 2}, {27, 24058, "Address", 6, 128, false, 0},
};
constexpr Item kBasePoint[] = {
    {28, 24071, "BasePointLatitude", 3, 7, true, 1}, {29, 24072, "BasePointLongitude", 3, 7, true, 1},
    {30, 24073, "BasePointNo", 3, 2, true, 2},       {31, 24074, "BasePointX", 3, 11, false, 2},
    {32, 24075, "BasePointY", 3, 11, false, 2},
};
constexpr Item kOther[] = {
    {33, 24091, "CompNote", 6, 256, false, 0},  {34, 24092, "OrderNote", 6, 256, false, 0},
    {35, 24093, "FilePlace", 6, 80, false, 0},  {36, 24094, "Reserve", 6, 256, false, 0},
};

// The group rules of the two coordinate groups: which items must all be
// there (first or second set) for a location drawing, and the message.
struct CompleteRule {
    int firstFrom, firstTo, secondFrom, secondTo;
    const char16_t* message;
};
constexpr CompleteRule kRules[] = {
    {18, 21, 22, 26,
     u"「位置図」「平面図」「一般図」の場合、境界座標関連事項、又は平面直角座標関連事項のどちらか片方は全項目必須記入となります。"},
    {28, 29, 30, 32,
     u"「位置図」「平面図」「一般図」の場合、基準点情報緯度・経度、又は基準点情報平面直角座標系番号・X座標・Y座標のどちらか片方は全項目必須記入となります。"},
};

QString name(int id) { return ElementNameTable(id); }
// The value as the import stores it: the element's texts joined over a
// comment or an instruction among them.
QString firstText(const xml::Node& e) { return e.ownText(); }
const QString kUndefined = QStringLiteral("未定義なタグがあります。");
QString repeated(const QString& n) { return u'\'' + n + QStringLiteral("' タグが重複しています。"); }
QString notFound(const QString& n) { return u'\'' + n + QStringLiteral("' が見つかりません。"); }

} // namespace

void CCheckXMLDrawing::LoadCheckSetting()
{
    // Read once per file; a record reads the values it needs from here.
    const CheckSwitches read =
        CheckSwitches::Load(VerifyList(IsS() ? SwitchCategory::DrawingS : SwitchCategory::DrawingF), overlay());
    const QString prefix = IsS() ? QStringLiteral("DS") : QStringLiteral("DF");
    values_.clear();
    for (const char* suffix : {"ContensCheck", "ZumenName", "ZumenFile", "Maker", "SoftwareName", "ZumenRatio",
                               "ZumenNo", "BasyoSS", "BasyoSE", "BasyoKS", "BasyoKE", "BasyoWest", "BasyoEast",
                               "BasyoNorth", "BasyoSouth", "PointDimension", "PointWest", "PointEast", "PointNorth",
                               "PointSouth", "Address", "BasePointLatitude", "BasePointLongitude", "BasePointNo",
                               "BasePointX", "BasePointY", "CompNote", "OrderNote", "FilePlace", "Reserve",
                               "DateCheck", "ZumenLayer"})
        values_.insert(QLatin1String(suffix), read.Number(qPrintable(prefix + QLatin1String(suffix))));
    // The shared file examination reads its two values under the data check's names.
    CCheckXMLDRAWING::switches_ = read;
    CCheckXMLDRAWING::switches_.Set(QLatin1String(ob::sw::DRDateCheck), values_.value(QStringLiteral("DateCheck")));
    CCheckXMLDRAWING::switches_.Set(QLatin1String(ob::sw::DRZumenLayer), values_.value(QStringLiteral("ZumenLayer")));
    contents_ = sw("ContensCheck");
}

bool CCheckXMLDrawing::sw(const char* suffix) const { return values_.value(QLatin1String(suffix)) != 0; }

bool CCheckXMLDrawing::anySwitch(const Item* items, int count) const
{
    for (int k = 0; k < count; ++k)
        if (items[k].switchName && sw(items[k].switchName))
            return true;
    return false;
}

bool CCheckXMLDrawing::HasItemCheck() const
{
    return anySwitch(kRecord, int(std::size(kRecord))) || anySwitch(kLocation, int(std::size(kLocation)))
           || anySwitch(kBasePoint, int(std::size(kBasePoint))) || anySwitch(kOther, int(std::size(kOther)));
}

void CCheckXMLDrawing::add(int tag, int subTag, int info, const QString& message)
{
    ErrorLogs()->Add(tag, subTag, info, CErrorLog::kCustomType, message)->ErrMessage = message;
}

void CCheckXMLDrawing::status(const QString& line1, const QString& line2)
{
    if (Owner())
        Owner()->UpdateStatus(line1, line2);
}

void CCheckXMLDrawing::valueCheck(const QString& text, const Item& item, int tag, int info)
{
    const bool required = item.switchName && sw(item.switchName);
    if (!contents_ && !required)
        return;
    int flags = basXMLString::CheckValue(text, item.charType, item.maxLength, item.fixed, true);
    if (!required)
        flags &= ~1; // emptiness is judged by the required switch alone
    if (flags)
        ErrorLogs()->AddErrorFlags(tag, item.sub, info, flags);
}

bool CCheckXMLDrawing::Check()
{
    bool interrupted = true;
    const bool folder = refuseFolder();
    const xml::ParseResult parsed = folder ? xml::ParseResult() : xml::LoadXmlFile(FileName());
    const xml::Node* root = parsed.ok() ? parsed.document->documentElement() : nullptr;
    if (folder) {
        // named as such; nothing to read
    } else if (!root) {
        add(CategoryCode(), 0, 0, UnreadableXmlText(parsed.line, parsed.reason));
    } else if (acceptDocument(*parsed.document)) {
        QString version;
        for (const auto& [attr, value] : root->attributes())
            if (attr.toUpper() == QLatin1String("DTD_VERSION"))
                version = value;
        if (version != u"02") {
            add(CategoryCode(), 0, 0, QStringLiteral("DTDファイルのバージョンが異なっています"));
        } else {
            interrupted = false;
            LoadCheckSetting();
            status(IsS() ? QStringLiteral("発注図面管理項目をチェックしています...")
                         : QStringLiteral("完成図面管理項目をチェックしています..."),
                   QStringLiteral(" "));
            int software = 0, drawings = 0;
            for (const xml::Node* child : root->childElements()) {
                bool ok = true;
                if (child->nodeName() == name(24001)) {
                    ++software;
                    ok = CheckSoftwareInfo(*child);
                } else if (child->nodeName() == name(24002)) {
                    ++drawings;
                    ok = CheckXMLDocZumenInfo(*child);
                }
                if (!ok || !passCheckPoint()) {
                    interrupted = true;
                    break;
                }
            }
            if (!interrupted) {
                if (software > 1)
                    add(firstGroupCode(), 0, 0, repeated(name(24001)));
                if (drawings == 0)
                    add(drawingGroupCode(), 0, 0, notFound(name(24002)));
                if (records_ && records_->Count() > 0 && !checkDrawingFiles())
                    interrupted = true;
            }
            if (!interrupted && IsS()) {
                SpecFolderCheck spec;
                spec.Folder = SpecFolderCheck::FolderOf(FileName());
                spec.StandardTypeDrawing = StandardType();
                spec.Newer = false;
                const CheckSwitches read = CheckSwitches::Load(VerifyList(SwitchCategory::DrawingS), overlay());
                spec.DateCheck = read.On(vsw::DSSpecDateCheck);
                spec.ContentCheck = read.On(vsw::DSSpecCharacterCheck);
                spec.DateMin = DateMin();
                spec.DateMax = DateMax();
                spec.Points = &checkPoints();
                spec.Run(*ErrorLogs(), CategoryCode());
            }
        }
    }
    // A stop inside the last file's content ends no loop of this check's own.
    interrupted = interrupted || stoppedByUser();
    if (interrupted)
        add(CategoryCode(), 0, 0,
            QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。"));
    SetCompleted(!interrupted);
    return true;
}

bool CCheckXMLDrawing::CheckSoftwareInfo(const xml::Node& e)
{
    QHash<int, int> counts;
    for (const xml::Node* child : e.childElements()) {
        const Item* found = nullptr;
        for (const Item& i : kSoftware)
            if (child->nodeName() == name(i.nameId))
                found = &i;
        if (!found) {
            add(firstGroupCode(), 0, 0, kUndefined);
            continue;
        }
        ++counts[found->sub];
        valueCheck(firstText(*child), *found, firstGroupCode(), 0);
    }
    for (const Item& i : kSoftware)
        if (counts.value(i.sub) > 1)
            add(firstGroupCode(), i.sub, 0, repeated(name(i.nameId)));
    return true;
}

void CCheckXMLDrawing::checkGroup(const xml::Node& e, const Item* items, int count, bool lowerCaseNames,
                                  int completeRule)
{
    const int tag = drawingGroupCode(), info = recordNo_;
    QHash<int, int> counts;
    bool firstComplete = true, secondComplete = true;
    for (const xml::Node* child : e.childElements()) {
        const QString childName = lowerCaseNames ? child->nodeName().toLower() : child->nodeName();
        const Item* found = nullptr;
        for (int k = 0; k < count; ++k) {
            const QString itemName = lowerCaseNames ? name(items[k].nameId).toLower() : name(items[k].nameId);
            if (childName == itemName)
                found = &items[k];
        }
        if (!found) {
            add(tag, 0, info, kUndefined);
            continue;
        }
        ++counts[found->sub];
        const QString text = firstText(*child);
        if (text.isEmpty() && found->flag == 1)
            firstComplete = false;
        if (text.isEmpty() && found->flag == 2)
            secondComplete = false;
        valueCheck(text, *found, tag, info);
    }
    for (int k = 0; k < count; ++k)
        if (counts.value(items[k].sub) == 0 && sw(items[k].switchName))
            add(tag, items[k].sub, info, notFound(name(items[k].nameId)));
    if (completeRule >= 0 && location_) {
        const CompleteRule& rule = kRules[completeRule];
        auto all = [&](int from, int to) {
            for (int sub = from; sub <= to; ++sub)
                if (counts.value(sub) == 0)
                    return false;
            return true;
        };
        // One fault, one finding: a missing set and emptied sets are the same fault.
        if ((!all(rule.firstFrom, rule.firstTo) && !all(rule.secondFrom, rule.secondTo))
            || (!firstComplete && !secondComplete))
            add(tag, 0, info, QString::fromUtf16(rule.message));
    }
    for (int k = 0; k < count; ++k)
        if (counts.value(items[k].sub) > 1)
            add(tag, items[k].sub, info, repeated(name(items[k].nameId)));
}

bool CCheckXMLDrawing::CheckXMLDocZumenInfo(const xml::Node& e)
{
    const int tag = drawingGroupCode();
    if (e.childNodes().empty()) {
        if (HasItemCheck())
            add(tag, 0, 0, QStringLiteral("図面情報が見つかりません。"));
        return true;
    }
    ++recordNo_;
    const int info = recordNo_;
    const std::shared_ptr<CDrawingInfo2> record = records_ ? records_->Add(recordNo_) : nullptr;
    // The type flags describe this record only.
    location_ = sevenKinds_ = false;
    QHash<int, int> counts;
    for (const xml::Node* child : e.childElements()) {
        const QString n = child->nodeName();
        const QString text = firstText(*child);
        if (n == name(24027)) {
            ++counts[7];
            checkGroup(*child, kLocation, int(std::size(kLocation)), true, 0);
            continue;
        }
        if (n == name(24028)) {
            ++counts[8];
            checkGroup(*child, kBasePoint, int(std::size(kBasePoint)), false, 1);
            continue;
        }
        if (n == name(24029)) {
            ++counts[9];
            checkGroup(*child, kOther, int(std::size(kOther)), false, -1);
            continue;
        }
        const Item* found = nullptr;
        for (const Item& i : kRecord)
            if (n == name(i.nameId))
                found = &i;
        if (!found) {
            add(tag, 0, info, kUndefined);
            continue;
        }
        ++counts[found->sub];
        if (record) {
            switch (found->sub) {
            case 1: record->ZumenName = text; break;
            case 2: record->ZumenFileName = text; break;
            case 3: record->Maker = text; break;
            case 4: record->SoftWareName = text; break;
            case 5: record->ZumenRatio = text; break;
            default: record->ZumenNo = text; break;
            }
        }
        if (found->sub == 2) {
            const QString kind = DrawingKindOf(text);
            location_ = IsLocationPlanGeneral(kind);
            sevenKinds_ = location_ || kind == u"PF" || kind == u"CS" || kind == u"MC" || kind == u"DP";
            if (sw("ZumenFile")) {
                if (!mdlXMLFileName::IsZumenFileName(text))
                    add(tag, 2, info, QStringLiteral("図面ファイル[") + text + QStringLiteral("]はファイル名命名規則に準拠していません。"));
                if (!mdlXMLFileName::IsP21FileName(text))
                    add(tag, 2, info, QStringLiteral("図面ファイル[") + text + QStringLiteral("]はSXF(P21)ファイルではありません。"));
            }
        }
        if (found->sub == 6 && text.contains(u'.'))
            add(tag, 6, info, QStringLiteral("小数点が使用されています。"));
        valueCheck(text, *found, tag, info);
    }
    for (const Item& i : kRecord)
        if (counts.value(i.sub) == 0 && sw(i.switchName))
            add(tag, i.sub, info, notFound(name(i.nameId)));
    if (counts.value(7) == 0 && anySwitch(kLocation, int(std::size(kLocation))))
        add(tag, 7, info,
            sevenKinds_ ? QStringLiteral("場所情報に含まれる管理項目が見つかりませんでした。「位置図」「平面図」「一般図」「縦断図」「横断図」「土積図」「用排水系統図」では必須記入です。これ以外の図面の場合は必要ありません。")
                        : QStringLiteral("場所情報に含まれる管理項目が見つかりませんでした。"));
    if (counts.value(8) == 0 && anySwitch(kBasePoint, int(std::size(kBasePoint))))
        add(tag, 8, info,
            location_ ? QStringLiteral("基準点情報に含まれる管理項目が見つかりませんでした。「位置図」「平面図」「一般図」は必須記入です。これ以外の図面の場合は必要ありません。")
                      : QStringLiteral("基準点情報に含まれる管理項目が見つかりませんでした。"));
    if (counts.value(9) == 0 && anySwitch(kOther, int(std::size(kOther))))
        add(tag, 9, info, QStringLiteral("その他に含まれる管理項目が見つかりませんでした。"));
    for (int sub = 1; sub <= 9; ++sub)
        if (counts.value(sub) > 1)
            add(tag, sub, info, repeated(name(24020 + sub)));
    return true;
}

bool CCheckXMLDrawing::checkDrawingFiles()
{
    status(QStringLiteral("図面ファイルをチェックしています..."), QStringLiteral(" "));
    const QString mediaRoot = QFileInfo(QFileInfo(FileName()).absolutePath()).absolutePath();
    QString folder = QFileInfo(FileName()).absolutePath();
    for (const auto& record : *records_) {
        if (!passCheckPoint())
            return false;
        const QString fileName = record->ZumenFileName;
        if (fileName.isEmpty())
            continue;
        status(QString(), fileName + QStringLiteral("をチェックしています..."));
        // A name from the file is only ever a single name inside the medium:
        // anything else is not found, and no disc is asked for it.
        if (!IsSingleFileName(fileName)) {
            add(CategoryCode(), 0, 0, QStringLiteral("図面ファイル[") + fileName + QStringLiteral("]が見つかりません。"));
            continue;
        }
        // Named by its place below the medium's root, whichever disc holds it.
        const QString shown = MediaRelativeName(mediaRoot, QFileInfo(FileName()).absolutePath(), fileName);
        const QString named = QStringLiteral("図面ファイル[") + shown + u']';
        const QString entry = FindNameNoCase(folder, fileName);
        if (!entry.isEmpty() && ChildPath(folder, entry).isEmpty()) {
            // A link out of the folder is missing; one that cannot be looked
            // at (a link to itself) is told with why.
            add(CategoryCode(), 0, 0, NotThereText(named, folder + u'/' + entry));
            continue;
        }
        QString path = folder + u'/' + fileName;
        if (IgnoreAll()) {
            const QString found = media::ResolveMediaPath(path, mediaRoot);
            if (found.isEmpty() || !QFileInfo(found).isFile())
                add(CategoryCode(), 0, 0, NotThereText(named, found.isEmpty() ? path : found));
            else
                CheckDrawingFile(found, record->ZumenID, nullptr, shown);
            continue;
        }
        int unlooked = 0;
        switch (media::LocateMediaFile(path, LocateOwner(), true, mediaRoot, &unlooked)) {
        case media::kLocateUnreadable:
            add(CategoryCode(), 0, 0, NotLookedAtText(named, unlooked));
            break;
        case media::kLocateFound:
            // Any entry is found: a folder (or a FIFO, a device) where the
            // drawing is listed is not the drawing, and is never opened.
            if (RegularFileFault(path) != FileOpenFault::None) {
                add(CategoryCode(), 0, 0, NotThereText(named, path));
                break;
            }
            folder = QFileInfo(path).absolutePath();
            CheckDrawingFile(path, record->ZumenID, nullptr, shown);
            break;
        case media::kLocateIgnoredAll:
            SetIgnoreAll(true);
            [[fallthrough]];
        case media::kLocateIgnored:
            add(CategoryCode(), 0, 0, named + QStringLiteral("が見つかりません。"));
            break;
        default:
            add(CategoryCode(), 0, 0, named + QStringLiteral("が見つかりません。読み込みを中止しました。"));
            return false;
        }
    }
    return true;
}

} // namespace ob::verify
