// The photo file reader of the older edition.

#include "CImportXMLPHOTO_02.h"
#include "PhotoReaderFixture.h"

namespace ob::test {
namespace {

// A photo element of the older edition; empty parts are left out.
QString Photo(const QString& fileInfo, const QString& classes = {}, const QString& rest = {})
{
    // The classes element is written even when classes is empty, so a photo without classes still
    // has an empty 撮影工種区分. One arg call fills the three places together, so a percent sign in a
    // text is not filled a second time.
    return QStringLiteral("<写真情報><写真ファイル情報>%1</写真ファイル情報>"
                          "<撮影工種区分>%2</撮影工種区分>%3</写真情報>")
        .arg(fileInfo, classes, rest);
}

// An empty argument still gives its element, without text: a test with an empty serial number
// covers an empty element, not an absent one.
QString FileInfo(const QString& serial, const QString& name, const QString& medium)
{
    return QStringLiteral("<シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                          "<メディア番号>%3</メディア番号>")
        .arg(serial, name, medium);
}

class PhotoReader02 : public PhotoReaderFixture<import::CImportXMLPHOTO_02> {
protected:
    // The edition is the version that Read puts on the root element.
    PhotoReader02() : PhotoReaderFixture(QStringLiteral("02")) {}
};

TEST_F(PhotoReader02, StoresAPhotoWithItsFoldersDrawingsNotesAndFiles)
{
    // June has 30 days, so 2004-06-31 has the form of a date but is none. The empty 写真区分 between
    // 大分類 and 工種 leaves a gap in the folder levels, which must not break the chain from A to C.
    Read(QStringLiteral("<基礎情報><写真フォルダ名>PIC</写真フォルダ名><参考図フォルダ名>DRA</参考図フォルダ名>"
                        "<適用基準>土木201003-01</適用基準></基礎情報>") +
         Photo(FileInfo(QStringLiteral("12"), QStringLiteral("IMG0001.JPG"), QStringLiteral("1")),
               QStringLiteral("<写真-大分類>A</写真-大分類><写真区分></写真区分><工種>C</工種>"
                              "<写真タイトル>T</写真タイトル><工種区分予備>F1</工種区分予備><工種区分予備>F2</工種区分予備>"),
               QStringLiteral("<付加情報><参考図ファイル名>a.jpg</参考図ファイル名><付加情報予備>N1</付加情報予備>"
                              "<付加情報予備>N2</付加情報予備></付加情報>"
                              "<付加情報><参考図ファイル名>b.PNG</参考図ファイル名></付加情報>"
                              "<撮影情報><撮影箇所>P</撮影箇所><撮影年月日>2004-06-31</撮影年月日></撮影情報>"
                              "<その他><請負者説明文>C</請負者説明文><写真情報予備>R</写真情報予備></その他>")));
    EXPECT_EQ(reader.StandardTypeName(), QStringLiteral("土木201003-01"));
    // Serial 12 gives both the identifier and the stored name: P, seven digits and the extension
    // as it was written. The photo belongs to the deepest folder, C with FolderID 2, and is the
    // first there, at position 0. The empty ShootDate shows that a bad date does not cost the
    // photo its row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, PicFileTitle, Place, "
                                  "ShootDate, ContractorNote, Folder2 FROM tPicInfo")),
              QStringList{QStringLiteral("12|12|P0000012.JPG|2|0|T|P||C|")});
    // A then C at level 3 under A.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FolderID, ParentID, Namae FROM tPicInfoFolder ORDER BY FolderID")),
              (QStringList{QStringLiteral("1|0|A"), QStringLiteral("2|1|C")}));
    // Drawings are numbered from 1, independently of serial 12, and keep the case of their
    // extension. Both notes of the first drawing share one column, joined by CR LF.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewNo, DraFileName, DraFileNote FROM tPicInfoDra ORDER BY ViewNo")),
              (QStringList{QStringLiteral("1|D0000001.jpg|N1\r\nN2"), QStringLiteral("2|D0000002.PNG|")}));
    // Unlike the drawing notes, each reserve text of the classes gets a row of its own.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewNo, Note FROM tPicInfoFolderNote ORDER BY ViewNo")),
              (QStringList{QStringLiteral("1|F1"), QStringLiteral("2|F2")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Note FROM tPicInfoNote")), QStringList{QStringLiteral("R")});
    // The source folders are the PIC and DRA named in the basic information. The drawings have no
    // medium number in the XML, so they are fetched from their photo's medium, 1.
    EXPECT_EQ(Copies(), (QStringList{QStringLiteral("1 /PIC/IMG0001.JPG /PHOTO/PIC/P0000012.JPG"),
                                     QStringLiteral("1 /DRA/a.jpg /PHOTO/DRA/D0000001.jpg"),
                                     QStringLiteral("1 /DRA/b.PNG /PHOTO/DRA/D0000002.PNG")}));
    EXPECT_EQ(reader.StartMediaNo(), 1);
    EXPECT_EQ(reader.EndMediaNo(), 1);
    EXPECT_FALSE(reader.CutString);
    // Progress over the three children of the basic information, 50 to 90.
    EXPECT_EQ(owner.progress, (std::vector<float>{50.0f, 50.0f + 40.0f / 3, 50.0f + 80.0f / 3}));
}

TEST_F(PhotoReader02, ConstructionGroupsAreReadEvenWhenTheirFirstTextIsEmpty)
{
    // Both groups open with an empty element (発注年度 and 請負者名), so a reader that took an empty first
    // text for a missing group would lose N1 and 9.
    Read(QStringLiteral("<工事情報><工事件名等><発注年度></発注年度><工事番号>N1</工事番号><工事名称>名</工事名称>"
                        "<工期開始日>2004-06-31</工期開始日><工期終了日>2005-03-31</工期終了日></工事件名等>"
                        "<請負者情報><請負者名></請負者名><請負者コード>9</請負者コード></請負者情報>"
                        "<請負者備考>備考</請負者備考></工事情報>"));
    // A good date is stored without its hyphens, 2005-03-31 as 20050331. The impossible start date
    // leaves its column empty while the rest of the row is kept.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, KojiNendo, KojiNo, KojiName, KojiBegin, KojiEnd, CompCode, compnote "
                                  "FROM tManageInfo")),
              QStringList{QStringLiteral("1||N1|名||20050331|9|備考")});
    EXPECT_EQ(FindingTexts(), QStringList{QStringLiteral("工事情報の工期開始日 '2004-06-31' は日付ではないため、読み込みませんでした。")});
}

