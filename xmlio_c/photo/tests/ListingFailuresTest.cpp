// A folder whose entries could not be read is never taken for an empty or a
// shorter one by the photo imports: the data's PHOTO that a replace or a new
// project takes over, the data's picture folders an add looks names up in,
// and the project's PHOTO/PIC and PHOTO/DRA the namers give names against.
// Whichever listing fails -- at its opening, or at any entry -- the run
// stops before anything of the project changes, its old data stays where it
// is (nothing goes to the trash), and the user is told which folder could
// not be read and why. And the adds name what they bring by the next number
// whose name is free in the project's folders, never by a suffix.
#include "FailingListing.h"
#include "FolderListing.h"
#include "PhotoProgramImport.h"
#include "RunFolderTestSupport.h"
#include "WizardProject.h"

#include <cerrno>
#include <memory>

namespace ob::test {
namespace {

using photo::PhotoImportOption;

QString Unlisted(const QString& folder, const char* why)
{
    return QStringLiteral("フォルダ '%1' の中を読めませんでした。").arg(folder) + QString::fromUtf8(why);
}

class ListingFailures : public RunFolderTest {
protected:
    void SetUp() override
    {
        RunFolderTest::SetUp();
        data = root.path() + QStringLiteral("/gx");
        dataFile = MakeDataFile(data, QStringLiteral(
            "INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
            "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG'), (2, 1, 2, 'P0000002.JPG');"
            "INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName) VALUES (1, 1, 1, 'D0000001.JPG');"));
        WriteFile(data + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "data 1");
        WriteFile(data + QStringLiteral("/PHOTO/PIC/P0000002.JPG"), "data 2");
        WriteFile(data + QStringLiteral("/PHOTO/DRA/D0000001.JPG"), "data drawing");
        ResetProject();
    }
    void TearDown() override
    {
        SetListingSeam({});
        RunFolderTest::TearDown();
    }

    // The project with one photo of its own and its file.
    void ResetProject()
    {
        RemoveRowFolders();
        MakeProject(project);
        WriteFile(project + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "own photo");
        sql::Database db;
        db.open(project + QStringLiteral("/photo.dt"));
        db.execScript(QStringLiteral("INSERT INTO tPicInfoFolder VALUES (1, 0, '現場', 1, 1);"
                                     "INSERT INTO tPicInfo (PicInfoID, FolderID, ViewNo, PicFileName) VALUES (1, 1, 1, 'P0000001.JPG');"));
    }

    bool RunProgram(PhotoImportOption option, QStringList& log, const QString& save = {})
    {
        photo::PhotoProgramImportRequest r;
        r.dataFile = dataFile;
        r.option = option;
        r.currentIndexFile = project + QStringLiteral("/index.dt");
        r.saveFolder = save;
        const photo::PhotoProgramImportResult result = photo::RunPhotoProgramImport(r, owner);
        log = result.log;
        return !result.failed;
    }

    // What the trash holds, every entry below it.
    QStringList Trashed() const { return Tree(root.path() + QStringLiteral("/data/Trash")); }

