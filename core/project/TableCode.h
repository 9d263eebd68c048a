#pragma once
// The numbers by which callers name the tables of the project databases.
// Codes 1-4 and 10-41 name tables of index.dt, 101-114 tables of photo.dt.

#include <QString>

namespace ob {

enum TableCode : int {
    tcSYSINFO = 1,
    tcSYSLOGS = 2,
    tcSYSUSERS = 3,
    tcSYSOPTION = 4,
    tcKOJI_BASE = 10,
    tcKOJI_SOFT = 11,
    tcKOJI = 12,
    tcKOJI_KOSYU = 13,
    tcKOJI_ADDR = 14,
    tcKOJI_RESERVE = 15,
    tcMEET_SOFT = 16,
    tcMEET = 17,
    tcMEET_ORGFILES = 18,
    tcMEET_RESERVE = 19,
    tcMEET_REFERRER_DRAW = 20,
    tcMEET_REFERRER_PHOTO = 21,
    tcPLAN_SOFT = 22,
    tcPLAN = 23,
    tcPLAN_ORGFILES = 24,
    tcPLAN_RESERVE = 25,
    tcDRAWING_S_SOFT = 26,
    tcDRAWING_S = 27,
    tcDRAWING_S_SPECFILES = 28,
    tcDRAWING_S_RESERVE = 29,
    tcDRAWING_F_SOFT = 30,
    tcDRAWING_F = 31,
    tcDRAWING_F_RESERVE = 32,
    tcOTHRS_SOFT = 33,
    tcOTHRS = 34,
    tcOTHRS_ORGFILES = 35,
    tcOTHRS_RESERVE = 36,
    tcFACILITY_SOFT = 37,
    tcFACILITY = 38,
    tcFACILITY_ORGFILES = 39,
    tcFACILITY_RESERVE = 40,
    tcOTHRS_SUBFOLDER = 41,

    tcPhotoSYSINFO = 101,
    tcPhotoSYSLOGS = 102,
    tcPhotoSYSUSERS = 103,
    tcPhotoSYSOPTION = 104,
    tcPHOTO_BASE = 105,
    tcPHOTO_SOFT = 106,
    tcManageInfo = 107,
    tcPicInfo = 108,
    tcPicInfoDra = 109,
    tcPicInfoFolder = 110,
    tcPicInfoFolderNote = 111,
    tcPicInfoManageNote = 112,
    tcPicInfoNote = 113,
    tcPicInfoShootNote = 114,
};

// The table a code names; empty for a code that names none.
QString TableName(int code);
// True for the codes of index.dt (1-4, 10-41).
bool IsProjectTableCode(int code);
// True for the codes of photo.dt (101-114).
bool IsPhotoTableCode(int code);

} // namespace ob
