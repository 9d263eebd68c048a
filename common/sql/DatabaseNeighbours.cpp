#include "sql/DatabaseNeighbours.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

namespace ob::sql {

namespace {

// The file a path of the engine's names: a "file:" URI by its path part.
QString FileOf(const QString& database)
{
    if (!database.startsWith(QLatin1String("file:")))
        return database == QLatin1String(":memory:") ? QString() : database;
    const QUrl url(database);
    if (url.query().contains(QLatin1String("mode=memory")))
        return {};
    return url.toLocalFile();
}

} // namespace

QString ForeignNeighbour(const QString& database)
{
    const QString file = FileOf(database);
    if (file.isEmpty())
        return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString neighbour = file + QLatin1String(suffix);
        struct stat st {};
        // Not followed: a link is refused whatever it leads to.
        if (::lstat(QFile::encodeName(neighbour).constData(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                continue;
            return neighbour; // standing, but not to be looked at: not opened either
        }
        if (!S_ISREG(st.st_mode))
            return neighbour;
    }
    return {};
}

QString ForeignNeighbourText(const QString& neighbour)
{
    return QStringLiteral("'%1' は通常のファイルではないため、データベースを開けませんでした。").arg(neighbour);
}

} // namespace ob::sql
