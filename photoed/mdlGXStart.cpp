#include "mdlGXStart.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "basFileIO.h"
#include "basRegCtrl2.h"
#include "basRegularFile.h"

namespace ob {

namespace {

GXSearchPlaces& places()
{
    static GXSearchPlaces p;
    return p;
}

struct GXVersionPlaces {
    const char16_t* settingsKey; // the version's own settings, value "Path"
    const char16_t* exeName;
    const char16_t* fixedFolder; // under the /opt root
};

constexpr GXVersionPlaces kGX60{u"SOFTWARE\\Talvern Corporation\\Lumetra\\6.0\\Common", u"gx60.exe",
                                u"Brenlow/Lumetra6"};
constexpr GXVersionPlaces kGX50{u"SOFTWARE\\Talvern Corporation\\Lumetra\\5.0\\Common", u"gx50.exe",
                                u"Brenlow/Lumetra5"};
constexpr GXVersionPlaces kGX40{u"SOFTWARE\\Talvern Corporation\\Lumetra\\4.0\\Common", u"gx40.exe",
                                u"Brenlow/Lumetra4"};

const QString kRegisteredProduct = QStringLiteral("Brenlow Lumetra");

// A folder named by settings or the environment counts only when absolute: a
// relative one would depend on whatever the current folder happens to be. Only
// a regular file is a program: its version is read from it, and a FIFO under
// the name would hold that read (and the menu) until some writer came.
QString executableIn(const QString& folder, const QString& exeName)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return QString();
    const QString path = AddBackslash(folder) + exeName;
    return IsRegularFile(path) ? path : QString();
}

QString executableOnPath(const QString& exeName)
{
    const QStringList folders = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QString path = executableIn(folder, exeName);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString lookUp(const GXVersionPlaces& v)
{
    const QString exeName = QString::fromUtf16(v.exeName);
    QString path = executableIn(QueryRegValue(QString::fromUtf16(v.settingsKey), QStringLiteral("Path")).toString(),
                                exeName);
    if (path.isEmpty())
        path = executableOnPath(exeName);
    if (path.isEmpty())
        path = executableIn(places().optRoot + u'/' + QString::fromUtf16(v.fixedFolder), exeName);
    return path;
}

QString registeredSettingsFile()
{
    const QString folder = places().systemConfigFolder;
    if (folder.isEmpty())
        return QSettings(QSettings::IniFormat, QSettings::SystemScope, kRegRoot, kRegisteredProduct).fileName();
    return folder + u'/' + kRegRoot + u'/' + kRegisteredProduct + QStringLiteral(".ini");
}

} // namespace

void SetGXSearchPlaces(const GXSearchPlaces& p)
{
    places() = p;
}

GXSearchPlaces CurrentGXSearchPlaces()
{
    return places();
}

QString GetGXAppPath()
{
    const QSettings s(registeredSettingsFile(), QSettings::IniFormat);
    const QString path = s.value(QStringLiteral("AppPath")).toString();
    return QDir::isAbsolutePath(path) && IsRegularFile(path) ? path : QString();
}

QString GetGX60Path()
{
    return lookUp(kGX60);
}

QString GetGX50Path()
{
    return lookUp(kGX50);
}

QString GetGX40Path()
{
    return lookUp(kGX40);
}

QString GXAppKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return (canonical.isEmpty() ? path : canonical).toUpper();
}

newer::CString GetGXAppList()
{
    newer::CString list;
    newer::CString seen;
    for (const QString& path : {GetGXAppPath(), GetGX60Path(), GetGX50Path(), GetGX40Path()}) {
        if (path.isEmpty() || !IsRegularFile(path))
            continue;
        if (seen.Add(GXAppKey(path)))
            list.Add(path);
    }
    return list;
}

QString GXAppDisplayName(const QString& path)
{
    const QString name = FileNameOf(path).toUpper();
    if (name == u"GX60.EXE")
        return QStringLiteral("Lumetra 6.0");
    if (name == u"GX50.EXE")
        return QStringLiteral("Lumetra 5.0");
    if (name == u"GX40.EXE")
        return QStringLiteral("Lumetra 4.0");
    return name;
}

} // namespace ob
