#pragma once
// The photo program's data files the tests read (our fixtures: the photo
// template plus the program's own tables), projects to read them into, and
// the files beside them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>
#include <functional>
#include <vector>

#include "ImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PromptService.h"
#include "mdlAppCommon.h"
#include "project/ProjectSchema.h"
#include "sql/Sqlite.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagedProject.h"

namespace ob::test {

// The tables the photo program keeps beside those of photo.dt.
inline const char* kPhotoProgramTables = R"(
CREATE TABLE tManageBunyaCode (id INTEGER DEFAULT 0, BunyaCode TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '', vno INTEGER DEFAULT 0);
CREATE TABLE tManageKeyword (id INTEGER DEFAULT 0, Keyword TEXT NOT NULL ON CONFLICT REPLACE DEFAULT '', vno INTEGER DEFAULT 0);
CREATE TABLE tSysSokuten (id INTEGER PRIMARY KEY AUTOINCREMENT, SokutenName TEXT DEFAULT '', Pitch INTEGER DEFAULT 0);
UPDATE tSYSINFO SET UseAppName = 'Lumetra', Major = 4, Minor = 0;
)";

inline void WriteFile(const QString& path, const QByteArray& bytes = QByteArray("data"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// folder/Photo.gxd with the photo tables, version record "Lumetra" 4.0.
inline QString MakeDataFile(const QString& folder, const QString& extraSql = {})
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Photo.gxd");
    sql::Database db;
    db.open(path, sql::Database::Mode::Create);
    db.execScript(QString::fromUtf8(ProjectSchema::PhotoText()));
    db.execScript(QString::fromUtf8(kPhotoProgramTables));
    if (!extraSql.isEmpty())
        db.execScript(extraSql);
    return path;
}

// folder/Photo.gxd with one field folder and two photos, P0000001.JPG and
// P0000002.JPG, and beside it their picture files of the bytes given (none
// where the bytes are empty).
inline QString MakeTwoPhotoDataFile(const QString& folder, const QByteArray& photo1, const QByteArray& photo2)
{
    const QString file = MakeDataFile(folder, QStringLiteral(
        "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
        "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG'), (2, 1, 2, 'P0000002.JPG');"));
    if (!photo1.isEmpty())
        WriteFile(folder + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), photo1);
    if (!photo2.isEmpty())
        WriteFile(folder + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), photo2);
    return file;
}

// Runs the photo program's import of dataFile into project with option: its
// log into log, and whether it went through.
inline bool RunProgramInto(const QString& project, const QString& dataFile, photo::PhotoImportOption option, QStringList& log,
                           IImportOwner& owner)
{
    photo::PhotoProgramImportRequest r;
    r.dataFile = dataFile;
    r.option = option;
    r.currentIndexFile = project + QStringLiteral("/index.dt");
    const photo::PhotoProgramImportResult result = photo::RunPhotoProgramImport(r, owner);
    log = result.log;
    return !result.failed;
}

inline bool RunProgramInto(const QString& project, const QString& dataFile, photo::PhotoImportOption option, QStringList& log)
{
    ImportOwner owner;
    return RunProgramInto(project, dataFile, option, log, owner);
}

