#include "check/checkers/CCheckXMLMEET.h"

#include <QDate>

#include "VbSemantics.h"
#include "check/CheckSwitchNames.h"
#include "check/mdlCheckerFactory.h"
#include "rules/basXMLString.h"
#include "rules/mdlXMLDateFormat.h"
#include "rules/mdlXMLFileName.h"
#include "text/TextRules.h"
#include "xml/XmlDom.h"

namespace ob {

OB_REGISTER_CHECKER(CCheckXMLMEET_02)
OB_REGISTER_CHECKER(CCheckXMLMEET_03)

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Attribute names compare without regard to letter case and width.
QString folded(const QString& text)
{
    QString out;
    for (const char32_t ch : text.toUcs4())
        out += TextRules::narrow(ch);
    return out.toCaseFolded();
}

constexpr RecordListSpec kOlder = {
    .category = 3, .root = "meetdata", .record = "打合せ簿情報", .switches = SwitchCategory::Meet, .newer = false,
    .dtdVersion = "02", .testedCode1 = 1, .testedCode2 = 2,
    .orgName = "打合せ簿オリジナルファイル名", .orgNameJP = nullptr,
    .orgSoft = "打合せ簿オリジナルファイル作成ソフトバージョン情報", .orgSoftBytes = 128, .orgNaiyoBytes = 128,
    .nameRule = mdlXMLFileName::IsMeetFileName, .orgWalkWithoutSerial = true,
    .swContents = sw::MEContensCheck, .swSerial = sw::MESerialNo, .swFileName = sw::MEFileName,
    .swFileNameJP = nullptr, .swSoftware = sw::MESoftwareName, .swNaiyo = sw::MENaiyo,
    .swCompNote = sw::MECompNote, .swOrderNote = sw::MEOrderNote, .swReserve = sw::MEReserve,
    .pass = {"打合せ簿オリジナルファイル", 23, OriginalWording::Forbidden, sw::MEDateCheck, sw::MEFileCharacterCheck},
    .itSoftwareInfo = 1, .itRecordMissing = 7, .itMakerTags = 0, .itSerial = 8, .itOrgMissing = 21,
    .itOtherRepeat = 27, .itOrgName = 22, .itOrgNameJP = 0, .itOrgSoft = 23, .itOrgNaiyo = 24,
    .itCompNote = 28, .itOrderNote = 29, .itReserve = 30,
};

constexpr RecordListSpec kNewer = {
    .category = 3, .root = "meetdata", .record = "打合せ簿情報", .switches = SwitchCategory::Meet, .newer = true,
    .dtdVersion = "03", .testedCode1 = 6, .testedCode2 = 7,
    .orgName = "打合せ簿オリジナルファイル名", .orgNameJP = "打合せ簿オリジナルファイル日本語名",
    .orgSoft = "打合せ簿オリジナルファイル作成ソフトバージョン情報", .orgSoftBytes = 254, .orgNaiyoBytes = 254,
    .nameRule = mdlXMLFileName::IsMeetFileName, .orgWalkWithoutSerial = true,
    .swContents = sw::MEContensCheck, .swSerial = sw::MESerialNo, .swFileName = sw::MEFileName,
    .swFileNameJP = sw::MEFileNameJP, .swSoftware = sw::MESoftwareName, .swNaiyo = sw::MENaiyo,
    .swCompNote = sw::MECompNote, .swOrderNote = sw::MEOrderNote, .swReserve = sw::MEReserve,
    .pass = {"打合せ簿オリジナルファイル", 23, OriginalWording::Forbidden, sw::MEDateCheck, sw::MEFileCharacterCheck},
    .itSoftwareInfo = 0, .itRecordMissing = 1, .itMakerTags = 31, .itSerial = 2, .itOrgMissing = 19,
    .itOtherRepeat = 26, .itOrgName = 20, .itOrgNameJP = 21, .itOrgSoft = 22, .itOrgNaiyo = 23,
    .itCompNote = 27, .itOrderNote = 28, .itReserve = 29,
};

} // namespace

bool CCheckXMLMEET::IsMeetKind(const QString& text)
{
    static const QStringList kinds = {s("指示"), s("承諾"), s("協議"), s("提出"), s("提示"), s("報告"), s("通知")};
    return kinds.contains(text);
}

void CCheckXMLMEET::declareFields(Group& g)
{
    const bool newer = spec().newer;
    g.single(s("打合せ簿種類")).single(s("打合せ簿名称")).single(s("管理区分"));
    if (!newer)
        g.single(s("打合せ簿番号"));
    g.single(s("作成者")).single(s("提出先")).single(s("発行日付")).single(s("受理日付")).single(s("完了日付"));
    if (newer)
        g.nested(s("関連資料"), [this](const xml::Node& e) { CheckReferInfo(e); });
}

