/*
 * Runs two exporters over hand-filled tables and checks what a run leaves behind: the XML text,
 * the log messages, the list of files to copy and the values written back to the tables. The order
 * is the same throughout: insert rows and create files, call RunWriter, and only then query the
 * writer and the tables. The first three tests cover CExportXMLOTHRS_02, which numbers files by
 * document type. The others cover CExportXMLOTHRS_03, which groups documents under sub-folders and
 * builds the file names from the folder.
 */
#include <gtest/gtest.h>

#include "CExportXMLOTHRS_02.h"
#include "CExportXMLOTHRS_03.h"
#include "RecordTestSupport.h"

using namespace ob;
using namespace ob::test;

// The type picks the prefix and has its own counter. Documents 1, 3 and 4 share the type that
// yields PRG, so document 4 gets PRG03, while document 2 is the first of its type and gets CHK01.
// The type of document 5 has no prefix, so its files stay without a name.
TEST(OthrsWriter, OlderEditionNamesByTypeAndCount)
{
    Project p;
    p.exec(QStringLiteral(
        "INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, storage, compnote, vno) VALUES"
        " (1, '1', '報告1', '工事履行報告書', '', '', 1),"
        " (2, '2', '確認1', '段階確認書', '倉庫', '', 2),"
        " (3, '3', '報告2', '工事履行報告書', '', '', 3),"
        " (4, '4', '報告3', '工事履行報告書', '', 'メモ', 4),"
        " (5, '5', '雑', 'その他', '', '', 5)"));
    // Document 3 has no files and still uses up its number.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, SoftwareName, Naiyo, vno) VALUES"
                          " (1, 1, 'a.doc', 'W', 'N', 1), (2, 2, '確認.pdf', '', '', 1), (3, 4, 'b.xls', '', '', 1),"
                          " (4, 5, 'x.doc', '', '', 1), (5, 5, 'y.doc', '', '', 2)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS_RESERVE (othrsid, Reserve, vno) VALUES (2, '予備A', 1)"));
    // Only this file exists on disk; its four bytes return as the 4 in the file entry checked
    // below.
    p.touch(QStringLiteral("OTHRS/ORG/a.doc"), "1234");
    CExportXMLOTHRS_02 writer;
    const QString out = RunWriter(writer, p, 2);
    const QString missing = QStringLiteral("が見つからないため、提出データに含まれませんでした。");
    ASSERT_FALSE(out.isEmpty());
    // SQLite's group_concat skips NULL values, so the two trailing commas show that rows 4 and 5
    // hold empty strings and not NULL.
    EXPECT_EQ(p.text(QStringLiteral("SELECT group_concat(OutputFileName, ',') FROM (SELECT OutputFileName FROM tOTHRS_ORGFILES ORDER BY id)")),
              QStringLiteral("PRG01_01.DOC,CHK01_01.PDF,PRG03_01.XLS,,"));
    // A file missing from disk is reported but keeps its output name, as CHK01_01.PDF above shows.
    // x.doc and y.doc are missing as well, yet only the failed naming is reported for them.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              (QStringList{QStringLiteral("その他資料のシリアル番号 '2' のファイル '確認.pdf' ") + missing,
                           QStringLiteral("その他資料のシリアル番号 '4' のファイル 'b.xls' ") + missing,
                           QStringLiteral("その他資料のx.docの提出データ用ファイル名を作成できませんでした。"),
                           QStringLiteral("その他資料のy.docの提出データ用ファイル名を作成できませんでした。")}));
    EXPECT_EQ(Entries(writer.Files(), p.folder()),
              QStringList{QStringLiteral("/OTHRS/ORG/PRG01_01.DOC|<P>/OTHRS/ORG/a.doc|4|1|6|1")});
    const auto validation = Validate(out, QStringLiteral("OTHRS02.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();

    const QString text = ReadCp932(out);
    // The empty software and content fields of the file still produce empty elements, while the
    // empty compnote of the document produces none. The block must match as consecutive lines, so
    // an extra element inside it would fail the test.
    const QStringList second{
        QStringLiteral(" <その他資料情報>"),
        QStringLiteral("  <シリアル番号>2</シリアル番号>"),
        QStringLiteral("  <資料名>確認1</資料名>"),
        QStringLiteral("  <その他資料種類>段階確認書</その他資料種類>"),
        QStringLiteral("  <保管場所>倉庫</保管場所>"),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <その他資料オリジナルファイル名>CHK01_01.PDF</その他資料オリジナルファイル名>"),
        QStringLiteral("   <その他資料オリジナルファイル作成ソフトバージョン情報></その他資料オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("   <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <その他>"),
        QStringLiteral("   <予備>予備A</予備>"),
        QStringLiteral("  </その他>"),
        QStringLiteral(" </その他資料情報>"),
    };
    EXPECT_TRUE(text.contains(Crlf(second))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(Crlf({QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"),
                                      QStringLiteral("<!DOCTYPE othrsdata SYSTEM \"OTHRS02.DTD\" >"),
                                      QStringLiteral("<othrsdata DTD_version=\"02\">"),
                                      QStringLiteral(" <ソフトウェア情報>")})));
}

// Three documents of one type compete for the numbers 1 to 3, and the second fails while it is
// being processed. The third must still become PRG03, which leaves a visible gap in the delivered
// names.
TEST(OthrsWriter, OlderEditionFailedDocumentKeepsItsNumber)
{
    Project p;
    p.exec(QStringLiteral(
        "INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, vno) VALUES"
        " (1, '1', '報告1', '工事履行報告書', 1), (2, '2', '報告2', '工事履行報告書', 2),"
        " (3, '3', '報告3', '工事履行報告書', 3)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno) VALUES"
                          " (1, 1, 'a.doc', 1), (2, 2, 'b.doc', 1), (3, 3, 'c.doc', 1)"));
    // All three files exist, so no message about a missing file can mix with the single one
    // expected below.
    for (const char* name : {"a.doc", "b.doc", "c.doc"})
        p.touch(QStringLiteral("OTHRS/ORG/") + QString::fromLatin1(name));
    // The second document's name cannot be stored back, so it is left out.
    p.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF OutputFileName ON tOTHRS_ORGFILES"
                          " WHEN NEW.id = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    CExportXMLOTHRS_02 writer;
    const QString out = RunWriter(writer, p, 1);
    ASSERT_FALSE(out.isEmpty());
    const QStringList messages = Messages(writer.ErrorLogs());
    // Stops the test on a wrong count, because messages[0] is read next and an empty list has no
    // such element.
    ASSERT_EQ(messages.size(), 1);
    // Only the beginning is compared, which leaves room for further text after the fixed sentence.
    EXPECT_TRUE(messages[0].startsWith(
        QStringLiteral("その他資料のシリアル番号 '2' のデータを読み込めないため、提出データに含まれませんでした。")))
        << messages[0].toStdString();
    // Every row of the type counts: the third document is the third report
    // whether or not the second one could be written.
    EXPECT_EQ(p.text(QStringLiteral("SELECT group_concat(OutputFileName, ',') FROM (SELECT OutputFileName FROM tOTHRS_ORGFILES ORDER BY id)")),
              QStringLiteral("PRG01_01.DOC,,PRG03_01.DOC"));
    const QString text = ReadCp932(out);
    // Neither the title nor a file name of the failed document may reach the XML, so the record is
    // dropped as a whole and not written in part.
    EXPECT_FALSE(text.contains(QStringLiteral("報告2")));
    EXPECT_FALSE(text.contains(QStringLiteral("PRG02")));
    EXPECT_TRUE(text.contains(QStringLiteral("PRG03_01.DOC")));
}

TEST(OthrsWriter, EmptyStoredFileNameCannotBeNamed)
{
    Project p;
    p.exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, vno) VALUES"
                          " (1, '1', '報告1', '工事履行報告書', 1)"));
    // Rows 1 and 2 cover an empty and a NULL FileName. They start with 'OLD' so that a cleared
    // name can be told from one that was never touched.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, OutputFileName, vno) VALUES"
                          " (1, 1, '', 'OLD', 1), (2, 1, NULL, 'OLD', 2), (3, 1, 'a.doc', '', 3)"));
    p.touch(QStringLiteral("OTHRS/ORG/a.doc"));
    CExportXMLOTHRS_02 writer;
    ASSERT_FALSE(RunWriter(writer, p, 1).isEmpty());
    const QString cannotName = QStringLiteral("その他資料のの提出データ用ファイル名を作成できませんでした。");
    // One message for each of the two rows; NULL prints like the empty string, so the texts are
    // identical.
    EXPECT_EQ(Messages(writer.ErrorLogs()), (QStringList{cannotName, cannotName}));
    // The stale names are cleared, and the files without a name use up no index.
    EXPECT_EQ(p.text(QStringLiteral("SELECT group_concat(OutputFileName, ',') FROM (SELECT OutputFileName FROM tOTHRS_ORGFILES ORDER BY id)")),
              QStringLiteral(",,PRG01_01.DOC"));
}

