#include "sql/Sqlite.h"

#include <sqlite3.h>

#include <atomic>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include "sql/BusyTimeout.h"
#include "sql/DatabaseNeighbours.h"
#include "sql/GuardedVfs.h"

namespace ob::sql {

namespace {

constexpr int kBusyTimeoutMs = 5000;
std::atomic<int> g_busyTimeoutMs{kBusyTimeoutMs};

QString lastMessage(sqlite3* db, int rc)
{
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// An extended code of the engine's "cannot open" that the engine itself
// never gives.
constexpr int kForeignNeighbourCode = SQLITE_CANTOPEN | (0x7F << 8);

// The error of a call that failed with rc: the file the engine was refused
// (GuardedVfs) when that made it fail, told as the user's sentence.
SqlError ErrorOf(int rc, const QString& message)
{
    if (const std::optional<VfsRefusal> refusal = TakeRefusal()) {
        const QString file = QFile::decodeName(QByteArray::fromStdString(refusal->file));
        if (refusal->unlooked)
            return SqlError::Unlooked(file);
        if (refusal->namedIn.empty())
            return SqlError::ForeignNeighbour(file);
        if (refusal->madeElsewhere)
            return SqlError::MadeElsewhere(QFile::decodeName(QByteArray::fromStdString(refusal->namedIn)), file);
        return SqlError::ForeignNamed(QFile::decodeName(QByteArray::fromStdString(refusal->namedIn)), file);
    }
    return SqlError(rc, message);
}

// A look before the engine's at the names it opens beside every database,
// so that such a file keeps the database unopened whether the engine would
// reach it this time or not (the log's index, in a database not in log
// mode).
void RefuseForeignNeighbour(const QString& path)
{
    if (const QString neighbour = ForeignNeighbour(path); !neighbour.isEmpty())
        throw SqlError::ForeignNeighbour(neighbour);
}

[[noreturn]] void fail(sqlite3* db, int rc)
{
    throw ErrorOf(rc, lastMessage(db, rc));
}

// A URI may name another file system of the engine's, which would open
// what this one refuses.
void RefuseOtherFileSystem(const QString& path)
{
    if (path.startsWith(QLatin1String("file:")) && QUrlQuery(QUrl(path)).hasQueryItem(QStringLiteral("vfs")))
        throw SqlError(SQLITE_CANTOPEN, QStringLiteral("'%1' はデータベースを開けない形の名前です。").arg(path));
}

} // namespace

SqlError::SqlError(int code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(code), message_(message)
{
}

bool SqlError::isBusy() const
{
    const int primary = code_ & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SqlError::isReadOnly() const
{
    return (code_ & 0xFF) == SQLITE_READONLY;
}

bool SqlError::isNotDatabase() const
{
    return (code_ & 0xFF) == SQLITE_NOTADB;
}

bool SqlError::isDiskFull() const
{
    return (code_ & 0xFF) == SQLITE_FULL;
}

bool SqlError::isDuplicateKey() const
{
    return code_ == SQLITE_CONSTRAINT_PRIMARYKEY || code_ == SQLITE_CONSTRAINT_UNIQUE;
}

bool SqlError::isForeignNeighbour() const { return code_ == kForeignNeighbourCode; }

SqlError SqlError::ForeignNeighbour(const QString& neighbour)
{
    SqlError error(kForeignNeighbourCode, ForeignNeighbourText(neighbour));
    error.file_ = neighbour;
    return error;
}

SqlError SqlError::ForeignNamed(const QString& namedIn, const QString& named)
{
    SqlError error(kForeignNeighbourCode, ForeignNamedText(namedIn, named));
    error.file_ = namedIn;
    return error;
}

SqlError SqlError::Unlooked(const QString& file)
{
    SqlError error(kForeignNeighbourCode, UnlookedFileText(file));
    error.file_ = file;
    return error;
}

SqlError SqlError::MadeElsewhere(const QString& namedIn, const QString& named)
{
    SqlError error(kForeignNeighbourCode, MadeElsewhereText(namedIn, named));
    error.file_ = namedIn;
    return error;
}

// ---- Statement -------------------------------------------------------------

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        if (stmt_)
            sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(db_, rc);
}

Statement& Statement::bind(int pos, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(stmt_, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int pos, qint64 value)
{
    check(sqlite3_bind_int64(stmt_, pos, value));
    return *this;
}

Statement& Statement::bind(int pos, const QByteArray& blob)
{
    check(sqlite3_bind_blob(stmt_, pos, blob.constData(), int(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int pos)
{
    check(sqlite3_bind_null(stmt_, pos));
    return *this;
}

Statement& Statement::bind(int pos, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return bindNull(pos);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bind(pos, qint64(value.toBool() ? -1 : 0)); // Jet's True is -1
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return bind(pos, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        check(sqlite3_bind_double(stmt_, pos, value.toDouble()));
        return *this;
    case QMetaType::QByteArray:
        return bind(pos, value.toByteArray());
    default:
        return bind(pos, value.toString());
    }
}

Statement& Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

bool Statement::step()
{
    ClearRefusal();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt_);
    fail(db_, rc);
}

void Statement::exec()
{
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int col) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, col));
}

int Statement::columnIndex(const QString& name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Statement::isNull(int col) const
{
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

QVariant Statement::value(int col) const
{
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, col));
    case SQLITE_BLOB:
        return QVariant(blob(col));
    case SQLITE_TEXT:
        return QVariant(text(col));
    default:
        return QVariant();
    }
}

QString Statement::text(int col) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    if (!p)
        return QString();
    const int n = sqlite3_column_bytes(stmt_, col);
    if (n == 0)
        return QStringLiteral(""); // empty, not null: the common empty column costs no allocation
    // A stored text may begin with U+FEFF (a file name among them):
    // QString::fromUtf8 would drop it as a byte order mark, so only a text
    // beginning with its bytes takes the decoder that keeps it.
    if (n < 3 || static_cast<unsigned char>(p[0]) != 0xEF || static_cast<unsigned char>(p[1]) != 0xBB
        || static_cast<unsigned char>(p[2]) != 0xBF)
        return QString::fromUtf8(p, n);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless
                                                     | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(p, n));
}