std::shared_ptr<COrgFileInfo2s> CCheckXMLMEET::newRecord(int serial)
{
    record_ = records_->Add(serial);
    return record_ ? record_->OrgFileInfo : nullptr;
}

void CCheckXMLMEET::serialAccepted(const xml::Node& serial)
{
    if (spec().newer)
        CheckSerialNoAttributes(serial);
}

void CCheckXMLMEET::judgeFields(const Group& g)
{
    const bool newer = spec().newer;
    const FieldItems& it = fieldItems();
    CMeetInfo2& r = *record_;
    const QString kind = s("打合せ簿種類");
    r.MeetTypeName = g.text(kind);
    if (judgeOnce(g, kind, it.kind, on(sw::MEMeetTypeName), 6, 32) && !IsMeetKind(r.MeetTypeName)
        && (judgesAbsentKind() || !r.MeetTypeName.isEmpty()))
        AddErrorLog(CErrorLog::kCustomType,
                    kind + QStringLiteral(" '") + r.MeetTypeName + QStringLiteral("'は打合せ簿種類として正しくありません。"),
                    it.kind);
    r.MeetName = g.text(s("打合せ簿名称"));
    judgeOnce(g, s("打合せ簿名称"), it.name, on(sw::MEMeetName), 6, newer ? 254 : 80);
    r.KanriKUbun = g.text(s("管理区分"));
    judgeOnce(g, s("管理区分"), it.kanri, on(sw::MEKanriKubun), 6, newer ? 254 : 32);
    if (newer) {
        const QString refer = s("関連資料");
        const int n = g.count(refer);
        if (n == 0) {
            if (on(sw::MEReferZumen))
                AddErrorLog(CErrorLog::kCustomType, refer + s("の") + missingText(s("図面ファイル名")), 17);
            if (on(sw::MEReferPhoto))
                AddErrorLog(CErrorLog::kCustomType, refer + s("の") + missingText(s("シリアル番号")), 18);
        } else if (n > 1) {
            AddErrorLog(CErrorLog::kCustomType, repeatedText(refer), 16);
        }
    } else {
        r.MeetNo = g.text(s("打合せ簿番号"));
        judgeOnce(g, s("打合せ簿番号"), it.meetNo, on(sw::MEMeetNo), 3, 15);
    }
    r.Maker = g.text(s("作成者"));
    judgeOnce(g, s("作成者"), it.maker, on(sw::MEMaker), 6, newer ? 254 : 80);
    r.OrderName = g.text(s("提出先"));
    judgeOnce(g, s("提出先"), it.order, on(sw::MEOrderName), 6, newer ? 254 : 80);
    r.IssueDate = g.text(s("発行日付"));
    judgeDate(g, s("発行日付"), it.issue, it.issuePeriod, sw::MEIssueDate, sw::MEIssueDateCheck);
    r.AcceptDate = g.text(s("受理日付"));
    judgeDate(g, s("受理日付"), it.accept, it.acceptPeriod, sw::MEAcceptDate, sw::MEAcceptDateCheck);
    r.CompleteDate = g.text(s("完了日付"));
    judgeDate(g, s("完了日付"), it.complete, it.completePeriod, sw::MECompleteDate, sw::MECompleteDateCheck);
}

void CCheckXMLMEET::judgeDate(const Group& g, const QString& name, int itemNo, int periodItemNo,
                              const char* required, const char* period)
{
    if (!judgeOnce(g, name, itemNo, on(required), 9, 10))
        return;
    const QString text = g.text(name);
    if (contentsOn() && !text.isEmpty() && !mdlXMLDateFormat::IsDate10(text))
        AddErrorLog(CErrorLog::kCustomType, u'\'' + text + QStringLiteral("' は") + name + QStringLiteral("の命名規則に従っていません。"),
                    itemNo);
    if ((contentsOn() || on(period)) && !judgeCalendarDate(text, itemNo))
        return;
    // A text that is no date has no place in the period; its form was judged.
    if (!on(period) || !IsDate(text))
        return;
    const QDate d = CDate(text).date();
    const int day = d.year() * 10000 + d.month() * 100 + d.day();
    if (day < DateMin() || day > DateMax())
        AddErrorLog(CErrorLog::kCustomType, name + QStringLiteral("が工期内に収まっていません。"), periodItemNo);
}