namespace {

// Two sub-folders (ids 1 and 2) and one without documents; documents in
// them, one whose sub-folder is gone, one without a sub-folder.
void FillSubFolders(Project& p)
{
    // Folder 2 has an empty FolderNameJP, for which the expected XML has no Japanese-name element.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) VALUES"
                          " (1, 'ORG001', '報告書', 1), (2, 'ORG002', '', 2), (3, 'ORG003', '空', 3)"));
    // Document 4 gets no file rows below. Documents 5 and 6 point to folders 9 and 0, for which
    // there is no row.
    p.exec(QStringLiteral(
        "INSERT INTO tOTHRS (othrsid, serialno, othrsname, compnote, ordernote, vno, SubFolderID) VALUES"
        " (1, '1', '資料1', '', '', 1, 1),"
        " (2, '2', '資料2', '', '', 2, 2),"
        " (3, '3', '資料3', '', '受領', 3, 2),"
        " (4, '4', '資料4', '', '', 4, 2),"
        " (5, '5', '行方不明', '', '', 5, 9),"
        " (6, '6', '未分類', '', '', 6, 0)"));
    // The SerialNo values '77' and 'keep' are markers: afterwards they show which rows the
    // renumbering overwrote and which it left alone.
    p.exec(QStringLiteral(
        "INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, SoftwareName, Naiyo, vno, SerialNo, FileNameJP, ReserveLinkID) VALUES"
        " (1, 1, '報告.doc', '', '', 1, '77', '', 0),"
        " (2, 1, 'b.doc', '', '', 2, '', '', 0),"
        " (3, 2, 'c.pdf', 'Acrobat', '内容', 1, '', 'シー', 40),"
        " (4, 2, 'd.pdf', '', '', 2, '', '', 0),"
        " (5, 3, 'e.pdf', '', '', 1, '', '', 0),"
        " (6, 5, 'f.pdf', '', '', 1, '', '', 0),"
        " (7, 6, 'g.pdf', '', '', 1, 'keep', '', 0)"));
    // File 3 keeps its lines under its ReserveLinkID, file 4 under its id; the
    // lines under document 3's id belong to none of its files.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES_RESERVE (id, LinkID, Reserve, vno) VALUES"
                          " (1, 40, '予備C', 1), (2, 4, '予備D', 1), (3, 3, '予備X', 1)"));
    // The one file put on disk, two bytes long, which later fixes both the copy entry and
    // NeedSpace().
    p.touch(QStringLiteral("OTHRS/ORG/c.pdf"), "12");
}

} // namespace

