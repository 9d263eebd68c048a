#include "CImportXMLPHOTO_02.h"


namespace ob::import {

namespace {

using PhotoConstruction::ManageColumn;

// The construction-information groups: the first identifier of each group and
// the columns of its children in order.
struct ConstructionGroup {
    int first;
    std::initializer_list<ManageColumn> columns;
};
const ConstructionGroup kGroups[] = {
    {20081, {ManageColumn::KojiNendo, ManageColumn::KojiNo, ManageColumn::KojiRosen, ManageColumn::KojiName,
             ManageColumn::KojiPlace, ManageColumn::KojiBegin, ManageColumn::KojiEnd}},
    {20101, {ManageColumn::OrderName1, ManageColumn::OrderName2, ManageColumn::OrderName3, ManageColumn::OrderCode}},
    {20121, {ManageColumn::CompName, ManageColumn::CompCode}},
};

} // namespace

void CImportXMLPHOTO_02::ReadRoot(const xml::Node& root)
{
    ForEachChild(root, 20001, 4, [&](int id, const xml::Node& child) {
        switch (id) {
        case 20001:
            ReadBasic(child);
            break;
        case 20003:
            ReadConstruction(child);
            break;
        case 20004:
            ReadPhoto(child);
            break;
        default: // the software information is not stored
            break;
        }
    });
}

void CImportXMLPHOTO_02::ReadBasic(const xml::Node& node)
{
    const auto& children = node.childNodes();
    const int n = int(children.size());
    for (int i = 0; i < n; ++i) {
        ReportProgress(i, n);
        if (Match(*children[size_t(i)], 20021, 4) == 20023)
            standardTypeName_ = ClippedText(*children[size_t(i)]);
    }
}

void CImportXMLPHOTO_02::ReadConstruction(const xml::Node& node)
{
    // Every child with a text is taken, also when its group begins with an
    // empty one.
    QList<PhotoConstruction::ManageValue> values;
    ForEachChild(node, 20061, 4, [&](int id, const xml::Node& group) {
        if (id == 20064) {
            values.append({ManageColumn::compnote, ClippedText(group)});
            return;
        }
        const ConstructionGroup& g = kGroups[id - 20061];
        ForEachChild(group, g.first, int(g.columns.size()), [&](int childId, const xml::Node& child) {
            const QString text = TextOf(child);
            const ManageColumn column = *(g.columns.begin() + (childId - g.first));
            const bool date = column == ManageColumn::KojiBegin || column == ManageColumn::KojiEnd;
            values.append({column, date ? text : ClipToBytes(text)});
        });
    });
    StoreConstruction(values);
}

void CImportXMLPHOTO_02::ReadPhoto(const xml::Node& node)
{
    CPicInfo2 pic;
    ForEachChild(node, 20161, 7, [&](int group, const xml::Node& g) {
        switch (group) {
        case 20161:
            ForEachText(g, 20181, 6, [&](int id, const QString& text) {
                switch (id) {
                case 20181: ReadSerial(pic, text); break;
                case 20182: pic.PicFileName = ClipToBytes(text); break;
                case 20183: pic.PicFileNameJP = ClipToBytes(text); break;
                case 20184: pic.MediaNo = ClipToBytes(text); break;
                case 20185: pic.PicFileMIME = ClipToBytes(text); break;
                default: pic.PicFileNote = ClipToBytes(text); break;
                }
            });
            break;
        case 20162:
            ReadClassification(g, 20201, pic, TextCut::Bytes);
            break;
        case 20163:
            ReadDrawing(g, 20221, true, pic, TextCut::Bytes);
            break;
        case 20164:
            ForEachText(g, 20241, 3, [&](int id, const QString& text) {
                if (id == 20241)
                    pic.Place = ClipToBytes(text);
                else if (id == 20242)
                    ReadShootDate(pic, text);
                else
                    pic.ShootNote->Add()->Note = ClipToBytes(text);
            });
            break;
        case 20165:
            ForEachText(g, 20261, 2, [&](int id, const QString& text) {
                if (id == 20261)
                    pic.ManagedVal = ClipToBytes(text);
                else
                    pic.ManagedNote->Add()->Note = ClipToBytes(text);
            });
            break;
        case 20166:
            if (const QString text = TextOf(g); !text.isEmpty())
                pic.StateNote = ClipToBytes(text);
            break;
        default:
            ForEachText(g, 20301, 2, [&](int id, const QString& text) {
                if (id == 20301)
                    pic.ContractorNote = ClipToBytes(text);
                else
                    pic.PicInfoNote->Add()->Note = ClipToBytes(text);
            });
            break;
        }
    });
    WritePhoto(pic);
    LetEventsRun(eventsPace_);
}

} // namespace ob::import
