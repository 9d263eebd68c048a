// The photo file reader of the newer edition.

#include "CImportXMLPHOTO_03.h"
#include "PhotoReaderFixture.h"

namespace ob::test {
namespace {

// A photo element of the newer edition: its file information, then the rest.
QString Photo(const QString& serial, const QString& name, const QString& medium, const QString& rest = {})
{
    // Unlike the older edition's helper, this one adds no classes element: whatever follows the
    // file information comes in rest.
    return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                          "<メディア番号>%3</メディア番号></写真ファイル情報>%4</写真情報>")
        .arg(serial, name, medium, rest);
}

class PhotoReader03 : public PhotoReaderFixture<import::CImportXMLPHOTO_03> {
protected:
    // This edition's version on the root is 03, and Read writes it.
    PhotoReader03() : PhotoReaderFixture(QStringLiteral("03")) {}
};

TEST_F(PhotoReader03, StoresPhotosDrawingsNoteLinesAndTags)
{
    Read(QStringLiteral("<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>"
                        "<適用要領基準>土木201003-01</適用要領基準></基礎情報>"
                        "<工事情報><工事件名等><工事名称>読まない</工事名称></工事件名等></工事情報>"
                        "<ソフトメーカ用TAG>A</ソフトメーカ用TAG>") +
         QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>12</シリアル番号><写真ファイル名>IMG0001.JPG</写真ファイル名>"
                        "<写真ファイル日本語名>現場.JPG</写真ファイル日本語名><メディア番号>1</メディア番号></写真ファイル情報>"
                        "<撮影工種区分><写真-大分類>工事</写真-大分類><写真区分></写真区分><工種>舗装工</工種>"
                        "<写真タイトル>T</写真タイトル><工種区分予備>F1</工種区分予備></撮影工種区分>"
                        "<付加情報><参考図ファイル名>a.jpg</参考図ファイル名><参考図タイトル>位置図</参考図タイトル>"
                        "<付加情報予備>A&#13;&#10;&#13;&#10;B</付加情報予備></付加情報>"
                        "<付加情報><参考図ファイル名>b.PNG</参考図ファイル名><付加情報予備>C</付加情報予備>"
                        "<付加情報予備>D</付加情報予備></付加情報>"
                        "<撮影情報><撮影箇所>No.10</撮影箇所><撮影年月日>2004-06-31</撮影年月日></撮影情報>"
                        "<代表写真>1</代表写真><施工管理値>50mm</施工管理値><請負者説明文>説明</請負者説明文></写真情報>") +
         QStringLiteral("<ソフトメーカ用TAG></ソフトメーカ用TAG><ソフトメーカ用TAG>B</ソフトメーカ用TAG>") +
         Photo(QStringLiteral("13"), QStringLiteral("IMG0002.JPG"), QStringLiteral("3")));
    EXPECT_EQ(reader.StandardTypeName(), QStringLiteral("土木201003-01"));
    // Photo 12 lies in folder 2, 舗装工 under 工事, and also keeps the class texts in its own row.
    // Photo 13 has no classes, so its folder is 0 and the texts from Folder1 on are empty.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, SerialNo, PicFileName, PicFileNameJP, FolderID, ViewNo, Folder1, "
                                  "Folder3, PicFileTitle, Place, ShootDate, KeyFlags, ManagedVal, ContractorNote "
                                  "FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("12|12|P0000012.JPG|現場.JPG|2|0|工事|舗装工|T|No.10||1|50mm|説明"),
                           QStringLiteral("13|13|P0000013.JPG||0|0||||||||")}));
    // DraFileNote stays empty for both drawings because this edition keeps their notes as lines in
    // tPicInfoDraNote. The print columns are 1 although the XML says nothing of them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewNo, DraFileName, DraFileTitle, DraFileNote, DraFilePrint1, DraFilePrint3 "
                                  "FROM tPicInfoDra ORDER BY ViewNo")),
              (QStringList{QStringLiteral("1|D0000001.jpg|位置図||1|1"), QStringLiteral("2|D0000002.PNG|||1|1")}));
    // Pieces at CR LF (character references: a literal one reaches the reader as
    // LF) count their empty ones; two reserve elements are two lines.
    EXPECT_EQ(Rows(QStringLiteral("SELECT draviewno, ViewNo, Note FROM tPicInfoDraNote ORDER BY draviewno, ViewNo")),
              (QStringList{QStringLiteral("1|1|A"), QStringLiteral("1|3|B"), QStringLiteral("2|1|C"),
                           QStringLiteral("2|2|D")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, ViewNo, Note FROM tPicInfoFolderNote")),
              QStringList{QStringLiteral("12|1|F1")});
    // The 工事名称 in the input must not reach tManageInfo; this edition's reader leaves that table
    // alone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tManageInfo")), QStringList{QStringLiteral("0")});
    // The empty tag is neither stored nor counted, so B gets number 2 and not 3.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SoftMakerTag, vno FROM tPicInfoSoft ORDER BY ID")),
              (QStringList{QStringLiteral("A|1"), QStringLiteral("B|2")}));
    // The folder is given as PHOTO/PIC, yet the source path expected is /PIC: the leading PHOTO
    // does not appear in it. The drawings again use medium 1 of their photo.
    EXPECT_EQ(Copies(), (QStringList{QStringLiteral("1 /PIC/IMG0001.JPG /PHOTO/PIC/P0000012.JPG"),
                                     QStringLiteral("1 /DRA/a.jpg /PHOTO/DRA/D0000001.jpg"),
                                     QStringLiteral("1 /DRA/b.PNG /PHOTO/DRA/D0000002.PNG"),
                                     QStringLiteral("3 /PIC/IMG0002.JPG /PHOTO/PIC/P0000013.JPG")}));
    // The range spans the media of both stored photos, 1 and 3.
    EXPECT_EQ(reader.StartMediaNo(), 1);
    EXPECT_EQ(reader.EndMediaNo(), 3);
    EXPECT_FALSE(reader.CutString);
    // The date that is none is not stored, and told by its photo.
    EXPECT_EQ(FindingTexts(),
              QStringList{QStringLiteral("写真 (シリアル番号 '12') の撮影年月日 '2004-06-31' は日付ではないため、読み込みませんでした。")});
    // Progress once per child of the root, before it is read: seven children, 50 to 90.
    ASSERT_EQ(owner.progress.size(), 7u);
    EXPECT_EQ(owner.progress.front(), 50.0f);
    // The last report comes before the seventh child is read, so it stands at 6/7 of the way,
    // about 84.3, and never reaches 90 here.
    EXPECT_FLOAT_EQ(owner.progress.back(), 50.0f + 40.0f * 6 / 7);
}

