/*
 * Checks the index writers for codes 1, 2, 6 and 7 by building a project database, running a
 * writer over it and comparing the saved XML. The usual path is FillProject, MakeWriter,
 * CreateXMLDoc, then SaveXMLDoc; database edits come before CreateXMLDoc, because that call builds
 * the document which SaveXMLDoc writes. Two tests compare the whole file byte for byte, others
 * look for fragments or validate against a DTD. FillProject is shared, so changing one of its rows
 * can alter the expected text of several tests.
 */
#include <gtest/gtest.h>

#include "CExportXMLINDEX_C02.h"
#include "CExportXMLINDEX_C03.h"
#include "ProductInfo.h"
#include "WriterFixture.h"


#include <unistd.h>

using namespace ob;
using ob::test::Lines;
using ob::test::ProjectFixture;
using ob::test::ReadText;

namespace {

// Fills the project with rows chosen for their edge cases; the two long expected texts below are
// written against exactly these values. An empty CompCode, for example, yields no element in
// either text.
void FillProject(ProjectFixture& p)
{
    auto& db = p.index;
    // KojiBegin 20040229 is a real leap day and comes out as 2004-02-29, while KojiEnd 20040230 is
    // no date and must come out unchanged. PlacePSn and PlacePEm in this row show up only in the
    // C02 text; the C03 text takes its survey points from tKOJI_ROSENINFO_SOKUTEN.
    ProjectFixture::Insert(db, "tKOJI",
        "ID, KojiNendo, KojiNo, KojiName, KojiBunya, KojiGyoshu, KojiBegin, KojiEnd, KojiNaiyo, KojiRosen, "
        "PlacePSn, PlacePEm, PlaceDW, PlaceDE, PlaceDN, PlaceDS, OrderName1, OrderName2, OrderName3, OrderCode, "
        "CompName, CompCode, CorinsVersion, Land",
        {1, "2004", "A-123", "国道1号舗装工事", "道路", "舗装", "20040229", "20040230", "舗装 一式", "国道1号",
         "No.1", "20", "1394500", "1394600", "354100", "354000", "国土交通省", "関東地方整備局", "東京国道事務所",
         "12345678", "タルバーン建設", "", "3.0", "01"});
    ProjectFixture::Insert(db, "tKOJI_KOSYU", "id, Kosyu, Koho, vno", {1, "土工", "掘削工", 1});
    ProjectFixture::Insert(db, "tKOJI_KOSYU", "id, Kosyu, Koho, vno", {2, "舗装工", "表層工", 2});
    ProjectFixture::Insert(db, "tKOJI_ADDR", "id, AddrCode, Addr, vno", {1, "13101", "東京都千代田区", 1});
    // A code without its name: both editions keep it in its place.
    ProjectFixture::Insert(db, "tKOJI_ADDR", "id, AddrCode, Addr, vno", {2, "13102", "", 2});

    // Three routes cover three outcomes in the C03 text. Route 1 has names and child rows and
    // gives a full group. Route 2 is blank and has no child rows, so it gives no group. Route 3 is
    // blank too, but owns a left/right code row, which is enough for a group holding only that
    // code.
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO", "id, Rosen, RoadDivision, vno", {1, "国道1号", "現道", 1});
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO", "id, Rosen, RoadDivision, vno", {2, "", "", 2});
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO", "id, Rosen, RoadDivision, vno", {3, "", "", 3});
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO_KASENCODE", "KasenCodeID, RosenID, KasenCode, vno", {1, 1, "8603040001", 1});
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO_LRCODE", "LRCodeID, RosenID, LRCode, vno", {1, 1, "1", 1});
    // This blank code belongs to route 3 and is expected as 00, whereas the code 1 of route 1 is
    // expected as 01.
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO_LRCODE", "LRCodeID, RosenID, LRCode, vno", {2, 3, "", 1});
    // One filled value is enough to keep a survey point group: all four elements are written,
    // three of them empty.
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO_SOKUTEN", "PlacePID, RosenID, PlacePSn, PlacePSm, PlacePEn, PlacePEm, vno",
                           {1, 1, "", "", "", "20", 1});
    // With all four values blank this row must leave no group, so route 1 ends up with a single
    // one.
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO_SOKUTEN", "PlacePID, RosenID, PlacePSn, PlacePSm, PlacePEn, PlacePEm, vno",
                           {2, 1, "", "", "", "", 2});
    ProjectFixture::Insert(db, "tKOJI_ROSENINFO_KYORIHYO", "PlaceMID, RosenID, PlaceMSn, PlaceMSm, PlaceMEn, PlaceMEm, vno",
                           {1, 1, "10", "0", "12", "500", 1});

    // Registers: order drawings and meeting records (without originals), a plan
    // the user leaves out, other documents with one named sub-folder, facility
    // documents with originals, and one photo.
    for (const char* table : {"tDRAWING_S", "tMEET", "tPLAN", "tPLAN_ORGFILES", "tOTHRS", "tFACILITY", "tFACILITY_ORGFILES"})
        db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table)));
    ProjectFixture::Insert(db, "tOTHRS_SUBFOLDER", "FolderID, FolderName, FolderNameJP, vno", {1, "ORG001", "土質調査", 1});
    // A sub-folder without a Japanese name: ORG002 must not appear in the C03 text, which lists
    // only ORG001.
    ProjectFixture::Insert(db, "tOTHRS_SUBFOLDER", "FolderID, FolderName, FolderNameJP, vno", {2, "ORG002", "", 2});
    // Pictures live in the photo database, not in the index one; this row is what makes the PHOTO
    // folder appear in the index.
    p.photo.exec(QStringLiteral("INSERT INTO tPicInfo DEFAULT VALUES"));
}

