#pragma once
// The Windows special folders by CSIDL number, mapped to the desktop's folders.

#include <QString>

#include "obcommon_export.h"

namespace ob {

enum SpecialFolderId : int {
    CSIDL_DESKTOP = 0x00,
    CSIDL_PERSONAL = 0x05,     // documents
    CSIDL_MYMUSIC = 0x0D,
    CSIDL_MYVIDEO = 0x0E,
    CSIDL_DESKTOPDIRECTORY = 0x10,
    CSIDL_APPDATA = 0x1A,
    CSIDL_LOCAL_APPDATA = 0x1C,
    CSIDL_INTERNET_CACHE = 0x20,
    CSIDL_WINDOWS = 0x24,      // 36
    CSIDL_SYSTEM = 0x25,       // 37
    CSIDL_PROGRAM_FILES = 0x26, // 38
    CSIDL_MYPICTURES = 0x27,
    CSIDL_PROFILE = 0x28,
};

// The folder for id without a trailing '/'; empty for an id with no counterpart
// here (the Windows, system and program-files folders among them).
OBCOMMON_EXPORT QString GetSpecialFolder(int folderId);

} // namespace ob
