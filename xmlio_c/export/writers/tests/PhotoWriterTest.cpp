/*
 * Builds a small photo project in a fixture database, runs the two PHOTO.XML writers and the photo
 * loader on it, and checks whole files, element texts, media numbers, file lists, findings and
 * prompts. FillPhotos supplies the rows for most tests and MakeWriter points a writer at them.
 * CreateXMLDoc must succeed first, since UpdateXMLMediaNo and SaveXMLDoc work on the document it
 * builds and return false without one. The rows give the photo order 3, 2, 6, 1, on which the
 * expected texts, media layouts and finding numbers rest, so a changed row in FillPhotos shows up
 * in several tests at once.
 */
#include <gtest/gtest.h>

#include "CExportXMLPHOTO_02.h"
#include "CExportXMLPHOTO_03.h"
#include "PromptService.h"
#include "ProductInfo.h"
#include "PhotoExportData.h"
#include "WriterFixture.h"

#include <tuple>

#include <QFileInfo>
#include "xml/XmlPathComment.h"
#include "xml/XmlReader.h"
#include "xml/XmlWriter.h"

using namespace ob;
using ob::test::ProjectFixture;
using ob::test::ReadText;

namespace {

// Inserts one folder row. A parent of 0 marks a top folder. The level is stored as given and is
// not worked out from the parent, which lets FillPhotos store a level that does not match the
// folder's place.
void AddFolder(ProjectFixture& p, int id, int parent, int level, int viewNo, const char* name)
{
    ProjectFixture::Insert(p.photo, "tPicInfoFolder", "FolderID, ParentID, Level, ViewNo, Namae", {id, parent, level, viewNo, name});
}

// Inserts one photo row. The serial number is the id as text, so the serials in the expected lists
// are also the PicInfoID values used in the UPDATE statements. An empty mime leaves it to the
// version 02 writer to fill 写真MIME itself, and exported 0 keeps the photo out of the document.
void AddPhoto(ProjectFixture& p, int id, int folder, int viewNo, const char* fileName, const char* mime = "",
              int exported = 1)
{
    ProjectFixture::Insert(p.photo, "tPicInfo",
                           "PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, PicFileMIME, Folder1, PicFileTitle, FlagsXMLExport",
                           {id, QString::number(id), folder, viewNo, fileName, mime, "工事", QStringLiteral("写真%1").arg(id), exported});
}

// Folders B (first in display order) with B1 below it, then A; an orphan
// folder and an eleventh level that are never read.
void FillPhotos(ProjectFixture& p)
{
    // Display numbers run against the identifiers: A has id 1 but ViewNo 2, B has id 2 but ViewNo
    // 1. Sorting by FolderID would put photo 1 first and fail the tests.
    AddFolder(p, 1, 0, 1, 2, "A");
    AddFolder(p, 2, 0, 1, 1, "B");
    AddFolder(p, 3, 2, 2, 1, "B1");
    // No folder has the id 99, so no path from a top folder leads here, and photo 5 must stay out
    // although it is flagged for export.
    AddFolder(p, 4, 99, 2, 1, "orphan");
    // The parent B1 exists and is at level 2, so it is the stored Level of 11 that keeps this
    // folder and its photo 7 out, not a broken parent link.
    AddFolder(p, 5, 3, 11, 1, "too deep");
    AddPhoto(p, 1, 1, 1, "P0000001.JPG");
    // Photos 2 and 3 cover the two spellings of the extension. With no stored mime, .TIF is
    // expected as image/tiff but .tiff as image/jpeg. Their display numbers also put 3 ahead of 2.
    AddPhoto(p, 2, 2, 2, "P0000002.TIF");
    AddPhoto(p, 3, 2, 1, "P0000003.tiff");
    AddPhoto(p, 4, 3, 1, "P0000004.JPG", "", 0);
    AddPhoto(p, 5, 4, 1, "P0000005.JPG");
    AddPhoto(p, 6, 3, 2, "P0000006.JPG", "image/jpeg");
    AddPhoto(p, 7, 5, 1, "P0000007.JPG");
    // Photo 6 alone gets the optional fields, so the other photos show that an empty field leaves
    // its element out. The date is a real leap day and is expected as 2004-02-29.
    p.photo.exec("UPDATE tPicInfo SET Folder2 = '施工状況', Place = 'No.5', ShootDate = '20040229', "
                 "ManagedVal = '50mm', StateNote = '晴れ', ContractorNote = '完了', KeyFlags = '1', "
                 "PicFileNameJP = '全景.jpg' WHERE PicInfoID = 6");
    // The drawing with ViewNo 2 is stored before the one with ViewNo 1, so the expected order of
    // the 付加情報 blocks cannot come from the order of insertion.
    ProjectFixture::Insert(p.photo, "tPicInfoDra", "ID, PicInfoID, ViewNo, DraFileName, DraFileTitle",
                           {2, 6, 2, "D0000002.tif", "位置図"});
    ProjectFixture::Insert(p.photo, "tPicInfoDra", "ID, PicInfoID, ViewNo, DraFileName, DraFileTitle, DraFileNameJP",
                           {1, 6, 1, "D0000001.JPG", "平面図", "平面図.jpg"});
    // Here draviewno picks the drawing by its ViewNo, so both lines belong to D0000002.tif, while
    // the note's own ViewNo gives the line order. They are stored in reverse to prove the sorting.
    ProjectFixture::Insert(p.photo, "tPicInfoDraNote", "ID, PicInfoID, draviewno, ViewNo, Note", {1, 6, 2, 2, "二行目"});
    ProjectFixture::Insert(p.photo, "tPicInfoDraNote", "ID, PicInfoID, draviewno, ViewNo, Note", {2, 6, 2, 1, "一行目"});
    // The version 02 file carries all the note kinds stored here. The version 03 file keeps the
    // folder note and leaves out the shooting, management and photo notes.
    ProjectFixture::Insert(p.photo, "tPicInfoFolderNote", "ID, PicInfoID, ViewNo, Note", {1, 6, 1, "区分メモ"});
    ProjectFixture::Insert(p.photo, "tPicInfoShootNote", "ID, PicInfoID, ViewNo, Note", {1, 6, 1, "撮影メモ"});
    ProjectFixture::Insert(p.photo, "tPicInfoManageNote", "ID, PicInfoID, ViewNo, Note", {1, 6, 1, "管理メモ"});
    ProjectFixture::Insert(p.photo, "tPicInfoNote", "ID, PicInfoID, ViewNo, Note", {1, 1, 1, "写真メモ"});
    // KojiEnd is no calendar date: the writer is expected to pass 20040231 through unchanged,
    // while KojiBegin becomes 2004-04-01. The two order codes differ so that the expected file
    // shows which one is used: 発注者コード is 87654321, the GyomuOrderCode.
    ProjectFixture::Insert(p.photo, "tManageInfo",
                           "ID, KojiNendo, KojiNo, KojiName, KojiPlace, KojiBegin, KojiEnd, OrderName1, OrderCode, "
                           "DataType, GyomuOrderCode, CompName",
                           {1, "2004", "A-123", "国道1号舗装工事", "東京都千代田区", "20040401", "20040231",
                            "国土交通省", "12345678", 2, "87654321", "タルバーン建設"});
}

// Turns a literal into the text of a saved file: fills in the maker's contact from ProductInfo, so
// a new contact needs no edit here, and makes each line feed a CR LF pair. That includes the line
// feed inside the two-line drawing note.
QString Expected(const char* text)
{
    QString s = QString::fromUtf8(text);
    s.replace(QStringLiteral("@CONTACT@"), ProductInfo::kMakerContact);
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

// Lists the serial numbers in document order, or an empty list when there are no photos. The
// chained lookups are not checked, so doc must not be null and each 写真情報 must hold both inner
// elements.
QStringList SerialNumbers(const xml::Document* doc)
{
    QStringList serials;
    for (const xml::Node* photo : doc->documentElement()->childElements(QStringLiteral("写真情報")))
        serials.append(photo->firstChildElement(QStringLiteral("写真ファイル情報"))
                           ->firstChildElement(QStringLiteral("シリアル番号"))->text());
    return serials;
}

// Lists the medium of each photo in document order, with the same preconditions as SerialNumbers.
// Before UpdateXMLMediaNo has run, the writers put 1 everywhere, as the expected files show.
QStringList MediaNumbers(const xml::Document* doc)
{
    QStringList media;
    for (const xml::Node* photo : doc->documentElement()->childElements(QStringLiteral("写真情報")))
        media.append(photo->firstChildElement(QStringLiteral("写真ファイル情報"))
                         ->firstChildElement(QStringLiteral("メディア番号"))->text());
    return media;
}

// Stops short of CreateXMLDoc so that a test can still set options that shape the build, such as
// SetPortal or SetDataCheck.
template <class W>
std::unique_ptr<W> MakeWriter(const ProjectFixture& p, int code)
{
    auto w = std::make_unique<W>();
    w->SetStandardType(code);
    w->SetDatabaseFile(p.PhotoPath());
    return w;
}

// What the version 02 writer must produce for code 2 from FillPhotos. All that stands between the
// delimiters is expected output, including the one-space indents and the final line break, so no
// remark can be placed inside. The two lines of the drawing note share one 付加情報予備 element here.
const char* const kPhoto02Code2 = R"xml(<?xml version="1.0" encoding="shift_jis" ?>
<!DOCTYPE photodata SYSTEM "PHOTO02.DTD" >
<photodata DTD_version="02">
 <基礎情報>
  <写真フォルダ名>PHOTO/PIC</写真フォルダ名>
  <参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>
  <適用基準>デジタル写真管理情報基準(案) 平成14年7月 国土交通省</適用基準>
  <媒体情報予備>1/1</媒体情報予備>
 </基礎情報>
 <ソフトウェア情報>
  <ソフトウェア名>Brenlow Orbisk</ソフトウェア名>
  <バージョン情報>Version 5.0</バージョン情報>
  <メーカ名>株式会社タルバーン</メーカ名>
  <メーカ連絡先>@CONTACT@</メーカ連絡先>
  <ソフトメーカ用TAG>0</ソフトメーカ用TAG>
 </ソフトウェア情報>
 <工事情報>
  <工事件名等>
   <発注年度>2004</発注年度>
   <工事番号>A-123</工事番号>
   <工事名称>国道1号舗装工事</工事名称>
   <工事箇所>東京都千代田区</工事箇所>
   <工期開始日>2004-04-01</工期開始日>
   <工期終了日>20040231</工期終了日>
  </工事件名等>
  <発注者情報>
   <発注者-大分類>国土交通省</発注者-大分類>
   <発注者コード>87654321</発注者コード>
  </発注者情報>
  <請負者情報>
   <請負者名>タルバーン建設</請負者名>
  </請負者情報>
 </工事情報>
 <写真情報>
  <写真ファイル情報>
   <シリアル番号>3</シリアル番号>
   <写真ファイル名>P0000003.tiff</写真ファイル名>
   <メディア番号>1</メディア番号>
   <写真MIME>image/jpeg</写真MIME>
  </写真ファイル情報>
  <撮影工種区分>
   <写真-大分類>工事</写真-大分類>
   <写真タイトル>写真3</写真タイトル>
  </撮影工種区分>
 </写真情報>
 <写真情報>
  <写真ファイル情報>
   <シリアル番号>2</シリアル番号>
   <写真ファイル名>P0000002.TIF</写真ファイル名>
   <メディア番号>1</メディア番号>
   <写真MIME>image/tiff</写真MIME>
  </写真ファイル情報>
  <撮影工種区分>
   <写真-大分類>工事</写真-大分類>
   <写真タイトル>写真2</写真タイトル>
  </撮影工種区分>
 </写真情報>
 <写真情報>
  <写真ファイル情報>
   <シリアル番号>6</シリアル番号>
   <写真ファイル名>P0000006.JPG</写真ファイル名>
   <写真ファイル日本語名>全景.jpg</写真ファイル日本語名>
   <メディア番号>1</メディア番号>
   <写真MIME>image/jpeg</写真MIME>
  </写真ファイル情報>
  <撮影工種区分>
   <写真-大分類>工事</写真-大分類>
   <写真区分>施工状況</写真区分>
   <写真タイトル>写真6</写真タイトル>
   <工種区分予備>区分メモ</工種区分予備>
  </撮影工種区分>
  <付加情報>
   <参考図ファイル名>D0000001.JPG</参考図ファイル名>
   <参考図ファイル日本語名>平面図.jpg</参考図ファイル日本語名>
   <参考図タイトル>平面図</参考図タイトル>
   <参考図MIME>image/jpeg</参考図MIME>
  </付加情報>
  <付加情報>
   <参考図ファイル名>D0000002.tif</参考図ファイル名>
   <参考図タイトル>位置図</参考図タイトル>
   <参考図MIME>image/tiff</参考図MIME>
   <付加情報予備>一行目
二行目</付加情報予備>
  </付加情報>
  <撮影情報>
   <撮影箇所>No.5</撮影箇所>
   <撮影年月日>2004-02-29</撮影年月日>
   <撮影情報予備>撮影メモ</撮影情報予備>
  </撮影情報>
  <施工管理値情報>
   <施工管理値>50mm</施工管理値>
   <施工管理値予備>管理メモ</施工管理値予備>
  </施工管理値情報>
  <状況説明予備>晴れ</状況説明予備>
  <その他>
   <請負者説明文>完了</請負者説明文>
  </その他>
 </写真情報>
 <写真情報>
  <写真ファイル情報>
   <シリアル番号>1</シリアル番号>
   <写真ファイル名>P0000001.JPG</写真ファイル名>
   <メディア番号>1</メディア番号>
   <写真MIME>image/jpeg</写真MIME>
  </写真ファイル情報>
  <撮影工種区分>
   <写真-大分類>工事</写真-大分類>
   <写真タイトル>写真1</写真タイトル>
  </撮影工種区分>
  <その他>
   <写真情報予備>写真メモ</写真情報予備>
  </その他>
 </写真情報>
</photodata>
)xml";

// What the version 03 writer must produce for code 5 from the same rows. It has no software or
// construction block and no MIME elements, it gives each drawing note line its own 付加情報予備, and it
// adds 代表写真 from KeyFlags. 施工管理値 and 請負者説明文 stand directly under 写真情報.
const char* const kPhoto03Code5 = R"xml(<?xml version="1.0" encoding="shift_jis" ?>
<!DOCTYPE photodata SYSTEM "PHOTO03.DTD" >
<photodata DTD_version="03">
 <基礎情報>
  <写真フォルダ名>PHOTO/PIC</写真フォルダ名>
  <参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>
  <適用要領基準>土木200406-01</適用要領基準>
 </基礎情報>
 <写真情報>
  <写真ファイル情報>
   <シリアル番号>3</シリアル番号>
   <写真ファイル名>P0000003.tiff</写真ファイル名>
   <メディア番号>1</メディア番号>
  </写真ファイル情報>
  <撮影工種区分>
   <写真-大分類>工事</写真-大分類>
   <写真タイトル>写真3</写真タイトル>
  </撮影工種区分>
 </写真情報>
 <写真情報>
  <写真ファイル情報>
   <シリアル番号>2</シリアル番号>
   <写真ファイル名>P0000002.TIF</写真ファイル名>
   <メディア番号>1</メディア番号>
  </写真ファイル情報>
  <撮影工種区分>
   <写真-大分類>工事</写真-大分類>
   <写真タイトル>写真2</写真タイトル>
  </撮影工種区分>
 </写真情報>
 <写真情報>
  <写真ファイル情報>
   <シリアル番号>6</シリアル番号>
   <写真ファイル名>P0000006.JPG</写真ファイル名>
   <写真ファイル日本語名>全景.jpg</写真ファイル日本語名>
   <メディア番号>1</メディア番号>
  </写真ファイル情報>
  <撮影工種区分>
   <写真-大分類>工事</写真-大分類>
   <写真区分>施工状況</写真区分>
   <写真タイトル>写真6</写真タイトル>
   <工種区分予備>区分メモ</工種区分予備>
  </撮影工種区分>
  <付加情報>
   <参考図ファイル名>D0000001.JPG</参考図ファイル名>
   <参考図ファイル日本語名>平面図.jpg</参考図ファイル日本語名>
   <参考図タイトル>平面図</参考図タイトル>
  </付加情報>
  <付加情報>
   <参考図ファイル名>D0000002.tif</参考図ファイル名>
   <参考図タイトル>位置図</参考図タイトル>
   <付加情報予備>一行目</付加情報予備>
   <付加情報予備>二行目</付加情報予備>
  </付加情報>
  <撮影情報>
   <撮影箇所>No.5</撮影箇所>
   <撮影年月日>2004-02-29</撮影年月日>
  </撮影情報>
  <代表写真>1</代表写真>
  <施工管理値>50mm</施工管理値>
  <請負者説明文>完了</請負者説明文>
 </写真情報>
 <写真情報>
  <写真ファイル情報>
   <シリアル番号>1</シリアル番号>
   <写真ファイル名>P0000001.JPG</写真ファイル名>
   <メディア番号>1</メディア番号>
  </写真ファイル情報>
  <撮影工種区分>
   <写真-大分類>工事</写真-大分類>
   <写真タイトル>写真1</写真タイトル>
  </撮影工種区分>
 </写真情報>
</photodata>
)xml";

} // namespace

