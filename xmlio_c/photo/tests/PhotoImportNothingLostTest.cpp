// Every kind of run that fails, is cancelled at any of its questions, or is
// killed while it copies leaves the project's files and the rows of both of
// its databases as they were.
#include "PhotoImportTestSupport.h"

#include "FileSizeLimit.h"

#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace ob;
using namespace ob::test;

namespace {

// The variable's value is the child's whole job: read type, medium folder and save folder, joined
// by '|'. KilledWhileCopying hands it to KillChildAt, and PhotoImportKillChild.Run takes it apart
// again; where it is unset or empty that test skips itself.
const char* const kChildVariable = "OB_PHOTO_IMPORT_KILL_CHILD";

struct Kind {
    const char* name;
    qint32 readType;
};
const Kind kKinds[] = {{"replace", photoimport::kReadReplace}, {"add", photoimport::kReadAdd}, {"new", photoimport::kReadNew}};

// The tests share one pattern: Prepare, State(save) as the picture before, the run, then
// State(save) again. Describe names the differences of the two states, so an empty text means that
// nothing was lost or changed.
class PhotoImportNothingLost : public PhotoImportTest {
protected:
    // A project with photos of its own, and a deliverable of four photos on
    // one medium with a drawing and construction information.
    void Prepare(qint32 readType)
    {
        // Steps delete and overwrite files of the deliverable, so it is built anew each time, as
        // is the project.
        QDir(deliverable).removeRecursively();
        project = std::make_unique<WizardProject>(1, 2, 2);
        project->FillEverything();
        // Only a "new" run saves outside the project's folder. The tests compare the state of
        // save, not of project->folder, so they look at the folder the run really writes to.
        save = readType == photoimport::kReadNew ? root.path() + QStringLiteral("/new") : project->folder;
        // An add makes the drawing folder the project lacks only once it
        // committed.
        if (readType == photoimport::kReadAdd)
            QDir(project->folder + QStringLiteral("/PHOTO/DRA")).removeRecursively();
        // Done for every kind, so a "new" run starts without its folder, even when an earlier run
        // filled it.
        QDir(root.path() + QStringLiteral("/new")).removeRecursively();
        QString body = Construction02(QStringLiteral("新しい工事"));
        for (int i = 1; i <= 4; ++i) {
            const QString name = QStringLiteral("IMG%1.JPG").arg(i);
            // Only photo 2 names a drawing: four pictures and one drawing make the five files that
            // CancelAtEachQuestion counts on.
            body += Photo02(i, name, QStringLiteral("1"), i == 2 ? QStringList{QStringLiteral("d.jpg")} : QStringList{});
            WriteSource(QStringLiteral("PIC/") + name, name.toUtf8());
        }
        WriteSource(QStringLiteral("DRA/d.jpg"), "d");
        WritePhotoXml(body);
    }

    // Hands back the driver itself, because the callers still read its Result() and findings after
    // the run; whether it went through comes back in ok.
    std::unique_ptr<photoimport::CImportPHOTOXML> Run(qint32 readType, bool* ok)
    {
        auto x = PhotoDriver(readType, save);
        x->ReadKoji = true;
        *ok = x->ImportXML();
        return x;
    }

    std::unique_ptr<WizardProject> project;
    QString save;
};

TEST_F(PhotoImportNothingLost, CancelAtEachQuestion)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Prepare(kind.readType);
        // Taken once for all attempts of a kind: a cancelled attempt that changed something would
        // show here and also spoil the start of the next one.
        const ProjectState before = State(save);
        bool ok = false;
        int n = 1;
        // The limit of 100 ends the loop if no attempt ever goes through; the assertion on ok
        // after it then fails.
        for (; n < 100 && !ok; ++n) {
            SCOPED_TRACE(n);
            // A new owner for each attempt, so nothing carries over from the one before but the
            // question number to cancel at, set next.
            photoOwner = PhotoOwner();
            photoOwner.cancelAtQuestion = n;
            auto x = Run(kind.readType, &ok);
            // Leaving here skips ++n, so n stays the number of the attempt that went through: n =
            // 8 means that the attempts cancelling at 1 to 7 were each cancelled.
            if (ok)
                break;
            EXPECT_TRUE(x->Result().Canceled);
            EXPECT_EQ(Describe(before, State(save)).toStdString(), std::string());
        }
        ASSERT_TRUE(ok);
        // A cancel point before each of the five files and around the end.
        EXPECT_GE(n, 8);
        // The counter-check: if State or Describe saw no change even here, the empty texts
        // expected above would prove nothing.
        EXPECT_NE(Describe(before, State(save)), QString()) << "the run that went through changed the project";
    }
}

