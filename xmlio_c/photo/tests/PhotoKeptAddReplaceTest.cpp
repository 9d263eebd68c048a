// An add whose copies could not move in keeps them in its staging folder
// for the photo data its rows were committed into. A later replace swaps
// that photo data out: the kept copies go to the trash with it, and never
// into the names the new photo data leaves free or holds.
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "PhotoTrashTestSupport.h"
#include "staging/StagedProject.h"
#include "staging/StagingFolders.h"
#include "sql/Sqlite.h"

#include <QDirIterator>
#include <QStandardPaths>

namespace ob::test {
namespace {

class PhotoKeptAddReplace : public PhotoImportWithTrashTest {
protected:
    // The pictures below staging folders in the trash, with their bytes.
    QStringList TrashedCopies() const
    {
        QStringList out;
        const QString files = root.path() + QStringLiteral("/data/Trash/files");
        QDirIterator it(files, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(files.size() + 1);
            const QString below = relative.section(QLatin1Char('/'), 1);
            if (relative.startsWith(QStringLiteral(".~tmimp-")) && below.startsWith(QStringLiteral("PHOTO/")))
                out << below + QLatin1Char('=') + QString::fromUtf8(Read(path));
        }
        out.sort();
        return out;
    }
};

// Both kinds: the add's two copies wait for P0000001.JPG and P0000002.JPG;
// the replacing data names both, holds no file for the first (a free name)
// and its own for the second (a taken name).
TEST_F(PhotoKeptAddReplace, AReplaceTakesTheKeptCopiesOfTheOldDataToTheTrash)
{
    const QString addFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx-add"), "add 1", "add 2");
    const QString replaceFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx-replace"), {}, "replaced 2");
    auto photoImport = [this](const QString& body, qint32 readType, const QString& project, QStringList& log) {
        WritePhotoXml(body);
        auto x = PhotoDriver(readType, project);
        const bool ok = x->ImportXML();
        log = Findings(*x);
        return ok;
    };
    const struct {
        const char* name;
        std::function<bool(const QString&, QStringList&)> add, replace;
    } kinds[] = {
        {"photo program",
         [&](const QString& project, QStringList& log) { return RunProgramInto(project, addFile, photo::PhotoImportOption::Add, log); },
         [&](const QString& project, QStringList& log) {
             return RunProgramInto(project, replaceFile, photo::PhotoImportOption::Replace, log);
         }},
        {"photo import",
         [&](const QString& project, QStringList& log) {
             WriteSource(QStringLiteral("PIC/IMG1.JPG"), "add 1");
             WriteSource(QStringLiteral("PIC/IMG2.JPG"), "add 2");
             return photoImport(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1"))
                                    + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")),
                                photoimport::kReadAdd, project, log);
         },
         [&](const QString& project, QStringList& log) {
             QFile::remove(deliverable + QStringLiteral("/PIC/IMG1.JPG"));
             WriteSource(QStringLiteral("PIC/IMG2.JPG"), "replaced 2");
             dialogs->confirmAnswers = {1}; // 無視 for the missing picture
             return photoImport(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1"))
                                    + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")),
                                photoimport::kReadReplace, project, log);
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString project = root.path() + QStringLiteral("/project");
        QDir(project).removeRecursively();
        QDir(root.path() + QStringLiteral("/data")).removeRecursively();
        MakeProject(project);
        QStringList log;
        {
            const PicFolderBlockedAfterTheNote blocked(project);
            ASSERT_FALSE(kind.add(project, log));
        }
        ASSERT_FALSE(log.filter(QStringLiteral("作業フォルダ '")).isEmpty()) << log.join(QLatin1Char('\n')).toStdString();

        ASSERT_TRUE(kind.replace(project, log)) << log.join(QLatin1Char('\n')).toStdString();
        // The project's opening.
        ClearStaleStagingFolders(project);

        EXPECT_EQ(Photos(project), (QStringList{QStringLiteral("P0000001.JPG=-"), QStringLiteral("P0000002.JPG=replaced 2")}));
        EXPECT_EQ(Tree(project).filter(QStringLiteral(".~")), QStringList()) << Tree(project).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(TrashedCopies(), (QStringList{QStringLiteral("PHOTO/PIC/P0000001.JPG=add 1"),
                                                QStringLiteral("PHOTO/PIC/P0000002.JPG=add 2")}));
    }
}

// Photo data whose header already carries the largest token can take no
// add's commit: the add stops before it with that cause, not a staging
// folder's, and the data stays as it was.
TEST_F(PhotoKeptAddReplace, AnAddIntoDataThatCanTakeNoFurtherTokenSaysSo)
{
    const QString addFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx-add"), "add 1", "add 2");
    const struct {
        const char* name;
        std::function<bool(const QString&, QStringList&)> add;
    } kinds[] = {
        {"photo program",
         [&](const QString& project, QStringList& log) { return RunProgramInto(project, addFile, photo::PhotoImportOption::Add, log); }},
        {"photo import",
         [&](const QString& project, QStringList& log) {
             WriteSource(QStringLiteral("PIC/IMG1.JPG"), "add 1");
             WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")));
             auto x = PhotoDriver(photoimport::kReadAdd, project);
             const bool ok = x->ImportXML();
             log = Findings(*x);
             return ok;
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString project = root.path() + QStringLiteral("/project");
        QDir(project).removeRecursively();
        MakeProject(project);
        {
            sql::Database db;
            db.open(project + QStringLiteral("/photo.dt"), sql::Database::Mode::ReadWrite);
            db.exec(QStringLiteral("PRAGMA user_version = 2147483647"));
        }
        QStringList log;
        EXPECT_FALSE(kind.add(project, log));
        EXPECT_TRUE(log.contains(QStringLiteral("'") + project
                                 + QStringLiteral("/photo.dt' に読み込みの記録を書き込めませんでした。読み込みを中止します。")))
            << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Photos(project), QStringList());
        EXPECT_EQ(Tree(project).filter(QStringLiteral(".~")), QStringList()) << Tree(project).join(QLatin1Char('\n')).toStdString();
    }
}

// An add whose copies wait in its folder for the photo data they were
// committed into: our own optimise, a copy of the folder and another mount
// leave that data the same, so the next opening moves the copies in.
TEST_F(PhotoKeptAddReplace, AKeptAddFinishesIntoItsDataThroughAnOptimiseACopyAndAnotherMount)
{
    const QString addFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx-add"), "add 1", "add 2");
    const struct {
        const char* name;
        std::function<bool(const QString&, QStringList&)> add;
    } kinds[] = {
        {"photo program",
         [&](const QString& project, QStringList& log) { return RunProgramInto(project, addFile, photo::PhotoImportOption::Add, log); }},
        {"photo import",
         [&](const QString& project, QStringList& log) {
             WriteSource(QStringLiteral("PIC/IMG1.JPG"), "add 1");
             WriteSource(QStringLiteral("PIC/IMG2.JPG"), "add 2");
             WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1"))
                           + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")));
             auto x = PhotoDriver(photoimport::kReadAdd, project);
             const bool ok = x->ImportXML();
             log = Findings(*x);
             return ok;
         }},
    };
    for (const auto& kind : kinds) {
        for (const Change& change : Changes()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + change.name);
            const QString project = root.path() + QStringLiteral("/project");
            QDir(project).removeRecursively();
            QDir(project + QStringLiteral("-copy")).removeRecursively();
            QDir(root.path() + QStringLiteral("/data")).removeRecursively();
            MakeProject(project);
            QStringList log;
            {
                const PicFolderBlockedAfterTheNote blocked(project);
                ASSERT_FALSE(kind.add(project, log));
            }

            const QString opened = change.apply(project);
            // The picture folder takes the copies again.
            QFile::remove(opened + QStringLiteral("/PHOTO/PIC"));
            QDir().mkpath(opened + QStringLiteral("/PHOTO/PIC"));
            const QStringList findings = ClearStaleStagingFolders(opened);
            import::ShiftDeviceNumbers(0);

            EXPECT_EQ(Photos(opened), (QStringList{QStringLiteral("P0000001.JPG=add 1"), QStringLiteral("P0000002.JPG=add 2")}));
            EXPECT_EQ(Tree(opened).filter(QStringLiteral(".~")), QStringList()) << Tree(opened).join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(TrashedCopies(), QStringList());
            EXPECT_EQ(findings, QStringList());
        }
    }
}

} // namespace
} // namespace ob::test