TEST(PhotoWriter02, WholeFileWithConstructionInformation)
{
    ProjectFixture p;
    FillPhotos(p);
    auto w = MakeWriter<CExportXMLPHOTO_02>(p, 2);
    // This text ends up in 媒体情報予備. Without the call the element is left out, which the portal test
    // relies on when it counts three children.
    w->SetMediaInfo("1/1");
    ASSERT_TRUE(w->CreateXMLDoc());
    EXPECT_TRUE(w->ExportXML());
    const QString out = p.Out("PHOTO.XML");
    ASSERT_TRUE(w->SaveXMLDoc(out));
    // The text comparison gives a readable difference on failure. The byte comparison after it
    // also pins the CP932 encoding.
    EXPECT_EQ(ReadText(out).toStdString(), Expected(kPhoto02Code2).toStdString());
    EXPECT_EQ(ob::test::ReadBytes(out), Cp932::encode(Expected(kPhoto02Code2)));
    // The end date 20040231, written unchanged, must not raise a finding.
    EXPECT_EQ(w->ErrorLogs().Count(), 0);
    const auto v = ob::test::ValidateWithShippedDtd(out, "PHOTO02.DTD");
    EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();
}

// 工事情報 must be missing although tManageInfo has a row, so the portal flag alone accounts for it.
// Codes 3 and 4 write ./PIC and ./DRA where code 2 writes PHOTO/PIC and PHOTO/DRA, and they differ
// from each other in the text of the applied standard.
TEST(PhotoWriter02, PortalLeavesOutTheConstructionBlockAndHighwayCodesNameTheirFolders)
{
    ProjectFixture p;
    FillPhotos(p);
    for (int code : {3, 4}) {
        auto w = MakeWriter<CExportXMLPHOTO_02>(p, code);
        w->SetPortal(true);
        ASSERT_TRUE(w->CreateXMLDoc());
        const xml::Node* root = w->Document()->documentElement();
        EXPECT_EQ(root->firstChildElement(QStringLiteral("工事情報")), nullptr);
        const xml::Node* basic = root->firstChildElement(QStringLiteral("基礎情報"));
        // Children are read by position, so the order inside 基礎情報 is checked along with the
        // values.
        EXPECT_EQ(basic->child(0)->text(), QStringLiteral("./PIC"));
        EXPECT_EQ(basic->child(1)->text(), QStringLiteral("./DRA"));
        EXPECT_EQ(basic->child(2)->text(), code == 3 ? QStringLiteral("工事記録写真等撮影要領 平成14年12月 日本道路公団")
                                                     : QStringLiteral("工事記録写真等撮影要領(施設編) 平成16年4月 日本道路公団"));
        EXPECT_EQ(basic->childCount(), 3);   // no medium note
        ASSERT_TRUE(w->SaveXMLDoc(p.Out("PHOTO.XML")));
        const auto v = ob::test::ValidateWithShippedDtd(p.Out("PHOTO.XML"), "PHOTO02.DTD");
        EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();
    }
}

