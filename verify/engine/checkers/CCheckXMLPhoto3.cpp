/*
 * Checks a photo management file of edition "03", reading the children of the root one by one.
 * checkRoot checks the basic information and the maker text as they pass, and hands each photo
 * record to Check_XMLDocPicInfo, which fills a Photo from its groups between startPhoto and
 * finishPhoto. What is missing or repeated is decided from counts once a group, a record or the
 * whole root has been walked. Sub tags partly come from tables here, because the order of the
 * elements does not always match their numbers.
 */
#include "checkers/CCheckXMLPhoto3.h"

#include <QDate>
#include <QHash>

#include <array>

#include "ElementNameTable.h"
#include "VbSemantics.h"
#include "VerifySettings.h"
#include "rules/basXMLString.h"
#include "rules/mdlChangeDate.h"
#include "rules/mdlXMLDateFormat.h"
#include "rules/mdlXMLFileName.h"
#include "xml/XmlDom.h"

namespace ob::verify {

OB_REGISTER_VERIFY_CHECKER(CCheckXMLPhoto3)

namespace {

constexpr int kMakerTag = 32;

} // namespace

// work_ copies from groups_ and workNames_, so it has to stay declared after both: members are
// initialised in the order of declaration.
CCheckXMLPhoto3::CCheckXMLPhoto3()
    : rootNames_(names(36001, 3)), kisoNames_(names(36021, 3)), groups_(names(36041, 7)), fileNames_(names(36061, 4)),
      workNames_(names(36081, 7)), draNames_(names(36101, 4)), shootNames_(names(36121, 2)),
      work_{groups_[1], workNames_, xctText, 254, 254, 254, false}
{
}

bool CCheckXMLPhoto3::checkRoot(xml::RootChildReader& children)
{
    if (Owner())
        Owner()->UpdateStatus(QStringLiteral("写真管理項目をチェックしています..."), QStringLiteral(" "));
    int kiso = 0, photos = 0;
    while (const xml::Node* child = children.next()) {
        const QString& name = child->nodeName();
        if (name == rootNames_[0]) {
            ++kiso;
            // Not static, unlike a fixed table: the third rule depends on isELCxml_, and a static
            // array would keep the guideline name of the first file checked for all later ones.
            // SetIsELCxml therefore has to be called before the check.
            const KisoRule rules[3] = {{u"PHOTO/PIC", u"'は写真フォルダ名として正しくありません。", xctUpperAscii, 127, true},
                                       {u"PHOTO/DRA", u"'は参考図フォルダ名として正しくありません。", xctUpperAscii, 127, false},
                                       {isELCxml_ ? u"電通200406-01" : u"土木200406-01",
                                        u"'は適用要領基準名として正しくありません。", xctText, 60, true}};
            Check_XMLDocKiso(*child, kisoNames_, rules);
        } else if (name == rootNames_[1]) {
            ++photos;
            Check_XMLDocPicInfo(*child);
        } else if (name == rootNames_[2]) {
            // Checked whether or not contents_ is on. The element is not counted, so neither its
            // absence nor a second one is reported here.
            addFlags(kMakerTag, 0, 0, basXMLString::CheckValue(leafText(*child), xctText, 254, false, false));
        }
        if (askCancel())
            return false;
    }
    // A read failure also ends the loop. Leaving here keeps elements that were never reached from
    // being reported as missing.
    if (children.failed())
        return false;
    file_.serials.clear();
    if (kiso == 0)
        add(kKisoTag, 0, 0, missing(rootNames_[0]));
    else if (kiso > 1)
        add(kKisoTag, 0, 0, repeated(rootNames_[0]));
    if (photos == 0)
        add(kPhotoTag, 0, 0, missing(rootNames_[1]));
    return true;
}

void CCheckXMLPhoto3::Check_XMLDocPicInfo(const xml::Node& info)
{
    Photo p;
    if (!startPhoto(info, p))
        return;
    const Counts groups = walkElements(info, p, groups_, [&](int g, const xml::Node& element) {
        const xml::Node* child = &element;
        const QString text = leafText(*child);
        switch (g) {
        case 0: fileInfo(*child, p); break;
        case 1: workClass(*child, p, work_); break;
        case 2: drawing(*child, p); break;
        case 3: shooting(*child, p); break;
        case 4:
            // This group is a plain value, held to numeric text of length 1. It is only checked
            // and not stored in the record here.
            if (contents_)
                value(p, text, xctNumeric, 1, 38);
            break;
        case 5:
            p.record->ManagedVal = text;
            if (contents_)
                value(p, text, xctText, 254, 22);
            break;
        case 6:
            p.record->ContractorNote = text;
            if (contents_)
                value(p, text, xctText, 254, 25);
            break;
        }
    });
    if (contents_) {
        if (groups[groups_[0]] == 0)
            note(p, 31, missing(groups_[0]));
        if (groups[groups_[1]] == 0)
            note(p, 32, missing(groups_[1]));
    }
    // Pairs of group index and sub tag. They are listed because index plus 31 fails from group 4
    // on: group 4 is filed under 38, group 5 under 35 and group 6 under 36. Group 2 is left out
    // since a photo may have several reference drawings.
    static const std::pair<int, int> once[] = {{0, 31}, {1, 32}, {3, 34}, {4, 38}, {5, 35}, {6, 36}};
    for (const auto& [g, sub] : once)
        if (groups[groups_[g]] > 1)
            note(p, sub, repeated(groups_[g]));

    finishPhoto(p);
}

void CCheckXMLPhoto3::fileInfo(const xml::Node& group, Photo& p)
{
    const Counts c = walkGroup(group, p, fileNames_, [&](int i, const QString& text) {
        if (i < 3) {
            photoFileItem(p, i, text);
            return;
        }
        // Reached only for index 3, the last of fileNames_. An item added to that list would land
        // here as well.
        p.record->MediaNo = text;
        if (contents_)
            value(p, text, xctNumeric, 8, 4);
    });
    if (c.n.isEmpty())
        note(p, 0, noContent(groups_[0]));
    // Item 2 may be left out. A missing item 3 is filed under 3 + 1 = 4, as its value findings
    // are.
    for (int i : {0, 1, 3})
        if (c[fileNames_[i]] == 0)
            note(p, i + 1, missing(fileNames_[i]));
    for (int i = 0; i < 4; ++i)
        if (c[fileNames_[i]] > 1)
            note(p, i + 1, repeated(fileNames_[i]));
}

void CCheckXMLPhoto3::drawing(const xml::Node& group, Photo& p)
{
    // Sub tags in the order of draNames_. They skip 17, so the note at index 3 is filed under 18
    // and index plus 14 would be wrong for it.
    static const int subs[4] = {14, 15, 16, 18};
    const std::shared_ptr<CPicInfo2Dra> dra = p.record->DraFiles->Add(QString());
    const Counts c = walkGroup(group, p, draNames_, [&](int i, const QString& text) {
        if (i < 2) {
            drawingNameItem(p, *dra, i, text);
        } else if (i == 2) {
            dra->DraFileTitle = text;
            if (contents_)
                value(p, text, xctText, 254, 16, sw_.On(vsw::PHPhotoDraTitle) && p.draTitleWanted);
        } else {
            dra->DraFileNote = text;
            if (contents_)
                value(p, text, xctText, 254, 18);
        }
    });
    if (c.n.isEmpty())
        note(p, 0, noContent(groups_[2]));
    // Name and title, indexes 0 and 2, must be there in each drawing group, whatever the switches
    // say.
    for (int i : {0, 2})
        if (c[draNames_[i]] == 0)
            note(p, subs[i], missing(draNames_[i]));
    // Stops before index 3, so a repeated note gives no finding here; the later text replaces the
    // earlier in the entry.
    for (int i = 0; i < 3; ++i)
        if (c[draNames_[i]] > 1)
            note(p, subs[i], repeated(draNames_[i]));
}

void CCheckXMLPhoto3::shooting(const xml::Node& group, Photo& p)
{
    // Either switch forces the check of its item when contents_ is off. The place switch also
    // makes a missing place a finding.
    const bool placeSw = sw_.On(vsw::PHPhotoPlace), dateSw = sw_.On(vsw::PHPhotoDateData);
    const Counts c = walkGroup(group, p, shootNames_, [&](int i, const QString& text) {
        if (i == 0) {
            p.record->Place = text;
            if (contents_ || placeSw)
                value(p, text, xctText, 254, 19, placeSw);
        } else {
            p.record->ShootDate = text;
            if (contents_ || dateSw)
                shootDate(p, text, 20);
        }
    });
    if (c.n.isEmpty())
        note(p, 0, noContent(groups_[3]));
    if (placeSw && c[shootNames_[0]] == 0)
        note(p, 19, missing(shootNames_[0]));
    // The place is filed under 19 and the shooting date under 20, the same numbers their value
    // checks use.
    for (int i = 0; i < 2; ++i)
        if (c[shootNames_[i]] > 1)
            note(p, 19 + i, repeated(shootNames_[i]));
}

} // namespace ob::verify
