#include "sql/DatabaseNeighbours.h"

#include "basFileIO.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether something stands at path that is no regular file, not followed:
// a link is refused whatever it leads to, and what stands but cannot be
// looked at is not opened either.
bool StandsAsNoRegularFile(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    return !S_ISREG(st.st_mode);
}

quint32 BigEndian(const unsigned char* bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

// The super-journal the rollback journal at path names at its end, where a
// commit over several databases writes it, as the engine reads it when it
// rolls the journal back (and then opens it); empty when it names none.
QByteArray SuperJournalOf(const QString& journal)
{
    // The engine's own mark after the name, and its bound on a path.
    static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    constexpr quint32 kMaxName = 512;
    const int fd = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray name;
    struct stat st {};
    unsigned char tail[16];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 16
        && ReadFullyAt(fd, reinterpret_cast<char*>(tail), 16, st.st_size - 16) == 16 && std::memcmp(tail + 8, kMagic, 8) == 0) {
        const quint32 length = BigEndian(tail);
        if (length > 0 && length <= kMaxName && qint64(length) <= st.st_size - 16) {
            name.resize(length);
            if (ReadFullyAt(fd, name.data(), length, st.st_size - 16 - length) != qint64(length))
                name.clear();
            // The engine takes the name up to its first NUL.
            if (const qsizetype nul = name.indexOf('\0'); nul >= 0)
                name.truncate(nul);
        }
    }
    ::close(fd);
    return name;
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
    // A journal left by a commit over several databases names the
    // super-journal the engine opens as it rolls the journal back.
    const QByteArray super = SuperJournalOf(file + QStringLiteral("-journal"));
    if (!super.isEmpty() && StandsAsNoRegularFile(super))
        return QFile::decodeName(super);
    return {};
}

QString ForeignNeighbourText(const QString& neighbour)
{
    return QStringLiteral("'%1' は通常のファイルではないため、データベースを開けませんでした。").arg(neighbour);
}

} // namespace ob::sql