TEST(PhotoWriter03, WholeFileForCode5)
{
    ProjectFixture p;
    FillPhotos(p);
    auto w = MakeWriter<CExportXMLPHOTO_03>(p, 5);
    ASSERT_TRUE(w->CreateXMLDoc());
    const QString out = p.Out("PHOTO.XML");
    ASSERT_TRUE(w->SaveXMLDoc(out));
    EXPECT_EQ(ReadText(out).toStdString(), Expected(kPhoto03Code5).toStdString());
    EXPECT_EQ(ob::test::ReadBytes(out), Cp932::encode(Expected(kPhoto03Code5)));
    const auto v = ob::test::ValidateWithShippedDtd(out, "PHOTO03.DTD");
    EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();

    // The flag is set after the document was built, and the same document is saved again: the
    // style sheet line is added on saving, between the DOCTYPE and the root, and needs no second
    // CreateXMLDoc.
    w->StyleSheet()->SetExportStyleSheet(true);
    ASSERT_TRUE(w->SaveXMLDoc(out));
    EXPECT_TRUE(ReadText(out).contains(QStringLiteral("<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\" >\r\n"
                                                      "<?xml-stylesheet type=\"text/xsl\" href=\"PHOTO03.XSL\"?>\r\n"
                                                      "<photodata DTD_version=\"03\">\r\n")));
}