qint64 Statement::int64(int col) const
{
    return sqlite3_column_int64(stmt_, col);
}

double Statement::real(int col) const
{
    return sqlite3_column_double(stmt_, col);
}

QByteArray Statement::blob(int col) const
{
    const void* p = sqlite3_column_blob(stmt_, col);
    const int n = sqlite3_column_bytes(stmt_, col);
    return p ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
}

bool Statement::isBusy() const
{
    return stmt_ && sqlite3_stmt_busy(stmt_);
}

// ---- Database --------------------------------------------------------------

Database::~Database()
{
    close();
}

void SetBusyTimeoutForTests(int ms)
{
    g_busyTimeoutMs.store(ms > 0 ? ms : kBusyTimeoutMs, std::memory_order_relaxed);
}

void Database::open(const QString& path, Mode mode, Links links)
{
    close();
    // A connection is used by one thread at a time (Database itself, with its
    // statement cache, is not shared between threads): SQLite's own lock on
    // every call would only cost time.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    if (links == Links::Refuse)
        flags |= SQLITE_OPEN_NOFOLLOW;
    const bool uri = path.startsWith(QLatin1String("file:"));
    if (uri)
        flags |= SQLITE_OPEN_URI;
    RefuseOtherFileSystem(path);
    RefuseForeignNeighbour(path);
    // Every file the engine opens, creates or removes for it goes through
    // the guarded file system: a neighbour that is no regular file, or a
    // file a journal names outside the database's folder, makes the open
    // fail with the file named.
    ClearRefusal();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2((uri ? path : QFileInfo(path).absoluteFilePath()).toUtf8().constData(), &db, flags,
                                   GuardedVfsName());
    if (rc != SQLITE_OK) {
        const QString msg = lastMessage(db, rc);
        sqlite3_close_v2(db);
        throw ErrorOf(rc, msg);
    }
    db_ = db;
    path_ = path;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, g_busyTimeoutMs.load(std::memory_order_relaxed));
    try {
        // Reading the schema here makes a file that is not a database fail at open.
        // Savepoint journals and temporary tables stay in memory: the imports
        // take a savepoint per record inside their run's transaction, and a
        // savepoint journal spilled to a temporary file costs a write for every
        // page each record touches.
        execScript(QStringLiteral("PRAGMA foreign_keys=OFF; PRAGMA temp_store=MEMORY; SELECT count(*) FROM sqlite_master;"));
    } catch (...) {
        close();
        throw;
    }
}

