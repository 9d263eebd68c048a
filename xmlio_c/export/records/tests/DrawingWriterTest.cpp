/*
 * Fills a project's drawing registers with complete, half-filled and blank rows, runs the older or
 * the newer drawing writer over them and compares the outcome. A run yields results that the tests
 * read side by side: the XML text, the list of files to copy, and the findings for what was left
 * out. RunWriter has to come first, because the file list, the space figure, the findings and the
 * answer of ExportXML are taken from the writer afterwards. A column added to the fixture also
 * needs its element in the expected lines of the edition that writes it.
 */
#include <gtest/gtest.h>

#include "CExportXMLDRAWING_02.h"
#include "CExportXMLDRAWING_03.h"
#include "ProductInfo.h"
#include "RecordTestSupport.h"
#include "xml/XmlPathComment.h"

using namespace ob;
using namespace ob::test;

namespace {

// The table name t also prefixes the side tables, so tDRAWING_S leads to tDRAWING_S_FOLDER and the
// others. The folder has to be the category folder of the same register: tDRAWING_S goes with
// DRAWINGS, tDRAWING_F with DRAWINGF.
void FillDrawings(Project& p, const QString& t, const QString& folder)
{
    // Row 1 is complete. Row 2 has a source but no deliverable name, row 3 a deliverable name but
    // no source, and row 4 neither, so rows 2 to 4 give one finding apiece. Rows 1 and 3 still get
    // a record in the XML, as a deliverable name is enough for that; rows 2 and 4 get none.
    p.exec(QStringLiteral(
        "INSERT INTO %1 (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, Maker, SoftwareName, ZumenSyakudo,"
        " storage, PlacePSn, PlaceAddr, DatumLatitude, TargetKosyu, AddedZumenTypeMark, AddedZumenTypeNote, SubFolder,"
        " Land, compnote, ordernote, vno) VALUES"
        " (1, '3-1', '平面図', 'plan.sfc', 'D0PL001Z.SFC', '作者', 'CAD', '1:500', '倉庫', 'No.1', '東京', '35', '1',"
        "  'XX', '追加', 'SUB1', '世界測地系', '', '発注メモ', 1),"
        " (2, '', '', 'nofile.p21', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', 2),"
        " (3, '', '詳細図', '', 'D0DT002Z.P21', '', '', '', '', '', '', '', '1', '', '', '', '', '', '', 3),"
        " (4, '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', 4)")
               .arg(t));
    // The second reserve is blank and leaves no 予備 element behind, not even an empty one.
    p.exec(QStringLiteral("INSERT INTO %1_RESERVE (zumenID, Reserve, vno) VALUES (1, '予備R', 1), (1, '', 2)").arg(t));
    // Kind 102 has no note and is dropped from the XML, while 101 is written with its note by the
    // newer edition.
    p.exec(QStringLiteral("INSERT INTO %1_KOSYU (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES"
                          " (1, '101', '追加工種A', 1), (2, '102', '', 2)").arg(t));
    // SUB1 is also the SubFolder value of drawing 1, so one run both makes the folder and files a
    // drawing in it. SUB2 has neither a note nor a drawing.
    p.exec(QStringLiteral("INSERT INTO %1_FOLDER (SubFolderID, SubFolderName, SubFolderNote, vno) VALUES"
                          " (1, 'SUB1', 'サブ1', 1), (2, 'SUB2', '', 2)").arg(t));
    // LinkID 1 ties the rows to drawing 1. The longitude 139 stands nowhere else in the fixture,
    // so finding it in the newer XML proves that this table was read. The blank second row adds no
    // 緯度経度 group.
    p.exec(QStringLiteral("INSERT INTO %1_COORDINATEBL (CoordinateBLID, LinkID, Latitude, Longitude, vno) VALUES"
                          " (1, 1, '35', '139', 1), (2, 1, '', '', 2)").arg(t));
    // Y is blank: the group is written with zone 9 and X 100, and has no element for Y.
    p.exec(QStringLiteral("INSERT INTO %1_COORDINATEXY (CoordinateXYID, LinkID, ZoneNo, X, Y, vno) VALUES"
                          " (1, 1, '9', '100', '', 1)").arg(t));
    // The newer edition writes this row as a 新規レイヤ group; the older expected text has no such
    // group.
    p.exec(QStringLiteral("INSERT INTO %1_LAYER (LayerID, LinkID, LayerName, LayerNote, vno) VALUES"
                          " (1, 1, 'S-XX', '新規', 1)").arg(t));
    // Five bytes, the figure that the entry's size and NeedSpace are compared with.
    p.touch(folder + QStringLiteral("/plan.sfc"), "12345");
    p.touch(folder + QStringLiteral("/plan.png"), "pp");
    // Three bytes against the two of the PNG, so the sizes in the entries tell the two rasters
    // apart.
    p.touch(folder + QStringLiteral("/PLAN.TIF"), "ttt");
    // The stem fits the drawing but the extension tiff does not count as a companion, so no entry
    // carries this file.
    p.touch(folder + QStringLiteral("/plan.tiff"), "no");
}

} // namespace