// Code 6 stands for the other codes. Matching from the first character proves that no XML
// declaration or DOCTYPE comes before the root, and the photo element right after it proves that
// 基礎情報 is left out.
TEST(PhotoWriter03, OtherCodesWriteNeitherHeaderNorBasicInformation)
{
    ProjectFixture p;
    FillPhotos(p);
    auto w = MakeWriter<CExportXMLPHOTO_03>(p, 6);
    ASSERT_TRUE(w->CreateXMLDoc());
    ASSERT_TRUE(w->SaveXMLDoc(p.Out("PHOTO.XML")));
    EXPECT_TRUE(ReadText(p.Out("PHOTO.XML")).startsWith(QStringLiteral("<photodata DTD_version=\"03\">\r\n <写真情報>\r\n")));
}

TEST(PhotoWriters, FolderOrderDepthFirstAndOnlyExportedPhotos)
{
    ProjectFixture p;
    FillPhotos(p);
    auto w02 = MakeWriter<CExportXMLPHOTO_02>(p, 1);
    ASSERT_TRUE(w02->CreateXMLDoc());
    // B (photos 3, 2 by display order), its sub-folder B1 (6; 4 is not
    // exported), then A (1). The orphan's photo 5 and the eleventh level's 7
    // are not written.
    EXPECT_EQ(SerialNumbers(w02->Document()), (QStringList{"3", "2", "6", "1"}));

    // With no photo flagged, the build still succeeds and leaves a document without photos, but
    // ExportXML returns false. Here false means there is nothing to export, not that the build
    // failed.
    p.photo.exec("UPDATE tPicInfo SET FlagsXMLExport = 0");
    auto none = MakeWriter<CExportXMLPHOTO_03>(p, 5);
    ASSERT_TRUE(none->CreateXMLDoc());
    EXPECT_FALSE(none->ExportXML());
    EXPECT_EQ(SerialNumbers(none->Document()), QStringList{});
}

