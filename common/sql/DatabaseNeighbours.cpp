#include "sql/DatabaseNeighbours.h"

#include <QFile>
#include <QUrl>

#include "sql/GuardedVfs.h"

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

// Whether something stands at path that is no regular file of one name,
// not followed: a link is refused whatever it leads to, and what stands but
// cannot be looked at is not opened either, as the file system refuses them.
bool StandsAsNoRegularFile(const QByteArray& path)
{
    return KeptFromTheEngine(LookAt(path.constData(), Names::One));
}

} // namespace

QString ForeignNeighbour(const QString& database)
{
    const QString file = FileOf(database);
    if (file.isEmpty())
        return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString neighbour = file + QLatin1String(suffix);
        if (StandsAsNoRegularFile(QFile::encodeName(neighbour)))
            return neighbour;
    }
    return {};
}

QString ForeignNeighbourText(const QString& neighbour)
{
    return QStringLiteral("'%1' は通常のファイルではないため、データベースを開けませんでした。").arg(neighbour);
}

QString ForeignNamedText(const QString& namedIn, const QString& named)
{
    return QStringLiteral("'%1' がデータベースのファイルではない '%2' を指しているため、データベースを開けませんでした。")
        .arg(namedIn, named);
}

QString UnlookedFileText(const QString& file)
{
    return QStringLiteral("'%1' を確かめられないため、データベースを開けませんでした。").arg(file);
}

QString MadeElsewhereText(const QString& namedIn, const QString& named)
{
    return QStringLiteral("'%1' は、このフォルダがコピーされる前の場所にある '%2' とともに、途中で止まった書き込みを残しています。"
                          "このままではデータベースの内容がそろわないため、開けませんでした。"
                          "ファイルを取り除かずに、元の場所で一度開いてから、改めてコピーしてください。")
        .arg(namedIn, named);
}

} // namespace ob::sql