// Expected file text written with LF; the file has CR LF.
QString Expected(const char* text)
{
    // The contact text goes in before the line ends are converted, so a line feed inside it would
    // become CR LF as well.
    QString s = QString::fromUtf8(text);
    s.replace(QStringLiteral("@CONTACT@"), ProductInfo::kMakerContact);
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

// Gives a writer of type W its code and database path, and leaves CreateXMLDoc to the caller.
// Tests can therefore still change options such as ExportPlan before the document is built.
template <class W>
std::unique_ptr<W> MakeWriter(const ProjectFixture& p, int code)
{
    auto w = std::make_unique<W>();
    w->SetStandardType(code);
    w->SetDatabaseFile(p.IndexPath());
    return w;
}


// Expected C03 file for code 6 with the style sheet on and the plan switched off. PLAN is
// therefore absent, and so is FACILITY although its tables have rows, since those folders belong
// to code 7. Work types and methods pair up here because both lists have two entries.
const char* const kIndexC03Code6 = R"xml(<?xml version="1.0" encoding="shift_jis" ?>
<!DOCTYPE constdata SYSTEM "INDE_C03.DTD">
<?xml-stylesheet type="text/xsl" href="INDE_C03.XSL"?>
<constdata DTD_version="03">
 <基礎情報>
  <メディア番号>1</メディア番号>
  <メディア総枚数>1</メディア総枚数>
  <適用要領基準>土木200406-01</適用要領基準>
  <発注図フォルダ名>DRAWINGS</発注図フォルダ名>
  <打合せ簿フォルダ名>MEET</打合せ簿フォルダ名>
  <写真フォルダ名>PHOTO</写真フォルダ名>
  <その他フォルダ名>OTHRS</その他フォルダ名>
  <その他オリジナルフォルダ情報>
   <その他オリジナルファイルフォルダ名>OTHRS/ORG001</その他オリジナルファイルフォルダ名>
   <その他オリジナルファイルフォルダ日本語名>土質調査</その他オリジナルファイルフォルダ日本語名>
  </その他オリジナルフォルダ情報>
 </基礎情報>
 <工事件名等>
  <発注年度>2004</発注年度>
  <工事番号>A-123</工事番号>
  <工事名称>国道1号舗装工事</工事名称>
  <工事実績システムバージョン番号>3.0</工事実績システムバージョン番号>
  <工事分野>道路</工事分野>
  <工事業種>舗装</工事業種>
  <工種-工法型式>
   <工種>土工</工種>
   <工法型式>掘削工</工法型式>
  </工種-工法型式>
  <工種-工法型式>
   <工種>舗装工</工種>
   <工法型式>表層工</工法型式>
  </工種-工法型式>
  <住所情報>
   <住所コード>13101</住所コード>
   <住所>東京都千代田区</住所>
  </住所情報>
  <住所情報>
   <住所コード>13102</住所コード>
   <住所></住所>
  </住所情報>
  <工期開始日>2004-02-29</工期開始日>
  <工期終了日>20040230</工期終了日>
  <工事内容>舗装 一式</工事内容>
 </工事件名等>
 <場所情報>
  <測地系>01</測地系>
  <水系-路線情報>
   <対象水系路線名>国道1号</対象水系路線名>
   <現道-旧道区分>現道</現道-旧道区分>
   <対象河川コード>8603040001</対象河川コード>
   <左右岸上下線コード>01</左右岸上下線コード>
   <測点情報>
    <起点側測点-n></起点側測点-n>
    <起点側測点-m></起点側測点-m>
    <終点側測点-n></終点側測点-n>
    <終点側測点-m>20</終点側測点-m>
   </測点情報>
   <距離標情報>
    <起点側距離標-n>10</起点側距離標-n>
    <起点側距離標-m>0</起点側距離標-m>
    <終点側距離標-n>12</終点側距離標-n>
    <終点側距離標-m>500</終点側距離標-m>
   </距離標情報>
  </水系-路線情報>
  <水系-路線情報>
   <左右岸上下線コード>00</左右岸上下線コード>
  </水系-路線情報>
  <境界座標情報>
   <西側境界座標経度>1394500</西側境界座標経度>
   <東側境界座標経度>1394600</東側境界座標経度>
   <北側境界座標緯度>354100</北側境界座標緯度>
   <南側境界座標緯度>354000</南側境界座標緯度>
  </境界座標情報>
 </場所情報>
 <施設情報/>
 <発注者情報>
  <発注者-大分類>国土交通省</発注者-大分類>
  <発注者-中分類>関東地方整備局</発注者-中分類>
  <発注者-小分類>東京国道事務所</発注者-小分類>
  <発注者コード>12345678</発注者コード>
 </発注者情報>
 <請負者情報>
  <請負者名>タルバーン建設</請負者名>
 </請負者情報>
 <予備></予備>
</constdata>
)xml";