// Photos in order of folder, display number and identifier; note lines by
// line number, ties in stored order.
TEST(PhotoWriters, RecordsAndNoteLinesInTheirOrder)
{
    ProjectFixture p;
    AddFolder(p, 1, 0, 1, 1, "A");
    AddFolder(p, 2, 0, 1, 2, "B");
    // Stored in falling order of identifier. Photo 2 leads by ViewNo 1, photos 3 and 4 tie at
    // ViewNo 2 and are settled by identifier, and photo 5 comes last because folder B follows A:
    // 2, 3, 4, 5.
    AddPhoto(p, 5, 2, 1, "P5.JPG");
    AddPhoto(p, 4, 1, 2, "P4.JPG");
    AddPhoto(p, 3, 1, 2, "P3.JPG");
    AddPhoto(p, 2, 1, 1, "P2.JPG");
    // All four lines belong to photo 4. Two share ViewNo 2 and must keep their stored order, 二a
    // before 二b. The first entry names std::tuple to fix the element type of the list, and the
    // other braced entries convert to it.
    for (const auto& [id, viewNo, note] : {std::tuple{1, 3, "三"}, {2, 1, "一"}, {3, 2, "二a"}, {4, 2, "二b"}})
        ProjectFixture::Insert(p.photo, "tPicInfoFolderNote", "ID, PicInfoID, ViewNo, Note", {id, 4, viewNo, note});

    // Calls the loader directly, without a writer, so a failure here points at the reading and
    // sorting rather than at the XML.
    const writers::PhotoExportData data = writers::LoadExportPhotos(p.photo);
    QStringList order;
    for (const auto& photo : data.photos)
        order.append(photo->SerialNo);
    EXPECT_EQ(order, (QStringList{"2", "3", "4", "5"}));
    QStringList notes;
    // Index 2 is photo 4 only while the order checked above holds.
    for (const auto& line : *data.photos[2]->FolderNote)
        notes.append(line->Note);
    EXPECT_EQ(notes, (QStringList{"一", "二a", "二b", "三"}));
    EXPECT_EQ(data.photos[2]->Key, u"4K"_qs);
}

