// Photo files copied medium by medium from a list made by hand (the photo
// readers that make the list join with the photo import).
#include "FileSizeLimit.h"
#include "FolderListing.h"
#include "ImportTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

class ImportPhotoCopy : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        base = root.path() + QStringLiteral("/deliv");
        save = root.path() + QStringLiteral("/new");
        x = Driver(base + QStringLiteral("/DISK1"), save);
        QDir().mkpath(x->StagingFolder());
    }

    // A photo of medium m, its source below the medium's PHOTO folder.
    void Photo(int m, const QString& name, bool present = true, const QString& disk = {})
    {
        auto file = files.Add(QString(), 0, 0, 0, QString(), 0);
        file->MediaNo = m;
        file->SrcFileName = QStringLiteral("/PIC/") + name;
        file->FileName = x->StagingFolder() + QStringLiteral("/PHOTO/PIC/") + name;
        if (present)
            WriteBytes(base + (disk.isEmpty() ? QStringLiteral("/DISK%1").arg(m) : disk) + QStringLiteral("/PHOTO/PIC/") + name,
                       name.toUtf8());
    }
    QStringList Copied() const
    {
        return QDir(x->StagingFolder() + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files, QDir::Name);
    }

    QString base;
    QString save;
    std::unique_ptr<import::CImportXML> x;
    CFiles files;
};

} // namespace

// On a fixed disk each medium's photos are found in its DISK folder. A
// file standing under a copy's name in the staging folder is never written
// over: that copy fails with its reason.
TEST_F(ImportPhotoCopy, FixedDiskFindsEachDisk)
{
    Photo(1, QStringLiteral("P1.JPG"));
    Photo(2, QStringLiteral("P2.JPG"));
    Photo(2, QStringLiteral("P3.JPG"));
    WriteBytes(x->StagingFolder() + QStringLiteral("/PHOTO/PIC/P1.JPG"), "old");
    dialogs->confirmAnswers.push_back(1); // ignore
    ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 1, 2, 60, 80));
    EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P1.JPG"), QStringLiteral("P2.JPG"), QStringLiteral("P3.JPG")}));
    EXPECT_EQ(Read(x->StagingFolder() + QStringLiteral("/PHOTO/PIC/P1.JPG")), QByteArray("old")) << "written over";
    EXPECT_EQ(dialogs->confirmsShown, std::vector<QString>{QStringLiteral("ファイル '") + base
                                                           + QStringLiteral("/DISK1/PHOTO/PIC/P1.JPG' のコピーに失敗しました。同じ名前のファイルまたはフォルダがあります。")});
    EXPECT_TRUE(question->asked.empty());
    EXPECT_EQ(owner.progress.back(), 80.0f);
}

// The disc the user names for medium 2 holds its photo folder in lower case,
// found only by listing the disc, and that listing fails: the next question
// and the ignore tell the folder that could not be read.
TEST_F(ImportPhotoCopy, ADiscThatCannotBeListedIsToldInTheQuestionAndItsIgnore)
{
    disk->type = kDriveCdRom;
    Photo(1, QStringLiteral("P1.JPG"));
    Photo(2, QStringLiteral("P2.JPG"), false);
    const QString second = base + QStringLiteral("/disc2");
    WriteBytes(second + QStringLiteral("/photo/PIC/P2.JPG"), "2");
    question->answers.push_back({media::DiskChangeAnswer::Resume, second});
    question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    SetListingSeam([second](ListingStep step, const QString& folder) {
        return step == ListingStep::Open && QDir::cleanPath(folder) == second ? EACCES : 0;
    });
    const bool ok = x->CopyPhotoFilesByMedia(files, 1, 2, 60, 80);
    SetListingSeam({});
    ASSERT_TRUE(ok);
    EXPECT_EQ(Copied(), QStringList{QStringLiteral("P1.JPG")});
    const QString disc = QStringLiteral("'2 枚目' のディスクを挿入し [続行] をクリックしてください。\n読み込み元が異なる場合は場所を指定してください。");
    const QString unread = QStringLiteral("フォルダ '%1' の中を読めませんでした。アクセスが拒否されました。").arg(second);
    ASSERT_EQ(question->asked.size(), 2u);
    EXPECT_EQ(question->asked.at(0).message, disc);
    EXPECT_EQ(question->asked.at(1).message, unread + QLatin1Char('\n') + disc);
    EXPECT_EQ(Findings(*x), QStringList{unread + QStringLiteral("'2 枚目' のディスクは無視されたため、そのファイル 1 件を読み込みませんでした。")});
}