TEST_F(PhotoReader02, PhotoFileInformationIsReadEvenWithoutASerialNumber)
{
    // There is no basic information in this body, so the source folder PIC expected below does not
    // come from the file.
    Read(Photo(FileInfo(QString(), QStringLiteral("X.JPG"), QStringLiteral("2"))));
    // An empty serial counts as 0 for the identifier and the new file name, while SerialNo itself
    // stays empty.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, SerialNo, PicFileName, MediaNo FROM tPicInfo")),
              QStringList{QStringLiteral("0||P0000000.JPG|2")});
    EXPECT_EQ(Copies(), QStringList{QStringLiteral("2 /PIC/X.JPG /PHOTO/PIC/P0000000.JPG")});
}

TEST_F(PhotoReader02, AFailedPhotoLeavesNoRowsNorFilesAndIsAFinding)
{
    // The second photo repeats serial 5: its copy must not replace the
    // first's file. The third's medium number is no number.
    Read(Photo(FileInfo(QStringLiteral("5"), QStringLiteral("first.jpg"), QStringLiteral("1"))) +
         Photo(FileInfo(QStringLiteral("5"), QStringLiteral("second.jpg"), QStringLiteral("3")),
               QStringLiteral("<写真-大分類>Only</写真-大分類>"),
               QStringLiteral("<付加情報><参考図ファイル名>d.jpg</参考図ファイル名></付加情報>")) +
         Photo(FileInfo(QStringLiteral("6"), QStringLiteral("third.jpg"), QStringLiteral("x"))) +
         Photo(FileInfo(QStringLiteral("7"), QStringLiteral("fourth.jpg"), QStringLiteral("2"))));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("5|P0000005.jpg"), QStringLiteral("7|P0000007.jpg")}));
    // The drawing d.jpg and the folder Only belong to the second photo alone, so a count of 0 in
    // both tables shows that its rollback covers more than the tPicInfo row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tPicInfoDra")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tPicInfoFolder")), QStringList{QStringLiteral("0")});
    // Neither second.jpg nor d.jpg may stay registered. A leftover second.jpg would have the same
    // target as first.jpg, P0000005.jpg.
    EXPECT_EQ(Copies(), (QStringList{QStringLiteral("1 /PIC/first.jpg /PHOTO/PIC/P0000005.jpg"),
                                     QStringLiteral("2 /PIC/fourth.jpg /PHOTO/PIC/P0000007.jpg")}));
    const QStringList findings = FindingTexts();
    // The assertion stops the test here when the count is wrong, because the lines below index the
    // list.
    ASSERT_EQ(findings.size(), 2) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(findings[0].contains(QStringLiteral("シリアル番号 '5'")));
    EXPECT_TRUE(findings[1].contains(QStringLiteral("シリアル番号 '6'")));
    // The rolled-back photos' media do not count.
    EXPECT_EQ(reader.StartMediaNo(), 1);
    // The highest medium is 2, from photo 7. It would be 3 if the rolled-back second photo
    // counted.
    EXPECT_EQ(reader.EndMediaNo(), 2);
}

