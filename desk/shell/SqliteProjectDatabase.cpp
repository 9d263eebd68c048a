// Until the project data layer's OpenProject is part of the program, the main
// window opens a project by reading index.dt itself: the construction name
// and the index guideline code, nothing else.
#include <QDir>
#include <QFileInfo>

#include "IProjectDatabase.h"
#include "Sqlite.h"

namespace ob {

namespace {

using sql::Database;
using sql::SqlError;
using sql::Statement;

class SqliteProjectDatabase final : public IProjectDatabase {
public:
    bool OpenProject(const QString& folder) override
    {
        CloseProject();
        const QString dir = QDir::cleanPath(folder);
        const QString path = dir + QStringLiteral("/index.dt");
        if (dir.isEmpty() || !QFileInfo(path).isFile())
            return false;
        try {
            db_.open(path, Database::Mode::ReadWrite);
            db_.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master")).step();
        } catch (const SqlError&) {
            db_.close();
            return false;
        }
        folder_ = dir;
        kojiName_ = readKojiName();
        indexCode_ = readIndexCode();
        return true;
    }

    void CloseProject() override
    {
        db_.close();
        folder_.clear();
        kojiName_.clear();
        indexCode_ = 0;
    }

    bool IsOpen() const override { return db_.isOpen(); }
    QString ProjectFolder() const override { return folder_; }
    QString ProjectDatabasePath() const override { return IsOpen() ? folder_ + QStringLiteral("/index.dt") : QString(); }
    QString PhotoDatabasePath() const override { return IsOpen() ? folder_ + QStringLiteral("/photo.dt") : QString(); }
    int StandardTypeIndexC() const override { return indexCode_; }
    QString KojiName() const override { return kojiName_; }

private:
    // Reads give nothing on any failure: a project without the table still opens.
    QString readKojiName()
    {
        try {
            Statement st = db_.prepare(QStringLiteral("SELECT KojiName FROM tKOJI LIMIT 1"));
            return st.step() ? st.text(0) : QString();
        } catch (const SqlError&) {
            return {};
        }
    }

    // The first of the eight 32-bit codes of the GuidelineSettings record.
    int readIndexCode()
    {
        try {
            Statement st = db_.prepare(QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType = ?1 LIMIT 1"));
            st.bind(1, 2);
            if (!st.step())
                return 0;
            const QByteArray record = st.blob(0);
            if (record.size() < 4)
                return 0;
            const auto* b = reinterpret_cast<const unsigned char*>(record.constData());
            return int(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
        } catch (const SqlError&) {
            return 0;
        }
    }

    Database db_;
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
