/*
 * Checks a photo management file of the edition that 平成11年8月 set, whose root holds 基礎情報, 工事情報 and
 * 写真情報 directly. The root walk takes one child at a time, hands it to the check for its kind and
 * judges missing and repeated groups after the last child. Element names are turned into positions
 * in the name lists, and those positions pick the rule rows and form the sub tags of the findings.
 * 工事情報 sets the construction period, which the shooting dates of photos read after it can be held
 * against. Serial numbers are gathered across the photos of one file, while the rest of a photo's
 * state lives for one 写真情報.
 */
#include "checkers/CCheckXMLPhoto1.h"

#include <QDate>

#include <array>

#include "VbSemantics.h"
#include "rules/basXMLString.h"
#include "rules/mdlXMLDateFormat.h"
#include "rules/mdlXMLFileName.h"
#include "xml/XmlDom.h"

namespace ob::verify {

OB_REGISTER_VERIFY_CHECKER(CCheckXMLPhoto1)

namespace {

constexpr int kSoftTag = 29;
constexpr int kKojiTag = 30;

// When an item of 工事情報 is examined, when it must be there, and whether an
// empty value is reported.
enum Gate { ContentsOrSwitch, ContentsOnly };
// Applied after the walk, when an item's count is 0. "Contents" is the overall contents check,
// "switch" the item's own check switch.
enum Missing { WhenContentsOrSwitch, WhenContents, WhenSwitch, Never };
// Applied during the walk, to an element that is there but has no text. Absence and emptiness are
// separate findings with separate conditions.
enum Empty { EmptyWithSwitch, EmptyWithContents, EmptyAllowed };
// One row per name in kojiNames_, in the same order; the row is found by the position of the
// element's name.
struct KojiItem {
    const char* sw; // null: contents alone
    int charType, maxBytes;
    Missing missing;
    Empty empty;
};

// 写真情報 items: value class, length and when an empty value is reported
// (Always, never, or with the switch that also opens the item's gate).
enum PhotoEmpty { PAllowed, PAlways, PSwitch, PRequired };
// One row per name in itemNames_, in the same order, so inserting a name without its row would
// shift the rules of the names after it.
struct PhotoItem {
    int charType, maxBytes;
    const char* sw; // with contents, the switch that opens the value test
    PhotoEmpty empty;
};

} // namespace

// The positions in these four lists are used as bare numbers further down (i == 5, sub == 20,
// texts[18]), so their order is part of the checking logic.
CCheckXMLPhoto1::CCheckXMLPhoto1()
    : rootNames_(names(20501, 3)), kisoNames_(names(20521, 9)), kojiNames_(names(20541, 15)), itemNames_(names(20561, 35))
{
}

// Gives a date as yyyymmdd, or 0 where the text is no such date: "19990831" gives 19990831, while
// "19990230" gives 0 because there is no such day. The length test also rejects short texts, whose
// three cuts would overlap.
int CCheckXMLPhoto1::dayNumber(const QString& text)
{
    const QDate d(text.left(4).toInt(), text.mid(4, 2).toInt(), text.right(2).toInt());
    return text.size() == 8 && d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0;
}

bool CCheckXMLPhoto1::checkRoot(xml::RootChildReader& children)
{
    // The checker can run without an owner, in which case there is nobody to show a status to.
    if (Owner())
        Owner()->UpdateStatus(QStringLiteral("写真管理項目をチェックしています..."), QStringLiteral(" "));
    int counts[3] = {};
    // Children are judged in document order. A name outside rootNames_ gives -1 and is passed over
    // here without a finding.
    while (const xml::Node* child = children.next()) {
        const int i = int(rootNames_.indexOf(child->nodeName()));
        if (i >= 0)
            ++counts[i];
        if (i == 0) {
            // Rows follow kisoNames_. The second and third demand a fixed folder name, and the
            // last five report under kSoftTag instead of the default tag.
            static const KisoRule rules[9] = {
                {nullptr, u"", xctAscii, 127, true, true},
                {u"./PIC", u"'は写真フォルダ名としては正しくありません。", xctUpperAscii, 127, true, true},
                {u"./DRA", u"'は参考図フォルダ名としては正しくありません。", xctUpperAscii, 127, true, true},
                {nullptr, u"", xctText, 127, false},
                {nullptr, u"", xctText, 127, false, false, kSoftTag},
                {nullptr, u"", xctAscii, 127, false, false, kSoftTag},
                {nullptr, u"", xctText, 127, false, false, kSoftTag},
                {nullptr, u"", xctText, 255, false, false, kSoftTag},
                {nullptr, u"", xctText, 127, false, false, kSoftTag}};
            Check_XMLDocKiso(*child, kisoNames_, rules);
        } else if (i == 1) {
            Check_XMLDocKoji(*child);
        } else if (i == 2) {
            Check_XMLDocPicInfo(*child);
        }
        // A stopped walk leaves before the counts are judged, since a group not yet reached would
        // otherwise be reported as missing. The same holds for a read that failed.
        if (askCancel())
            return false;
    }
    if (children.failed())
        return false;
    // Serial numbers must differ within one file, so the set is of no use once its photos have
    // been walked.
    file_.serials.clear();
    if (counts[0] == 0)
        add(kKisoTag, 0, 0, missing(rootNames_[0]));
    else if (counts[0] > 1)
        add(kKisoTag, 0, 0, repeated(rootNames_[0]));
    if (counts[1] == 0)
        add(kKojiTag, 0, 0, missing(rootNames_[1]) + QStringLiteral("平成11年8月策定の基準(案)では工事情報は必須です。"));
    else if (counts[1] > 1)
        add(kKojiTag, 0, 0, repeated(rootNames_[1]));
    // Unlike the other two groups, 写真情報 may repeat, one for each photo, so only its absence is a
    // finding.
    if (counts[2] == 0)
        add(kPhotoTag, 0, 0, missing(rootNames_[2]));
    return true;
}

// Judges the items of 工事情報 in two passes: the walk tests values and takes over the period, then
// the counts give missing and repeated items. An element without children gets one finding and
// leaves the period as it was.
void CCheckXMLPhoto1::Check_XMLDocKoji(const xml::Node& koji)
{
    const std::vector<xml::Node*> children = koji.childElements();
    if (children.empty()) {
        add(kKojiTag, 0, 0, QStringLiteral("工事情報が見つかりません。"));
        return;
    }
    static const KojiItem items[15] = {
        {vsw::PHKojiNendo, xctNumeric, 4, WhenContentsOrSwitch, EmptyWithSwitch},
        {vsw::PHKojiNumber, xctNumeric, 127, WhenContentsOrSwitch, EmptyWithSwitch},
        {vsw::PHKojiKasen, xctText, 127, WhenSwitch, EmptyWithSwitch},
        {vsw::PHKojiName, xctText, 255, WhenContentsOrSwitch, EmptyWithSwitch},
        {vsw::PHKojiPlace, xctText, 127, WhenContentsOrSwitch, EmptyWithSwitch},
        {vsw::PHKojiDate, xctNumeric, 8, WhenContents, EmptyWithContents},
        {vsw::PHKojiDate, xctNumeric, 8, WhenContents, EmptyWithContents},
        {vsw::PHKojiOrder1, xctText, 32, WhenContentsOrSwitch, EmptyWithSwitch},
        {vsw::PHKojiOrder2, xctText, 32, WhenSwitch, EmptyWithSwitch},
        {vsw::PHKojiOrder3, xctText, 32, WhenSwitch, EmptyWithSwitch},
        {vsw::PHKojiOrderCode, xctNumeric, 8, WhenContentsOrSwitch, EmptyWithSwitch},
        {vsw::PHKojiComp, xctText, 255, WhenContentsOrSwitch, EmptyWithSwitch},
        {vsw::PHKojiCompCode, xctNumeric, 127, WhenSwitch, EmptyWithSwitch},
        {nullptr, xctText, 255, Never, EmptyAllowed},
        {nullptr, xctText, 255, Never, EmptyAllowed},
    };
    // The shooting date test needs the construction period, so its switch has the two period dates
    // read even when neither contents nor their own switch asks for them.
    const bool dateData = sw_.On(vsw::PHPhotoDateData);
    std::array<int, 15> counts{};
    for (const xml::Node* child : children) {
        const int i = int(kojiNames_.indexOf(child->nodeName()));
        if (i < 0) {
            add(kKojiTag, 0, 0, undefinedTag());
            continue;
        }
        // Counted before the gate, so repeated and missing items are still noticed when the value
        // itself is not examined.
        ++counts[size_t(i)];
        const KojiItem& item = items[i];
        const bool own = item.sw && sw_.On(item.sw);
        const bool gate = contents_ || own || ((i == 5 || i == 6) && dateData);
        if (!gate)
            continue;
        const QString text = leafText(*child);
        int charType = item.charType;
        // The number type setting counts only while the item's own switch is on; with contents
        // alone the number must be numeric. Type 2 allows upper-case ASCII, 3 ASCII, and other
        // types stay numeric.
        if (i == 1 && own) {
            const int type = sw_.Number(vsw::PHKojiNumberType);
            charType = type == 2 ? xctUpperAscii : type == 3 ? xctAscii : xctNumeric;
        }
        // The conditional binds last: EmptyWithSwitch follows the item's own switch,
        // EmptyWithContents follows contents_, and EmptyAllowed gives false.
        const bool keepEmpty = item.empty == EmptyWithSwitch ? own : item.empty == EmptyWithContents && contents_;
        int flags = basXMLString::CheckValue(text, charType, item.maxBytes, false, true);
        // The empty bit is settled here, which is why addFlags below is told to keep whatever is
        // left.
        if (!keepEmpty)
            flags &= ~xseEmpty;
        if (i == 0 && !text.isEmpty() && !mdlXMLDateFormat::IsYear(text))
            add(kKojiTag, 1, 0, QStringLiteral("発注年度の書式が正しくありません。"));
        // Positions 5 and 6 are the start and end of the period. An empty or impossible date
        // stores 0, which KojiBeginDate and KojiEndDate give as "no date", so the order test below
        // is then skipped.
        if (i == 5 || i == 6) {
            if (!text.isEmpty() && !mdlXMLDateFormat::IsDate8(text))
                add(kKojiTag, i + 1, 0, kojiNames_[i] + QStringLiteral("の書式が正しくありません。"));
            // The file's own period replaces the one the run was given.
            if (i == 5)
                SetDateMin(flags == 0 && !text.isEmpty() ? dayNumber(text) : 0);
            else
                SetDateMax(text.isEmpty() ? 0 : dayNumber(text));
        }
        addFlags(kKojiTag, i + 1, 0, flags, true);
    }
    // The order is judged once the walk has read both dates, so a start date
    // is never held against an end the file itself replaces.
    if (sw_.On(vsw::PHKojiDate) && KojiBeginDate() > 0 && KojiEndDate() > 0 && KojiEndDate() < KojiBeginDate())
        add(kKojiTag, 6, 0, QStringLiteral("工期開始日が終了日より後になっています。"));
    // A repeated item is reported whatever the switches say; a missing one only when its row asks
    // for it. The shooting date switch opens the gate for the period dates but does not make them
    // required.
    for (int i = 0; i < 15; ++i) {
        const KojiItem& item = items[i];
        const bool own = item.sw && sw_.On(item.sw);
        const bool needed = item.missing == WhenContentsOrSwitch ? contents_ || own
                            : item.missing == WhenContents       ? contents_
                            : item.missing == WhenSwitch         ? own
                                                                 : false;
        if (counts[size_t(i)] == 0 && needed)
            add(kKojiTag, i + 1, 0, missing(kojiNames_[i]));
        else if (counts[size_t(i)] > 1)
            add(kKojiTag, i + 1, 0, repeated(kojiNames_[i]));
    }
}

// Reads one photo: stores its texts in the record, judges them in document order, then queues its
// files and judges the counts. The order matters for the work class: 写真-大分類 sets p.bunrui, 写真区分
// derives the required flags from it, and items 8 to 10 rely on both.
void CCheckXMLPhoto1::Check_XMLDocPicInfo(const xml::Node& info)
{
    Photo p;
    if (!startPhoto(info, p))
        return;
    // Rows 8 to 10 are marked PRequired but their values are tested in a branch of their own that
    // leaves before this table is read. Row 20 gives just its switch, as the date has its own
    // test.
    static const PhotoItem items[35] = {
        {xctNumeric, 15, nullptr, PAlways},   {xctTextUpper, 80, nullptr, PAllowed},
        {xctNumeric, 8, nullptr, PAlways},    {xctNumeric, 1, nullptr, PAllowed},
        {xctText, 255, nullptr, PAllowed},    {xctFullWidth, 16, vsw::PHPhotoBunrui, PSwitch},
        {xctFullWidth, 32, vsw::PHPhotoKubun, PSwitch}, {xctText, 40, nullptr, PRequired},
        {xctText, 40, nullptr, PRequired},    {xctText, 40, nullptr, PRequired},
        {xctText, 80, vsw::PHPhotoTitle, PSwitch}, {xctText, 40, nullptr, PAllowed},
        {xctText, 40, nullptr, PAllowed},     {xctText, 40, nullptr, PAllowed},
        {xctTextUpper, 80, nullptr, PAllowed}, {xctTextUpper, 80, nullptr, PAllowed},
        {xctTextUpper, 80, nullptr, PAllowed}, {xctText, 127, vsw::PHPhotoPlace, PSwitch},
        {xctText, 255, nullptr, PAllowed},    {xctNumeric, 8, vsw::PHPhotoDateData, PAllowed},
        {xctNumeric, 8, nullptr, PAllowed},   {xctAscii, 8, nullptr, PAllowed},
        {xctText, 255, nullptr, PAllowed},    {xctText, 255, vsw::PHPhotoValue, PSwitch},
        {xctText, 255, nullptr, PAllowed},    {xctText, 255, nullptr, PAllowed},
        {xctText, 255, nullptr, PAllowed},    {xctText, 255, nullptr, PAllowed},
        {xctText, 255, nullptr, PAllowed},    {xctText, 255, nullptr, PAllowed},
        {xctText, 255, nullptr, PAllowed},    {xctAscii, 127, nullptr, PAlways},
        {xctAscii, 127, nullptr, PAllowed},   {xctAscii, 127, nullptr, PAllowed},
        {xctAscii, 127, nullptr, PAllowed},
    };
    static const char16_t* const itemWords[3] = {u"工種名", u"種別名", u"細別名"};
    CPicInfo2& r = *p.record;
    // The first category value is the one under which the work class rules apply, so the list must
    // be filled before a photo is read.
    const QString kouji = bunruiValues_[0];
    std::array<int, 35> counts{};
    // The last text of each item is kept because a drawing's name, note and MIME type are separate
    // elements that can be joined only after the walk.
    std::array<QString, 35> texts;
    for (const xml::Node* child : info.childElements()) {
        const int i = int(itemNames_.indexOf(child->nodeName()));
        if (i < 0) {
            note(p, 0, undefinedTag());
            continue;
        }
        ++counts[size_t(i)];
        const QString text = leafText(*child);
        texts[size_t(i)] = text;
        const int sub = i + 1;
        // Storing depends on no switch, so the record is filled even for items that are not
        // tested. A repeated plain item overwrites the earlier text, while a note item adds an
        // entry for each occurrence.
        switch (sub) {
        case 1: r.SerialNo = text; break;
        case 2: r.PicFileName = text; break;
        case 3: r.MediaNo = text; break;
        case 4: r.OldFlag = text; break;
        case 5: r.PicFileNote = text; break;
        case 6: r.Folder1 = p.bunrui = text; break;
        case 7: r.Folder2 = p.kubun = text; break;
        case 8: r.Folder3 = text; break;
        case 9: r.Folder4 = text; break;
        case 10: r.Folder5 = text; break;
        case 11: r.PicFileTitle = text; break;
        case 12: case 13: case 14: r.FolderNote->Add(QString())->Note = text; break;
        case 18: r.Place = text; break;
        case 20: r.ShootDate = text; break;
        case 21: r.OldFilmNo = text; break;
        case 22: r.OldKomaNo = text; break;
        case 23: r.ShootNote->Add(QString())->Note = text; break;
        case 24: r.ManagedVal = text; break;
        case 25: r.ManagedNote->Add(QString())->Note = text; break;
        case 26: r.StateNote = text; break;
        case 27: r.ContractorNote = text; break;
        case 28: r.OldOrderNote = text; break;
        case 29: case 30: case 31: r.PicInfoNote->Add(QString())->Note = text; break;
        case 32: r.PicFileMIME = text; break;
        default: break;
        }
        // Rules beyond the value test.
        if (sub == 6 && (contents_ || sw_.On(vsw::PHPhotoBunruiData)) && !bunruiValues_.contains(text))
            note(p, sub, u'\'' + text + QStringLiteral("' は写真-大分類名として正しくありません。"));
        // The three flags are set anew by each 写真区分. They become true only with the folder switch
        // on, under the first 写真-大分類 value, and for a category in the list that requires the item.
        if (sub == 7) {
            const bool isKouji = p.bunrui == kouji;
            if ((contents_ || sw_.On(vsw::PHPhotoKubunData)) && isKouji && !kubunValues_.contains(text))
                note(p, sub, u'\'' + text + QStringLiteral("' は写真区分名として正しくありません。"));
            const auto* needs = needsOf(text);
            for (int k = 0; k < 3; ++k)
                p.required[size_t(k)] = sw_.On(vsw::PHPhotoFolderData) && isKouji && needs && (*needs)[size_t(k)] == Required;
        }
        // 工種名, 種別名 and 細別名 map to k = 0 to 2. With the folder switch alone, an item that is not
        // required is tested only for being unwanted; its length and characters are judged when
        // contents is on or it is required. An empty value is reported only when required.
        if (sub >= 8 && sub <= 10) {
            const int k = sub - 8;
            if (!contents_ && !sw_.On(vsw::PHPhotoFolderData) && !p.required[size_t(k)])
                continue;
            const auto* needs = needsOf(p.kubun);
            if (p.bunrui == kouji && !text.isEmpty() && needs && (*needs)[size_t(k)] == NotWanted)
                note(p, sub, QStringLiteral("写真区分 '") + p.kubun + QStringLiteral("' では、") + QString::fromUtf16(itemWords[k])
                                 + QStringLiteral("は記入不要です。"));
            if (contents_ || p.required[size_t(k)])
                value(p, text, xctText, 40, sub, p.required[size_t(k)]);
            continue;
        }
        const PhotoItem& item = items[i];
        const bool own = item.sw && sw_.On(item.sw);
        if (sub == 20) {
            if (contents_ || own)
                shootDate(p, text, sub, true);
            continue;
        }
        if (!contents_ && !own)
            continue;
        // Serial numbers are compared as text: "1" after "1" is a repeat, while "01" after "1" is
        // reported for its leading zero alone. Empty or non-numeric ones stay out of the set.
        if (contents_) {
            if (sub == 1 && !text.isEmpty() && IsNumeric(text)) {
                if (file_.serials.contains(text))
                    note(p, 1, QStringLiteral("シリアル番号が重複しています。"));
                if (text.startsWith(u'0'))
                    note(p, 1, QStringLiteral("シリアル番号の先頭に '0' を付けてはいけません。"));
                file_.serials.insert(text);
            }
            // An empty photo name is put to the test as well, whereas the drawing names below are
            // tested only when filled in. The MIME types are treated alike: the photo's must be
            // given, a drawing's may be empty.
            if (sub == 2 && !mdlXMLFileName::IsJpgFileName80(text))
                note(p, sub, u'\'' + text + QStringLiteral("' は写真ファイル名の記入規則に従っていません。"));
            if (sub >= 15 && sub <= 17 && !text.isEmpty() && !mdlXMLFileName::IsJpgFileName80(text))
                note(p, sub, u'\'' + text + QStringLiteral("' は") + itemNames_[i] + QStringLiteral("の記入規則に従っていません。"));
            if (sub == 32 && text != u"image/jpeg")
                note(p, sub, u'\'' + text + QStringLiteral("' は写真 MIMEの記入規則に沿っていません。"));
            if (sub >= 33 && !text.isEmpty() && text != u"image/jpeg")
                note(p, sub, u'\'' + text + QStringLiteral("' は参考図MIMEの記入規則に沿っていません。"));
        }
        // Reached with contents or the item's own switch on. A PSwitch item that is tested through
        // contents alone may therefore be empty without a finding.
        value(p, text, item.charType, item.maxBytes, sub, item.empty == PAlways || (item.empty == PSwitch && own));
    }

    // Drawings of the record and of the file pass, 参考図1 to 参考図3 in order.
    const int mediaNo = mediaNumber(r.MediaNo);
    if (!r.PicFileName.isEmpty())
        addFile(r.PicFileName, false, p.n, mediaNo);
    // For k = 1 the name is texts[15], the MIME type texts[33] and the tag 16. A drawing without a
    // name adds neither a file nor a record, so a place in DraFiles need not equal k. The single
    // note in texts[18] goes to the first drawing.
    for (int k = 0; k < 3; ++k) {
        const QString& name = texts[size_t(14 + k)];
        if (name.isEmpty())
            continue;
        addFile(name, true, p.n, mediaNo, 15 + k);
        const std::shared_ptr<CPicInfo2Dra> dra = r.DraFiles->Add(QString());
        dra->DraFileName = name;
        dra->DraFileMIME = texts[size_t(32 + k)];
        if (k == 0 && !texts[18].isEmpty())
            dra->DraFileNote = texts[18];
    }

    const bool bunruiSw = sw_.On(vsw::PHPhotoBunrui), kubunSw = sw_.On(vsw::PHPhotoKubun);
    std::array<bool, 35> needed{};
    // Item 4 is among these although its empty value is allowed: the element has to be there, but
    // may have no text.
    for (int i : {0, 1, 2, 3, 31})
        needed[size_t(i)] = contents_;
    needed[5] = contents_ || bunruiSw;
    needed[6] = contents_ || kubunSw;
    // These stand as the last 写真区分 left them, and remain false when the photo had none.
    for (int k = 0; k < 3; ++k)
        needed[size_t(7 + k)] = p.required[size_t(k)];
    needed[10] = contents_ || sw_.On(vsw::PHPhotoTitle);
    needed[17] = sw_.On(vsw::PHPhotoPlace);
    needed[23] = sw_.On(vsw::PHPhotoValue);
    for (int k = 0; k < 3; ++k) {
        // A drawing and its MIME type come as a pair.
        const bool either = counts[size_t(14 + k)] > 0 || counts[size_t(32 + k)] > 0;
        // With 参考図2 given but no MIME type, counts[15] is 1 and counts[33] is 0, so item 34 is
        // reported as missing. With neither there, nothing is needed.
        needed[size_t(14 + k)] = needed[size_t(32 + k)] = either;
    }
    for (int i = 0; i < 35; ++i) {
        if (counts[size_t(i)] == 0 && needed[size_t(i)])
            note(p, i + 1, missing(itemNames_[i]));
        else if (counts[size_t(i)] > 1)
            note(p, i + 1, repeated(itemNames_[i]));
    }

    // The files were queued above with their own tags, so false keeps them from being added twice.
    // This comes last because whether the record stays in the list depends on the findings noted
    // before it.
    finishPhoto(p, false);
}

} // namespace ob::verify
