// An add whose copies could not move in keeps them in its staging folder
// for the photo data its rows were committed into. A later replace swaps
// that photo data out: the kept copies go to the trash with it, and never
// into the names the new photo data leaves free or holds.
#include "PhotoImportTestSupport.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "staging/StagingFolders.h"

#include <QDirIterator>
#include <QStandardPaths>

namespace ob::test {
namespace {

class PhotoKeptAddReplace : public PhotoImportTest {
protected:
    void SetUp() override
    {
        PhotoImportTest::SetUp();
        // A trash of the test's own, to look into.
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/data")));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", savedData);
        PhotoImportTest::TearDown();
    }

    // Each row's picture name with the bytes of the file it names ("-" where
    // the project has none).
    static QStringList Photos(const QString& project)
    {
        QStringList out;
        for (const QString& name : Rows(project + QStringLiteral("/photo.dt"),
                                        QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY PicInfoID"))) {
            const QString path = project + QStringLiteral("/PHOTO/PIC/") + name;
            out << name + QLatin1Char('=') + (QFileInfo::exists(path) ? QString::fromUtf8(Read(path)) : QStringLiteral("-"));
        }
        return out;
    }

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

    static void BlockPic(const QString& project)
    {
        QDir(project + QStringLiteral("/PHOTO/PIC")).removeRecursively();
        WriteBytes(project + QStringLiteral("/PHOTO/PIC"), "not a folder");
    }

    QByteArray savedData;
};

// Both kinds: the add's two copies wait for P0000001.JPG and P0000002.JPG;
// the replacing data names both, holds no file for the first (a free name)
// and its own for the second (a taken name).
TEST_F(PhotoKeptAddReplace, AReplaceTakesTheKeptCopiesOfTheOldDataToTheTrash)
{
    const QString addData = root.path() + QStringLiteral("/gx-add");
    const QString addFile = MakeDataFile(addData, QStringLiteral(
        "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
        "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG'), (2, 1, 2, 'P0000002.JPG');"));
    WriteBytes(addData + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "add 1");
    WriteBytes(addData + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "add 2");
    const QString replaceData = root.path() + QStringLiteral("/gx-replace");
    const QString replaceFile = MakeDataFile(replaceData, QStringLiteral(
        "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
        "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG'), (2, 1, 2, 'P0000002.JPG');"));
    WriteBytes(replaceData + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "replaced 2");

    auto program = [](const QString& dataFile, photo::PhotoImportOption option, const QString& project, QStringList& log) {
        ImportOwner owner;
        photo::PhotoProgramImportRequest r;
        r.dataFile = dataFile;
        r.option = option;
        r.currentIndexFile = project + QStringLiteral("/index.dt");
        const photo::PhotoProgramImportResult result = photo::RunPhotoProgramImport(r, owner);
        log = result.log;
        return !result.failed;
    };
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
         [&](const QString& project, QStringList& log) { return program(addFile, photo::PhotoImportOption::Add, project, log); },
         [&](const QString& project, QStringList& log) {
             return program(replaceFile, photo::PhotoImportOption::Replace, project, log);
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
        BlockPic(project);
        QStringList log;
        ASSERT_FALSE(kind.add(project, log));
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

} // namespace
} // namespace ob::test
