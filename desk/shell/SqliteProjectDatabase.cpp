// Until the project data layer is part of the program, the main window opens
// a project by reading index.dt itself: the construction name and the index
// guideline code, nothing else.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>

#include "IProjectDatabase.h"

namespace ob {

namespace {

class SqliteProjectDatabase final : public IProjectDatabase {
public:
    ~SqliteProjectDatabase() override { CloseProject(); }

    bool OpenProject(const QString& folder) override
    {
        CloseProject();
        const QString dir = QDir::cleanPath(folder);
        const QString path = dir + QStringLiteral("/index.dt");
        if (dir.isEmpty() || !QFileInfo(path).isFile())
            return false;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        sqlite3_busy_timeout(db, 5000);
        if (!readable(db)) {
            sqlite3_close(db);
            return false;
        }
        db_ = db;
        folder_ = dir;
        kojiName_ = readKojiName();
        indexCode_ = readIndexCode();
        return true;
    }

    void CloseProject() override
    {
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        folder_.clear();
        kojiName_.clear();
        indexCode_ = 0;
    }

    bool IsOpen() const override { return db_ != nullptr; }
    QString ProjectFolder() const override { return folder_; }
    QString ProjectDatabasePath() const override { return db_ ? folder_ + QStringLiteral("/index.dt") : QString(); }
    QString PhotoDatabasePath() const override { return db_ ? folder_ + QStringLiteral("/photo.dt") : QString(); }
    int StandardTypeIndexC() const override { return indexCode_; }
    QString KojiName() const override { return kojiName_; }

private:
    static bool readable(sqlite3* db)
    {
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return ok;
    }

    QString readKojiName() const
    {
        sqlite3_stmt* st = nullptr;
        QString name;
        if (sqlite3_prepare_v2(db_, "SELECT KojiName FROM tKOJI LIMIT 1", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
            name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        return name;
    }

    // The first of the eight 32-bit codes of the GuidelineSettings record.
    int readIndexCode() const
    {
        sqlite3_stmt* st = nullptr;
        int code = 0;
        if (sqlite3_prepare_v2(db_, "SELECT DataSource FROM tSYSOPTION WHERE DataType = ?1 LIMIT 1", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, 2);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_bytes(st, 0) >= 4) {
                const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(st, 0));
                code = int(quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
                           quint32(bytes[3]) << 24);
            }
        }
        sqlite3_finalize(st);
        return code;
    }

    sqlite3* db_ = nullptr;
    QString folder_;
    QString kojiName_;
    int indexCode_ = 0;
};

} // namespace

std::unique_ptr<IProjectDatabase> CreateSqliteProjectDatabase()
{
    return std::make_unique<SqliteProjectDatabase>();
}

} // namespace ob
