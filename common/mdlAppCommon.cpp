#include "mdlAppCommon.h"

#include <QCoreApplication>

#include "basRegCtrl2.h"

namespace ob {

namespace {

struct Cache {
    QString appPath, title, titleNoVer, formalTitle, formalTitleNoVer;
};

Cache& cache()
{
    static Cache c;
    return c;
}

QString programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// One trailing separator goes, as the original removed one backslash; the root
// "/" stays, since an empty text would no longer name a folder.
QString withoutTrailingSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString cachedSetting(QString& slot, const QString& name, const QString& defaultValue)
{
    if (slot.isEmpty())
        slot = ReadSetting(QStringLiteral("Common"), name, defaultValue).toString();
    return slot;
}

} // namespace

QString AppPath()
{
    QString& slot = cache().appPath;
    if (slot.isEmpty())
        slot = withoutTrailingSlash(
            ReadSetting(QStringLiteral("Common"), QStringLiteral("Path"), programFolder()).toString());
    return slot;
}

QString Title()
{
    return cachedSetting(cache().title, QStringLiteral("Title"), QStringLiteral("Orbisk 2.0"));
}

QString TitleNoVer()
{
    return cachedSetting(cache().titleNoVer, QStringLiteral("TitleNoVer"), QStringLiteral("Orbisk"));
}

QString FormalTitle()
{
    return cachedSetting(cache().formalTitle, QStringLiteral("FormalTitle"),
                         QStringLiteral("Brenlow Orbisk 2.0"));
}

QString FormalTitleNoVer()
{
    return cachedSetting(cache().formalTitleNoVer, QStringLiteral("FormalTitleNoVer"),
                         QStringLiteral("Brenlow Orbisk"));
}

void ResetAppCommonCache()
{
    cache() = Cache{};
}

} // namespace ob