TEST_F(PhotoImportNothingLost, FailureOrCancelAtEachStep)
{
    bool limitSizes = false; // the run writes files of at most 4 MB
    // The failure texts are built once, before the loops. They hold for every kind because Prepare
    // refills the deliverable without changing its path.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString failure; // empty: a cancel
    } steps[] = {
        {"no PHOTO.XML", [this] { QFile::remove(deliverable + QStringLiteral("/PHOTO.XML")); },
         QStringLiteral("写真属性情報ファイル 'PHOTO.XML' は見つかりませんでした。読み込みを中止しました。")},
        {"PHOTO.XML not well formed",
         [this] { WriteBytes(deliverable + QStringLiteral("/PHOTO.XML"), "<photodata DTD_version=\"02\">"); },
         QStringLiteral("ファイル '%1/PHOTO.XML' を読み込めませんでした。\r\n(1 行目) ").arg(deliverable)},
        {"PHOTO.XML declaring an entity",
         [this] {
             WriteBytes(deliverable + QStringLiteral("/PHOTO.XML"),
                        "<!DOCTYPE photodata [\n<!ENTITY x \"x\">\n]>\n<photodata DTD_version=\"02\">&x;</photodata>\n");
         },
         QStringLiteral("ファイル '%1/PHOTO.XML' を読み込めませんでした。\r\n(2 行目) DOCTYPE に実体の宣言（<!ENTITY>）があります。"
                        "実体を宣言したファイルは読み込みません。")
             .arg(deliverable)},
        {"stop at a missing file",
         [this] {
             QFile::remove(deliverable + QStringLiteral("/PIC/IMG3.JPG"));
             dialogs->confirmAnswers = {3};
             prompts->answers.push_back(vbYes);
         },
         {}},
        {"stop at a failed copy",
         [this, &limitSizes] {
             // A file larger than this process may write cannot be copied.
             WriteSource(QStringLiteral("PIC/IMG3.JPG"), QByteArray(8 << 20, '3'));
             // Only noted here and applied later: under the 4 MB limit this test could not write
             // its own 8 MB picture.
             limitSizes = true;
             dialogs->confirmAnswers = {2, 3};
             prompts->answers.push_back(vbYes);
         },
         {}},
        {"cancel at the disc question",
         [this] {
             disk->type = kDriveCdRom;
             WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1"))
                             + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("2")));
             // With IMG2.JPG beside PHOTO.XML the run would find medium 2's photo there and have
             // no reason to ask for the disc.
             QFile::remove(deliverable + QStringLiteral("/PIC/IMG2.JPG"));
             question->answers.push_back({media::DiskChangeAnswer::Cancel, {}});
         },
         {}},
    };
    for (const Kind& kind : kKinds) {
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(kind.name) + ": " + step.name);
            Prepare(kind.readType);
            // Prepare does not touch the drive type, the queued answers or the owner. Without
            // these resets, answers a step left unused would go to the next step's questions.
            disk->type = kDriveFixed;
            dialogs->confirmAnswers.clear();
            prompts->answers.clear();
            question->answers.clear();
            photoOwner = PhotoOwner();
            limitSizes = false;
            step.arrange();
            const ProjectState before = State(save);
            bool ok = true;
            std::optional<FileSizeLimit> limit;
            if (limitSizes)
                limit.emplace(4 << 20);
            auto x = Run(kind.readType, &ok);
            // Lifted before anything is checked, so the limit covers the import alone.
            limit.reset();
            EXPECT_FALSE(ok);
            EXPECT_EQ(Describe(before, State(save)).toStdString(), std::string());
            const photoimport::PhotoImportResult result = x->Result();
            if (step.failure.isEmpty()) {
                EXPECT_TRUE(result.Canceled);
            } else {
                EXPECT_FALSE(result.Canceled);
                // Only the start is compared: after "(1 行目) " come the parser's own words, which
                // the test leaves open.
                EXPECT_TRUE(result.FailureText.startsWith(step.failure)) << result.FailureText.toStdString();
                EXPECT_TRUE(result.LogLines.contains(result.FailureText));
            }
        }
    }
}

