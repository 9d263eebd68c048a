// A save folder that already holds the photo program's PHOTO folder: the
// imported photos take names no file there holds, every row names the file
// it was imported with, and a run killed while its project moves in is
// finished by the next run instead of leaving a project without index.dt.
#include "ImportTestSupport.h"

#include "mdlRunLeftovers.h"

using namespace ob;
using namespace ob::test;

namespace {

const char* const kChildVariable = "OB_IMPORT_MOVE_KILL_CHILD";


class ImportSaveFolderPhoto : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        medium = root.path() + QStringLiteral("/cd");
        save = root.path() + QStringLiteral("/new");
        // An index, a meeting file with one document, and two photos, the
        // first with a reference drawing.
        Write(medium + QStringLiteral("/INDEX_C.XML"),
              Xml(QStringLiteral("constdata"), QStringLiteral("03"),
                  QStringLiteral("<基礎情報><メディア番号>1</メディア番号><メディア総枚数>1</メディア総枚数></基礎情報>"
                                 "<工事件名等><工事名称>道路工事</工事名称></工事件名等>")));
        Write(medium + QStringLiteral("/MEET/MEET.XML"),
              Xml(QStringLiteral("meetdata"), QStringLiteral("03"),
                  QStringLiteral("<打合せ簿情報><打合せ簿名称>m</打合せ簿名称><オリジナルファイル情報>"
                                 "<打合せ簿オリジナルファイル名>a.doc</打合せ簿オリジナルファイル名>"
                                 "</オリジナルファイル情報></打合せ簿情報>")));
        WriteBytes(medium + QStringLiteral("/MEET/ORG/a.doc"), "doc");
        Write(medium + QStringLiteral("/PHOTO/PHOTO.XML"),
              Xml(QStringLiteral("photodata"), QStringLiteral("02"), Photo(1, QStringLiteral("IMG1.JPG"), QStringLiteral("d.jpg"))
                      + Photo(2, QStringLiteral("IMG2.JPG"), {})));
        WriteBytes(medium + QStringLiteral("/PHOTO/PIC/IMG1.JPG"), "new one");
        WriteBytes(medium + QStringLiteral("/PHOTO/PIC/IMG2.JPG"), "new two");
        WriteBytes(medium + QStringLiteral("/PHOTO/DRA/d.jpg"), "new drawing");
        // What the photo program keeps in the save folder.
        WriteBytes(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "old one");
        WriteBytes(save + QStringLiteral("/PHOTO/DRA/D0000001.JPG"), "old drawing");
    }

    static QString Photo(int serial, const QString& name, const QString& drawing)
    {
        return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                              "<メディア番号>1</メディア番号></写真ファイル情報>"
                              "<撮影工種区分><写真-大分類>工事</写真-大分類><写真タイトル>T</写真タイトル></撮影工種区分>%3</写真情報>")
            .arg(serial)
            .arg(name, drawing.isEmpty() ? QString()
                                         : QStringLiteral("<付加情報><参考図ファイル名>%1</参考図ファイル名></付加情報>").arg(drawing));
    }

    void IgnoreQuestions(int n)
    {
        for (int i = 0; i < n; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    }

    // Each photo and drawing row with the bytes of the file it names.
    QStringList RowsWithFiles() const
    {
        QStringList out;
        for (const QString& name : Rows(save + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicFileName FROM tPicInfo ORDER BY PicInfoID")))
            out << name + QLatin1Char('=') + QString::fromUtf8(Read(save + QStringLiteral("/PHOTO/PIC/") + name));
        for (const QString& name : Rows(save + QStringLiteral("/photo.dt"), QStringLiteral("SELECT DraFileName FROM tPicInfoDra ORDER BY ID")))
            out << name + QLatin1Char('=') + QString::fromUtf8(Read(save + QStringLiteral("/PHOTO/DRA/") + name));
        return out;
    }

    QString medium;
    QString save;
};

} // namespace

TEST_F(ImportSaveFolderPhoto, ImportedPhotosTakeFreeNamesAndTheOldFilesStay)
{
    IgnoreQuestions(5);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    // Only the photo whose name the old file holds moves; the next keeps its own.
    EXPECT_EQ(RowsWithFiles(), (QStringList{QStringLiteral("P0000003.JPG=new one"), QStringLiteral("P0000002.JPG=new two"),
                                            QStringLiteral("D0000002.jpg=new drawing")}));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("old one"));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/DRA/D0000001.JPG")), QByteArray("old drawing"));
    EXPECT_EQ(Findings(*x).filter(QStringLiteral("が既に使われている")),
              QStringList{QStringLiteral("写真 (シリアル番号 '1') のファイルは 'P0000001.JPG' が既に使われているため 'P0000003.JPG' として保存しました。")})
        << Report(*x).toStdString();
    EXPECT_EQ(Tree(save).filter(QStringLiteral("-1")), QStringList());
    EXPECT_EQ(Tree(save).filter(QStringLiteral(".~")), QStringList());
}

