// The photo file reader of the first edition: flat photo elements.

#include "CImportXMLPHOTO_01.h"
#include "PhotoReaderFixture.h"

namespace ob::test {
namespace {

// A photo element of the first edition: serial, file name, medium, then the rest.
QString Photo(const QString& serial, const QString& name, const QString& medium, const QString& rest = {})
{
    // The multi-argument arg fills all four places in one pass, so a percent sign in a value is
    // not taken for a place. The rest goes in as raw XML, so a caller must pass whole, well-formed
    // elements; left out, the photo has just its first three.
    return QStringLiteral("<写真情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                          "<メディア番号>%3</メディア番号>%4</写真情報>")
        .arg(serial, name, medium, rest);
}

// The base is a template on the reader, so the reader member in these tests is the first edition's
// own class.
class PhotoReader01 : public PhotoReaderFixture<import::CImportXMLPHOTO_01> {
protected:
    PhotoReader01() : PhotoReaderFixture(QStringLiteral("01")) {}
};

// The first photo fills nearly every item; the second has little beyond a date, so its row shows
// what stays blank or 0 when elements are missing.
TEST_F(PhotoReader01, StoresEveryItemOfAFlatPhoto)
{
    reader.ProgressMin = 10;
    reader.ProgressMax = 40;
    Read(QStringLiteral("<基礎情報><DTDバージョン>01</DTDバージョン><写真フォルダ名>PIC</写真フォルダ名></基礎情報>") +
         Photo(QStringLiteral("12"), QStringLiteral("IMG0001.JPG"), QStringLiteral("2"),
               QStringLiteral("<写真整理フラグ>F</写真整理フラグ><写真ファイル情報予備>FN</写真ファイル情報予備>"
                              "<写真-大分類>工事</写真-大分類><写真区分></写真区分><工種>舗装工</工種>"
                              "<写真タイトル>T</写真タイトル><工種区分予備1>K1</工種区分予備1><工種区分予備3>K3</工種区分予備3>"
                              "<付加情報予備>早すぎる</付加情報予備>"
                              "<参考図1>a.jpg</参考図1><参考図3>c.PNG</参考図3><付加情報予備>注記</付加情報予備>"
                              "<撮影箇所>No.10</撮影箇所><撮影年月日>2004-06-15</撮影年月日><フィルム番号>3</フィルム番号>"
                              "<コマ番号>7</コマ番号><撮影情報予備>S</撮影情報予備><施工管理値>50mm</施工管理値>"
                              "<施工管理値予備>M</施工管理値予備><状況説明予備>状況</状況説明予備>"
                              "<請負者説明文>説明</請負者説明文><発注者説明文>指示</発注者説明文>"
                              "<写真情報予備1>R1</写真情報予備1><写真情報予備2>R2</写真情報予備2>"
                              "<写真MIME>image/jpeg</写真MIME><参考図2-MIME>image/png</参考図2-MIME>"
                              "<参考図3-MIME>image/gif</参考図3-MIME>")) +
         Photo(QStringLiteral("13"), QStringLiteral("IMG0002.JPG"), QStringLiteral("2"),
               QStringLiteral("<撮影年月日>2004-06-31</撮影年月日>")));
    // Stored names come from the serial, padded to seven digits, with the extension kept as
    // written: 12 and IMG0001.JPG give P0000012.JPG. Dates lose their hyphens, 2004-06-15 becoming
    // 20040615. June has 30 days, so photo 13 gets a blank ShootDate but keeps its row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, PicFileName, MediaNo, OldFlag, PicFileNote, FolderID, Folder1, "
                                  "Folder3, PicFileTitle, Place, ShootDate, OldFilmNo, OldKomaNo, ManagedVal, StateNote, "
                                  "ContractorNote, OldOrderNote, PicFileMIME FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("12|P0000012.JPG|2|F|FN|2|工事|舗装工|T|No.10|20040615|3|7|50mm|状況|説明|指示|image/jpeg"),
                           QStringLiteral("13|P0000013.JPG|2|||0||||||||||||")}));
    // 参考図2-MIME names the second drawing read, the one of 参考図3; there
    // is no third for 参考図3-MIME. The note read before any drawing is lost.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewNo, DraFileName, DraFileMIME, DraFileNote, DraFilePrint1, DraFilePrint2, "
                                  "DraFilePrint3 FROM tPicInfoDra ORDER BY ViewNo")),
              (QStringList{QStringLiteral("1|D0000001.jpg||注記|0|0|0"), QStringLiteral("2|D0000002.PNG|image/png||0|0|0")}));
    // The note that is kept stands after both drawings in the input, yet belongs to drawing 1: a
    // note does not simply go to the drawing read just before it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT draviewno, ViewNo, Note FROM tPicInfoDraNote")),
              QStringList{QStringLiteral("1|1|注記")});
    // ViewNo counts the notes in reading order and ignores the digit in the element name: 工種区分予備1
    // and 工種区分予備3 become 1 and 2. The literal letter in each SELECT tells which table a row came
    // from.
    EXPECT_EQ(Rows(QStringLiteral("SELECT 'F', ViewNo, Note FROM tPicInfoFolderNote UNION ALL "
                                  "SELECT 'S', ViewNo, Note FROM tPicInfoShootNote UNION ALL "
                                  "SELECT 'M', ViewNo, Note FROM tPicInfoManageNote UNION ALL "
                                  "SELECT 'R', ViewNo, Note FROM tPicInfoNote")),
              (QStringList{QStringLiteral("F|1|K1"), QStringLiteral("F|2|K3"), QStringLiteral("S|1|S"),
                           QStringLiteral("M|1|M"), QStringLiteral("R|1|R1"), QStringLiteral("R|2|R2")}));
    // Each line is the medium, the source on it and the target. A photo comes before its drawings,
    // and photo 13 is still copied although its date was refused.
    EXPECT_EQ(Copies(), (QStringList{QStringLiteral("2 /PIC/IMG0001.JPG /PHOTO/PIC/P0000012.JPG"),
                                     QStringLiteral("2 /DRA/a.jpg /PHOTO/DRA/D0000001.jpg"),
                                     QStringLiteral("2 /DRA/c.PNG /PHOTO/DRA/D0000002.PNG"),
                                     QStringLiteral("2 /PIC/IMG0002.JPG /PHOTO/PIC/P0000013.JPG")}));
    // Both photos lie on medium 2, so the first and the last medium are the same.
    EXPECT_EQ(reader.StartMediaNo(), 2);
    EXPECT_EQ(reader.EndMediaNo(), 2);
    // The date that is none is not stored, and told by its photo.
    EXPECT_EQ(FindingTexts(),
              QStringList{QStringLiteral("写真 (シリアル番号 '13') の撮影年月日 '2004-06-31' は日付ではないため、読み込みませんでした。")});
    // Three elements stand under the root, the basic information and two photos, so the range 10
    // to 40 is parted into steps of 10. The value is told as each step begins, which is why 40
    // itself does not appear.
    EXPECT_EQ(owner.progress, (std::vector<float>{10.0f, 20.0f, 30.0f}));
}

