// The data file is opened like any file a user hands us: never written, no
// code of its schema run, and refused before a single row is read when its
// schema could act or its pages are damaged.
#include "PhotoDataFile.h"

#include "NewFileMode.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>

#include "basRegularFile.h"
#include "mdlFileCopy.h"
#include "staging/RunFolderHandle.h"

namespace ob::photo {

namespace {

// Lets DataFileRefusal tell a damaged file, which gets a text for the user, from other engine
// errors, which it passes on.
bool IsDamage(const sql::SqlError& e)
{
    // An extended result code keeps its primary code in the low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xFF gives 11, SQLITE_CORRUPT.
    const int primary = e.code() & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString DamagedText()
{
    return QStringLiteral("ファイルが壊れています(整合性の検査に失敗しました)。このファイルは読み込めません。");
}

// Expects an entry already refused: DataFileRefusal passes "table" only for a virtual one, so that
// type is worded as such here.
QString SchemaEntryText(const QString& type, const QString& name)
{
    QString kind;
    if (type == QLatin1String("trigger"))
        kind = QStringLiteral("トリガー");
    else if (type == QLatin1String("view"))
        kind = QStringLiteral("ビュー");
    else if (type == QLatin1String("table"))
        kind = QStringLiteral("仮想テーブル");
    else
        kind = type;
    // Both arguments go in with one call, so a "%1" inside the entry's own name is shown as it
    // stands.
    return QStringLiteral("ファイルに %1 '%2' が含まれています。テーブルとインデックス以外を含むファイルは読み込めません。")
        .arg(kind, name);
}

// What the engine would replay from, or write to, beside a database file.
const char* const kCompanions[] = {"-wal", "-journal"};

// The path is percent-encoded because the engine parses this as a URI: a "?" in a file name
// becomes %3F and does not start the query part. With immutable=1 the engine takes no locks and
// ignores a "-wal" or "-journal", so rows waiting there must be folded in beforehand.
QString ImmutableUri(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=ro&immutable=1");
}

} // namespace

// Acts on the whole connection, so after an attach the project's own schema is under the same
// limits.
void DistrustDataFile(sql::Database& db)
{
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    db.execScript(QStringLiteral("PRAGMA trusted_schema = OFF"));
}

QString DataFileFault(const QString& path)
{
    QStringList names{path};
    for (const char* suffix : kCompanions) {
        const QFileInfo beside(path + QLatin1String(suffix));
        // exists() follows a link and is false for a dangling one; isSymLink() brings that into
        // the check too.
        if (beside.exists() || beside.isSymLink())
            names << beside.filePath();
    }
    for (const QString& name : std::as_const(names)) {
        int errnum = 0;
        const FileOpenFault fault = RegularFileFault(name, &errnum);
        if (fault != FileOpenFault::None)
            return QStringLiteral("ファイル '%1' を読み込めません。%2").arg(name, FileOpenFaultText(fault, errnum));
    }
    return {};
}

bool CopyDataFileWhole(const QString& path, const import::FolderHandle& folder, const QString& name, int* error)
{
    // Sets the caller's error and returns false, so each failing exit is one statement.
    auto failed = [error](int errnum) {
        if (error)
            *error = errnum;
        return false;
    };
    // Clears a value left from an earlier call; on success the caller finds 0.
    failed(0);
    QStringList copied;
    auto removeCopies = [&] {
        for (const QString& file : std::as_const(copied))
            import::RemoveEntry(folder, file);
    };
    // The safe copy refuses a FIFO or device under either name unread.
    if (const CopyResult first = CopyFileInto(path, folder, name, ProjectDatabaseMode()); !first.ok)
        return failed(first.errnum);
    // Noted only once the copy succeeded, so removeCopies deletes what this call made and not a
    // file that already stood under the name.
    copied << name;
    for (const char* suffix : kCompanions) {
        const QString beside = path + QLatin1String(suffix);
        if (!QFileInfo::exists(beside) && !QFileInfo(beside).isSymLink())
            continue;
        // The engine finds a companion by the database's name, so it must follow the new one: a
        // copy named "a.dt" needs "a.dt-wal".
        if (const CopyResult companion = CopyFileInto(beside, folder, name + QLatin1String(suffix)); !companion.ok) {
            removeCopies();
            return failed(companion.errnum);
        }
        copied << name + QLatin1String(suffix);
    }
    // Our own copy: the engine replays the -wal (or rolls the -journal back)
    // into it, and the copy leaves the WAL mode, also when the data file was
    // closed cleanly in it: a project's databases keep a rollback journal, so
    // that one commit covers both.
    const QString real = folder.RealPath();
    try {
        // Thrown into the catch below, so this case removes the copies like an engine error does.
        if (real.isEmpty())
            throw sql::SqlError(SQLITE_CANTOPEN, QStringLiteral("the folder of the copy cannot be told"));
        sql::Database db;
        db.open(real + QLatin1Char('/') + name, sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
        DistrustDataFile(db);
        // The checkpoint first moves the WAL's rows into the database and empties the WAL; then
        // the switch to DELETE can leave WAL mode.
        db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;"));
        db.close();
    } catch (const sql::SqlError& e) {
        removeCopies();
        return failed(e.code() == SQLITE_FULL ? ENOSPC : 0);
    }
    // Runs after the connection is closed, when nothing uses these files any more. "-shm" was
    // never copied, but the engine makes one when it opens a database in WAL mode.
    for (const char* suffix : {"-wal", "-journal", "-shm"})
        if (folder.KindOf(name + QLatin1String(suffix)) == import::EntryKind::File)
            import::RemoveEntry(folder, name + QLatin1String(suffix));
    return true;
}

QString ReadableDataFile(const QString& path, const QString& workFolder)
{
    if (!DataFileFault(path).isEmpty())
        return {};
    bool companion = false;
    for (const char* suffix : kCompanions)
        companion = companion || QFileInfo::exists(path + QLatin1String(suffix));
    if (!companion)
        return path;
    const import::FolderHandle work = import::OpenRunFolder(workFolder);
    const QString name = QFileInfo(path).fileName();
    if (!CopyDataFileWhole(path, work, name))
        return {};
    // Asked again after the copy, so the path returned is where the folder stands now.
    const QString real = work.RealPath();
    return real.isEmpty() ? QString() : real + QLatin1Char('/') + name;
}

void OpenDataFileReadOnly(sql::Database& db, const QString& path)
{
    db.open(ImmutableUri(path), sql::Database::Mode::ReadOnly);
    DistrustDataFile(db);
    // Applies to the whole connection, which here holds only the data file. AttachDataFileReadOnly
    // leaves it out, since it would also stop writes to the caller's project.
    db.execScript(QStringLiteral("PRAGMA query_only = ON"));
}

void AttachDataFileReadOnly(sql::Database& db, const QString& path, const QString& schema)
{
    // Comes before the attach, so the file's schema is never used under the trusted setting.
    DistrustDataFile(db);
    db.attach(ImmutableUri(path), schema);
    // The engine answers 1 for read-only, 0 for writable and -1 for an unknown schema name; only 1
    // is accepted.
    if (sqlite3_db_readonly(db.handle(), schema.toUtf8().constData()) != 1)
        throw sql::SqlError(SQLITE_CANTOPEN, QStringLiteral("the data file could not be attached read-only"));
}

QString DataFileRefusal(sql::Database& db, const QString& schema)
{
    try {
        sql::Statement st = db.prepare(
            QStringLiteral("SELECT type, name, sql FROM \"%1\".sqlite_master ORDER BY rowid").arg(schema));
        while (st.step()) {
            const QString type = st.text(0);
            const QString name = st.text(1);
            // sqlite_master lists a virtual table as "table" too; only its SQL text tells them
            // apart.
            const bool virtualTable = type == QLatin1String("table")
                && st.text(2).simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
            if ((type != QLatin1String("table") && type != QLatin1String("index")) || virtualTable)
                return SchemaEntryText(type, name);
        }
        // Asked after the schema passed. An intact file gives the single row "ok"; otherwise the
        // first row describes a problem.
        sql::Statement check = db.prepare(QStringLiteral("PRAGMA \"%1\".quick_check").arg(schema));
        if (!check.step() || check.text(0) != QLatin1String("ok"))
            return DamagedText();
    } catch (const sql::SqlError& e) {
        // Damage can also surface as an error while either query runs; it gets the same text as a
        // failed check.
        if (IsDamage(e))
            return DamagedText();
        throw;
    }
    return {};
}

bool IsPhotoProgramVersion(sql::Database& db)
{
    // Without this test a missing table would make the query below throw instead of answering
    // false.
    if (!db.tableExists(QStringLiteral("tSYSINFO")))
        return false;
    sql::Statement st = db.prepare(QStringLiteral("SELECT * FROM tSYSINFO ORDER BY rowid LIMIT 1"));
    if (!st.step())
        return false;
    const int app = st.columnIndex(QStringLiteral("UseAppName"));
    const int major = st.columnIndex(QStringLiteral("Major"));
    const int minor = st.columnIndex(QStringLiteral("Minor"));
    if (app < 0 || major < 0 || minor < 0)
        return false;
    // Compared as numbers, so 4, 4.0 and the text "4" all match while 4.5 does not. The ok flags
    // matter for Minor: a null or empty value converts to 0 and would otherwise pass.
    bool okMajor = false, okMinor = false;
    const double majorValue = st.value(major).toString().toDouble(&okMajor);
    const double minorValue = st.value(minor).toString().toDouble(&okMinor);
    return st.text(app) == QLatin1String("Lumetra") && okMajor && okMinor && majorValue == 4 && minorValue == 0;
}

// "20040315" splits into "2004", "03" and "15", the day being taken from the end of the text.
QString ShownDate(const QString& stored)
{
    // The photo program's own form: an empty date still shows its three marks.
    return stored.left(4) + QStringLiteral("年") + stored.mid(4, 2) + QStringLiteral("月") + stored.right(2)
        + QStringLiteral("日");
}

PhotoProgramInfo ReadPhotoProgramInfo(sql::Database& db)
{
    sql::Statement st = db.prepare(QStringLiteral("SELECT * FROM tManageInfo ORDER BY rowid LIMIT 1"));
    PhotoProgramInfo info;
    if (!st.step())
        return info;
    // A column the table lacks reads as empty text, so a missing KojiBegin is shown as 年月日. With
    // no row at all the function has already returned, and the dates stay empty without the marks.
    auto column = [&](const char* name) {
        const int i = st.columnIndex(QString::fromLatin1(name));
        return i < 0 ? QString() : st.text(i);
    };
    info.kojiNo = column("KojiNo");
    info.kojiName = column("KojiName");
    info.kojiBegin = ShownDate(column("KojiBegin"));
    info.kojiEnd = ShownDate(column("KojiEnd"));
    return info;
}

} // namespace ob::photo