// A file of the staged project whose name the save folder already holds
// stops the move before anything moves, naming the file in the way.
TEST_F(ImportSaveFolderPhoto, AFileInTheWayMovesNothing)
{
    IgnoreQuestions(5);
    WriteBytes(save + QStringLiteral("/MEET/ORG/a.doc"), "someone's");
    auto x = Driver(medium, save);
    EXPECT_FALSE(x->ImportXML());
    EXPECT_TRUE(Findings(*x).contains(QStringLiteral("保存先フォルダに同じ名前の '%1/MEET/ORG/a.doc' があるため、読み込んだデータを移しませんでした。")
                                          .arg(save)))
        << Report(*x).toStdString();
    EXPECT_EQ(Tree(save), (QStringList{QStringLiteral("MEET"), QStringLiteral("MEET/ORG"), QStringLiteral("MEET/ORG/a.doc"),
                                       QStringLiteral("PHOTO"), QStringLiteral("PHOTO/DRA"), QStringLiteral("PHOTO/DRA/D0000001.JPG"),
                                       QStringLiteral("PHOTO/PIC"), QStringLiteral("PHOTO/PIC/P0000001.JPG")}));
}

// A move that fails once it began keeps the staging folder for the next run
// to finish, and the warning says where the imported data waits meanwhile.
TEST_F(ImportSaveFolderPhoto, AMoveThatFailsOnceBegunNamesTheFolderItsDataWaitsIn)
{
    IgnoreQuestions(5);
    // Something takes PLAN's place in the save folder just before it moves.
    struct Owner : ImportOwner {
        void UpdateStatus(const QString& a, const QString& b) override
        {
            ImportOwner::UpdateStatus(a, b);
            if (b == QStringLiteral("'PLAN' を保存先フォルダへ移しています..."))
                WriteBytes(save + QStringLiteral("/PLAN"), "in the way");
        }
        QString save;
    } blocking;
    blocking.save = save;
    auto x = Driver(medium, save);
    x->Owner = &blocking;
    EXPECT_FALSE(x->ImportXML());
    const QString staging = x->StagingFolder();
    ASSERT_EQ(prompts->shown.size(), 1u) << Report(*x).toStdString();
    EXPECT_EQ(prompts->shown[0].text,
              QStringLiteral("読み込んだデータを保存先フォルダへ移せませんでした。作業フォルダ '%1' に残っています。").arg(staging));
    EXPECT_TRUE(QFileInfo::exists(staging + QStringLiteral("/PLAN")));
}

// The child's part: runs only when the parent starts it.
TEST(ImportMoveKillChild, Run)
{
    const QString spec = qEnvironmentVariable(kChildVariable);
    if (spec.isEmpty())
        GTEST_SKIP() << "started by ImportSaveFolderPhoto.KilledWhileMovingIsFinishedByTheNextRun only";
    RunImportAsKillChild(spec);
}

// Killed before the first entry moves, after the photos merged into the
// save folder's PHOTO, and before index.dt: the next run's clearing of dead
// runs finishes the move, and the project stands whole.
TEST_F(ImportSaveFolderPhoto, KilledWhileMovingIsFinishedByTheNextRun)
{
    const QStringList points = {QStringLiteral("status |'DRAWINGF' を保存先フォルダへ移しています..."),
                                QStringLiteral("status |'PLAN' を保存先フォルダへ移しています..."),
                                QStringLiteral("status |'index.dt' を保存先フォルダへ移しています...")};
    for (const QString& point : points) {
        SCOPED_TRACE(point.toStdString());
        QDir(save).removeRecursively();
        WriteBytes(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "old one");
        WriteBytes(save + QStringLiteral("/PHOTO/DRA/D0000001.JPG"), "old drawing");
        QByteArray seen;
        ASSERT_TRUE(KillChildAt(QStringLiteral("ImportMoveKillChild.Run"), kChildVariable, medium + QLatin1Char('|') + save,
                                point, &seen))
            << seen.toStdString();
        EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/index.dt")));

        // What the next run (or the wizard's check of the folder) does first.
        ClearStaleStagingFolders(save);
        ASSERT_TRUE(QFileInfo::exists(save + QStringLiteral("/index.dt")));
        EXPECT_EQ(RowsWithFiles(), (QStringList{QStringLiteral("P0000003.JPG=new one"), QStringLiteral("P0000002.JPG=new two"),
                                                QStringLiteral("D0000002.jpg=new drawing")}));
        EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT FileName FROM tMEET_ORGFILES")),
                  QStringList{QStringLiteral("a.doc")});
        EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/a.doc")), QByteArray("doc"));
        EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("old one"));
        EXPECT_EQ(Tree(save).filter(QStringLiteral(".~")), QStringList());
        EXPECT_EQ(Tree(save).filter(QStringLiteral("-1")), QStringList());
    }
}