// The name is 300 hiragana of two bytes each in CP932, 600 bytes in all. 127 characters, 254
// bytes, are kept; SQLite's length counts characters, hence 127 in the row.
TEST_F(PhotoReader01, ConstructionInformationIsCutByBytesWithoutReport)
{
    Read(QStringLiteral("<工事情報><発注年度></発注年度><工事番号>N1</工事番号><河川路線名等>国道1号</河川路線名等>"
                        "<工事名称>%1</工事名称><工期開始日>2004-06-31</工期開始日><工期終了日>2005-03-31</工期終了日>"
                        "<発注者-大分類>国</発注者-大分類><発注者コード>1</発注者コード><請負者名>請負</請負者名>"
                        "<発注者備考>発注備考</発注者備考><請負者備考>請負備考</請負者備考></工事情報>")
             .arg(QString(300, QChar(0x3042))));
    // The start date that does not exist leaves only its own column blank; the end date beside it
    // is still stored.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, KojiNendo, KojiNo, KojiRosen, length(KojiName), KojiBegin, KojiEnd, "
                                  "OrderName1, OrderCode, CompName, ordernote, compnote FROM tManageInfo")),
              QStringList{QStringLiteral("1||N1|国道1号|127||20050331|国|1|請負|発注備考|請負備考")});
    // The name was cut, yet the flag stays false and the one finding below is about the date: this
    // cut is silent.
    EXPECT_FALSE(reader.CutString);
    EXPECT_EQ(FindingTexts(), QStringList{QStringLiteral("工事情報の工期開始日 '2004-06-31' は日付ではないため、読み込みませんでした。")});
}