TEST_F(PhotoReader02, FoldersAndPositionsAfterARolledBackPhoto)
{
    // The repeated serial 5 rolls back folder B with it: photo 6 makes it
    // again, and the positions in each folder count stored photos only.
    const auto photo = [](const char* serial, const char* folder) {
        // The file name stays empty because only folders and positions matter here.
        return Photo(FileInfo(QLatin1String(serial), QString(), QStringLiteral("1")),
                     QStringLiteral("<写真-大分類>%1</写真-大分類>").arg(QLatin1String(folder)));
    };
    // Photo 5 makes folder 1 (A). The repeated 5 makes B and loses it again, so photo 6 gets B as
    // folder 2 at position 0. Photo 7 finds B through its small b and takes position 1, and photo
    // 8 takes position 1 in A.
    Read(photo("5", "A") + photo("5", "B") + photo("6", "B") + photo("7", "b") + photo("8", "A"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT FolderID, ParentID, Namae FROM tPicInfoFolder ORDER BY FolderID")),
              (QStringList{QStringLiteral("1|0|A"), QStringLiteral("2|0|B")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, FolderID, ViewNo FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("5|1|0"), QStringLiteral("6|2|0"), QStringLiteral("7|2|1"),
                           QStringLiteral("8|1|1")}));
}

TEST_F(PhotoReader02, NamesThatAreNotSingleNamesAreNotCopied)
{
    // Only the extension of the path survives, in P0000001.jpg.
    Read(Photo(FileInfo(QStringLiteral("1"), QStringLiteral("../../etc/x.jpg"), QStringLiteral("1"))));
    // The row keeps the new name, never the path read.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo")),
              QStringList{QStringLiteral("1|P0000001.jpg")});
    // The photo keeps its row but registers no copy, and the one finding below tells of it.
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_EQ(FindingTexts().size(), 1);
}

TEST_F(PhotoReader02, AddedPhotosTakeTheNextIdentifier)
{
    // The existing row holds 7 as its highest identifier, so the next one is 8. The serial 1 of
    // the file is replaced everywhere: in PicInfoID, SerialNo and the new file name.
    db.exec(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo) VALUES (7, '7')"));
    // ReadType must be set before Read, which runs the whole import.
    reader.ReadType = 1;
    Read(Photo(FileInfo(QStringLiteral("1"), QStringLiteral("a.jpg"), QStringLiteral("1"))));
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, SerialNo, PicFileName FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("7|7|"), QStringLiteral("8|8|P0000008.jpg")}));
}

TEST_F(PhotoReader02, OtherVersionsAreNotRead)
{
    // The version is compared as exact text: 2 and 02 with a trailing blank are refused although
    // they are the same number.
    for (const QString& version : {QStringLiteral("2"), QStringLiteral("02 "), QStringLiteral("03")}) {
        // ReadVersion also asserts that ImportXML returns true, so a foreign version is skipped
        // without counting as a failure.
        ReadVersion(Photo(FileInfo(QStringLiteral("1"), QStringLiteral("a.jpg"), QStringLiteral("1"))), version);
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringList{QStringLiteral("0")}) << version.toStdString();
    }
    EXPECT_EQ(reader.StartMediaNo(), 0);
    EXPECT_EQ(reader.EndMediaNo(), 0);
}

TEST(PhotoReaderClip, ClipToBytesKeepsWholeCharactersOf255Bytes)
{
    // Lengths are in characters, the limit in bytes. With two bytes each, 127 characters take 254
    // bytes and a 128th would need 256. In the third case the last character would fill bytes 255
    // and 256, so it goes as a whole and 254 remain. In the fourth, 255 bytes keep 55 blanks,
    // which the trim then removes.
    struct Case {
        QString text;
        int length;
    } cases[] = {
        {QString(300, QChar(0x3042)), 127},                                 // double-byte: 254 bytes
        {QString(300, QLatin1Char('a')), 255},                              // single-byte
        {QString(254, QLatin1Char('a')) + QChar(0x3042), 254},              // split lead byte dropped
        {QString(200, QLatin1Char('a')) + QString(100, QLatin1Char(' ')), 200}, // cut, then trimmed
        {QStringLiteral(" short "), 7},                                     // not cut, not trimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(import::CImportXMLPHOTO_02::ClipToBytes(c.text).size(), c.length) << c.text.left(3).toStdString();
}

TEST(PhotoReaderClip, OnlyClipToLengthSetsCutString)
{
    import::CImportXMLPHOTO_02 reader;
    // Exactly 255 characters still fit, so the flag stays off; 300 are cut to 255 and set it.
    EXPECT_EQ(reader.ClipToLength(QString(255, QLatin1Char('a'))).size(), 255);
    EXPECT_FALSE(reader.CutString);
    EXPECT_EQ(reader.ClipToLength(QString(300, QLatin1Char('a'))).size(), 255);
    EXPECT_TRUE(reader.CutString);
}

TEST_F(PhotoReader02, WindowEventsRunByTheClockNotForEveryPhoto)
{
    QString body;
    for (int n = 1; n <= 300; ++n)
        body += Photo(FileInfo(QString::number(n), QStringLiteral("IMG%1.JPG").arg(n), QStringLiteral("1")));
    // Both helpers must exist before Read: the clock so that time stands still during the import,
    // the counter so that its event is already waiting.
    StillClock clock;
    EventLoopTurns turns;
    Read(body);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringList{QStringLiteral("300")});
    // With the clock still, waiting events run once for 300 photos; letting them run per photo
    // would count far more turns.
    EXPECT_EQ(turns.turns, 1);
}

} // namespace
} // namespace ob::test