// Expected C02 file for code 1. Unlike C03 it writes lists flat, first every work type and then
// every method, and has no route groups. It names DRAWINGF, DRAWINGS/SPEC and MEET/ORG although
// FillProject adds no rows of their own for them. @CONTACT@ is filled in by Expected().
const char* const kIndexC02Code1 = R"xml(<?xml version="1.0" encoding="shift_jis" ?>
<!DOCTYPE constdata SYSTEM "INDE_C02.DTD">
<constdata DTD_version="02">
 <基礎情報>
  <メディア番号>1</メディア番号>
  <メディア総枚数>1</メディア総枚数>
  <発注図面フォルダ名>DRAWINGS</発注図面フォルダ名>
  <特記仕様書オリジナルファイルフォルダ名>DRAWINGS/SPEC</特記仕様書オリジナルファイルフォルダ名>
  <打合せ簿フォルダ名>MEET</打合せ簿フォルダ名>
  <打合せ簿オリジナルファイルフォルダ名>MEET/ORG</打合せ簿オリジナルファイルフォルダ名>
  <施工計画書フォルダ名>PLAN</施工計画書フォルダ名>
  <施工計画書オリジナルファイルフォルダ名>PLAN/ORG</施工計画書オリジナルファイルフォルダ名>
  <完成図面フォルダ名>DRAWINGF</完成図面フォルダ名>
  <写真フォルダ名>PHOTO</写真フォルダ名>
  <その他フォルダ名>OTHRS</その他フォルダ名>
  <その他オリジナルファイルフォルダ名>OTHRS/ORG</その他オリジナルファイルフォルダ名>
 </基礎情報>
 <ソフトウェア情報>
  <ソフトウェア名>Brenlow Orbisk</ソフトウェア名>
  <バージョン情報>Version 2.0</バージョン情報>
  <メーカ名>株式会社タルバーン</メーカ名>
  <メーカ連絡先>@CONTACT@</メーカ連絡先>
  <ソフトメーカ用TAG>0</ソフトメーカ用TAG>
 </ソフトウェア情報>
 <工事件名等>
  <発注年度>2004</発注年度>
  <工事番号>A-123</工事番号>
  <路線水系名等>国道1号</路線水系名等>
  <工事名称>国道1号舗装工事</工事名称>
  <工事分野>道路</工事分野>
  <工事業種>舗装</工事業種>
  <工種>土工</工種>
  <工種>舗装工</工種>
  <工法型式>掘削工</工法型式>
  <工法型式>表層工</工法型式>
  <住所コード>13101</住所コード>
  <住所コード>13102</住所コード>
  <住所>東京都千代田区</住所>
  <住所></住所>
  <工期開始日>2004-02-29</工期開始日>
  <工期終了日>20040230</工期終了日>
  <工事内容>舗装 一式</工事内容>
 </工事件名等>
 <場所情報>
  <起点側測点-n>No.1</起点側測点-n>
  <終点側測点-m>20</終点側測点-m>
  <西側境界座標経度>1394500</西側境界座標経度>
  <東側境界座標経度>1394600</東側境界座標経度>
  <北側境界座標緯度>354100</北側境界座標緯度>
  <南側境界座標緯度>354000</南側境界座標緯度>
 </場所情報>
 <施設情報/>
 <発注者情報>
  <発注者-大分類>国土交通省</発注者-大分類>
  <発注者-中分類>関東地方整備局</発注者-中分類>
  <発注者-小分類>東京国道事務所</発注者-小分類>
  <発注者コード>12345678</発注者コード>
 </発注者情報>
 <請負者情報>
  <請負者名>タルバーン建設</請負者名>
 </請負者情報>
 <予備></予備>