TEST_F(PhotoReader01, AnyVersionIsRead)
{
    int serial = 0;
    for (const QString& version : {QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("02"), QString()}) {
        // Each round needs a serial of its own, since a repeated one would be refused and the
        // count at the end would fall short of 4.
        const QString body = Photo(QString::number(++serial), QStringLiteral("a.jpg"), QStringLiteral("1"));
        if (version.isEmpty()) {
            // No DTD_version at all.
            const QString path = root.path() + QStringLiteral("/PHOTO.XML");
            WriteBytes(path, Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
                                                          "<photodata>%1</photodata>\n").arg(body)));
            // The reader gets a bare pointer into the parsed document, so the result is kept in a
            // member that outlives the import call.
            parsed = xml::LoadXmlFile(path);
            reader.Document = parsed.document.get();
            ASSERT_TRUE(reader.ImportXML());
        } else {
            ReadVersion(body, version);
        }
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM tPicInfo")), QStringList{QStringLiteral("4")});
}

TEST_F(PhotoReader01, AFailedPhotoLeavesNoRowsNorFilesAndIsAFinding)
{
    // Four cases in turn: a good photo, a second one with the same serial, a medium number that is
    // no number, and a drawing name that climbs out of its folder. The second carries a drawing
    // and notes, so that rows beyond its own would show if they were left behind.
    Read(Photo(QStringLiteral("5"), QStringLiteral("first.jpg"), QStringLiteral("1")) +
         Photo(QStringLiteral("5"), QStringLiteral("second.jpg"), QStringLiteral("3"),
               QStringLiteral("<参考図1>d.jpg</参考図1><付加情報予備>N</付加情報予備><工種区分予備1>K</工種区分予備1>")) +
         Photo(QStringLiteral("6"), QStringLiteral("third.jpg"), QStringLiteral("x")) +
         Photo(QStringLiteral("7"), QStringLiteral("x.jpg"), QStringLiteral("2"), QStringLiteral("<参考図1>../d.jpg</参考図1>")));
    // Photo 7 stays although its drawing is refused. That drawing is D0000001, so the failed
    // second photo, which had a drawing too, used up no number.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo ORDER BY PicInfoID")),
              (QStringList{QStringLiteral("5|P0000005.jpg"), QStringLiteral("7|P0000007.jpg")}));
    // The drawing whose name is a path keeps its new name and is not copied.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PicInfoID, DraFileName FROM tPicInfoDra")),
              QStringList{QStringLiteral("7|D0000001.jpg")});
    // Counts cannot be negative, so a sum of 0 proves both note tables empty.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM tPicInfoDraNote) + (SELECT COUNT(*) FROM tPicInfoFolderNote)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Copies(), (QStringList{QStringLiteral("1 /PIC/first.jpg /PHOTO/PIC/P0000005.jpg"),
                                     QStringLiteral("2 /PIC/x.jpg /PHOTO/PIC/P0000007.jpg")}));
    const QStringList findings = FindingTexts();
    // The size is asserted first because the lines below index the list; findings come in the
    // order of the photos.
    ASSERT_EQ(findings.size(), 3) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(findings[0].contains(QStringLiteral("シリアル番号 '5'")));
    EXPECT_TRUE(findings[1].contains(QStringLiteral("シリアル番号 '6'")));
    EXPECT_TRUE(findings[2].contains(QStringLiteral("../d.jpg")));
}

} // namespace
} // namespace ob::test