// Sets or clears the immutable flag of a folder (renames out of and into it
// fail, even for root); false when the file system has none.
bool SetImmutable(const QString& folder, bool on)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Changes this one bit of the flags just read, so the folder keeps its others.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// The old PHOTO folder cannot be moved aside: the swap stops, and photo.dt,
// already moved, comes back.
TEST_F(PhotoImportNothingLost, AFailedSwapPutsTheOldPhotosBack)
{
    Prepare(photoimport::kReadReplace);
    const QString photoFolder = save + QStringLiteral("/PHOTO");
    if (!SetImmutable(photoFolder, true))
        GTEST_SKIP() << "no immutable flag here";
    const ProjectState before = State(save);
    auto x = PhotoDriver(photoimport::kReadReplace, save);
    const bool ok = x->ImportXML();
    // Cleared before the first check: the flag would also keep the test's own folder from being
    // deleted afterwards.
    SetImmutable(photoFolder, false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Describe(before, State(save)).toStdString(), std::string());
    EXPECT_EQ(x->Result().FailureText, QStringLiteral("読み込んだ写真データを入れ替えられませんでした。写真データは元のままです。"));
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, x->Result().FailureText);
    EXPECT_EQ(Tree(save).filter(QStringLiteral(".~")), QStringList());
}

using TellingOwner = TellingOwnerOf<PhotoOwner>;

} // namespace

// The child's part: runs only when the parent starts it.
TEST(PhotoImportKillChild, Run)
{
    const QString spec = qEnvironmentVariable(kChildVariable);
    if (spec.isEmpty())
        GTEST_SKIP() << "started by PhotoImportNothingLost.KilledWhileCopying only";
    const QStringList parts = spec.split(QLatin1Char('|'));
    TellingOwner owner;
    photoimport::CImportPHOTOXML x;
    x.Owner = &owner;
    x.ReadType = parts.at(0).toInt();
    x.SetMediaDir(parts.at(1));
    x.SaveFolder = parts.at(2);
    x.ReadKoji = true;
    EXPECT_TRUE(x.ImportXML());
}

TEST_F(PhotoImportNothingLost, KilledWhileCopying)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Prepare(kind.readType);
        const ProjectState before = State(save);
        // Killed after the second file's copy began.
        QByteArray seen;
        ASSERT_TRUE(KillChildAt(QStringLiteral("PhotoImportKillChild.Run"), kChildVariable,
                                QString::number(kind.readType) + QLatin1Char('|') + deliverable + QLatin1Char('|') + save,
                                QStringLiteral("status ファイルをコピーしています...|IMG2.JPG"), &seen))
            << seen.toStdString();
        // Looked at before the next run; otherwise finding no ".~" names after it would not show
        // that it cleared anything.
        EXPECT_FALSE(Tree(save).filter(QStringLiteral(".~tmimp-")).isEmpty()) << "the dead run's staging folder stays";
        EXPECT_EQ(Describe(before, State(save)).toStdString(), std::string());

        // The next run clears what the dead one left and goes through.
        photoOwner = PhotoOwner();
        bool ok = false;
        auto x = Run(kind.readType, &ok);
        ASSERT_TRUE(ok) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Tree(save).filter(QStringLiteral(".~")), QStringList());
        // A "-journal" file is what SQLite leaves beside a database when a transaction was cut
        // off.
        EXPECT_EQ(Tree(save).filter(QStringLiteral("-journal")), QStringList());
        // The drawing's stored name is not fixed here, so the first file of the folder is taken;
        // value(0) gives an empty name instead of failing when there is none.
        EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/DRA/") + QDir(save + QStringLiteral("/PHOTO/DRA")).entryList(QDir::Files).value(0)).isEmpty(),
                  false);
    }
}