</constdata>
)xml";

} // namespace

// Covers the document, the codes written back to the database, and a second save of the same
// document for another medium.
TEST(IndexWriterC03, Code6WholeFileAndWriteBack)
{
    ProjectFixture p;
    FillProject(p);
    auto w = MakeWriter<CExportXMLINDEX_C03>(p, 6);
    w->ExportPlan = false;   // PLAN has rows but is not chosen
    // Adds the xml-stylesheet line to the output; the code 7 test leaves this off and expects the
    // root element right after the DOCTYPE.
    w->StyleSheet()->SetExportStyleSheet(true);
    ASSERT_TRUE(w->CreateXMLDoc());
    const QString out = p.Out("INDEX_C.XML");
    ASSERT_TRUE(w->SaveXMLDoc(out));
    // Comparing encoded bytes, not decoded text, also catches a wrong encoding or wrong line ends.
    EXPECT_EQ(ob::test::ReadBytes(out), Cp932::encode(Expected(kIndexC03Code6)));
    // The impossible end date 20040230 is passed through without a log entry.
    EXPECT_EQ(w->ErrorLogs().Count(), 0);

    // The DTD to check against is named by the caller, so the same file can be held against a
    // different one just below.
    const auto v = ob::test::ValidateWithShippedDtd(out, "INDE_C03.DTD");
    EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();
    EXPECT_FALSE(ob::test::ValidateWithShippedDtd(out, "PHOTO03.DTD").valid);   // the check can fail

    // The left/right codes are stored in their two-digit form.
    EXPECT_EQ(p.index.scalar("SELECT LRCode FROM tKOJI_ROSENINFO_LRCODE WHERE LRCodeID = 1").toString(), "01");
    // The blank code of route 3 is stored as 00, not left empty.
    EXPECT_EQ(p.index.scalar("SELECT LRCode FROM tKOJI_ROSENINFO_LRCODE WHERE LRCodeID = 2").toString(), "00");

    // Each medium's copy carries its number and the number of media.
    w->SetNeedMediaCount(3);
    // The document is not built again: setting the numbers after CreateXMLDoc has to change the
    // existing one, so that the next save shows medium 2 of 3.
    w->SetMediaNo(2);
    ASSERT_TRUE(w->SaveXMLDoc(out));
    const QString text = ReadText(out);
    EXPECT_TRUE(text.contains(QStringLiteral(" <基礎情報>\r\n  <メディア番号>2</メディア番号>\r\n  <メディア総枚数>3</メディア総枚数>\r\n")));
}

