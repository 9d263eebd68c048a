#include "staging/DataIdentity.h"

#include <QFile>
#include <QRandomGenerator>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "basRegularFile.h"
#include "sql/Sqlite.h"

namespace ob::import {

namespace {

const QByteArray kPrefix = QByteArrayLiteral("id-");

QByteArray Named(qint64 id) { return id == 0 ? QByteArray() : kPrefix + QByteArray::number(id); }

qint64 CarriedId(sql::Database& db, const QString& schema)
{
    return db.scalar(QStringLiteral("PRAGMA \"%1\".application_id").arg(schema)).toLongLong();
}

// A fresh identity: above zero, so that none reads as "carries none".
qint32 FreshId(qint64 other)
{
    for (;;) {
        const qint32 id = qint32(QRandomGenerator::global()->bounded(1, std::numeric_limits<qint32>::max()));
        if (id != other)
            return id;
    }
}

void SetId(sql::Database& db, const QString& schema, qint32 id)
{
    db.exec(QStringLiteral("PRAGMA \"%1\".application_id = %2").arg(schema).arg(id));
}

} // namespace

QByteArray DataIdentity(sql::Database& db, const QString& schema) { return Named(CarriedId(db, schema)); }

void EnsureDataIdentity(sql::Database& db, const QString& schema)
{
    if (CarriedId(db, schema) == 0)
        SetId(db, schema, FreshId(0));
}

void RenewDataIdentity(sql::Database& db, const QString& schema, const QString& replaced)
{
    // The data replaced gets an identity too where it carries none, so that
    // a swap that dies before its first rename still tells it after our
    // optimise has given it another file. A file that cannot be written
    // keeps none: the swap then tells it by its device and inode alone.
    QByteArray other;
    if (IsRegularFile(replaced)) {
        try {
            sql::Database old;
            old.open(replaced, sql::Database::Mode::ReadWrite);
            EnsureDataIdentity(old, QStringLiteral("main"));
            other = DataIdentity(old, QStringLiteral("main"));
        } catch (const sql::SqlError& e) {
            // Another program writing it would commit into the data the
            // replace sends to the trash: the run stops as an add does.
            if (e.isBusy())
                throw;
            qWarning("Staging: %s keeps no identity: %s (%d)", qPrintable(replaced), qPrintable(e.message()), e.code());
            other = StoredDataIdentity(replaced);
        }
    }
    SetId(db, schema, FreshId(other.isEmpty() ? 0 : other.mid(kPrefix.size()).toLongLong()));
}

QByteArray StoredDataIdentity(const QString& path, bool inRun)
{
    struct stat st {};
    if (inRun ? (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) : !IsRegularFile(path))
        return {};
    try {
        sql::Database db;
        db.open(path, sql::Database::Mode::ReadWrite, inRun ? sql::Database::Links::Refuse : sql::Database::Links::Follow);
        return DataIdentity(db, QStringLiteral("main"));
    } catch (const sql::SqlError& e) {
        qWarning("Staging: %s could not be read: %s (%d)", qPrintable(path), qPrintable(e.message()), e.code());
        return {};
    }
}

QByteArray HeaderDataIdentity(const QString& path) { return HeaderDataIdentityAt(AT_FDCWD, path); }

QByteArray HeaderDataIdentityAt(int folderFd, const QString& name)
{
    const int fd = folderFd == -1 ? -1 : ::openat(folderFd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    unsigned char header[72] = {};
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(fd);
    if (!read || QByteArray(reinterpret_cast<const char*>(header), 16) != QByteArray("SQLite format 3\0", 16))
        return {};
    // Big-endian at offset 68, as the engine writes it.
    const qint32 id = qint32((quint32(header[68]) << 24) | (quint32(header[69]) << 16) | (quint32(header[70]) << 8) | quint32(header[71]));
    return Named(id);
}

bool IsCarriedIdentity(const QByteArray& data) { return data.startsWith(kPrefix); }

} // namespace ob::import