// On a disc the user is asked for medium 2 and skips it; medium 3, found
// where the user pointed, is still copied.
TEST_F(ImportPhotoCopy, DiscSkipsOnlyTheIgnoredMedium)
{
    disk->type = kDriveCdRom;
    Photo(1, QStringLiteral("P1.JPG"));
    Photo(2, QStringLiteral("P2.JPG"), false);
    Photo(3, QStringLiteral("P3.JPG"), true, QStringLiteral("/DISK1"));
    question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 1, 3, 60, 80));
    EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P1.JPG"), QStringLiteral("P3.JPG")}));
    ASSERT_EQ(question->asked.size(), 1u);
    EXPECT_EQ(question->asked.front().message,
              QStringLiteral("'2 枚目' のディスクを挿入し [続行] をクリックしてください。\n読み込み元が異なる場合は場所を指定してください。"));
    EXPECT_EQ(Findings(*x), QStringList{QStringLiteral("'2 枚目' のディスクは無視されたため、そのファイル 1 件を読み込みませんでした。")});
}

// A medium whose first photo is missing is found by its other photos: it is
// not asked for, and the missing photo is a finding naming it.
TEST_F(ImportPhotoCopy, AMissingFirstPhotoOfAPresentMediumIsAFinding)
{
    for (const int type : {int(kDriveFixed), int(kDriveCdRom)}) {
        SCOPED_TRACE(type);
        disk->type = type;
        files.Clear();
        x = Driver(base + QStringLiteral("/DISK1"), save);
        QDir(x->StagingFolder()).removeRecursively();
        QDir().mkpath(x->StagingFolder());
        Photo(1, QStringLiteral("P1.JPG"), false);
        Photo(1, QStringLiteral("P2.JPG"));
        dialogs->confirmAnswers = {1};
        ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 1, 1, 60, 80));
        EXPECT_TRUE(question->asked.empty());
        EXPECT_EQ(Copied(), QStringList{QStringLiteral("P2.JPG")});
        EXPECT_EQ(Findings(*x), QStringList{QStringLiteral("ファイル '%1/DISK1/PHOTO/PIC/P1.JPG' は見つかりませんでした。").arg(base)});
    }
}

// A picture that is there but will not copy is asked about and logged with
// the reason, also after a retry that fails again. (The limit on the size of
// the files this process writes stands for any copy that fails with the file
// in place.)
TEST_F(ImportPhotoCopy, APictureThatWillNotCopyIsNamedWithItsReason)
{
    const struct {
        const char* name;
        std::deque<int> answers; // 0 すべて無視, 1 無視, 2 再試行
        QStringList asked;       // the pictures each question is about
    } cases[] = {
        {"ignore all", {0}, {QStringLiteral("P2")}},
        {"retry, then ignore each", {2, 1, 1}, {QStringLiteral("P2"), QStringLiteral("P2"), QStringLiteral("P3")}},
    };
    auto failed = [&](const QString& picture) {
        return QStringLiteral("ファイル '%1/DISK1/PHOTO/PIC/%2.JPG' のコピーに失敗しました。ファイルが大きすぎて書き込めません。")
            .arg(base, picture);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.Clear();
        x = Driver(base + QStringLiteral("/DISK1"), save);
        QDir(x->StagingFolder()).removeRecursively();
        QDir().mkpath(x->StagingFolder());
        Photo(1, QStringLiteral("P1.JPG"));
        Photo(1, QStringLiteral("P2.JPG"), false);
        Photo(1, QStringLiteral("P3.JPG"), false);
        WriteBytes(base + QStringLiteral("/DISK1/PHOTO/PIC/P2.JPG"), QByteArray(8 << 20, '2'));
        WriteBytes(base + QStringLiteral("/DISK1/PHOTO/PIC/P3.JPG"), QByteArray(8 << 20, '3'));
        dialogs->confirmAnswers = c.answers;
        dialogs->confirmsShown.clear();
        {
            const FileSizeLimit limit(4 << 20);
            ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 1, 1, 60, 80));
        }
        std::vector<QString> asked;
        for (const QString& picture : c.asked)
            asked.push_back(failed(picture));
        EXPECT_EQ(dialogs->confirmsShown, asked);
        EXPECT_EQ(Findings(*x), (QStringList{failed(QStringLiteral("P2")), failed(QStringLiteral("P3"))}));
        EXPECT_EQ(Copied(), QStringList{QStringLiteral("P1.JPG")});
    }
}