void Database::attach(const QString& path, const QString& schema)
{
    // The attached file goes through the connection's file system.
    RefuseOtherFileSystem(path);
    RefuseForeignNeighbour(path);
    QString quoted = schema;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    exec(QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(quoted), {path});
}

void Database::close()
{
    cache_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    path_.clear();
}

bool Database::isReadOnly() const
{
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

void Database::execScript(const QString& sql)
{
    ClearRefusal();
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : lastMessage(db_, rc);
        sqlite3_free(err);
        throw ErrorOf(rc, msg);
    }
}

void Database::exec(const QString& sql, const QVariantList& params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    st.exec();
}

Statement Database::prepare(const QString& sql)
{
    ClearRefusal();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(db_, rc);
    return Statement(db_, stmt);
}

Statement& Database::cached(const QString& sql)
{
    const std::string key = sql.toStdString();
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, std::make_unique<Statement>(prepare(sql))).first;
    it->second->reset();
    it->second->clearBindings();
    return *it->second;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params, const QVariant& fallback)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    if (!st.step())
        return fallback;
    return st.value(0);
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const
{
    return sqlite3_changes(db_);
}

bool Database::inTransaction() const
{
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

bool Database::hasBusyStatements() const
{
    if (!db_)
        return false;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        if (sqlite3_stmt_busy(s))
            return true;
    return false;
}

QStringList Database::resetBusyStatements()
{
    QStringList reset;
    if (!db_)
        return reset;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s)) {
        if (sqlite3_stmt_busy(s)) {
            reset << QString::fromUtf8(sqlite3_sql(s));
            sqlite3_reset(s);
        }
    }
    return reset;
}

bool Database::tableExists(const QString& table)
{
    return scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"),
                  {table}).isValid();
}

bool Database::columnExists(const QString& table, const QString& column)
{
    return scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE"),
                  {table, column}).isValid();
}

// ---- Copy ------------------------------------------------------------------

void CopyDatabase(Database& source, Database& target)
{
    if (!source.isOpen() || !target.isOpen())
        throw SqlError(SQLITE_MISUSE, QStringLiteral("the database to copy or its copy is not open"));
    target.execScript(QStringLiteral("PRAGMA journal_mode = OFF;"));
    // The read transaction first, under the busy timeout: the copy below
    // then reads the state it fixed, and no commit of another program's
    // lands in the middle of it.
    source.execScript(QStringLiteral("BEGIN DEFERRED; SELECT count(*) FROM sqlite_master;"));
    const auto endRead = [&source] {
        if (sqlite3_get_autocommit(source.handle()) == 0)
            sqlite3_exec(source.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    };
    ClearRefusal();
    sqlite3_backup* copy = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!copy) {
        const int rc = sqlite3_errcode(target.handle());
        const SqlError error = ErrorOf(rc, lastMessage(target.handle(), rc));
        endRead();
        throw error;
    }
    const int stepped = sqlite3_backup_step(copy, -1);
    const int finished = sqlite3_backup_finish(copy);
    const int rc = stepped == SQLITE_DONE ? finished : stepped;
    if (rc != SQLITE_OK) {
        const SqlError error = ErrorOf(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        endRead();
        throw error;
    }
    source.execScript(QStringLiteral("COMMIT;"));
}

// ---- Savepoint -------------------------------------------------------------

Savepoint::Savepoint(Database& db, const char* name) : db_(db), name_(name)
{
    db_.execScript(QStringLiteral("SAVEPOINT \"%1\"").arg(QString::fromStdString(name_)));
}

Savepoint::~Savepoint()
{
    if (open_) {
        try {
            rollback();
        } catch (const SqlError&) {
            // The connection is gone or closing; nothing more can be undone.
        }
    }
}

void Savepoint::release()
{
    if (!open_)
        return;
    db_.execScript(QStringLiteral("RELEASE \"%1\"").arg(QString::fromStdString(name_)));
    open_ = false;
}

void Savepoint::rollback()
{
    if (!open_)
        return;
    open_ = false;
    const QString n = QString::fromStdString(name_);
    db_.execScript(QStringLiteral("ROLLBACK TO \"%1\"; RELEASE \"%1\"").arg(n));
}

} // namespace ob::sql
