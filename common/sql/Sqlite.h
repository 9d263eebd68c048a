#pragma once
// Thin RAII layer over SQLite 3. Every value reaches SQL as a bound parameter;
// failures throw SqlError, which the database layer above turns into the
// system's error numbers and messages.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "obcommon_export.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ob::sql {

class OBCOMMON_EXPORT SqlError : public std::runtime_error {
public:
    SqlError(int code, const QString& message);
    int code() const { return code_; }          // SQLite result code (extended)
    QString message() const { return message_; }
    bool isBusy() const;                          // locked by another connection
    bool isReadOnly() const;
    // The file is no database of the engine's (its header is not one).
    bool isNotDatabase() const;
    bool isDiskFull() const;
    bool isDuplicateKey() const;                  // a primary key or unique index already holds the value
    // The database was left unopened (or the statement undone) for a file
    // the engine was refused: a neighbour that is no regular file, or a
    // file a journal names that is no file of the database's; message() is
    // then the user's sentence, file() the file that kept it unopened.
    bool isForeignNeighbour() const;
    QString file() const { return file_; }
    static SqlError ForeignNeighbour(const QString& neighbour);
    static SqlError ForeignNamed(const QString& namedIn, const QString& named);
    static SqlError MadeElsewhere(const QString& namedIn, const QString& named);
    static SqlError Unlooked(const QString& file);
private:
    int code_;
    QString message_;
    QString file_;
};

class OBCOMMON_EXPORT Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Positions are 1-based as in SQLite. A null QVariant binds NULL.
    Statement& bind(int pos, const QVariant& value);
    Statement& bind(int pos, const QString& value);
    Statement& bind(int pos, qint64 value);
    Statement& bind(int pos, int value) { return bind(pos, qint64(value)); }
    Statement& bind(int pos, const QByteArray& blob);
    Statement& bindNull(int pos);
    Statement& bindAll(const QVariantList& values);

    // Next row: true while a row is available.
    bool step();
    // Runs to completion (for statements that return no rows) and resets.
    void exec();
    // Reset for another run; bindings stay until rebound.
    void reset();
    void clearBindings();

    int columnCount() const;
    QString columnName(int col) const;
    int columnIndex(const QString& name) const;   // -1 when absent; name compared without case
    bool isNull(int col) const;
    QVariant value(int col) const;
    QString text(int col) const;                  // NULL → empty
    qint64 int64(int col) const;                  // NULL → 0
    int int32(int col) const { return int(int64(col)); }
    double real(int col) const;
    QByteArray blob(int col) const;

    bool isValid() const { return stmt_ != nullptr; }
    bool isBusy() const;                          // stepped and not yet reset
    sqlite3_stmt* handle() const { return stmt_; }

private:
    void check(int rc) const;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

class OBCOMMON_EXPORT Database {
public:
    enum class Mode { ReadWrite, ReadOnly, Create };
    // Refuse: the engine opens no file through a link in the path (a run's
    // databases, which may be planted), and refuses a link as a failure.
    enum class Links { Follow, Refuse };

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens with a busy timeout and the rollback journal, so that a folder
    // stays self-contained and copyable. A path beginning with "file:" is
    // taken as the engine's URI form (its parameters such as immutable=1).
    // Refused (SqlError::isForeignNeighbour) while a journal or log beside
    // the file is no regular file, or a hot journal names a super-journal
    // that is not the database's own (GuardedVfs).
    void open(const QString& path, Mode mode = Mode::ReadWrite, Links links = Links::Follow);
    // Attaches the database at path as schema, refused as open refuses it.
    // On a connection that refuses links the path must hold none.
    void attach(const QString& path, const QString& schema);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const;
    QString path() const { return path_; }

    // Runs one or more statements without parameters (schema text).
    void execScript(const QString& sql);
    // Runs one statement with bound values.
    void exec(const QString& sql, const QVariantList& params = {});
    Statement prepare(const QString& sql);
    // A statement prepared once per connection and reused: reset before use.
    Statement& cached(const QString& sql);
    // First column of the first row, or the fallback when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {}, const QVariant& fallback = {});

    qint64 lastInsertId() const;
    int changes() const;
    bool inTransaction() const;                   // any BEGIN or SAVEPOINT open
    bool hasBusyStatements() const;
    // Resets every statement still in the middle of a result; gives their SQL.
    QStringList resetBusyStatements();
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    QString path_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

// Copies the main database of source into target, an empty database
// opened for it, page by page through the engine: the copy is taken inside
// one read transaction on source, so that it holds one committed state
// whatever another connection or program commits meanwhile, and it holds
// every commit made before it began. target writes no journal of its own (a
// copy that failed half way is discarded whole by its caller). Throws
// SqlError; busy is told as SqlError::isBusy once source's busy timeout
// has passed.
OBCOMMON_EXPORT void CopyDatabase(Database& source, Database& target);

// RAII savepoint: rolled back on destruction unless released.
class OBCOMMON_EXPORT Savepoint {
public:
    Savepoint(Database& db, const char* name = "sp");
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();
    void rollback();
private:
    Database& db_;
    std::string name_;
    bool open_ = true;
};

} // namespace ob::sql
