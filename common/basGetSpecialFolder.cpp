/*
 * Maps a CSIDL number to a folder of the current user, taken from QStandardPaths or, for the
 * profile, from QDir.
 */
#include "basGetSpecialFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace ob {

QString GetSpecialFolder(int folderId)
{
    auto at = [](QStandardPaths::StandardLocation loc) { return QStandardPaths::writableLocation(loc); };
    switch (folderId) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return at(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL: return at(QStandardPaths::DocumentsLocation);
    case CSIDL_MYMUSIC: return at(QStandardPaths::MusicLocation);
    case CSIDL_MYVIDEO: return at(QStandardPaths::MoviesLocation);
    case CSIDL_MYPICTURES: return at(QStandardPaths::PicturesLocation);
    // The generic locations carry no organisation or application name, so on Linux this is
    // typically ~/.config itself and not a subfolder of this program.
    case CSIDL_APPDATA: return at(QStandardPaths::GenericConfigLocation);
    case CSIDL_LOCAL_APPDATA: return at(QStandardPaths::GenericDataLocation);
    case CSIDL_INTERNET_CACHE: return at(QStandardPaths::GenericCacheLocation);
    case CSIDL_PROFILE: return QDir::homePath();
    default: return {};
    }
}

} // namespace ob
