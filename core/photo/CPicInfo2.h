#pragma once
// One photo of photo.dt with its reference drawings and its four kinds of
// note lines. Fields share their names with the tPicInfo columns, except
// picid (PicInfoID) and PicKeyFlags (KeyFlags).

#include "photo/CPicInfo2Dras.h"
#include "photo/CPicInfo2Lines.h"

#include <QString>

#include <memory>

namespace ob {

struct CPicInfo2 {
    QString Key;                 // collection key: the identifier followed by "K"
    qint32 picid = 0;
    QString SerialNo;
    QString PicFileName;         // name in the project's PHOTO/PIC folder
    QString PicFileNameJP;
    QString PicFileOrg;
    qint32 PicFileSize = 0;
    qint32 PicFileWidth = 0;
    qint32 PicFileHeight = 0;
    qint32 PicFileRotate = 0;    // quarter turns 1..3; anything else: none
    QString MediaNo;
    QString PicFileMIME;
    QString PicFileNote;
    QString Folder1, Folder2, Folder3, Folder4, Folder5;
    QString Folder1RTF, Folder2RTF, Folder3RTF, Folder4RTF, Folder5RTF;
    qint32 FolderID = 0;
    qint32 ViewNo = 0;
    QString PicFileTitle;
    QString PicFileTitleRTF;
    QString FigFileName;
    qint32 FigFileFlags = 0;
    std::shared_ptr<CPicInfo2Lines> FolderNote = std::make_shared<CPicInfo2Lines>();
    std::shared_ptr<CPicInfo2Dras> DraFiles = std::make_shared<CPicInfo2Dras>();
    QString Place;
    QString PlaceRTF;
    QString ShootDate;           // YYYYMMDD when complete
    std::shared_ptr<CPicInfo2Lines> ShootNote = std::make_shared<CPicInfo2Lines>();
    QString ManagedVal;
    QString ManagedValRTF;
    qint32 ManagedTableID = 0;
    std::shared_ptr<CPicInfo2Lines> ManagedNote = std::make_shared<CPicInfo2Lines>();
    QString StateNote;
    QString ContractorNote;
    std::shared_ptr<CPicInfo2Lines> PicInfoNote = std::make_shared<CPicInfo2Lines>();
    QString OldFlag, OldFilmNo, OldKomaNo, OldOrderNote;
    qint32 FlagsInputChk = 0;
    qint32 FlagsPrint1 = 1;
    qint32 FlagsPrint2 = 1;
    qint32 FlagsPrint3 = 1;
    qint32 FlagsXMLExport = 1;   // not 0: the photo goes into the deliverable
    QString PicKeyFlags;
};

} // namespace ob