// Code 2 selects the older layout: a software block at the head, no style sheet line, and no
// groups for kinds of work, sub-folders or layers although the fixture has rows for them.
TEST(DrawingWriter, OlderEditionBytesFilesAndFindings)
{
    Project p;
    FillDrawings(p, QStringLiteral("tDRAWING_S"), QStringLiteral("DRAWINGS"));
    CExportXMLDRAWING_02 writer;
    // With true as the fourth argument the source path is written as a comment beside the
    // deliverable name. Drawing 3 has no source, so its name stays on one line without a comment.
    const QString out = RunWriter(writer, p, 2, true);
    ASSERT_FALSE(out.isEmpty());
    // Two records were written, which makes the answer true; the unfinished rows do not turn it
    // false.
    EXPECT_TRUE(writer.ExportXML());
    // Blank values are treated in two ways. Drawing 3 keeps empty elements for 作成者名, 図面尺度 and
    // 図面番号, while the place, datum and その他 groups, which would hold nothing, are left out whole.
    // The contact line is built from ProductInfo and follows a change there; the product name,
    // version and maker are literals and have to be edited here.
    const QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"),
        QStringLiteral("<!DOCTYPE drawingdata SYSTEM \"DRAW02.DTD\" >"),
        QStringLiteral("<drawingdata DTD_version=\"02\">"),
        QStringLiteral(" <ソフトウェア情報>"),
        QStringLiteral("  <ソフトウェア名>Brenlow Orbisk</ソフトウェア名>"),
        QStringLiteral("  <バージョン情報>Version 2.0</バージョン情報>"),
        QStringLiteral("  <メーカ名>株式会社タルバーン</メーカ名>"),
        QStringLiteral("  <メーカ連絡先>") + ProductInfo::kMakerContact + QStringLiteral("</メーカ連絡先>"),
        QStringLiteral("  <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"),
        QStringLiteral(" </ソフトウェア情報>"),
        QStringLiteral(" <図面情報>"),
        QStringLiteral("  <図面名>平面図</図面名>"),
        QStringLiteral("  <図面ファイル名>"),
        QStringLiteral("   D0PL001Z.SFC"),
        QStringLiteral("   <!--") + xml::EncodePathComment(p.folder() + QStringLiteral("/DRAWINGS/plan.sfc"))
            + QStringLiteral("-->"),
        QStringLiteral("  </図面ファイル名>"),
        QStringLiteral("  <作成者名>作者</作成者名>"),
        QStringLiteral("  <図面ファイル作成ソフトウェア名>CAD</図面ファイル作成ソフトウェア名>"),
        QStringLiteral("  <図面尺度>1:500</図面尺度>"),
        QStringLiteral("  <図面番号>3-1</図面番号>"),
        QStringLiteral("  <場所情報>"),
        QStringLiteral("   <起点側測点-n>No.1</起点側測点-n>"),
        QStringLiteral("   <詳細住所>東京</詳細住所>"),
        QStringLiteral("  </場所情報>"),
        QStringLiteral("  <基準点情報>"),
        QStringLiteral("   <基準点情報緯度>35</基準点情報緯度>"),
        QStringLiteral("  </基準点情報>"),
        QStringLiteral("  <その他>"),
        QStringLiteral("   <発注者説明文>発注メモ</発注者説明文>"),
        QStringLiteral("   <成果品保存場所>倉庫</成果品保存場所>"),
        QStringLiteral("   <予備>予備R</予備>"),
        QStringLiteral("  </その他>"),
        QStringLiteral(" </図面情報>"),
        QStringLiteral(" <図面情報>"),
        QStringLiteral("  <図面名>詳細図</図面名>"),
        QStringLiteral("  <図面ファイル名>D0DT002Z.P21</図面ファイル名>"),
        QStringLiteral("  <作成者名></作成者名>"),
        QStringLiteral("  <図面ファイル作成ソフトウェア名></図面ファイル作成ソフトウェア名>"),
        QStringLiteral("  <図面尺度></図面尺度>"),
        QStringLiteral("  <図面番号></図面番号>"),
        QStringLiteral(" </図面情報>"),
        QStringLiteral("</drawingdata>"),
    };
    // The whole decoded text is compared, with CRLF line ends, so indentation and element order
    // count as much as the values.
    EXPECT_EQ(ReadCp932(out), Crlf(lines));
    // The comparison above would also accept a wrong expectation that the writer happens to share;
    // the DTD is the independent check.
    const auto validation = Validate(out, QStringLiteral("DRAW02.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();

    // The raster companions beside an SFC drawing follow it under its output
    // name, TIF before PNG, whatever the case of their names; their sizes are
    // not counted.
    EXPECT_EQ(Entries(writer.Files(), p.folder()),
              (QStringList{QStringLiteral("/DRAWINGS/D0PL001Z.SFC|<P>/DRAWINGS/plan.sfc|5|3|1|1"),
                           QStringLiteral("/DRAWINGS/D0PL001Z.TIF|<P>/DRAWINGS/PLAN.TIF|3|3|1|1"),
                           QStringLiteral("/DRAWINGS/D0PL001Z.PNG|<P>/DRAWINGS/plan.png|2|3|1|1")}));
    // 5 is plan.sfc alone; with the 3 and 2 bytes of the rasters the sum would be 10.
    EXPECT_EQ(writer.NeedSpace(), 5);
    // The findings follow rows 2, 3 and 4. Each wording names what the row still offers: the
    // source file, then the drawing's title, then nothing.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              (QStringList{
                  QStringLiteral("発注図面のファイル 'nofile.p21' の図面ファイル名が設定されていないため、提出データに含まれませんでした。"),
                  QStringLiteral("発注図面の図面名 '詳細図' の図面ファイルが登録されていないため、図面ファイルは提出データに含まれませんでした。"),
                  QStringLiteral("発注図面の図面ファイル名が設定されていないため、提出データに含まれませんでした。")}));
}