// With the data check on, 写真ファイル名 carries a comment holding the path of the source file. The saved
// file is parsed again instead of looking at the document in memory, so writing and reading back
// are both covered.
TEST(PhotoWriters, DataCheckNamesTheSourceFilesInComments)
{
    ProjectFixture p;
    FillPhotos(p);
    auto w = MakeWriter<CExportXMLPHOTO_03>(p, 5);
    w->SetDataCheck(true);
    ASSERT_TRUE(w->CreateXMLDoc());
    ASSERT_TRUE(w->SaveXMLDoc(p.Out("PHOTO.XML")));
    const auto loaded = xml::LoadXmlFile(p.Out("PHOTO.XML"));
    ASSERT_TRUE(loaded.ok()) << loaded.reason.toStdString();
    const xml::Node* first = loaded.document->documentElement()->firstChildElement(QStringLiteral("写真情報"));
    const xml::Node* name = first->firstChildElement(QStringLiteral("写真ファイル情報"))
                                ->firstChildElement(QStringLiteral("写真ファイル名"));
    // The added comment must not leak into the element's text, which remains the bare file name.
    EXPECT_EQ(name->text(), QStringLiteral("P0000003.tiff"));
    // The blanks the writer lays out around the comment are the value's
    // texts: the check trims them as every reader does.
    const xml::Node* comment = name->firstMarkupChild();
    ASSERT_NE(comment, nullptr);
    ASSERT_EQ(comment->nodeType(), xml::NodeType::Comment);
    EXPECT_EQ(xml::DecodePathComment(comment->nodeValue()), p.folder + QStringLiteral("/PHOTO/PIC/P0000003.tiff"));

    // The counterpart without the data check: not a single comment may appear, so no local path
    // gets into the file.
    auto plain = MakeWriter<CExportXMLPHOTO_03>(p, 5);
    ASSERT_TRUE(plain->CreateXMLDoc());
    ASSERT_TRUE(plain->SaveXMLDoc(p.Out("PLAIN.XML")));
    EXPECT_FALSE(ob::test::ReadBytes(p.Out("PLAIN.XML")).contains("<!--"));
}

TEST(PhotoWriters, BadFileNamesGiveFindingsAndTheirFilesAreSkipped)
{
    ProjectFixture p;
    FillPhotos(p);
    // Photo 3 gets a name that climbs out of its folder and the first drawing of photo 6 a name
    // with a subfolder. Both must be reported, yet neither may stop the build.
    p.photo.exec("UPDATE tPicInfo SET PicFileName = '../../index.dt' WHERE PicInfoID = 3");
    p.photo.exec("UPDATE tPicInfoDra SET DraFileName = 'sub/D0000001.JPG' WHERE ID = 1");
    p.MakeFile("PHOTO/PIC/P0000002.TIF", 100);
    p.MakeFile("PHOTO/DRA/D0000002.tif", 100);
    // A link that leads out of the photo folder is not copied either.
    p.MakeFile("secret.txt", 100);
    // The link bears the plain name registered for photo 1, so nothing in the name gives it away.
    // It is where the link leads that keeps the file out.
    ASSERT_TRUE(QFile::link(p.folder + QStringLiteral("/secret.txt"), p.folder + QStringLiteral("/PHOTO/PIC/P0000001.JPG")));
    auto w = MakeWriter<CExportXMLPHOTO_02>(p, 1);
    w->SetDataCheck(true);
    ASSERT_TRUE(w->CreateXMLDoc());
    ASSERT_TRUE(w->UpdateXMLMediaNo());
    ASSERT_TRUE(w->SaveXMLDoc(p.Out("PHOTO.XML")));

    // Every photo is still written; the bad names carry no source path.
    EXPECT_EQ(SerialNumbers(w->Document()), (QStringList{"3", "2", "6", "1"}));
    const QString text = ReadText(p.Out("PHOTO.XML"));
    // A path comment ending in the bad name would contain this text. The name itself is still
    // expected unchanged in its element, as the next check shows.
    EXPECT_FALSE(text.contains(QStringLiteral("index.dt-->")));
    EXPECT_TRUE(text.contains(QStringLiteral("<写真ファイル名>../../index.dt</写真ファイル名>")));

    // Items count from 1 and follow the photo order: the name of photo 3, the drawing of photo 6,
    // then the link of photo 1. The picture of photo 6 was never created, and that adds no
    // finding.
    ASSERT_EQ(w->ErrorLogs().Count(), 3);
    EXPECT_EQ(w->ErrorLogs().Item(1)->ErrType, 99);
    EXPECT_TRUE(w->ErrorLogs().Item(1)->ErrCustomMessage.contains(QStringLiteral("'../../index.dt'")));
    EXPECT_TRUE(w->ErrorLogs().Item(1)->ErrCustomMessage.contains(QStringLiteral("シリアル番号 3")));
    EXPECT_TRUE(w->ErrorLogs().Item(2)->ErrCustomMessage.contains(QStringLiteral("参考図ファイル名 'sub/D0000001.JPG'")));
    EXPECT_EQ(w->ErrorLogs().Item(3)->ErrCustomMessage,
              QStringLiteral("写真 (シリアル番号 1) の写真ファイル 'P0000001.JPG' はプロジェクトのフォルダの外を指しているため、"
                             "提出データに含まれませんでした。"));

    // Only the good files that exist are listed.
    ASSERT_EQ(w->Files().Count(), 2);
    EXPECT_EQ(w->Files().Item(1).FileName, QStringLiteral("/PHOTO/PIC/P0000002.TIF"));
    EXPECT_EQ(w->Files().Item(2).FileName, QStringLiteral("/PHOTO/DRA/D0000002.tif"));
}