// Photos of medium 0 are on no medium asked for: nothing is copied, and
// each is a finding; so are photos when no medium was read at all.
TEST_F(ImportPhotoCopy, NoMarkedMediumCopiesNothing)
{
    Photo(0, QStringLiteral("P1.JPG"));
    ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 1, 2, 60, 80));
    EXPECT_EQ(Copied(), QStringList());
    EXPECT_TRUE(question->asked.empty());
    EXPECT_EQ(Findings(*x), QStringList{QStringLiteral("ファイル '/PIC/P1.JPG' はメディア番号 0 が読み込んだメディアにないため、コピーしませんでした。")});
    ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 0, 0, 60, 80));
    EXPECT_EQ(Findings(*x).size(), 2);
}

// A missing photo asks once; すべて無視 then lets later ones pass with a finding.
TEST_F(ImportPhotoCopy, MissingPhotosAfterIgnoreAll)
{
    Photo(1, QStringLiteral("P1.JPG"));
    Photo(1, QStringLiteral("P2.JPG"), false);
    Photo(1, QStringLiteral("P3.JPG"), false);
    dialogs->confirmAnswers = {0};
    ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 1, 1, 60, 80));
    EXPECT_EQ(dialogs->confirmsShown.size(), 1u);
    EXPECT_EQ(Findings(*x).size(), 2);
    EXPECT_EQ(Copied(), QStringList{QStringLiteral("P1.JPG")});
}

// A medium number far beyond the others drives no loop over the numbers in
// between: only the media the photos carry are visited.
TEST_F(ImportPhotoCopy, OnlyTheMediaThePhotosCarryAreVisited)
{
    Photo(1, QStringLiteral("P1.JPG"));
    Photo(2147483646, QStringLiteral("P2.JPG"), true, QStringLiteral("/DISK1"));
    ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 1, 2147483646, 60, 80));
    EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P1.JPG"), QStringLiteral("P2.JPG")}));
    EXPECT_TRUE(question->asked.empty());
}

// Cancel in the question for a missing medium ends the copy when there is no
// owner to ask, or when nobody is left to answer the question; it is not
// asked again, nor is a later answer taken.
TEST_F(ImportPhotoCopy, CancelForAMissingMediumEnds)
{
    struct Case {
        const char* name;
        bool withOwner;
        std::vector<media::DiskChangeAnswer> answers; // then the script runs dry
        size_t asked;
    };
    const Case cases[] = {
        {"no owner: Cancel is not followed by the next answer", false,
         {media::DiskChangeAnswer::Cancel, media::DiskChangeAnswer::Ignore}, 1},
        {"owner keeps going, then nobody answers", true, {media::DiskChangeAnswer::Cancel}, 2},
    };
    disk->type = kDriveCdRom;
    Photo(1, QStringLiteral("P1.JPG"));
    Photo(2, QStringLiteral("P2.JPG"), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        question->answers.clear();
        question->asked.clear();
        for (const media::DiskChangeAnswer a : c.answers)
            question->answers.push_back({a, {}});
        owner.confirmCancel = false; // the owner's cancel question answers "go on"
        x->Owner = c.withOwner ? &owner : nullptr;
        // Each run copies into a staging folder of its own.
        QFile::remove(x->StagingFolder() + QStringLiteral("/PHOTO/PIC/P1.JPG"));
        EXPECT_FALSE(x->CopyPhotoFilesByMedia(files, 1, 2, 60, 80));
        EXPECT_EQ(question->asked.size(), c.asked);
    }
}

// A disc mounted with lower-case names: the photo folder, its PIC folder and
// the pictures are found without regard to case, without a question; the
// copies keep the registered names.
TEST_F(ImportPhotoCopy, LowerCaseMediumIsFound)
{
    Photo(1, QStringLiteral("P0000001.JPG"), false);
    Photo(1, QStringLiteral("P0000002.JPG"), false);
    WriteBytes(base + QStringLiteral("/DISK1/photo/pic/p0000001.jpg"), "one");
    WriteBytes(base + QStringLiteral("/DISK1/photo/pic/p0000002.jpg"), "two");
    ASSERT_TRUE(x->CopyPhotoFilesByMedia(files, 1, 1, 60, 80));
    EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P0000001.JPG"), QStringLiteral("P0000002.JPG")}));
    EXPECT_EQ(Read(x->StagingFolder() + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("two"));
    EXPECT_TRUE(question->asked.empty());
}