TEST_F(PhotoReader03, TagsAddedToAProjectWithTagsAreNumberedFromOneAgain)
{
    // ID and vno are counted apart. The new tag takes ID 5 after the existing 4, but its vno
    // starts at 1 again, so vno alone does not identify a row.
    db.exec(QStringLiteral("INSERT INTO tPicInfoSoft (ID, SoftMakerTag, vno) VALUES (4, 'old', 1)"));
    Read(QStringLiteral("<ソフトメーカ用TAG>new</ソフトメーカ用TAG>"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SoftMakerTag, vno FROM tPicInfoSoft ORDER BY ID")),
              (QStringList{QStringLiteral("4|old|1"), QStringLiteral("5|new|1")}));
}

TEST_F(PhotoReader03, CharacterCutsSetCutStringAndByteCutsDoNot)
{
    // The same 300 wide characters show both limits: 127 remain after a cut at 255 bytes, 255
    // after a cut at 255 characters.
    const QString wide(300, QChar(0x3042));
    const QString narrow(300, QLatin1Char('a'));
    // Byte cuts first: they leave CutString alone.
    Read(Photo(QStringLiteral("1"), QStringLiteral("a.jpg"), QStringLiteral("1"),
               QStringLiteral("<撮影情報><撮影箇所>%1</撮影箇所></撮影情報>").arg(wide)) +
         Photo(QStringLiteral("2"), QStringLiteral("b.jpg"), QStringLiteral("1"),
               QStringLiteral("<撮影情報><撮影箇所>%1</撮影箇所></撮影情報>").arg(narrow)));
    // Place is cut by bytes, so the wide text keeps 127 characters and the narrow one 255.
    EXPECT_EQ(Rows(QStringLiteral("SELECT length(Place) FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("127"), QStringLiteral("255")}));
    EXPECT_FALSE(reader.CutString);

    // Each text the edition cuts by characters sets CutString on its own.
    const QString cases[] = {
        QStringLiteral("<撮影工種区分><写真タイトル>%1</写真タイトル></撮影工種区分>"),
        QStringLiteral("<撮影工種区分><写真-大分類>%1</写真-大分類></撮影工種区分>"),
        QStringLiteral("<付加情報><参考図タイトル>%1</参考図タイトル></付加情報>"),
        QStringLiteral("<代表写真>%1</代表写真>"),
        QStringLiteral("<施工管理値>%1</施工管理値>"),
        QStringLiteral("<請負者説明文>%1</請負者説明文>"),
    };
    // The number is raised before use, so the cases have serials 11 to 16, clear of the photos 1
    // and 2 already stored. A repeated serial would roll the photo back.
    int serial = 10;
    for (const QString& c : cases) {
        // The reader is shared by all cases, so a flag left on by one cut would let the next case
        // pass without a cut.
        reader.CutString = false;
        Read(Photo(QString::number(++serial), QString(), QStringLiteral("1"), c.arg(wide)));
        EXPECT_TRUE(reader.CutString) << c.toStdString();
    }
    // Serial 11 is the first case, the photo title. Its 255 wide characters take 510 bytes, which
    // shows that this limit counts characters.
    EXPECT_EQ(Rows(QStringLiteral("SELECT length(PicFileTitle) FROM tPicInfo WHERE PicInfoID = 11")),
              QStringList{QStringLiteral("255")});
}

TEST_F(PhotoReader03, FileInformationIsReadEvenWithoutASerialNumber)
{
    // Without a serial the photo gets identifier 0 and the name P0000000.JPG, and its file is
    // still copied from the medium given.
    Read(Photo(QString(), QStringLiteral("X.JPG"), QStringLiteral("2")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, SerialNo, PicFileName, MediaNo FROM tPicInfo")),
              QStringList{QStringLiteral("0||P0000000.JPG|2")});
    EXPECT_EQ(Copies(), QStringList{QStringLiteral("2 /PIC/X.JPG /PHOTO/PIC/P0000000.JPG")});
}

TEST_F(PhotoReader03, AFailedPhotoLeavesNoRowsNorFilesAndIsAFinding)
{
    // The second photo repeats serial 5; the third's medium number is no
    // number; the fourth's name is a path.
    Read(Photo(QStringLiteral("5"), QStringLiteral("first.jpg"), QStringLiteral("1")) +
         Photo(QStringLiteral("5"), QStringLiteral("second.jpg"), QStringLiteral("3"),
               QStringLiteral("<付加情報><参考図ファイル名>d.jpg</参考図ファイル名><付加情報予備>N</付加情報予備></付加情報>")) +
         Photo(QStringLiteral("6"), QStringLiteral("third.jpg"), QStringLiteral("x")) +
         Photo(QStringLiteral("7"), QStringLiteral("../../etc/x.jpg"), QStringLiteral("2")));
    // Photo 7 stays although its name is a path: a bad name costs only the copy, while a repeated
    // serial or a bad medium number costs the whole photo.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("5|P0000005.jpg"), QStringLiteral("7|P0000007.jpg")}));
    // One sum covers both tables, since counts cannot be negative: 0 means that neither d.jpg nor
    // its note line N outlived the rollback.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM tPicInfoDra) + (SELECT COUNT(*) FROM tPicInfoDraNote)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Copies(), QStringList{QStringLiteral("1 /PIC/first.jpg /PHOTO/PIC/P0000005.jpg")});
    const QStringList findings = FindingTexts();
    // Findings come in the order of the photos, and the indexing below needs all three.
    ASSERT_EQ(findings.size(), 3) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(findings[0].contains(QStringLiteral("シリアル番号 '5'")));
    EXPECT_TRUE(findings[1].contains(QStringLiteral("シリアル番号 '6'")));
    EXPECT_TRUE(findings[2].contains(QStringLiteral("../../etc/x.jpg")));
    EXPECT_EQ(reader.StartMediaNo(), 1);
    // Medium 2 belongs to photo 7, which counts because its row is stored, even though no file is
    // copied. Medium 3 of the rolled-back photo does not count.
    EXPECT_EQ(reader.EndMediaNo(), 2);
}

TEST_F(PhotoReader03, OnlyVersion03IsRead)
{
    // Only the exact text 03 is accepted: neither the bare number 3 nor a trailing blank will do,
    // and the older edition is left to its own reader.
    for (const QString& version : {QStringLiteral("3"), QStringLiteral("03 "), QStringLiteral("02")}) {
        ReadVersion(Photo(QStringLiteral("1"), QStringLiteral("a.jpg"), QStringLiteral("1")), version);
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringList{QStringLiteral("0")})
            << version.toStdString();
    }
}

TEST_F(PhotoReader03, WindowEventsRunByTheClockNotForEveryPhoto)
{
    // Each photo has its own serial, so none is rolled back and all 300 rows must arrive.
    QString body;
    for (int n = 1; n <= 300; ++n)
        body += Photo(QString::number(n), QStringLiteral("IMG%1.JPG").arg(n), QStringLiteral("1"));
    // The clock is stopped before the import starts, so the pace comes due a single time and the
    // counter below must show one turn.
    StillClock clock;
    EventLoopTurns turns;
    Read(body);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringList{QStringLiteral("300")});
    EXPECT_EQ(turns.turns, 1);
}

} // namespace
} // namespace ob::test
