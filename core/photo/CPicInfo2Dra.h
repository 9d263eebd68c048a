#pragma once
// One reference drawing of a photo (one row of tPicInfoDra).

#include <QString>

namespace ob {

struct CPicInfo2Dra {
    QString DraFileName;      // name in the project's PHOTO/DRA folder
    QString DraFileNameJP;
    QString DraFileTitle;
    QString DraFileTitleRTF;
    QString DraFileMIME;
    QString DraFileNote;
    qint32 DraFilePrint1 = 0;
    qint32 DraFilePrint2 = 0;
    qint32 DraFilePrint3 = 0;
};

} // namespace ob