TEST(PhotoWriters, MediaAreAssignedInWholeAllocationUnits)
{
    ProjectFixture p;
    FillPhotos(p);
    // Photos 3 and 2 take 6 units each; photo 6 takes 6 units (a byte over 5)
    // and its one-byte drawing a whole unit; photo 1 takes 4 units.
    p.MakeFile("PHOTO/PIC/P0000003.tiff", 6000);
    p.MakeFile("PHOTO/PIC/P0000002.TIF", 6000);
    p.MakeFile("PHOTO/PIC/P0000006.JPG", 5001);
    p.MakeFile("PHOTO/DRA/D0000002.tif", 1);
    p.MakeFile("PHOTO/PIC/P0000001.JPG", 4000);

    auto w = MakeWriter<CExportXMLPHOTO_02>(p, 1);
    ASSERT_TRUE(w->CreateXMLDoc());
    // The management file itself counts first, in whole units too.
    ASSERT_TRUE(w->SaveXMLDoc(p.Out("PHOTO.XML")));
    // Rounds the size up to whole units of 1000, so 5001 would become 6000. The media numbers
    // assigned below have one digit like the 1 they replace, so the file keeps this size.
    const qint64 ownNeed = ((QFileInfo(p.Out("PHOTO.XML")).size() + 999) / 1000) * 1000;

    w->SetSectorSize(1000);
    w->SetFirstMediaNo(2);
    // After the management file and photo 3, 500 bytes remain on the first medium, less than one
    // unit, so photo 2 has to move on.
    w->SetFirstMediaSize(ownNeed + 6000 + 500);
    w->SetMediaSize(12'000);
    ASSERT_TRUE(w->UpdateXMLMediaNo());

    // 3 fits on medium 2; 2 opens medium 3; 6 with its drawing (7 units) no
    // longer fits beside 2 and opens medium 4; 1 fits beside 6.
    EXPECT_EQ(MediaNumbers(w->Document()), (QStringList{"2", "3", "4", "4"}));
    // Media 2 to 4 are filled, yet 4 is expected: the count matches the number of the last medium,
    // not how many were filled from the first number on.
    EXPECT_EQ(w->NeedMediaCount(), 4);
    // Adds up the units taken and leaves out the unused rest of each medium. UseSpace covers the
    // last medium alone: 7000 for photo 6 with its drawing and 4000 for photo 1.
    EXPECT_EQ(w->NeedSpace(), ownNeed + 6000 + 6000 + 7000 + 4000);
    EXPECT_EQ(w->UseSpace(), 11'000);

    ASSERT_EQ(w->Files().Count(), 5);
    // A drawing is listed directly after its photo. FileLen is the real length of one byte
    // although a whole unit of 1000 was reserved for it, and the serial number is 0 because the
    // entry is not a photo.
    const CFile& drawing = w->Files().Item(4);
    EXPECT_EQ(drawing.FileName, QStringLiteral("/PHOTO/DRA/D0000002.tif"));
    EXPECT_EQ(drawing.MediaNo, 4);
    EXPECT_EQ(drawing.FileLen, 1);
    EXPECT_EQ(drawing.Category, 5);
    EXPECT_EQ(drawing.SerialNo, 0);
    EXPECT_TRUE(drawing.SrcFileName.isEmpty());
    EXPECT_EQ(w->Files().Item(3).FileLen, 5001);

    // The saved file carries the media numbers, byte for byte as a fresh
    // serialisation of the document would.
    ASSERT_TRUE(w->SaveXMLDoc(p.Out("PHOTO.XML")));
    EXPECT_TRUE(ReadText(p.Out("PHOTO.XML")).contains(QStringLiteral("<メディア番号>4</メディア番号>")));
    EXPECT_EQ(ob::test::ReadBytes(p.Out("PHOTO.XML")),
              xml::SerializeDocument(*w->Document(), {xml::kXmlDeclarationLine,
                                                      QStringLiteral("<!DOCTYPE photodata SYSTEM \"PHOTO02.DTD\" >")}));
}

// Going from 9 to 10 makes the element longer, and a second layout replaces numbers already
// written. Both are compared byte for byte with a new serialisation, with and without the path
// comments of the data check beside the values.
TEST(PhotoWriters, MediaNumbersOfMoreDigitsAndASecondLayoutReachTheSavedFile)
{
    for (const bool dataCheck : {false, true}) {
        ProjectFixture p;
        FillPhotos(p);
        p.MakeFile("PHOTO/PIC/P0000003.tiff", 6000);
        p.MakeFile("PHOTO/PIC/P0000002.TIF", 6000);
        p.MakeFile("PHOTO/PIC/P0000006.JPG", 6000);
        p.MakeFile("PHOTO/PIC/P0000001.JPG", 6000);

        auto w = MakeWriter<CExportXMLPHOTO_03>(p, 5);
        w->SetDataCheck(dataCheck);
        ASSERT_TRUE(w->CreateXMLDoc());
        const QStringList header{xml::kXmlDeclarationLine,
                                 QStringLiteral("<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\" >")};
        w->SetSectorSize(1000);
        // Medium 8 has no room, so photo 3 opens medium 9. Each photo takes 6000 bytes and fills a
        // medium exactly, which gives 9, 10, 11 and 12.
        w->SetFirstMediaSize(0);
        w->SetMediaSize(6000);
        // One photo a medium: 9 and then numbers of two digits.
        w->SetFirstMediaNo(8);
        ASSERT_TRUE(w->UpdateXMLMediaNo());
        EXPECT_EQ(MediaNumbers(w->Document()), (QStringList{"9", "10", "11", "12"}));
        ASSERT_TRUE(w->SaveXMLDoc(p.Out("PHOTO.XML")));
        EXPECT_EQ(ob::test::ReadBytes(p.Out("PHOTO.XML")), xml::SerializeDocument(*w->Document(), header));

        // Laid out again with room for two photos a medium.
        w->SetFirstMediaNo(1);
        w->SetMediaSize(12'000);
        ASSERT_TRUE(w->UpdateXMLMediaNo());
        EXPECT_EQ(MediaNumbers(w->Document()), (QStringList{"2", "2", "3", "3"}));
        ASSERT_TRUE(w->SaveXMLDoc(p.Out("PHOTO.XML")));
        EXPECT_EQ(ob::test::ReadBytes(p.Out("PHOTO.XML")), xml::SerializeDocument(*w->Document(), header));
    }
}

// Photo 2 needs 20000 bytes and would not fit even on an empty medium of 10000. Both writers
// return false but report it differently: version 02 shows its message and leaves AbortFlag unset,
// version 03 shows another text and sets it. A caller can rely on the return value for both.
TEST(PhotoWriters, APhotoLargerThanAnyMediumFails)
{
    ProjectFixture p;
    FillPhotos(p);
    p.MakeFile("PHOTO/PIC/P0000002.TIF", 20'000);
    // The test keeps its own pointer to the service, so it can read the recorded prompts after
    // each run. The list carries over from one writer to the next, hence the counts 1, 2 and again
    // 2.
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);

    auto w02 = MakeWriter<CExportXMLPHOTO_02>(p, 1);
    ASSERT_TRUE(w02->CreateXMLDoc());
    w02->SetFirstMediaSize(10'000);
    w02->SetMediaSize(10'000);
    EXPECT_FALSE(w02->UpdateXMLMediaNo());
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("空きディスク容量が足りません。"));
    EXPECT_EQ(prompts->shown[0].icon(), vbCritical);
    EXPECT_FALSE(w02->AbortFlag());

    auto w03 = MakeWriter<CExportXMLPHOTO_03>(p, 5);
    ASSERT_TRUE(w03->CreateXMLDoc());
    w03->SetFirstMediaSize(10'000);
    w03->SetMediaSize(10'000);
    EXPECT_FALSE(w03->UpdateXMLMediaNo());
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[1].text, QStringLiteral("ディスク容量が少な過ぎるため作成できません。"));
    EXPECT_TRUE(w03->AbortFlag());

    // A data check says nothing.
    auto quiet = MakeWriter<CExportXMLPHOTO_03>(p, 5);
    quiet->SetDataCheck(true);
    ASSERT_TRUE(quiet->CreateXMLDoc());
    quiet->SetFirstMediaSize(10'000);
    quiet->SetMediaSize(10'000);
    EXPECT_FALSE(quiet->UpdateXMLMediaNo());
    EXPECT_EQ(prompts->shown.size(), 2u);
    // The prompt service is shared by the whole process, so it is taken out again before other
    // tests run.
    SetPromptService(nullptr);
}

// The folder none is never created, so the database cannot be opened. The later calls must return
// false instead of working on a document that was not built.
TEST(PhotoWriters, MissingDatabaseBuildsNothing)
{
    ProjectFixture p;
    CExportXMLPHOTO_02 w;
    w.SetStandardType(1);
    w.SetDatabaseFile(p.Out("none/photo.dt"));
    EXPECT_FALSE(w.CreateXMLDoc());
    EXPECT_FALSE(w.SaveXMLDoc(p.Out("x.xml")));
    EXPECT_FALSE(w.UpdateXMLMediaNo());
}

// The rows are complete, so the abort is the sole reason for the failure. It is requested before
// the build starts, which shows that CreateXMLDoc does not clear an earlier abort.
TEST(PhotoWriters, AnAbortedBuildKeepsNoDocument)
{
    ProjectFixture p;
    FillPhotos(p);
    auto w = MakeWriter<CExportXMLPHOTO_03>(p, 5);
    w->Abort();
    EXPECT_FALSE(w->CreateXMLDoc());
    EXPECT_EQ(w->Document(), nullptr);
    EXPECT_FALSE(w->ExportXML());
    EXPECT_FALSE(w->SaveXMLDoc(p.Out("PHOTO.XML")));
}
