/*
 * Checks a photo management file of edition "02" while it is read, one child of the root at a
 * time. checkRoot sends each child to the method for its kind and counts it, and judges the counts
 * only after the last child. A photo record is opened by startPhoto, its groups are walked into
 * the record that Photo carries, and finishPhoto closes it. Tables tie all of this together: an
 * element's place in its name list picks the branch, the counter and, mostly by a fixed offset,
 * the sub tag of its findings. Text rules mostly wait for contents_, while repeated elements are
 * reported without it.
 */
#include "checkers/CCheckXMLPhoto2.h"

#include <QDateTime>
#include <QFileInfo>

#include "VbSemantics.h"
#include "rules/basXMLString.h"
#include "rules/mdlXMLFileName.h"
#include "xml/XmlDom.h"

namespace ob::verify {

OB_REGISTER_VERIFY_CHECKER(CCheckXMLPhoto2)

namespace {
constexpr int kSoftTag = 29;
constexpr int kKojiTag = 30;
} // namespace

// work_ is built from groups_[1], so groups_ must be declared before it in the class: members are
// initialised in the order of declaration, not of this list. The second number of each names call
// is the list's length, which the counters and loops below rely on.
CCheckXMLPhoto2::CCheckXMLPhoto2()
    : rootNames_(names(20001, 4)), kisoNames_(names(20021, 4)), softNames_(names(20041, 5)), groups_(names(20161, 7)),
      fileNames_(names(20181, 6)), draNames_(names(20221, 5)), shootNames_(names(20241, 3)),
      managedNames_(names(20261, 2)), otherNames_(names(20301, 2)),
      work_{groups_[1], names(20201, 7), xctFullWidth, 32, 40, 80, true}
{
}

bool CCheckXMLPhoto2::checkRoot(xml::RootChildReader& children)
{
    if (Owner())
        Owner()->UpdateStatus(QStringLiteral("写真管理項目をチェックしています..."), QStringLiteral(" "));
    // One counter for each entry of rootNames_, so that list must not grow past four without this
    // array.
    int counts[4] = {};
    while (const xml::Node* child = children.next()) {
        const int i = int(rootNames_.indexOf(child->nodeName()));
        if (i >= 0)
            ++counts[i];
        if (i == 0) {
            // The rules stand in the order of kisoNames_. The last two have no fixed text to
            // match, only a character class and a length.
            static const KisoRule rules[4] = {{u"PHOTO/PIC", u"'は写真フォルダ名として正しくありません。", xctUpperAscii, 127, true},
                                              {u"PHOTO/DRA", u"'は参考図フォルダ名として正しくありません。", xctUpperAscii, 127, true},
                                              {nullptr, u"", xctText, 128, false},
                                              {nullptr, u"", xctText, 128, false}};
            Check_XMLDocKiso(*child, kisoNames_, rules);
        } else if (i == 1) {
            Check_XMLDocSoft(*child);
        } else if (i == 3) {
            Check_XMLDocPicInfo(*child);
        }
        // A cancel leaves before the counts are judged, since elements not yet read would
        // otherwise be reported as missing.
        if (askCancel())
            return false;
    }
    // The loop ends both after the last child and on a read failure. Only here are the two told
    // apart, so that a file read halfway gets no findings about missing elements.
    if (children.failed())
        return false;
    file_.serials.clear();
    if (counts[0] == 0)
        add(kKisoTag, 0, 0, missing(rootNames_[0]));
    else if (counts[0] > 1)
        add(kKisoTag, 0, 0, repeated(rootNames_[0]));
    // The software element may be absent without a finding; only a second one is reported.
    if (counts[1] > 1)
        add(kSoftTag, 0, 0, repeated(rootNames_[1]));
    // Here the element's presence is the finding, so one is already too many. Its content is not
    // looked at in the loop above.
    if (counts[2] > 0)
        add(kKojiTag, 0, 0, QStringLiteral("電子納品対象工事については記入しません"));
    // Photo records may occur any number of times, so only their complete absence is reported.
    if (counts[3] == 0)
        add(kPhotoTag, 0, 0, missing(rootNames_[3]));
    return true;
}

void CCheckXMLPhoto2::Check_XMLDocSoft(const xml::Node& soft)
{
    // Character class and greatest length of each item, in the order of softNames_. The second
    // item, for instance, is held to xctAscii and 127.
    static const int classes[5] = {xctText, xctAscii, xctText, xctText, xctText};
    static const int lengths[5] = {128, 127, 128, 254, 128};
    int counts[5] = {};
    for (const xml::Node* child : soft.childElements()) {
        const int i = int(softNames_.indexOf(child->nodeName()));
        if (i < 0) {
            // An unknown name has no index for a sub tag or a counter, so it is filed under sub
            // tag 0 and skipped.
            add(kSoftTag, 0, 0, undefinedTag());
            continue;
        }
        ++counts[i];
        if (contents_)
            addFlags(kSoftTag, i + 1, 0, basXMLString::CheckValue(leafText(*child), classes[i], lengths[i], false, true));
    }
    for (int i = 0; i < 5; ++i)
        if (counts[i] > 1)
            add(kSoftTag, i + 1, 0, repeated(softNames_[i]));
}

void CCheckXMLPhoto2::Check_XMLDocPicInfo(const xml::Node& info)
{
    Photo p;
    // When startPhoto refuses the record, it is neither walked nor passed to finishPhoto.
    if (!startPhoto(info, p))
        return;
    // Must be set before the walk, because drawing reads it for every reference drawing of this
    // record.
    p.draTitleWanted = sw_.On(vsw::PHPhotoDraTitle);
    const Counts groups = walkElements(info, p, groups_, [&](int g, const xml::Node& element) {
        const xml::Node* child = &element;
        switch (g) {
        case 0: fileInfo(*child, p); break;
        case 1: workClass(*child, p, work_); break;
        case 2: drawing(*child, p); break;
        case 3: shooting(*child, p); break;
        case 4: managed(*child, p); break;
        case 5: {
            const QString text = leafText(*child);
            p.record->StateNote = text;
            if (contents_)
                value(p, text, xctText, 254, 24);
            break;
        }
        case 6: others(*child, p); break;
        }
    });
    // The first two groups are required, but their absence is reported only when contents are
    // checked. Repeats are reported either way.
    if (contents_) {
        if (groups[groups_[0]] == 0)
            note(p, 31, missing(groups_[0]));
        if (groups[groups_[1]] == 0)
            note(p, 32, missing(groups_[1]));
    }
    // Group 2, the reference drawings, may repeat. The others may stand once, and the sub tag
    // follows from the index: a second group 3 is filed under 31 + 3 = 34.
    for (int g = 0; g < 7; ++g)
        if (g != 2 && groups[groups_[g]] > 1)
            note(p, 31 + g, repeated(groups_[g]));
    finishPhoto(p);
}

void CCheckXMLPhoto2::fileInfo(const xml::Node& group, Photo& p)
{
    const Counts c = walkGroup(group, p, fileNames_, [&](int i, const QString& text) {
        switch (i) {
        case 0:
        case 1:
        case 2: photoFileItem(p, i, text); break;
        case 3:
            p.record->MediaNo = text;
            if (contents_)
                value(p, text, xctAscii, 8, 4);
            break;
        case 4:
            p.record->PicFileMIME = text;
            if (contents_) {
                // The comparison is exact, letter case included, so "image/JPEG" gets this
                // finding. The general value check still follows, and one text can give findings
                // from both.
                if (text != u"image/jpeg")
                    note(p, 5, u'\'' + text + QStringLiteral("' は写真MIMEの表記としては正しくありません"));
                value(p, text, xctAscii, 127, 5);
            }
            break;
        case 5:
            p.record->PicFileNote = text;
            if (contents_)
                value(p, text, xctText, 254, 6);
            break;
        }
    });
    if (c.n.isEmpty())
        note(p, 0, noContent(groups_[0]));
    // Items 2 and 5 may be left out. Sub tags are the index plus one, so a missing item 3 is filed
    // under 4, the same number its value check uses above.
    for (int i : {0, 1, 3, 4})
        if (c[fileNames_[i]] == 0)
            note(p, i + 1, missing(fileNames_[i]));
    for (int i = 0; i < 6; ++i)
        if (c[fileNames_[i]] > 1)
            note(p, i + 1, repeated(fileNames_[i]));
}

void CCheckXMLPhoto2::drawing(const xml::Node& group, Photo& p)
{
    // The entry is added before the walk, so a drawing group without content still leaves one in
    // the record.
    const std::shared_ptr<CPicInfo2Dra> dra = p.record->DraFiles->Add(QString());
    const Counts c = walkGroup(group, p, draNames_, [&](int i, const QString& text) {
        switch (i) {
        case 0:
        case 1: drawingNameItem(p, *dra, i, text); break;
        case 2:
            dra->DraFileTitle = text;
            if (contents_)
                value(p, text, xctText, 80, 16, p.draTitleWanted);
            break;
        case 3: {
            dra->DraFileMIME = text;
            if (!contents_)
                break;
            // The MIME type can be compared only if the drawing's file name is already in the
            // entry when this item is met. Otherwise the comparison is skipped and value is told
            // so through named.
            const bool named = !dra->DraFileName.isEmpty();
            if (named) {
                // Only the last three letters count, in either case: "d0001.jpg" gives "JPG" and
                // so asks for "image/jpeg". An ending other than JPG or TIF leaves wanted empty,
                // and then whatever MIME type is written gets the finding.
                const QString ending = dra->DraFileName.right(3).toUpper();
                const QString wanted = ending == u"JPG"   ? QStringLiteral("image/jpeg")
                                       : ending == u"TIF" ? QStringLiteral("image/tiff")
                                                          : QString();
                if (wanted.isEmpty() || text != wanted)
                    note(p, 17, u'\'' + text + QStringLiteral("' は参考図MIMEの表記としては正しくありません"));
            }
            value(p, text, xctAscii, 254, 17, named);
            break;
        }
        case 4:
            dra->DraFileNote = text;
            if (contents_)
                value(p, text, xctText, 254, 18);
            break;
        }
    });
    if (c.n.isEmpty())
        note(p, 0, noContent(groups_[2]));
    if (p.draTitleWanted && c[draNames_[2]] == 0)
        note(p, 16, missing(draNames_[2]));
    // The sub tags run on from 14 in the order of draNames_, so a repeated title, index 2, is
    // filed under 16.
    for (int i = 0; i < 5; ++i)
        if (c[draNames_[i]] > 1)
            note(p, 14 + i, repeated(draNames_[i]));
}

void CCheckXMLPhoto2::shooting(const xml::Node& group, Photo& p)
{
    // Each switch makes its item be checked even when contents_ is off. The place switch also
    // makes the place required, both in its value check and in the count below.
    const bool placeSw = sw_.On(vsw::PHPhotoPlace), dateSw = sw_.On(vsw::PHPhotoDateData);
    const Counts c = walkGroup(group, p, shootNames_, [&](int i, const QString& text) {
        if (i == 0) {
            p.record->Place = text;
            if (contents_ || placeSw)
                value(p, text, xctText, 128, 19, placeSw);
        } else if (i == 1) {
            p.record->ShootDate = text;
            if (contents_ || dateSw)
                shootDate(p, text, 20);
        } else {
            // Each note is appended to a list, since notes may repeat. That is why the loop for
            // repeats below stops before index 2.
            p.record->ShootNote->Add(QString())->Note = text;
            if (contents_)
                value(p, text, xctText, 254, 21);
        }
    });
    if (c.n.isEmpty())
        note(p, 0, noContent(groups_[3]));
    if (placeSw && c[shootNames_[0]] == 0)
        note(p, 19, missing(shootNames_[0]));
    for (int i = 0; i < 2; ++i)
        if (c[shootNames_[i]] > 1)
            note(p, 19 + i, repeated(shootNames_[i]));
}

void CCheckXMLPhoto2::managed(const xml::Node& group, Photo& p)
{
    const bool valueSw = sw_.On(vsw::PHPhotoValue);
    const Counts c = walkGroup(group, p, managedNames_, [&](int i, const QString& text) {
        if (i == 0) {
            p.record->ManagedVal = text;
            // With valueSw on, the value is checked without contents_ as well, and its absence is
            // reported further down.
            if (contents_ || valueSw)
                value(p, text, xctText, 254, 22, valueSw);
        } else {
            p.record->ManagedNote->Add(QString())->Note = text;
            if (contents_)
                value(p, text, xctText, 254, 23);
        }
    });
    if (c.n.isEmpty())
        note(p, 0, noContent(groups_[4]));
    if (valueSw && c[managedNames_[0]] == 0)
        note(p, 22, missing(managedNames_[0]));
    // Only the managed value is limited to one; notes gather in a list.
    if (c[managedNames_[0]] > 1)
        note(p, 22, repeated(managedNames_[0]));
}

void CCheckXMLPhoto2::others(const xml::Node& group, Photo& p)
{
    const Counts c = walkGroup(group, p, otherNames_, [&](int i, const QString& text) {
        // The first item is a single text, so a later one would overwrite it, and its repeat is
        // reported below. Further notes are appended. The sub tags are 25 for the first and 26 for
        // the notes.
        if (i == 0)
            p.record->ContractorNote = text;
        else
            p.record->PicInfoNote->Add(QString())->Note = text;
        if (contents_)
            value(p, text, xctText, 254, 25 + i);
    });
    if (c.n.isEmpty())
        note(p, 0, noContent(groups_[6]));
    if (c[otherNames_[0]] > 1)
        note(p, 25, repeated(otherNames_[0]));
}

} // namespace ob::verify
