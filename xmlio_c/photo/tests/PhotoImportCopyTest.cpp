// The copy of a deliverable's photos medium by medium: DISK folders side by
// side on a fixed disk, discs asked for, each answer to a file problem, and
// names and numbers from the file that must not lead anywhere else.
#include "FileSizeLimit.h"
#include "PhotoImportTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

class PhotoImportCopy : public PhotoImportTest {
protected:
    void SetUp() override
    {
        PhotoImportTest::SetUp();
        save = root.path() + QStringLiteral("/new");
    }
    QStringList Copied() const { return QDir(save + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files, QDir::Name); }

    QString save;
};

TEST_F(PhotoImportCopy, DiskSiblingsOnAFixedDiskAreFoundWithoutAQuestion)
{
    const QString disks = root.path() + QStringLiteral("/hd");
    deliverable = disks + QStringLiteral("/DISK1/PHOTO");
    WritePhotoXml(Photo02(1, QStringLiteral("A.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("B.JPG"), QStringLiteral("2"))
                  + Photo02(3, QStringLiteral("C.JPG"), QStringLiteral("3")));
    for (int n = 1; n <= 3; ++n)
        WriteSource(QStringLiteral("PIC/%1.JPG").arg(QChar(u'A' + n - 1)), QByteArray::number(n),
                    disks + QStringLiteral("/DISK%1/PHOTO").arg(n));
    auto x = PhotoDriver(photoimport::kReadNew, save);
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(question->asked.empty());
    EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P0000001.JPG"), QStringLiteral("P0000002.JPG"), QStringLiteral("P0000003.JPG")}));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000003.JPG")), QByteArray("3"));
}