    QString data, dataFile;
};

// The replace and the new project list the data's PHOTO and its folders
// (PICM, the thumbnails, stays unread): each opening and each read of an
// entry failing in turn stops the run, tells the folder, and leaves the
// project, its old photos and the trash as they were.
TEST_F(ListingFailures, TheDatasPhotoFolderUnreadAnywhereStopsTheReplaceAndTheNewProject)
{
    WriteFile(data + QStringLiteral("/PHOTO/PIC/PICM/P0000001.JPG"), "thumbnail");
    const QString newProject = root.path() + QStringLiteral("/new/工事");
    const struct {
        const char* name;
        PhotoImportOption option;
    } runs[] = {{"replace", PhotoImportOption::Replace}, {"new project", PhotoImportOption::NewProject}};
    for (const auto& run : runs) {
        for (const ListingStep step : {ListingStep::Open, ListingStep::Read}) {
            int points = 0;
            for (int nth = 1; nth <= 40; ++nth) {
                SCOPED_TRACE(std::string(run.name) + (step == ListingStep::Open ? " open " : " read ") + std::to_string(nth));
                ResetProject();
                const ProjectState before = State(project, true);
                const QStringList trashBefore = Trashed();
                QStringList log;
                bool ok = false;
                bool fired = false;
                {
                    const FailingListing failing(step, data + QStringLiteral("/PHOTO"), nth, step == ListingStep::Open ? EMFILE : EIO);
                    ok = RunProgram(run.option, log, run.option == PhotoImportOption::NewProject ? newProject + QLatin1Char('/') : QString());
                    fired = failing.Fired();
                }
                if (!fired)
                    break;
                ++points;
                EXPECT_FALSE(ok);
                const QString told = log.join(QLatin1Char('\n'));
                EXPECT_TRUE(told.contains(QStringLiteral("の中を読めませんでした。")
                                          + QString::fromUtf8(step == ListingStep::Open ? "同時に開いているファイルが多すぎます。"
                                                                                       : "読み書き中に入出力エラーが発生しました。")
                                          + QStringLiteral("読み込みを中止しました。")))
                    << told.toStdString();
                const ProjectState after = State(project, true);
                EXPECT_TRUE(before == after) << Describe(before, after).toStdString();
                EXPECT_EQ(Trashed(), trashBefore);
                EXPECT_FALSE(QFileInfo::exists(newProject + QStringLiteral("/photo.dt")));
            }
            // PHOTO and PHOTO/PIC, PHOTO/DRA are opened; each of their
            // entries and ends is read.
            EXPECT_GE(points, step == ListingStep::Open ? 3 : 8) << run.name;
        }
    }
}

// The folder the user may not read (as root, chmod would not keep the test
// out): told by its name as unreadable, with nothing of the project moved.
TEST_F(ListingFailures, AnUnreadableDataFolderIsToldAsUnreadable)
{
    const QString pic = data + QStringLiteral("/PHOTO/PIC");
    const ProjectState before = State(project, true);
    const struct {
        const char* name;
        PhotoImportOption option;
    } runs[] = {{"replace", PhotoImportOption::Replace}, {"add", PhotoImportOption::Add}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        QStringList log;
        const FailingListing failing(ListingStep::Open, pic, 1, EACCES);
        EXPECT_FALSE(RunProgram(run.option, log));
        EXPECT_TRUE(log.contains(Unlisted(pic, "アクセスが拒否されました。") + QStringLiteral("読み込みを中止しました。")))
            << log.join(QLatin1Char('\n')).toStdString();
        // Never as a picture not found in the folder.
        EXPECT_EQ(log.filter(QStringLiteral("見つからない")), QStringList());
        const ProjectState after = State(project, true);
        EXPECT_TRUE(before == after) << Describe(before, after).toStdString();
        EXPECT_EQ(Trashed(), QStringList());
    }
}

// The photo program's add names its photos and drawings against the
// project's PHOTO/PIC, FIG and DRA: any of them unread at its opening or at
// any entry stops the add with no row committed.
TEST_F(ListingFailures, TheProjectsPictureFoldersUnreadStopTheAdd)
{
    const auto reset = [this] {
        ResetProject();
        WriteFile(project + QStringLiteral("/PHOTO/DRA/D0000009.JPG"), "own drawing");
        WriteFile(project + QStringLiteral("/PHOTO/FIG/F0000009.JPG"), "own figure");
    };
    for (const ListingStep step : {ListingStep::Open, ListingStep::Read}) {
        int points = 0;
        for (int nth = 1; nth <= 20; ++nth) {
            SCOPED_TRACE((step == ListingStep::Open ? "open " : "read ") + std::to_string(nth));
            reset();
            const ProjectState before = State(project, true);
            QStringList log;
            bool ok = false;
            bool fired = false;
            QString where;
            {
                const FailingListing failing(step, project + QStringLiteral("/PHOTO"), nth, EMFILE);
                ok = RunProgram(PhotoImportOption::Add, log);
                fired = failing.Fired();
                where = failing.Where();
            }
            SCOPED_TRACE(where.toStdString());
            if (!fired)
                break;
            ++points;
            EXPECT_FALSE(ok);
            EXPECT_EQ(log.filter(QStringLiteral("の中を読めませんでした。同時に開いているファイルが多すぎます。読み込みを中止しました。")).size(), 1)
                << log.join(QLatin1Char('\n')).toStdString();
            const ProjectState after = State(project, true);
            ASSERT_TRUE(before == after) << Describe(before, after).toStdString();
        }
        EXPECT_GE(points, 3);
    }
    // The first of them, by its name.
    reset();
    QStringList log;
    const FailingListing failing(ListingStep::Open, project + QStringLiteral("/PHOTO/PIC"), 1, EMFILE);
    EXPECT_FALSE(RunProgram(PhotoImportOption::Add, log));
    EXPECT_TRUE(log.contains(Unlisted(project + QStringLiteral("/PHOTO/PIC"), "同時に開いているファイルが多すぎます。")
                             + QStringLiteral("読み込みを中止しました。")))
        << log.join(QLatin1Char('\n')).toStdString();
}

// The deliverable photo import's add gives the namers the project's PIC and
// DRA: one that cannot be read stops it before a row is written.
TEST_F(ListingFailures, TheProjectsPicUnreadStopsTheDeliverablePhotoAdd)
{
    WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1"), {QStringLiteral("x.jpg")}));
    WriteSource(QStringLiteral("PIC/IMG1.JPG"), "deliv 1");
    WriteSource(QStringLiteral("DRA/x.jpg"), "deliv drawing");
    QDir().mkpath(project + QStringLiteral("/PHOTO/DRA"));
    const ProjectState before = State(project, true);
    for (const char* folder : {"PIC", "DRA"}) {
        SCOPED_TRACE(folder);
        const QString unread = project + QStringLiteral("/PHOTO/") + QLatin1String(folder);
        QStringList log;
        const FailingListing failing(ListingStep::Open, unread, 1, EACCES);
        EXPECT_FALSE(RunPhotoImport(photoimport::kReadAdd, project, log));
        EXPECT_TRUE(log.contains(Unlisted(unread, "アクセスが拒否されました。") + QStringLiteral("読み込みを中止しました。")))
            << log.join(QLatin1Char('\n')).toStdString();
        const ProjectState after = State(project, true);
        EXPECT_TRUE(before == after) << Describe(before, after).toStdString();
    }
}

// A deliverable's PIC whose names are in other letter case must be listed
// to find them: a listing that fails tells that folder, and asks, rather
// than call the picture missing.
TEST_F(ListingFailures, AnUnreadMediumFolderIsToldAsUnreadNotAsAMissingFile)
{
    WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/img1.jpg"), "deliv 1");
    WriteSource(QStringLiteral("PIC/IMG2.JPG"), "deliv 2"); // found as written: the medium is there
    const QString pic = deliverable + QStringLiteral("/PIC");
    dialogs->confirmsShown.clear();
    dialogs->confirmAnswers = {0}; // ignore all
    QStringList log;
    {
        const FailingListing failing(ListingStep::Open, pic, 0, EACCES);
        RunPhotoImport(photoimport::kReadAdd, project, log);
    }
    const QString told = Unlisted(pic, "アクセスが拒否されました。")
        + QStringLiteral("ファイル '%1/PIC/IMG1.JPG' があるかどうか確かめられませんでした。").arg(deliverable);
    EXPECT_EQ(dialogs->confirmsShown, std::vector<QString>{told});
    EXPECT_TRUE(log.contains(told)) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("見つかりません")), QStringList());
}

