#include "project/TableCode.h"

#include <array>

namespace ob {

namespace {

// Index = code - 10 for codes 10-41.
constexpr std::array<const char*, 32> kRegisterTables = {
    "tKOJI_BASE", "tKOJI_SOFT", "tKOJI", "tKOJI_KOSYU", "tKOJI_ADDR", "tKOJI_RESERVE",
    "tMEET_SOFT", "tMEET", "tMEET_ORGFILES", "tMEET_RESERVE", "tMEET_REFERRER_DRAW",
    "tMEET_REFERRER_PHOTO", "tPLAN_SOFT", "tPLAN", "tPLAN_ORGFILES", "tPLAN_RESERVE",
    "tDRAWING_S_SOFT", "tDRAWING_S", "tDRAWING_S_SPECFILES", "tDRAWING_S_RESERVE",
    "tDRAWING_F_SOFT", "tDRAWING_F", "tDRAWING_F_RESERVE", "tOTHRS_SOFT", "tOTHRS",
    "tOTHRS_ORGFILES", "tOTHRS_RESERVE", "tFACILITY_SOFT", "tFACILITY", "tFACILITY_ORGFILES",
    "tFACILITY_RESERVE", "tOTHRS_SUBFOLDER",
};

constexpr std::array<const char*, 4> kSystemTables = {"tSYSINFO", "tSYSLOGS", "tSYSUSERS", "tSYSOPTION"};

// Index = code - 105 for codes 105-114.
constexpr std::array<const char*, 10> kPhotoTables = {
    "tPHOTO_BASE", "tPHOTO_SOFT", "tManageInfo", "tPicInfo", "tPicInfoDra", "tPicInfoFolder",
    "tPicInfoFolderNote", "tPicInfoManageNote", "tPicInfoNote", "tPicInfoShootNote",
};

} // namespace

QString TableName(int code)
{
    if (code >= 1 && code <= 4)
        return QString::fromLatin1(kSystemTables[code - 1]);
    if (code >= 10 && code <= 41)
        return QString::fromLatin1(kRegisterTables[code - 10]);
    if (code >= 101 && code <= 104)
        return QString::fromLatin1(kSystemTables[code - 101]);
    if (code >= 105 && code <= 114)
        return QString::fromLatin1(kPhotoTables[code - 105]);
    return {};
}

bool IsProjectTableCode(int code)
{
    return (code >= 1 && code <= 4) || (code >= 10 && code <= 41);
}

bool IsPhotoTableCode(int code)
{
    return code >= 101 && code <= 114;
}

} // namespace ob