// On discs: medium 2 is ignored at the question (and the log says so),
// medium 3 is found where the user points.
TEST_F(PhotoImportCopy, AnIgnoredMediumIsSkippedAndLoggedTheNextIsCopied)
{
    disk->type = kDriveCdRom;
    WritePhotoXml(Photo02(1, QStringLiteral("A.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("B.JPG"), QStringLiteral("2"))
                  + Photo02(3, QStringLiteral("C.JPG"), QStringLiteral("3")));
    WriteSource(QStringLiteral("PIC/A.JPG"), "a");
    const QString third = root.path() + QStringLiteral("/disc3");
    WriteSource(QStringLiteral("PHOTO/PIC/C.JPG"), "c", third);
    question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    question->answers.push_back({media::DiskChangeAnswer::Resume, third});
    auto x = PhotoDriver(photoimport::kReadNew, save);
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P0000001.JPG"), QStringLiteral("P0000003.JPG")}));
    ASSERT_EQ(question->asked.size(), 2u);
    EXPECT_EQ(question->asked.at(0).message,
              QStringLiteral("'2 枚目' のディスクを挿入し [続行] をクリックしてください。\n読み込み元が異なる場合は場所を指定してください。"));
    EXPECT_EQ(question->asked.at(0).path, deliverable);
    EXPECT_EQ(Findings(*x), QStringList{QStringLiteral("'2 枚目' のディスクは無視されたため、そのファイル 1 件を読み込みませんでした。")});
    // The photo of the ignored medium is registered all the same.
    EXPECT_EQ(Rows(save + QStringLiteral("/photo.dt"), QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringList{QStringLiteral("3")});
}

// Each answer of the file question, for a photo whose file is missing
// between two that are there (a second one missing too).
TEST_F(PhotoImportCopy, EachAnswerToAMissingFile)
{
    const QString missing = QStringLiteral("ファイル '%1/PIC/B.JPG' が見つかりません。").arg(deliverable);
    const QString failed = QStringLiteral("ファイル '%1/PIC/B.JPG' のコピーに失敗しました。ファイルが見つかりません。").arg(deliverable);
    const QString missingD = QStringLiteral("ファイル '%1/PIC/D.JPG' が見つかりません。").arg(deliverable);
    const struct {
        const char* name;
        std::vector<int> answers;
        std::vector<int> boxes; // answers to "中断しますか?"
        bool ok;
        QStringList asked;
        int findings;
    } cases[] = {
        {"ignore all", {0}, {}, true, {missing}, 2},
        {"ignore", {1, 1}, {}, true, {missing, missingD}, 2},
        {"retry copies at once", {2, 1, 1}, {}, true, {missing, failed, missingD}, 2},
        {"abort, not confirmed", {3, 1, 1}, {vbNo}, true, {missing, failed, missingD}, 2},
        {"abort", {3}, {vbYes}, false, {missing}, 0},
    };
    WritePhotoXml(Photo02(1, QStringLiteral("A.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("B.JPG"), QStringLiteral("1"))
                  + Photo02(3, QStringLiteral("C.JPG"), QStringLiteral("1")) + Photo02(4, QStringLiteral("D.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/A.JPG"), "a");
    WriteSource(QStringLiteral("PIC/C.JPG"), "c");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(save).removeRecursively();
        dialogs->confirmAnswers = std::deque<int>(c.answers.begin(), c.answers.end());
        dialogs->confirmsShown.clear();
        prompts->answers.clear();
        for (int b : c.boxes)
            prompts->answers.push_back(b);
        photoOwner = PhotoOwner();
        auto x = PhotoDriver(photoimport::kReadNew, save);
        EXPECT_EQ(x->ImportXML(), c.ok);
        QStringList asked;
        for (const QString& shown : dialogs->confirmsShown)
            asked << shown;
        EXPECT_EQ(asked, c.asked);
        if (c.ok) {
            EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P0000001.JPG"), QStringLiteral("P0000003.JPG")}));
            EXPECT_EQ(Findings(*x).size(), c.findings) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(Tree(save), QStringList());
            EXPECT_TRUE(x->Result().Canceled);
            EXPECT_EQ(photoOwner.createLog, QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"));
            EXPECT_TRUE(photoOwner.canceled);
        }
    }
}

// A picture that is there but will not copy is asked about and logged with
// the reason, also after a retry that fails again. (The limit on the size of
// the files this process writes stands for any copy that fails with the file
// in place.)
TEST_F(PhotoImportCopy, APictureThatWillNotCopyIsNamedWithItsReason)
{
    const struct {
        const char* name;
        std::deque<int> answers; // 0 すべて無視, 1 無視, 2 再試行
        QStringList asked;       // the pictures each question is about
    } cases[] = {
        {"ignore all", {0}, {QStringLiteral("B")}},
        {"retry, then ignore each", {2, 1, 1}, {QStringLiteral("B"), QStringLiteral("B"), QStringLiteral("C")}},
    };
    auto failed = [&](const QString& picture) {
        return QStringLiteral("ファイル '%1/PIC/%2.JPG' のコピーに失敗しました。ファイルが大きすぎて書き込めません。")
            .arg(deliverable, picture);
    };
    WritePhotoXml(Photo02(1, QStringLiteral("A.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("B.JPG"), QStringLiteral("1"))
                  + Photo02(3, QStringLiteral("C.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/A.JPG"), "a");
    WriteSource(QStringLiteral("PIC/B.JPG"), QByteArray(8 << 20, 'b'));
    WriteSource(QStringLiteral("PIC/C.JPG"), QByteArray(8 << 20, 'c'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(save).removeRecursively();
        dialogs->confirmAnswers = c.answers;
        dialogs->confirmsShown.clear();
        photoOwner = PhotoOwner();
        auto x = PhotoDriver(photoimport::kReadNew, save);
        {
            const FileSizeLimit limit(4 << 20);
            ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        }
        std::vector<QString> asked;
        for (const QString& picture : c.asked)
            asked.push_back(failed(picture));
        EXPECT_EQ(dialogs->confirmsShown, asked);
        EXPECT_EQ(Findings(*x), (QStringList{failed(QStringLiteral("B")), failed(QStringLiteral("C"))}));
        EXPECT_EQ(Copied(), QStringList{QStringLiteral("P0000001.JPG")});
    }
}

// A second run of the same import starts afresh: "ignore all" answered the
// first run only, and the findings are the run's own.
TEST_F(PhotoImportCopy, IgnoreAllHoldsForOneRunOnly)
{
    WritePhotoXml(Photo02(1, QStringLiteral("A.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("B.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/A.JPG"), "a");
    const QString missing = QStringLiteral("ファイル '%1/PIC/B.JPG' が見つかりません。").arg(deliverable);
    auto x = PhotoDriver(photoimport::kReadNew, save);
    for (const char* run : {"first run", "second run"}) {
        SCOPED_TRACE(run);
        QDir(save).removeRecursively();
        dialogs->confirmAnswers = {0};
        dialogs->confirmsShown.clear();
        ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(QStringList(dialogs->confirmsShown.begin(), dialogs->confirmsShown.end()), QStringList{missing});
        EXPECT_EQ(Copied(), QStringList{QStringLiteral("P0000001.JPG")});
        EXPECT_EQ(Findings(*x), QStringList{QStringLiteral("ファイル '%1/PIC/B.JPG' は見つかりませんでした。").arg(deliverable)});
    }
}

// Names are found without case in the medium's PIC folder; a name that is no
// single name, and a PIC folder that leads out of the medium, copy nothing;
// a medium number far beyond the others drives no loop: only the media that
// occur are visited.
TEST_F(PhotoImportCopy, NamesAndNumbersFromTheFileStayInTheirFolders)
{
    WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1"))
                  + Photo02(2, QStringLiteral("../secret.jpg"), QStringLiteral("1"))
                  + Photo02(3, QStringLiteral("IMG3.JPG"), QStringLiteral("2147483646")));
    WriteSource(QStringLiteral("pic/img1.jpg"), "lower");
    WriteSource(QStringLiteral("pic/IMG3.JPG"), "far");
    WriteBytes(root.path() + QStringLiteral("/deliv/secret.jpg"), "secret");
    auto x = PhotoDriver(photoimport::kReadNew, save);
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P0000001.JPG"), QStringLiteral("P0000003.JPG")}));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("lower"));
    EXPECT_EQ(Findings(*x).filter(QStringLiteral("../secret.jpg")).size(), 1);

    // DRA made a link to a folder outside the medium's photo folder.
    const QString outside = root.path() + QStringLiteral("/elsewhere");
    WriteBytes(outside + QStringLiteral("/d.jpg"), "outside");
    ASSERT_TRUE(QFile::link(outside, deliverable + QStringLiteral("/DRA")));
    WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1"), {QStringLiteral("d.jpg")}));
    QDir(save).removeRecursively();
    dialogs->confirmAnswers = {0};
    auto y = PhotoDriver(photoimport::kReadNew, save);
    ASSERT_TRUE(y->ImportXML()) << Findings(*y).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Copied(), QStringList{QStringLiteral("P0000001.JPG")});
    EXPECT_EQ(QDir(save + QStringLiteral("/PHOTO/DRA")).entryList(QDir::Files), QStringList());
    EXPECT_EQ(dialogs->confirmsShown.size(), 1u);
}

} // namespace