// Same writer and same rows as for code 6, but ExportPlan is left alone, so the plan folders must
// appear along with the facility ones.
TEST(IndexWriterC03, Code7AddsFacilityFoldersAndItsOwnDtd)
{
    ProjectFixture p;
    FillProject(p);
    auto w = MakeWriter<CExportXMLINDEX_C03>(p, 7);
    ASSERT_TRUE(w->CreateXMLDoc());
    const QString out = p.Out("INDEX_EC.XML");
    ASSERT_TRUE(w->SaveXMLDoc(out));
    const QString text = ReadText(out);
    // Code 7 keeps DTD_version 03 and differs from code 6 in the DTD file it names.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\r\n"
                                               "<!DOCTYPE constdata SYSTEM \"IND_EC03.DTD\">\r\n"
                                               "<constdata DTD_version=\"03\">\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<適用要領基準>電通200406-01</適用要領基準>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<施工計画書フォルダ名>PLAN</施工計画書フォルダ名>\r\n"
                                             "  <施工計画書オリジナルファイルフォルダ名>PLAN/ORG</施工計画書オリジナルファイルフォルダ名>")));
    // The fragment runs on to the closing tag, which pins the order: the facility folders follow
    // the other documents and come last in the section.
    EXPECT_TRUE(text.contains(QStringLiteral("  </その他オリジナルフォルダ情報>\r\n"
                                             "  <設備図書フォルダ名>FACILITY</設備図書フォルダ名>\r\n"
                                             "  <設備図書オリジナルファイルフォルダ名>FACILITY/ORG</設備図書オリジナルファイルフォルダ名>\r\n"
                                             " </基礎情報>")));
    const auto v = ob::test::ValidateWithShippedDtd(out, "IND_EC03.DTD");
    EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();
}

// The C03 writer pairs work types with methods only when both lists are equally long; otherwise
// everything goes into one group. Address lists that are empty still give one group with empty
// values.
TEST(IndexWriterC03, UnequalWorkTypeListsMakeOneGroupAndEmptyListsOneEmptyValue)
{
    ProjectFixture p;
    FillProject(p);
    // Blanking this method and adding a third work type without one leaves three work types
    // against one method. Blank methods are dropped and not written as empty elements, unlike the
    // blank address name in FillProject, which keeps its place.
    p.index.exec("UPDATE tKOJI_KOSYU SET Koho = '' WHERE id = 2");
    ProjectFixture::Insert(p.index, "tKOJI_KOSYU", "id, Kosyu, Koho, vno", {3, "橋梁工", "", 3});
    p.index.exec("DELETE FROM tKOJI_ADDR");
    auto w = MakeWriter<CExportXMLINDEX_C03>(p, 6);
    ASSERT_TRUE(w->CreateXMLDoc());
    ASSERT_TRUE(w->SaveXMLDoc(p.Out("INDEX_C.XML")));
    const QString text = ReadText(p.Out("INDEX_C.XML"));
    // Starts at the element before the groups and ends at the one after them, so an extra group on
    // either side would break the match.
    EXPECT_TRUE(text.contains(QStringLiteral("  <工事業種>舗装</工事業種>\r\n"
                                             "  <工種-工法型式>\r\n"
                                             "   <工種>土工</工種>\r\n"
                                             "   <工種>舗装工</工種>\r\n"
                                             "   <工種>橋梁工</工種>\r\n"
                                             "   <工法型式>掘削工</工法型式>\r\n"
                                             "  </工種-工法型式>\r\n"
                                             "  <住所情報>\r\n"
                                             "   <住所コード></住所コード>\r\n"
                                             "   <住所></住所>\r\n"
                                             "  </住所情報>\r\n"
                                             "  <工期開始日>")));
}

