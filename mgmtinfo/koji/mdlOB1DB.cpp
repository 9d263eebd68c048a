#include "koji/mdlOB1DB.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <memory>

#include "ProjectLock.h"
#include "RuntimeErrors.h"
#include "basRegCtrl2.h"
#include "master/CodeDatabases.h"
#include "master/MasterPaths.h"
#include "project/DbErrors.h"
#include "project/ProjectSettings.h"

namespace ob::mgmtinfo::mdlOB1DB {

namespace {

struct CodeHandle {
    std::unique_ptr<sql::Database> db;
    bool readOnly = false;
};

struct State {
    std::unique_ptr<sql::Database> project;
    // Held while the database is open: no other program replaces the
    // project's databases as whole files meanwhile.
    ProjectHold hold;
    QString folder;
    QString path;
    bool readOnly = false;
    bool errorShown = false;
    OptionSettings options;
    GuidelineSettings guideline;
    std::array<CodeHandle, 4> code;
};

State& state()
{
    static State s;
    return s;
}

CodeHandle& handle(CodeDb which)
{
    return state().code[size_t(which)];
}

// The read-only attribute: no write permission at all, or none for us. The
// bits count even where access checks would let the superuser write.
bool writeProtected(const QString& path)
{
    const QFileInfo info(path);
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup
                           | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & writeBits);
}

void loadSettings()
{
    State& s = state();
    s.options = {};
    s.guideline = {};
    if (!s.project)
        return;
    try {
        s.options = OptionSettings::fromBytes(ProjectSettings::StoredBytes(*s.project, OptionSettings::kDataType));
        s.guideline = GuidelineSettings::fromBytes(ProjectSettings::StoredBytes(*s.project, GuidelineSettings::kDataType));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("mgmtinfo settings", e);
    }
}

} // namespace

void InitializeDataLayer()
{
    ReleaseDataLayer();
}

void ReleaseDataLayer()
{
    for (CodeDb which : {CodeDb::KojiInfo, CodeDb::DsgnInfo, CodeDb::Corins, CodeDb::Tecris})
        CloseCodeDb(which);
    State& s = state();
    s.project.reset();
    s.folder.clear();
    s.path.clear();
    s.readOnly = false;
}

bool OpenProjectDatabase(const QString& dataFile)
{
    const QString native = QDir::fromNativeSeparators(dataFile);
    const qsizetype slash = native.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return OpenProjectFolder(QString(), native);
    return OpenProjectFolder(native.left(slash), native.mid(slash + 1));
}

bool OpenProjectFolder(const QString& folderIn, const QString& fileName)
{
    CloseProjectDatabase();
    State& s = state();
    s.errorShown = false;
    QString folder = folderIn;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    QString chosen;
    if (!folder.isEmpty()) {
        for (const QString& name : {fileName, QStringLiteral("index.dt"), QStringLiteral("design.dt")}) {
            if (name.isEmpty())
                continue;
            const QFileInfo info(QDir(folder).filePath(name));
            if (info.isFile()) {
                chosen = info.filePath();
                break;
            }
        }
    }
    if (chosen.isEmpty()) {
        loadSettings();
        return false;
    }
    s.folder = folder;
    s.path = chosen;
    s.hold = ProjectHold::Shared(folder);
    s.readOnly = writeProtected(chosen);
    auto db = std::make_unique<sql::Database>();
    try {
        db->open(chosen, s.readOnly ? sql::Database::Mode::ReadOnly : sql::Database::Mode::ReadWrite);
        // SQLite reads the file lazily: a damaged file shows here, not later.
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        s.project = std::move(db);
    } catch (const sql::SqlError& e) {
        s.errorShown = true;
        ShowRuntimeError(DatabaseError(e));
        CloseProjectDatabase();
    }
    loadSettings();
    return s.project != nullptr;
}

void CloseProjectDatabase()
{
    State& s = state();
    s.folder.clear();
    s.project.reset();
    s.hold.Release();
}

sql::Database* ProjectDatabase()
{
    return state().project.get();
}

QString ProjectFolder()
{
    return state().folder;
}

QString ProjectDatabasePath()
{
    return state().path;
}

bool ProjectReadOnly()
{
    return state().readOnly;
}

bool ProjectErrorShown()
{
    return state().errorShown;
}

GuidelineSettings GetGuidelineSettings()
{
    if (!state().project)
        throw RuntimeErrorException(NotInitializedError());
    return state().guideline;
}

OptionSettings GetOptionSettings()
{
    if (!state().project)
        throw RuntimeErrorException(NotInitializedError());
    return state().options;
}

bool AutoConvertEnabled()
{
    bool ok = false;
    const int value =
        ReadSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), 1).toString().trimmed().toInt(&ok);
    if (!ok || value == 0)
        return false;
    return !state().project || state().options.ConvertOff == 0;
}

QString CodeDbPath(CodeDb which)
{
    switch (which) {
    case CodeDb::KojiInfo:
        return MasterDatabasePath();
    case CodeDb::DsgnInfo:
        return DsgnInfoDatabasePath();
    case CodeDb::Corins:
        return CodeDatabasePath(CodeDatabase::Corins);
    case CodeDb::Tecris:
        return CodeDatabasePath(CodeDatabase::Tecris);
    }
    return {};
}

void OpenCodeDb(CodeDb which, bool readOnly)
{
    const QString path = CodeDbPath(which);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    CloseCodeDb(which);
    auto db = std::make_unique<sql::Database>();
    bool ro = readOnly;
    auto tryOpen = [&](bool asReadOnly) {
        try {
            db->open(path, asReadOnly ? sql::Database::Mode::ReadOnly : sql::Database::Mode::ReadWrite);
            db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            return true;
        } catch (const sql::SqlError& e) {
            LogDatabaseError("mgmtinfo code database", e);
            db->close();
            return false;
        }
    };
    bool opened = tryOpen(ro);
    // A read-write open is only for appending histories: read-only still serves.
    if (!opened && !ro) {
        ro = true;
        opened = tryOpen(true);
    }
    if (!ro && opened && writeProtected(path)) {
        db->close();
        ro = true;
        opened = tryOpen(true);
    }
    if (!opened)
        return;
    CodeHandle& h = handle(which);
    h.db = std::move(db);
    h.readOnly = ro;
}

void CloseCodeDb(CodeDb which)
{
    CodeHandle& h = handle(which);
    h.db.reset();
    h.readOnly = false;
}

bool CodeDbIsOpen(CodeDb which)
{
    return handle(which).db != nullptr;
}

bool CodeDbReadOnly(CodeDb which)
{
    return handle(which).readOnly;
}

sql::Database* CodeDbHandle(CodeDb which)
{
    if (!handle(which).db)
        OpenCodeDb(which, true);
    return handle(which).db.get();
}

} // namespace ob::mgmtinfo::mdlOB1DB