// The disc the user points at holds its photo folder in lower case, to be
// found only by listing the disc, and that listing fails: the next question
// and the ignore tell the folder that could not be read, not only that the
// disc is wanted, and the ignore still skips the medium.
TEST_F(ListingFailures, AnUnlistedDiscIsToldInTheDiscQuestionAndItsIgnore)
{
    disk->type = kDriveCdRom;
    WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("2")));
    WriteSource(QStringLiteral("PIC/IMG1.JPG"), "deliv 1");
    const QString second = root.path() + QStringLiteral("/disc2");
    WriteSource(QStringLiteral("photo/PIC/IMG2.JPG"), "deliv 2", second);
    question->answers.push_back({media::DiskChangeAnswer::Resume, second});
    question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    QStringList log;
    {
        const FailingListing failing(ListingStep::Open, second, 0, EACCES);
        RunPhotoImport(photoimport::kReadAdd, project, log);
    }
    const QString disc = QStringLiteral("'2 枚目' のディスクを挿入し [続行] をクリックしてください。\n読み込み元が異なる場合は場所を指定してください。");
    const QString unread = Unlisted(second, "アクセスが拒否されました。");
    ASSERT_EQ(question->asked.size(), 2u);
    EXPECT_EQ(question->asked.at(0).message, disc);
    EXPECT_EQ(question->asked.at(1).message, unread + QLatin1Char('\n') + disc);
    EXPECT_EQ(log.filter(QStringLiteral("2 枚目")),
              QStringList{unread + QStringLiteral("'2 枚目' のディスクは無視されたため、そのファイル 1 件を読み込みませんでした。")})
        << log.join(QLatin1Char('\n')).toStdString();
}