// Two counters run at once. The index in a file name continues across the documents of a folder,
// so document 2 takes ORG02_01 and ORG02_02 and document 3 goes on with ORG02_03. The serial
// number continues across folders, from 1 to 5 in the XML.
TEST(OthrsWriter, NewerEditionBytesSubFoldersAndRenumbering)
{
    Project p;
    FillSubFolders(p);
    CExportXMLOTHRS_03 writer;
    const QString out = RunWriter(writer, p, 6, false, true);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_TRUE(writer.ExportXML());
    // Optional texts such as the Japanese names, the reserve lines and the orderer's note appear
    // only when filled, whereas software and content are written even when empty. A document
    // without notes gets the self-closing form of its last group. Folder ORG003 has no documents
    // and is still listed.
    const QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"),
        QStringLiteral("<!DOCTYPE othrsdata SYSTEM \"OTHRS03.DTD\" >"),
        QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"OTHRS_03.XSL\"?>"),
        QStringLiteral("<othrsdata DTD_version=\"03\">"),
        QStringLiteral(" <サブフォルダ情報>"),
        QStringLiteral("  <その他サブフォルダ名>ORG001</その他サブフォルダ名>"),
        QStringLiteral("  <その他サブフォルダ日本語名>報告書</その他サブフォルダ日本語名>"),
        QStringLiteral("  <その他資料情報>"),
        QStringLiteral("   <資料名>資料1</資料名>"),
        QStringLiteral("   <オリジナルファイル情報>"),
        QStringLiteral("    <シリアル番号>1</シリアル番号>"),
        QStringLiteral("    <オリジナルファイル名>ORG01_01.DOC</オリジナルファイル名>"),
        QStringLiteral("    <オリジナルファイル作成ソフトバージョン情報></オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("    <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("   </オリジナルファイル情報>"),
        QStringLiteral("   <オリジナルファイル情報>"),
        QStringLiteral("    <シリアル番号>2</シリアル番号>"),
        QStringLiteral("    <オリジナルファイル名>ORG01_02.DOC</オリジナルファイル名>"),
        QStringLiteral("    <オリジナルファイル作成ソフトバージョン情報></オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("    <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("   </オリジナルファイル情報>"),
        QStringLiteral("   <その他/>"),
        QStringLiteral("  </その他資料情報>"),
        QStringLiteral(" </サブフォルダ情報>"),
        QStringLiteral(" <サブフォルダ情報>"),
        QStringLiteral("  <その他サブフォルダ名>ORG002</その他サブフォルダ名>"),
        QStringLiteral("  <その他資料情報>"),
        QStringLiteral("   <資料名>資料2</資料名>"),
        QStringLiteral("   <オリジナルファイル情報>"),
        QStringLiteral("    <シリアル番号>3</シリアル番号>"),
        QStringLiteral("    <オリジナルファイル名>ORG02_01.PDF</オリジナルファイル名>"),
        QStringLiteral("    <オリジナルファイル日本語名>シー</オリジナルファイル日本語名>"),
        QStringLiteral("    <オリジナルファイル作成ソフトバージョン情報>Acrobat</オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("    <オリジナルファイル内容>内容</オリジナルファイル内容>"),
        QStringLiteral("    <予備>予備C</予備>"),
        QStringLiteral("   </オリジナルファイル情報>"),
        QStringLiteral("   <オリジナルファイル情報>"),
        QStringLiteral("    <シリアル番号>4</シリアル番号>"),
        QStringLiteral("    <オリジナルファイル名>ORG02_02.PDF</オリジナルファイル名>"),
        QStringLiteral("    <オリジナルファイル作成ソフトバージョン情報></オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("    <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("    <予備>予備D</予備>"),
        QStringLiteral("   </オリジナルファイル情報>"),
        QStringLiteral("   <その他/>"),
        QStringLiteral("  </その他資料情報>"),
        QStringLiteral("  <その他資料情報>"),
        QStringLiteral("   <資料名>資料3</資料名>"),
        QStringLiteral("   <オリジナルファイル情報>"),
        QStringLiteral("    <シリアル番号>5</シリアル番号>"),
        QStringLiteral("    <オリジナルファイル名>ORG02_03.PDF</オリジナルファイル名>"),
        QStringLiteral("    <オリジナルファイル作成ソフトバージョン情報></オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("    <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("   </オリジナルファイル情報>"),
        QStringLiteral("   <その他>"),
        QStringLiteral("    <発注者説明文>受領</発注者説明文>"),
        QStringLiteral("   </その他>"),
        QStringLiteral("  </その他資料情報>"),
        // A document without files after one with files still gets its group.
        QStringLiteral("  <その他資料情報>"),
        QStringLiteral("   <資料名>資料4</資料名>"),
        QStringLiteral("   <オリジナルファイル情報>"),
        QStringLiteral("    <シリアル番号></シリアル番号>"),
        QStringLiteral("    <オリジナルファイル名></オリジナルファイル名>"),
        QStringLiteral("    <オリジナルファイル作成ソフトバージョン情報></オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("    <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("   </オリジナルファイル情報>"),
        QStringLiteral("   <その他/>"),
        QStringLiteral("  </その他資料情報>"),
        QStringLiteral(" </サブフォルダ情報>"),
        QStringLiteral(" <サブフォルダ情報>"),
        QStringLiteral("  <その他サブフォルダ名>ORG003</その他サブフォルダ名>"),
        QStringLiteral("  <その他サブフォルダ日本語名>空</その他サブフォルダ日本語名>"),
        QStringLiteral(" </サブフォルダ情報>"),
        QStringLiteral(" <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"),
        QStringLiteral("</othrsdata>"),
    };
    // The complete text is compared, line ends included, so an extra, missing or reordered element
    // fails here.
    EXPECT_EQ(ReadCp932(out), Crlf(lines));
    const auto validation = Validate(out, QStringLiteral("OTHRS03.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();

    // The document of the missing sub-folder is left out with a finding, but
    // its file still takes part in the renumbering; the one without a
    // sub-folder keeps its number.
    // Only c.pdf is there: the other files are named but not copied.
    const QString missing = QStringLiteral("が見つからないため、提出データに含まれませんでした。");
    // Messages about files come first, in folder order, followed by the documents without a
    // registered folder. The files of those documents, f.pdf and g.pdf, are also absent from disk
    // but get no message of their own.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              (QStringList{
                  QStringLiteral("その他資料の資料名 '資料1' のファイル '報告.doc' ") + missing,
                  QStringLiteral("その他資料の資料名 '資料1' のファイル 'b.doc' ") + missing,
                  QStringLiteral("その他資料の資料名 '資料2' のファイル 'd.pdf' ") + missing,
                  QStringLiteral("その他資料の資料名 '資料3' のファイル 'e.pdf' ") + missing,
                  QStringLiteral("その他資料の資料名 '行方不明' は格納するサブフォルダが登録されていないため、提出データに含まれませんでした。"),
                  QStringLiteral("その他資料の資料名 '未分類' は格納するサブフォルダが登録されていないため、提出データに含まれませんでした。")}));
    // The '77' of row 1 becomes 1. f.pdf, whose folder 9 does not exist, takes 6 after the last
    // number used in the XML, and g.pdf with folder 0 stays 'keep'.
    EXPECT_EQ(p.text(QStringLiteral("SELECT group_concat(SerialNo, ',') FROM (SELECT SerialNo FROM tOTHRS_ORGFILES ORDER BY id)")),
              QStringLiteral("1,2,3,4,5,6,keep"));
    // Each folder has an entry with an empty source path, even ORG001, whose files are missing,
    // and ORG003, which has no documents. The entry of ORG002 precedes the file inside it.
    EXPECT_EQ(Entries(writer.Files(), p.folder()),
              (QStringList{QStringLiteral("/OTHRS/ORG001||2048|0|6|0"), QStringLiteral("/OTHRS/ORG002||2048|0|6|0"),
                           QStringLiteral("/OTHRS/ORG002/ORG02_01.PDF|<P>/OTHRS/ORG/c.pdf|2|3|6|1"),
                           QStringLiteral("/OTHRS/ORG003||2048|0|6|0")}));
    // Just the two bytes of c.pdf; the 2048 in the folder entries is not added.
    EXPECT_EQ(writer.NeedSpace(), 2);
}

TEST(OthrsWriter, NewerEditionWithoutDocumentsInAnySubFolderMakesNoFile)
{
    Project p;
    // Neither value names a single folder: '../up' leads through the parent directory, and the
    // other is empty.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, '../up', 1), (2, '', 2)"));
    CExportXMLOTHRS_03 writer;
    ASSERT_FALSE(RunWriter(writer, p, 7).isEmpty());
    // The run returned a non-empty result all the same, so it is ExportXML() that tells a caller
    // there is no document to deliver.
    EXPECT_FALSE(writer.ExportXML());
    // A folder name that is not one folder gets no folder entry; an empty one
    // none at all.
    EXPECT_EQ(writer.Files().Count(), 0);
    // '../up' is reported although no document lies in it, while the empty name of folder 2 passes
    // without a message.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              QStringList{QStringLiteral("その他資料のサブフォルダ名 '../up' はフォルダ名として使えないため、そのファイルは提出データに含まれませんでした。")});
}

TEST(OthrsWriter, DocumentsOutsideEverySubFolderAreNamedEvenBesideARowWithoutId)
{
    Project p;
    // In SQL, 5 NOT IN (1, NULL) yields NULL and not true, so a search for stray documents written
    // that way would find nothing once a FolderID is NULL. The second row sets up exactly this.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, 'ORG001', 1), (NULL, 'X', 2)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, othrsname, SubFolderID, vno) VALUES"
                          " (1, '1', '所属', 1, 1), (2, '2', '迷子', 5, 2), (3, '3', '無記入', NULL, 3)"));
    CExportXMLOTHRS_03 writer;
    ASSERT_FALSE(RunWriter(writer, p, 7).isEmpty());
    // Document 1 in folder 1 is enough for an export, even without a file.
    EXPECT_TRUE(writer.ExportXML());
    // A folder number without a row and a NULL SubFolderID lead to the same message.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              (QStringList{QStringLiteral("その他資料の資料名 '迷子' は格納するサブフォルダが登録されていないため、提出データに含まれませんでした。"),
                           QStringLiteral("その他資料の資料名 '無記入' は格納するサブフォルダが登録されていないため、提出データに含まれませんでした。")}));
}

TEST(OthrsWriter, FilesOfASubFolderWithoutNameAreNotLeftBehindSilently)
{
    Project p;
    p.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, '', 1), (2, '', 2)"));
    // Folder 1 has a document with a file, folder 2 one without files.
    p.exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, othrsname, SubFolderID, vno) VALUES"
                          " (1, '1', '報告', 1, 1), (2, '2', '空', 2, 2)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno) VALUES (1, 1, 'a.pdf', 1)"));
    // The file is on disk, so its absence from Files() can only come from the unusable folder
    // name.
    p.touch(QStringLiteral("OTHRS/ORG/a.pdf"));
    CExportXMLOTHRS_03 writer;
    ASSERT_FALSE(RunWriter(writer, p, 7).isEmpty());
    EXPECT_EQ(writer.Files().Count(), 0);
    // One message, for folder 1, where a file is lost. Folder 2 has the same empty name but no
    // file to leave behind, so nothing is reported for it.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              QStringList{QStringLiteral("その他資料のサブフォルダ名 '' はフォルダ名として使えないため、そのファイルは提出データに含まれませんでした。")});
}