// A project folder with index.dt and photo.dt made from the installed templates.
inline QString MakeProject(const QString& folder, bool withPhoto = true)
{
    QDir().mkpath(folder + QStringLiteral("/PHOTO/PIC"));
    EXPECT_TRUE(QFile::copy(AppPath() + QStringLiteral("/index.tpl"), folder + QStringLiteral("/index.dt")));
    if (withPhoto) {
        EXPECT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), folder + QStringLiteral("/photo.dt")));
    }
    QFile::setPermissions(folder + QStringLiteral("/index.dt"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(folder + QStringLiteral("/photo.dt"), QFile::ReadOwner | QFile::WriteOwner);
    return folder;
}

// A file stands where the project's PHOTO/PIC folder belongs: no picture
// can move in.
inline void BlockPicFolder(const QString& project)
{
    QDir(project + QStringLiteral("/PHOTO/PIC")).removeRecursively();
    WriteFile(project + QStringLiteral("/PHOTO/PIC"), "not a folder");
}

// An add whose copies cannot move in after its commit: the project's
// PHOTO/PIC is a folder when the add looks at it before its commit, and a
// file takes its place once the add's note is written, while this lives.
class PicFolderBlockedAfterTheNote {
public:
    explicit PicFolderBlockedAfterTheNote(const QString& project)
    {
        import::SetMarkWrittenSeam([project](const QString& folder, const QString& name) {
            if (name == import::kPendingMoves && folder.startsWith(project + QStringLiteral("/.~tmimp-"))
                && QFileInfo(project + QStringLiteral("/PHOTO/PIC")).isDir())
                BlockPicFolder(project);
        });
    }
    ~PicFolderBlockedAfterTheNote() { import::SetMarkWrittenSeam({}); }
    PicFolderBlockedAfterTheNote(const PicFolderBlockedAfterTheNote&) = delete;
    PicFolderBlockedAfterTheNote& operator=(const PicFolderBlockedAfterTheNote&) = delete;
};

// One column of every row of a query, as text.
inline QStringList Column(sql::Database& db, const QString& query)
{
    QStringList out;
    sql::Statement st = db.prepare(query);
    while (st.step())
        out << st.text(0);
    return out;
}

inline QStringList Column(const QString& file, const QString& query)
{
    sql::Database db;
    db.open(file, sql::Database::Mode::ReadOnly);
    return Column(db, query);
}

// Each photo row's file name and what its file in PHOTO/PIC holds, in row order.
inline QStringList PhotosOf(const QString& project)
{
    QStringList out;
    for (const QString& name : Column(project + QStringLiteral("/photo.dt"),
                                      QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY PicInfoID")))
        out << name + QLatin1Char('=') + QString::fromUtf8(ReadFile(project + QStringLiteral("/PHOTO/PIC/") + name));
    return out;
}

// Every file below folder, relative and sorted.
inline QStringList FilesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Every entry below folder, no link followed: files with their bytes,
// links with their target, FIFOs and folders by kind.
inline QStringList ExactTree(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            out << relative + QStringLiteral("?");
        else if (S_ISLNK(st.st_mode))
            out << relative + QStringLiteral("->") + it.fileInfo().symLinkTarget();
        else if (S_ISFIFO(st.st_mode))
            out << relative + QStringLiteral("|fifo");
        else if (S_ISDIR(st.st_mode))
            out << relative + QLatin1Char('/');
        else
            out << relative + QLatin1Char('=') + QString::fromUtf8(ReadFile(path));
    }
    out.sort();
    return out;
}

// Copies folder to copy as a backup or a move to another disc does: every
// file anew, so every inode is another.
inline void CopyFolder(const QString& folder, const QString& copy)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    QDir().mkpath(copy);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = copy + path.mid(folder.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            ASSERT_TRUE(QFile::copy(path, target)) << path.toStdString();
    }
}

// The main program's optimise: the database compacted into a copy beside
// it, which is renamed over it.
inline void Optimise(const QString& file)
{
    const QString copy = QFileInfo(file).absolutePath() + QStringLiteral("/~ob1.bak");
    {
        sql::Database db;
        db.open(file, sql::Database::Mode::ReadOnly);
        db.exec(QStringLiteral("VACUUM INTO ?1"), {copy});
    }
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
}

// What can happen to a project between a run and the next opening without
// its photo data being replaced; each gives the folder to open then.
struct Change {
    const char* name;
    std::function<QString(const QString& project)> apply;
};
inline std::vector<Change> Changes()
{
    return {
        {"no change", [](const QString& project) { return project; }},
        {"our optimise of both databases",
         [](const QString& project) {
             Optimise(project + QStringLiteral("/photo.dt"));
             Optimise(project + QStringLiteral("/index.dt"));
             return project;
         }},
        {"a copy of the project folder",
         [](const QString& project) {
             CopyFolder(project, project + QStringLiteral("-copy"));
             return project + QStringLiteral("-copy");
         }},
        {"the disk attached under another device number",
         [](const QString& project) {
             import::ShiftDeviceNumbers(1u << 20);
             return project;
         }},
    };
}

// The deliverable import's fixture (temporary root, scripted prompts, owner)
// with paths below the root and the texts of the boxes shown.
class PhotoProgramTest : public ImportTest {
protected:
    QString Path(const QString& relative) const { return root.path() + QLatin1Char('/') + relative; }
    QStringList Boxes() const
    {
        QStringList out;
        for (const Prompt& p : prompts->shown)
            out << p.text;
        return out;
    }
};

} // namespace ob::test