// Files of the project that no row names hold P0000041.JPG and D0000001.JPG:
// the added photo 41 and its drawing take the next numbers whose names are
// free, and nothing is named outside the rule.
TEST_F(ListingFailures, AnAddIntoStrayFilesTakesTheNextFreeNumbers)
{
    WizardProject p(1, 2, 2);
    p.Photo(QStringLiteral("INSERT INTO tPicInfoFolder VALUES (1, 0, '工事写真', 1, 1)"));
    p.Photo(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, Folder1)"
                           " VALUES (40, 40, 'P0000040.JPG', 1, 1, '工事写真')"));
    p.AddFile(QStringLiteral("PHOTO/PIC/P0000040.JPG"), 2);
    p.AddFile(QStringLiteral("PHOTO/PIC/P0000041.JPG"), 3);
    p.AddFile(QStringLiteral("PHOTO/DRA/D0000001.JPG"), 4);
    WritePhotoXml(Photo02(7, QStringLiteral("a.JPG"), QStringLiteral("1"), {QStringLiteral("x.JPG")}));
    WriteSource(QStringLiteral("PIC/a.JPG"), "a");
    WriteSource(QStringLiteral("DRA/x.JPG"), "x");
    QStringList log;
    ASSERT_TRUE(RunPhotoImport(photoimport::kReadAdd, p.folder, log)) << log.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(Rows(p.PhotoPath(), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY 1")),
              (QStringList{QStringLiteral("40|P0000040.JPG"), QStringLiteral("41|P0000042.JPG")}));
    EXPECT_EQ(Rows(p.PhotoPath(), QStringLiteral("SELECT PicInfoID, DraFileName FROM tPicInfoDra ORDER BY ID")),
              QStringList{QStringLiteral("41|D0000002.JPG")});
    EXPECT_EQ(Tree(p.folder + QStringLiteral("/PHOTO")),
              (QStringList{QStringLiteral("DRA"), QStringLiteral("DRA/D0000001.JPG"), QStringLiteral("DRA/D0000002.JPG"),
                           QStringLiteral("FIG"), QStringLiteral("PIC"), QStringLiteral("PIC/P0000040.JPG"),
                           QStringLiteral("PIC/P0000041.JPG"), QStringLiteral("PIC/P0000042.JPG")}));
    EXPECT_EQ(Read(p.folder + QStringLiteral("/PHOTO/PIC/P0000041.JPG")), QByteArray("xxx"));
    EXPECT_EQ(Read(p.folder + QStringLiteral("/PHOTO/PIC/P0000042.JPG")), QByteArray("a"));
    EXPECT_EQ(Read(p.folder + QStringLiteral("/PHOTO/DRA/D0000001.JPG")), QByteArray("xxxx"));
    EXPECT_EQ(Read(p.folder + QStringLiteral("/PHOTO/DRA/D0000002.JPG")), QByteArray("x"));
    EXPECT_EQ(log, QStringList{QStringLiteral("写真 (シリアル番号 '7') のファイルは 'P0000041.JPG' が既に使われているため "
                                              "'P0000042.JPG' として保存しました。")});
}

} // namespace
} // namespace ob::test