TEST(IndexWriterC02, Code1WholeFile)
{
    ProjectFixture p;
    FillProject(p);
    auto w = MakeWriter<CExportXMLINDEX_C02>(p, 1);
    ASSERT_TRUE(w->CreateXMLDoc());
    const QString out = p.Out("INDEX_C.XML");
    ASSERT_TRUE(w->SaveXMLDoc(out));
    // ExportPlan is not touched in this test, which is why the expected text includes PLAN and
    // PLAN/ORG.
    EXPECT_EQ(ob::test::ReadBytes(out), Cp932::encode(Expected(kIndexC02Code1)));
    const auto v = ob::test::ValidateWithShippedDtd(out, "INDE_C02.DTD");
    EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();
    // The older writer leaves the stored left/right codes alone.
    EXPECT_EQ(p.index.scalar("SELECT LRCode FROM tKOJI_ROSENINFO_LRCODE WHERE LRCodeID = 1").toString(), "1");
}

// The version does not rise with the code: code 1 writes version 02 and code 2 writes version 01.
// Code 2 also adds the facility folders, which code 1 leaves out for the same rows.
TEST(IndexWriterC02, Code2ListsFacilityFoldersUnderVersion01)
{
    ProjectFixture p;
    FillProject(p);
    auto w = MakeWriter<CExportXMLINDEX_C02>(p, 2);
    ASSERT_TRUE(w->CreateXMLDoc());
    const QString out = p.Out("INDEX_C.XML");
    ASSERT_TRUE(w->SaveXMLDoc(out));
    const QString text = ReadText(out);
    EXPECT_TRUE(text.contains(QStringLiteral("<!DOCTYPE constdata SYSTEM \"INDE_C01.DTD\">\r\n<constdata DTD_version=\"01\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("  <設備図書オリジナルファイルフォルダ名>FACILITY/ORG</設備図書オリジナルファイルフォルダ名>\r\n </基礎情報>")));
    const auto v = ob::test::ValidateWithShippedDtd(out, "INDE_C01.DTD");
    EXPECT_TRUE(v.valid) << v.errors.join('\n').toStdString();
}

// The project is deliberately not filled, so there is no tKOJI row and there are no register rows.
// Sections built from project data must vanish altogether instead of appearing empty.
TEST(IndexWriters, EmptyConstructionInformationLeavesOnlyTheFixedSections)
{
    ProjectFixture p;
    auto c03 = MakeWriter<CExportXMLINDEX_C03>(p, 6);
    ASSERT_TRUE(c03->CreateXMLDoc());
    ASSERT_TRUE(c03->SaveXMLDoc(p.Out("a.xml")));
    EXPECT_EQ(ReadText(p.Out("a.xml")),
              Expected("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>\n"
                       "<!DOCTYPE constdata SYSTEM \"INDE_C03.DTD\">\n"
                       "<constdata DTD_version=\"03\">\n"
                       " <基礎情報>\n"
                       "  <メディア番号>1</メディア番号>\n"
                       "  <メディア総枚数>1</メディア総枚数>\n"
                       "  <適用要領基準>土木200406-01</適用要領基準>\n"
                       " </基礎情報>\n"
                       " <予備></予備>\n"
                       "</constdata>\n"));

    auto c02 = MakeWriter<CExportXMLINDEX_C02>(p, 1);
    ASSERT_TRUE(c02->CreateXMLDoc());
    // The tree can be inspected straight after CreateXMLDoc, without saving.
    const auto* root = c02->Document()->documentElement();
    // An ASSERT, so that the child lookups below run only when all three children exist.
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->nodeName(), QStringLiteral("基礎情報"));
    EXPECT_EQ(root->child(1)->nodeName(), QStringLiteral("ソフトウェア情報"));
    EXPECT_EQ(root->child(2)->nodeName(), QStringLiteral("予備"));
}

TEST(IndexWriters, DatesThatAreNoCalendarDateKeepTheirGroup)
{
    ProjectFixture p;
    FillProject(p);
    // The first value has eight characters like a date but is not all digits; the second already
    // has its dashes. Both must reach the file unchanged.
    p.index.exec("UPDATE tKOJI SET KojiBegin = '2004ABCD', KojiEnd = '2004-01-05'");
    for (int code : {1, 6}) {
        // Held through the common base class, so one loop body serves both writers.
        std::unique_ptr<CExportIndexWriter> w;
        if (code == 1)
            w = MakeWriter<CExportXMLINDEX_C02>(p, code);
        else
            w = MakeWriter<CExportXMLINDEX_C03>(p, code);
        ASSERT_TRUE(w->CreateXMLDoc());
        ASSERT_TRUE(w->SaveXMLDoc(p.Out("d.xml")));
        const QString text = ReadText(p.Out("d.xml"));
        // The two elements are matched together, so losing either date or changing their order
        // fails. The streamed code tells which writer failed.
        EXPECT_TRUE(text.contains(QStringLiteral("  <工期開始日>2004ABCD</工期開始日>\r\n  <工期終了日>2004-01-05</工期終了日>\r\n")))
            << code;
    }
}

// Writing the two-digit codes back is not a condition for exporting them: with a database file
// that cannot be written, the XML must still show 01 and 00.
TEST(IndexWriters, ReadOnlyProjectStillGetsTwoDigitCodes)
{
    ProjectFixture p;
    FillProject(p);
    // The fixture's own connection is closed before the file is made read-only, so the writer
    // works without another one open.
    p.index.close();
    QFile::setPermissions(p.IndexPath(), QFile::ReadOwner);
    auto w = MakeWriter<CExportXMLINDEX_C03>(p, 6);
    ASSERT_TRUE(w->CreateXMLDoc());
    ASSERT_TRUE(w->SaveXMLDoc(p.Out("INDEX_C.XML")));
    const QString text = ReadText(p.Out("INDEX_C.XML"));
    EXPECT_TRUE(text.contains(QStringLiteral("<左右岸上下線コード>01</左右岸上下線コード>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<左右岸上下線コード>00</左右岸上下線コード>")));
    if (geteuid() != 0) {   // file permissions do not bind the superuser
        // Reads through a fresh connection, as the fixture's was closed above, and expects the
        // stored code still to be 1 although the XML says 01.
        sql::Database check;
        check.open(p.IndexPath(), sql::Database::Mode::ReadOnly);
        EXPECT_EQ(check.scalar("SELECT LRCode FROM tKOJI_ROSENINFO_LRCODE WHERE LRCodeID = 1").toString(), "1");
    }
    // Gives the owner write access back before the fixture goes out of scope.
    QFile::setPermissions(p.IndexPath(), QFile::ReadOwner | QFile::WriteOwner);
}

// Without a database CreateXMLDoc returns false, and a save after that must also return false and
// leave no file behind.
TEST(IndexWriters, MissingDatabaseBuildsNothing)
{
    ProjectFixture p;
    // Set up by hand because MakeWriter would point the writer at the fixture's existing database.
    CExportXMLINDEX_C03 w;
    w.SetStandardType(6);
    w.SetDatabaseFile(p.Out("nothing/index.dt"));
    EXPECT_FALSE(w.CreateXMLDoc());
    EXPECT_FALSE(w.SaveXMLDoc(p.Out("x.xml")));
    EXPECT_FALSE(QFile::exists(p.Out("x.xml")));
    w.SetMediaNo(2);   // no document: only stored
    EXPECT_EQ(w.MediaNo(), 2);
}