// Code 5 on the completion register. Against the older text the scale is called 縮尺 instead of
// 図面尺度, the place group and the storage place are gone, and the software tag has moved to the end.
TEST(DrawingWriter, NewerEditionBytesSubFoldersAndFindings)
{
    Project p;
    FillDrawings(p, QStringLiteral("tDRAWING_F"), QStringLiteral("DRAWINGF"));
    CExportXMLDRAWING_03 writer;
    // Among the drawing tests this is the one call with a sixth argument, and the one test that
    // fills tDRAWING_F. The fourth argument is false, so no path comments are expected.
    const QString out = RunWriter(writer, p, 5, false, true, true);
    ASSERT_FALSE(out.isEmpty());
    // The standard name 土木200406-01 appears without a call to SetUpperStandardName. Drawing 3
    // keeps a 基準点情報 group with an empty 測地系, where the older edition drops that group.
    const QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"),
        QStringLiteral("<!DOCTYPE drawingdata SYSTEM \"DRAW03.DTD\" >"),
        QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"DRAW03.XSL\"?>"),
        QStringLiteral("<drawingdata DTD_version=\"03\">"),
        QStringLiteral(" <共通情報>"),
        QStringLiteral("  <適用要領基準>土木200406-01</適用要領基準>"),
        QStringLiteral("  <対象工種-数値>1</対象工種-数値>"),
        QStringLiteral("  <追加工種>"),
        QStringLiteral("   <追加対象工種-数値>101</追加対象工種-数値>"),
        QStringLiteral("   <追加対象工種-概要>追加工種A</追加対象工種-概要>"),
        QStringLiteral("  </追加工種>"),
        QStringLiteral("  <サブフォルダ>"),
        QStringLiteral("   <追加サブフォルダ名称>SUB1</追加サブフォルダ名称>"),
        QStringLiteral("   <追加サブフォルダ名称の概要>サブ1</追加サブフォルダ名称の概要>"),
        QStringLiteral("  </サブフォルダ>"),
        QStringLiteral(" </共通情報>"),
        QStringLiteral(" <図面情報>"),
        QStringLiteral("  <図面名>平面図</図面名>"),
        QStringLiteral("  <図面ファイル名>D0PL001Z.SFC</図面ファイル名>"),
        QStringLiteral("  <作成者名>作者</作成者名>"),
        QStringLiteral("  <図面ファイル作成ソフトウェア名>CAD</図面ファイル作成ソフトウェア名>"),
        QStringLiteral("  <縮尺>1:500</縮尺>"),
        QStringLiteral("  <図面番号>3-1</図面番号>"),
        QStringLiteral("  <対象工種-数値>1</対象工種-数値>"),
        QStringLiteral("  <追加図面種類>"),
        QStringLiteral("   <追加図面種類-略語>XX</追加図面種類-略語>"),
        QStringLiteral("   <追加図面種類-概要>追加</追加図面種類-概要>"),
        QStringLiteral("  </追加図面種類>"),
        QStringLiteral("  <格納サブフォルダ>SUB1</格納サブフォルダ>"),
        QStringLiteral("  <基準点情報>"),
        QStringLiteral("   <測地系>世界測地系</測地系>"),
        QStringLiteral("   <緯度経度>"),
        QStringLiteral("    <基準点情報緯度>35</基準点情報緯度>"),
        QStringLiteral("    <基準点情報経度>139</基準点情報経度>"),
        QStringLiteral("   </緯度経度>"),
        QStringLiteral("   <平面直角座標>"),
        QStringLiteral("    <基準点情報平面直角座標系番号>9</基準点情報平面直角座標系番号>"),
        QStringLiteral("    <基準点情報平面直角座標X座標>100</基準点情報平面直角座標X座標>"),
        QStringLiteral("   </平面直角座標>"),
        QStringLiteral("  </基準点情報>"),
        QStringLiteral("  <その他>"),
        QStringLiteral("   <新規レイヤ>"),
        QStringLiteral("    <新規レイヤ-略語>S-XX</新規レイヤ-略語>"),
        QStringLiteral("    <新規レイヤ-概要>新規</新規レイヤ-概要>"),
        QStringLiteral("   </新規レイヤ>"),
        QStringLiteral("   <発注者説明文>発注メモ</発注者説明文>"),
        QStringLiteral("   <予備>予備R</予備>"),
        QStringLiteral("  </その他>"),
        QStringLiteral(" </図面情報>"),
        QStringLiteral(" <図面情報>"),
        QStringLiteral("  <図面名>詳細図</図面名>"),
        QStringLiteral("  <図面ファイル名>D0DT002Z.P21</図面ファイル名>"),
        QStringLiteral("  <作成者名></作成者名>"),
        QStringLiteral("  <図面ファイル作成ソフトウェア名></図面ファイル作成ソフトウェア名>"),
        QStringLiteral("  <縮尺></縮尺>"),
        QStringLiteral("  <図面番号></図面番号>"),
        QStringLiteral("  <対象工種-数値>1</対象工種-数値>"),
        QStringLiteral("  <基準点情報>"),
        QStringLiteral("   <測地系></測地系>"),
        QStringLiteral("  </基準点情報>"),
        QStringLiteral(" </図面情報>"),
        QStringLiteral(" <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"),
        QStringLiteral("</drawingdata>"),
    };
    EXPECT_EQ(ReadCp932(out), Crlf(lines));
    const auto validation = Validate(out, QStringLiteral("DRAW03.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();

    // The drawing goes into its sub-folder of the deliverable while its source
    // stays in the project's category folder; only the sub-folder listed with
    // name and note is made.
    EXPECT_EQ(Entries(writer.Files(), p.folder()),
              (QStringList{QStringLiteral("/DRAWINGF/SUB1||2048|0|4|0"),
                           QStringLiteral("/DRAWINGF/SUB1/D0PL001Z.SFC|<P>/DRAWINGF/plan.sfc|5|3|4|1"),
                           QStringLiteral("/DRAWINGF/SUB1/D0PL001Z.TIF|<P>/DRAWINGF/PLAN.TIF|3|3|4|1"),
                           QStringLiteral("/DRAWINGF/SUB1/D0PL001Z.PNG|<P>/DRAWINGF/plan.png|2|3|4|1")}));
    // The finding calls this register 完成図. The order register is 発注図面 in the older writer's
    // findings and 発注図 in the newer one's, so the texts cannot be shared between the tests.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              (QStringList{
                  QStringLiteral("完成図のファイル 'nofile.p21' の図面ファイル名が設定されていないため、提出データに含まれませんでした。"),
                  QStringLiteral("完成図の図面名 '詳細図' の図面ファイルが登録されていないため、図面ファイルは提出データに含まれませんでした。"),
                  QStringLiteral("完成図の図面ファイル名が設定されていないため、提出データに含まれませんでした。")}));
}