void CCheckXMLMEET::CheckSerialNoAttributes(const xml::Node& serial)
{
    const QString upper = s("上位打合せ簿シリアル番号"), lower = s("下位打合せ簿シリアル番号");
    // Folded once: every record's attributes are compared with them.
    static const QString upperKey = folded(upper), lowerKey = folded(lower);
    int upperCount = 0, lowerCount = 0;
    QString upperText, lowerText;
    for (const auto& [name, value] : serial.attributes()) {
        const QString key = folded(name);
        if (key == upperKey) {
            ++upperCount;
            upperText = value;
        } else if (key == lowerKey) {
            ++lowerCount;
            lowerText = value;
        } else {
            AddErrorLog(CErrorLog::kCustomType, s("シリアル番号 '") + name + QStringLiteral("' は不明な属性です。"), 0);
        }
    }
    record_->UpSerialNo = upperText;
    record_->LwSerialNo = lowerText;
    if (judgeText(upper, upperCount, upperText, 3, on(sw::MEUpperSerialNo), 3, 15))
        judgeLeadingZero(upper, upperText);
    if (judgeText(lower, lowerCount, lowerText, 4, on(sw::MELowerSerialNo), 3, 15))
        judgeLeadingZero(lower, lowerText);
}

void CCheckXMLMEET::CheckReferInfo(const xml::Node& e)
{
    const QString drawing = s("図面ファイル名"), photo = s("シリアル番号");
    Group g;
    g.repeat(drawing).repeat(photo);
    g.walk(e, *this);
    if (!accepted())
        return;
    // The entries follow their own switches, not the content switch.
    const QStringList drawings = g.texts(drawing) ? *g.texts(drawing) : QStringList();
    const QStringList photos = g.texts(photo) ? *g.texts(photo) : QStringList();
    if (drawings.isEmpty()) {
        if (on(sw::MEReferZumen))
            AddErrorLog(CErrorLog::kCustomType, missingText(drawing), 17);
    } else {
        record_->ReferZumen = drawings.join(QStringLiteral("\r\n"));
    }
    if (on(sw::MEReferZumen))
        for (const QString& t : drawings)
            AddValueErrors(basXMLString::CheckValue(t, 2, 12, false), 17);
    if (photos.isEmpty()) {
        if (on(sw::MEReferPhoto))
            AddErrorLog(CErrorLog::kCustomType, missingText(photo), 18);
    } else {
        record_->ReferPhoto = photos.join(QStringLiteral("\r\n"));
    }
    if (on(sw::MEReferPhoto))
        for (const QString& t : photos)
            AddValueErrors(basXMLString::CheckValue(t, 1, 7, false), 18);
}

const RecordListSpec& CCheckXMLMEET_02::spec() const { return kOlder; }
const RecordListSpec& CCheckXMLMEET_03::spec() const { return kNewer; }

const CCheckXMLMEET::FieldItems& CCheckXMLMEET_02::fieldItems() const
{
    static constexpr FieldItems items = {9, 10, 11, 12, 13, 14, 15, 18, 16, 19, 17, 20};
    return items;
}

const CCheckXMLMEET::FieldItems& CCheckXMLMEET_03::fieldItems() const
{
    static constexpr FieldItems items = {5, 6, 7, 0, 8, 9, 10, 13, 11, 14, 12, 15};
    return items;
}

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLMEET_02::itemTable() const
{
    static const std::vector<ItemPos> table = {
        {1, 22, 0},   {2, 22, 1},   {3, 22, 2},   {4, 22, 3},   {5, 22, 4},   {6, 22, 5},   {7, 23, 0},
        {8, 23, 1},   {9, 23, 2},   {10, 23, 3},  {11, 23, 4},  {12, 23, 5},  {13, 23, 6},  {14, 23, 7},
        {15, 23, 8},  {18, 23, 8},  {16, 23, 9},  {19, 23, 9},  {17, 23, 10}, {20, 23, 10}, {21, 23, 11},
        {25, 23, 11}, {26, 23, 11}, {27, 23, 12}, {22, 23, 13}, {23, 23, 14}, {24, 23, 15}, {28, 23, 16},
        {29, 23, 17}, {30, 23, 18},
    };
    return table;
}

const std::vector<CCheckXMLBase::ItemPos>& CCheckXMLMEET_03::itemTable() const
{
    static const std::vector<ItemPos> table = {
        {31, 24, 0},  {1, 23, 0},   {2, 23, 1},   {3, 23, 19},  {4, 23, 20},  {5, 23, 2},   {6, 23, 3},
        {7, 23, 4},   {8, 23, 6},   {9, 23, 7},   {10, 23, 8},  {13, 23, 8},  {11, 23, 9},  {14, 23, 9},
        {12, 23, 10}, {15, 23, 10}, {16, 23, 21}, {17, 23, 22}, {18, 23, 23}, {19, 23, 11}, {24, 23, 11},
        {25, 23, 11}, {26, 23, 12}, {20, 23, 13}, {21, 23, 24}, {22, 23, 14}, {23, 23, 15}, {27, 23, 16},
        {28, 23, 17}, {29, 23, 18},
    };
    return table;
}

} // namespace ob
