// What one file of a medium costs the photo import: a missing photo is its
// own finding and never the whole medium; a photo of a medium that was not
// read, a link out of the medium and a FIFO are findings; a FIFO named
// PHOTO.XML is refused; names and serials are told as they are.
#include "FifoRelease.h"
#include "PhotoImportTestSupport.h"
#include "mdlImportPHOTO.h"

using namespace ob;
using namespace ob::test;

namespace {

class PhotoImportMediaFindings : public PhotoImportTest {
protected:
    void SetUp() override
    {
        PhotoImportTest::SetUp();
        save = root.path() + QStringLiteral("/new");
    }
    QStringList Copied() const { return QDir(save + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files, QDir::Name); }
    QStringList PhotoRows() const
    {
        return Rows(save + QStringLiteral("/photo.dt"), QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY PicInfoID"));
    }

    QString save;
};

} // namespace

// The first listed photo of medium 1 is missing; its other photo and medium
// 2's photo stand beside PHOTO.XML. Nothing is asked for; the missing file is
// its own question and finding. On a fixed disk the DISK siblings are looked
// at as well.
TEST_F(PhotoImportMediaFindings, AMissingFirstPhotoDoesNotCostItsMedium)
{
    for (const int type : {kDriveCdRom, kDriveFixed}) {
        SCOPED_TRACE(type);
        QDir(root.path() + QStringLiteral("/deliv")).removeRecursively();
        QDir(save).removeRecursively();
        disk->type = type;
        WritePhotoXml(Photo02(1, QStringLiteral("A.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("B.JPG"), QStringLiteral("1"))
                      + Photo02(3, QStringLiteral("C.JPG"), QStringLiteral("2")));
        WriteSource(QStringLiteral("PIC/B.JPG"), "b");
        WriteSource(QStringLiteral("PIC/C.JPG"), "c");
        question->asked.clear();
        dialogs->confirmAnswers = {1};
        dialogs->confirmsShown.clear();
        auto x = PhotoDriver(photoimport::kReadNew, save);
        ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(question->asked.empty()) << question->asked.at(0).message.toStdString();
        EXPECT_EQ(QStringList(dialogs->confirmsShown.begin(), dialogs->confirmsShown.end()),
                  QStringList{QStringLiteral("ファイル '%1/PIC/A.JPG' が見つかりません。").arg(deliverable)});
        EXPECT_EQ(Copied(), (QStringList{QStringLiteral("P0000002.JPG"), QStringLiteral("P0000003.JPG")}));
        EXPECT_EQ(Findings(*x), QStringList{QStringLiteral("ファイル '%1/PIC/A.JPG' は見つかりませんでした。").arg(deliverable)});
    }
}

// A photo whose medium number is 0 (no medium read carries it) is a finding,
// also when no photo of the file names a medium at all.
TEST_F(PhotoImportMediaFindings, APhotoOutsideTheMediaReadIsAFinding)
{
    const QString outside = QStringLiteral("ファイル '/PIC/Z.JPG' はメディア番号 0 が読み込んだメディアにないため、コピーしませんでした。");
    const struct {
        const char* name;
        QString body;
        QStringList copied;
    } cases[] = {
        {"beside a medium", Photo02(1, QStringLiteral("A.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("Z.JPG"), QStringLiteral("0")),
         {QStringLiteral("P0000001.JPG")}},
        {"alone", Photo02(2, QStringLiteral("Z.JPG"), QStringLiteral("0")), {}},
    };
    WriteSource(QStringLiteral("PIC/A.JPG"), "a");
    WriteSource(QStringLiteral("PIC/Z.JPG"), "z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(save).removeRecursively();
        WritePhotoXml(c.body);
        auto x = PhotoDriver(photoimport::kReadNew, save);
        ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Copied(), c.copied);
        EXPECT_EQ(Findings(*x), QStringList{outside});
    }
}

// A photo that is a link out of the medium, a FIFO or a folder is refused in
// the words the deliverable import uses for documents, once and without a
// question: no answer would bring a picture there.
TEST_F(PhotoImportMediaFindings, LinksOutFifosAndFoldersAreRefusedAsDocumentsAre)
{
    WritePhotoXml(Photo02(1, QStringLiteral("A.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("L.JPG"), QStringLiteral("1"))
                  + Photo02(3, QStringLiteral("F.JPG"), QStringLiteral("1")) + Photo02(4, QStringLiteral("D.JPG"), QStringLiteral("1")));
    WriteSource(QStringLiteral("PIC/A.JPG"), "a");
    WriteBytes(root.path() + QStringLiteral("/secret.jpg"), "secret");
    ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/secret.jpg"), deliverable + QStringLiteral("/PIC/L.JPG")));
    WriteSource(QStringLiteral("PIC/D.JPG/inner.jpg"), "inner");
    const QString fifo = deliverable + QStringLiteral("/PIC/F.JPG");
    ASSERT_TRUE(MakeFifo(fifo));
    FifoRelease release(fifo);
    auto x = PhotoDriver(photoimport::kReadNew, save);
    const bool ok = x->ImportXML();
    EXPECT_TRUE(release.Finished()) << "the run waited on the FIFO";
    ASSERT_TRUE(ok) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs->confirmsShown.empty());
    EXPECT_EQ(Copied(), QStringList{QStringLiteral("P0000001.JPG")});
    EXPECT_EQ(Findings(*x),
              (QStringList{QStringLiteral("ファイル '%1/PIC/L.JPG' はメディアの外を指すリンクのため、コピーしませんでした。").arg(deliverable),
                           QStringLiteral("ファイル '%1/PIC/F.JPG' は通常のファイルではないため、コピーしませんでした。").arg(deliverable),
                           QStringLiteral("ファイル '%1/PIC/D.JPG' はフォルダのため、コピーしませんでした。").arg(deliverable)}));
}

// PHOTO.XML as a FIFO: the wizard's check and the run each say what it is,
// in the same sentence, and neither waits on it.
TEST_F(PhotoImportMediaFindings, AFifoNamedPhotoXmlIsRefused)
{
    const QString path = deliverable + QStringLiteral("/PHOTO.XML");
    ASSERT_TRUE(MakeFifo(path));
    FifoRelease release(path);
    PhotoInfoValues values;
    KojiBoxChange box = KojiBoxChange::None;
    EXPECT_FALSE(CheckManagementFile(path, QStringLiteral("t"), &values, &box));
    auto x = PhotoDriver(photoimport::kReadNew, save);
    EXPECT_FALSE(x->ImportXML());
    EXPECT_TRUE(release.Finished()) << "a check or the run waited on the FIFO";
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown.at(0).text,
              QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n通常のファイルではありません（FIFO、デバイスなど）。").arg(path));
    EXPECT_EQ(x->Result().FailureText,
              QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n通常のファイルではありません（FIFO、デバイスなど）。").arg(path));
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/photo.dt")));
}

// PHOTO.XML whose status cannot be read (here a link to itself) is there:
// the wizard's check and the run say why it could not be looked at, never
// that it is missing.
TEST_F(PhotoImportMediaFindings, APhotoXmlThatCannotBeLookedAtIsToldWithWhy)
{
    const QString path = deliverable + QStringLiteral("/PHOTO.XML");
    ASSERT_TRUE(QFile::link(path, path));
    const QString told = QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n"
                                        "ファイルを開けません。フォルダやファイルがあるべき所にリンクがあります。")
                             .arg(path);
    PhotoInfoValues values;
    KojiBoxChange box = KojiBoxChange::None;
    EXPECT_FALSE(CheckManagementFile(path, QStringLiteral("t"), &values, &box));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown.at(0).text, told);
    auto x = PhotoDriver(photoimport::kReadNew, save);
    EXPECT_FALSE(x->ImportXML());
    EXPECT_EQ(x->Result().FailureText, told);
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/photo.dt")));
}

// A save folder holding one old photo file: only the photo whose name it
// holds moves, to a name no photo of the run wants; the others keep theirs.
TEST_F(PhotoImportMediaFindings, OneOldFileMovesOnlyThePhotoWhoseNameItHolds)
{
    WriteBytes(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG"), "old");
    QString body;
    for (int n = 1; n <= 3; ++n) {
        body += Photo02(n, QStringLiteral("IMG%1.JPG").arg(n), QStringLiteral("1"));
        WriteSource(QStringLiteral("PIC/IMG%1.JPG").arg(n), QByteArray::number(n));
    }
    WritePhotoXml(body);
    auto x = PhotoDriver(photoimport::kReadNew, save);
    ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(PhotoRows(), (QStringList{QStringLiteral("1|P0000004.JPG"), QStringLiteral("2|P0000002.JPG"), QStringLiteral("3|P0000003.JPG")}));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000004.JPG")), QByteArray("1"));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000002.JPG")), QByteArray("2"));
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray("old"));
    EXPECT_EQ(Findings(*x),
              QStringList{QStringLiteral("写真 (シリアル番号 '1') のファイルは 'P0000001.JPG' が既に使われているため 'P0000004.JPG' として保存しました。")});
}

// Serials the 32-bit identifier or the seven digits cannot hold: every
// photo whose serial is no number from 1 up takes a free number that no
// other serial of the file names, with a finding naming the serial as the
// file wrote it and the number it got; no photo is lost, and a repeated
// serial is told in words, not in the database engine's.
TEST_F(PhotoImportMediaFindings, FindingsNameTheSerialAsWritten)
{
    const QString renumbered = QStringLiteral("写真のシリアル番号 '%1' は 1 から 2147483647 までの数ではないため、番号 %2 として読み込みました。");
    const struct {
        const char* name;
        QStringList serials;
        QStringList rows;
        QStringList findings;
    } cases[] = {
        {"negative", {QStringLiteral("-3")}, {QStringLiteral("1|P0000001.JPG")}, {renumbered.arg(QStringLiteral("-3")).arg(1)}},
        {"too large twice",
         {QStringLiteral("99999999999"), QStringLiteral("99999999999")},
         {QStringLiteral("1|P0000001.JPG"), QStringLiteral("2|P0000002.JPG")},
         {renumbered.arg(QStringLiteral("99999999999")).arg(1), renumbered.arg(QStringLiteral("99999999999")).arg(2)}},
        {"no numbers before numbers",
         {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("99999999999"), QStringLiteral("1"), QStringLiteral("2")},
         {QStringLiteral("1|P0000001.JPG"), QStringLiteral("2|P0000002.JPG"), QStringLiteral("3|P0000003.JPG"),
          QStringLiteral("4|P0000004.JPG"), QStringLiteral("5|P0000005.JPG")},
         {renumbered.arg(QStringLiteral("abc")).arg(3), renumbered.arg(QStringLiteral("0")).arg(4),
          renumbered.arg(QStringLiteral("99999999999")).arg(5)}},
        {"a serial repeated",
         {QStringLiteral("2"), QStringLiteral("2")},
         {QStringLiteral("2|P0000002.JPG")},
         {QStringLiteral("写真 (シリアル番号 '2') を書き込めませんでした (番号 2 の写真が既にあります)。")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(save).removeRecursively();
        QString body;
        for (int i = 0; i < c.serials.size(); ++i) {
            body += QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>IMG%2.JPG</写真ファイル名>"
                                   "<メディア番号>1</メディア番号></写真ファイル情報>"
                                   "<撮影工種区分><写真-大分類>工事</写真-大分類><写真タイトル>T</写真タイトル></撮影工種区分></写真情報>")
                        .arg(c.serials.at(i))
                        .arg(i + 1);
            WriteSource(QStringLiteral("PIC/IMG%1.JPG").arg(i + 1), "p");
        }
        WritePhotoXml(body);
        auto x = PhotoDriver(photoimport::kReadNew, save);
        ASSERT_TRUE(x->ImportXML()) << Findings(*x).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(PhotoRows(), c.rows);
        EXPECT_EQ(Findings(*x), c.findings);
    }
}
