#include "CImportXMLPHOTO_01.h"

namespace ob::import {

namespace {

using PhotoConstruction::ManageColumn;

// The children of 工事情報 in the order of their names.
const ManageColumn kConstructionColumns[] = {
    ManageColumn::KojiNendo,  ManageColumn::KojiNo,     ManageColumn::KojiRosen,  ManageColumn::KojiName,
    ManageColumn::KojiPlace,  ManageColumn::KojiBegin,  ManageColumn::KojiEnd,    ManageColumn::OrderName1,
    ManageColumn::OrderName2, ManageColumn::OrderName3, ManageColumn::OrderCode,  ManageColumn::CompName,
    ManageColumn::CompCode,   ManageColumn::ordernote,  ManageColumn::compnote,
};

// The names of a photo element, by their position from 20561.
enum PhotoItem {
    kSerial = 20561, kFileName, kMedium, kOldFlag, kFileNote,
    kFolder1, kFolder2, kFolder3, kFolder4, kFolder5, kTitle,
    kFolderNote1, kFolderNote2, kFolderNote3,
    kDrawing1, kDrawing2, kDrawing3,
    kPlace, kDrawingNote, kShootDate, kFilmNo, kKomaNo, kShootNote,
    kManagedVal, kManagedNote, kStateNote, kContractorNote, kOrderNote,
    kPicInfoNote1, kPicInfoNote2, kPicInfoNote3,
    kMime, kDrawingMime1, kDrawingMime2, kDrawingMime3,
};
constexpr int kPhotoItems = kDrawingMime3 - kSerial + 1;

} // namespace

CImportXMLPHOTO_01::CImportXMLPHOTO_01()
{
    ProgressMin = 0;
    ProgressMax = 0;
}

void CImportXMLPHOTO_01::ReadRoot(const xml::Node& root)
{
    // The basic information (20501) yields nothing in this edition.
    ForEachRootChild(root, 20501, 3, [&](int id, const xml::Node& child) {
        if (id == 20502)
            ReadConstruction(child);
        else if (id == 20503)
            ReadPhoto(child);
    });
}

void CImportXMLPHOTO_01::ReadConstruction(const xml::Node& node)
{
    QList<PhotoConstruction::ManageValue> values;
    ForEachChild(node, 20541, 15, [&](int id, const xml::Node& child) {
        const ManageColumn column = kConstructionColumns[id - 20541];
        const bool date = column == ManageColumn::KojiBegin || column == ManageColumn::KojiEnd;
        values.append({column, date ? TextOf(child) : ClippedText(child)});
    });
    StoreConstruction(values);
}

void CImportXMLPHOTO_01::ReadPhoto(const xml::Node& node)
{
    CPicInfo2 pic;
    QString* texts[kPhotoItems] = {};
    texts[kFileName - kSerial] = &pic.PicFileName;
    texts[kMedium - kSerial] = &pic.MediaNo;
    texts[kOldFlag - kSerial] = &pic.OldFlag;
    texts[kFileNote - kSerial] = &pic.PicFileNote;
    texts[kFolder1 - kSerial] = &pic.Folder1;
    texts[kFolder2 - kSerial] = &pic.Folder2;
    texts[kFolder3 - kSerial] = &pic.Folder3;
    texts[kFolder4 - kSerial] = &pic.Folder4;
    texts[kFolder5 - kSerial] = &pic.Folder5;
    texts[kTitle - kSerial] = &pic.PicFileTitle;
    texts[kPlace - kSerial] = &pic.Place;
    texts[kFilmNo - kSerial] = &pic.OldFilmNo;
    texts[kKomaNo - kSerial] = &pic.OldKomaNo;
    texts[kManagedVal - kSerial] = &pic.ManagedVal;
    texts[kStateNote - kSerial] = &pic.StateNote;
    texts[kContractorNote - kSerial] = &pic.ContractorNote;
    texts[kOrderNote - kSerial] = &pic.OldOrderNote;
    texts[kMime - kSerial] = &pic.PicFileMIME;

    ForEachText(node, kSerial, kPhotoItems, [&](int id, const QString& read) {
        if (id == kSerial) {
            ReadSerial(pic, read);
            return;
        }
        if (id == kShootDate) {
            ReadShootDate(pic, read);
            return;
        }
        const QString text = ClipToBytes(read);
        if (QString* field = texts[id - kSerial]) {
            *field = text;
            return;
        }
        switch (id) {
        case kFolderNote1:
        case kFolderNote2:
        case kFolderNote3:
            pic.FolderNote->Add()->Note = text;
            break;
        case kDrawing1:
        case kDrawing2:
        case kDrawing3:
            // The print marks of this edition's drawings stay 0.
            pic.DraFiles->Add()->DraFileName = text;
            break;
        case kDrawingNote:
            // The note of the first drawing; none yet: passed over.
            if (pic.DraFiles->Count() >= 1)
                pic.DraFiles->Item(1)->DraFileNote = text;
            break;
        case kShootNote:
            pic.ShootNote->Add()->Note = text;
            break;
        case kManagedNote:
            pic.ManagedNote->Add()->Note = text;
            break;
        case kPicInfoNote1:
        case kPicInfoNote2:
        case kPicInfoNote3:
            pic.PicInfoNote->Add()->Note = text;
            break;
        default: {
            // A MIME text goes to the drawing at its position among those
            // read so far, not to the drawing element of its number.
            const int position = id - kDrawingMime1 + 1;
            if (pic.DraFiles->Count() >= position)
                pic.DraFiles->Item(position)->DraFileMIME = text;
            break;
        }
        }
    });
    WritePhoto(pic);
}

} // namespace ob::import