// Code 6 switches the newer writer to the DTD DRAW_E03.DTD, while the style sheet stays
// DRAW03.XSL.
TEST(DrawingWriter, TelecomCodeAndCodesOutsideTheEdition)
{
    Project p;
    FillDrawings(p, QStringLiteral("tDRAWING_S"), QStringLiteral("DRAWINGS"));
    CExportXMLDRAWING_03 telecom;
    // Set before the run, because the name goes into 適用要領基準 while the document is built.
    telecom.SetUpperStandardName(QStringLiteral("電通200406-01"));
    const QString out = RunWriter(telecom, p, 6, false, true);
    const QString text = ReadCp932(out);
    EXPECT_TRUE(text.startsWith(Crlf({QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"),
                                      QStringLiteral("<!DOCTYPE drawingdata SYSTEM \"DRAW_E03.DTD\" >"),
                                      QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"DRAW03.XSL\"?>")})));
    EXPECT_TRUE(text.contains(QStringLiteral("<適用要領基準>電通200406-01</適用要領基準>")));
    // The fixture does hold the type XX with its note, so its absence comes from the edition and
    // not from missing data.
    EXPECT_FALSE(text.contains(QStringLiteral("追加図面種類")));
    const auto validation = Validate(out, QStringLiteral("DRAW_E03.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();

    // With code 4 this writer produces a bare root: no XML declaration, no DOCTYPE and no record.
    // The first writer has just exported the same rows, so the code is the cause and not the data.
    CExportXMLDRAWING_03 other;
    const QString bare = ReadCp932(RunWriter(other, p, 4));
    EXPECT_FALSE(other.ExportXML());
    EXPECT_EQ(bare, Crlf({QStringLiteral("<drawingdata DTD_version=\"03\">"),
                          QStringLiteral(" <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"), QStringLiteral("</drawingdata>")}));
}

// Names that hold a path are refused row by row, and a refusal does not stop the next row: of A to
// D, D alone reaches the file list.
TEST(DrawingWriter, NamesThatAreNotOneFileAreNotCopied)
{
    Project p;
    // A fails on its deliverable name, B on its sub-folder and C on its source name, so the three
    // fields are tried one at a time.
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, ZumenName, ZumenFileName, OutputFileName, SubFolder, vno) VALUES"
                          " (1, 'A', 'a.p21', '../A.P21', '', 1), (2, 'B', 'b.p21', 'B.P21', 'x/y', 2),"
                          " (3, 'C', '/etc/c.p21', 'C.P21', '', 3), (4, 'D', 'd.p21', 'D.P21', '', 4)"));
    // This row has a note, so it is not passed over like SUB2 in the other fixture. Its finding
    // comes ahead of those for the drawings.
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S_FOLDER (SubFolderID, SubFolderName, SubFolderNote, vno) VALUES (1, '..', 'up', 1)"));
    // An empty source is still a file: the entry is listed with size 0.
    p.touch(QStringLiteral("DRAWINGS/d.p21"), QByteArray());
    CExportXMLDRAWING_03 writer;
    // Run with path comments switched on; without them the last check, that etc is absent from the
    // XML, would prove nothing.
    const QString out = RunWriter(writer, p, 5, true);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(Entries(writer.Files(), p.folder()), QStringList{QStringLiteral("/DRAWINGS/D.P21|<P>/DRAWINGS/d.p21|0|0|1|1")});
    // a.p21 and b.p21 are not on disk either, yet A and B get just the finding about the unusable
    // name.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              (QStringList{
                  QStringLiteral("図面のサブフォルダ名 '..' はフォルダ名として使えないため、提出データに作成されませんでした。"),
                  QStringLiteral("発注図の図面名 'A' のファイル名 '../A.P21' はファイル名として使えないため、図面ファイルは提出データに含まれませんでした。"),
                  QStringLiteral("発注図の図面名 'B' の格納サブフォルダ 'x/y' はフォルダ名として使えないため、図面ファイルは提出データに含まれませんでした。"),
                  QStringLiteral("発注図の図面名 'C' のファイル名 '/etc/c.p21' はファイル名として使えないため、図面ファイルは提出データに含まれませんでした。")}));
    // A source that is not one name gets no path comment.
    EXPECT_FALSE(ReadCp932(out).contains(QStringLiteral("etc")));
}
