/*
 * Runs the two editions of the meeting writer over small registers and checks the XML, the files
 * to copy, the findings and what is stored back into the project database. The database is both
 * input and output: a run reads the meetings, resolves their links, names the original files and
 * writes names and dates into tMEET_ORGFILES. The write-back checks therefore read the project
 * after RunWriter, and a later run on the same project starts from the stored values. Failures are
 * tried at several depths, from a refused file name through a failing record to a missing table or
 * database.
 */
#include <gtest/gtest.h>

#include "CExportXMLMEET_02.h"
#include "CExportXMLMEET_03.h"
#include "ProductInfo.h"
#include "RecordTestSupport.h"
#include "xml/XmlPathComment.h"
#include "xml/XmlReader.h"

using namespace ob;
using namespace ob::test;

namespace {

// Two meeting records: the first with two originals (one on disk, one
// missing), links made in the program and one taken over from a deliverable,
// a photo link; the second without files or links.
void FillMeetings(Project& p)
{
    // Drawing 5 is the target of the first referrer row below, which has no file name of its own;
    // D0001.P21 in the XML can come from here alone.
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, ZumenName, OutputFileName, vno) VALUES (5, '平面図', 'D0001.P21', 1)"));
    // The link ids 7 and 8 differ from meetid 1, so a lookup by meetid would fetch the wrong
    // referrers. The dates come in two forms: 20040105 is written as 2004-01-05, and 2004-01-06
    // passes unchanged. The blank 管理区分, completion date and upper serial number leave no trace in
    // the XML.
    p.exec(QStringLiteral(
        "INSERT INTO tMEET (meetid, serialno, meettypename, meetname, kanrikubun, meetno, maker, ordername, issuedate,"
        " acceptdate, completedate, compnote, ordernote, vno, UpperSerialNo, LowerSerialNo, DrawLinkID, PhotoLinkID)"
        " VALUES (1, '12', '協議', '打合せ1', '', 'A-1', '山田', '発注者', '20040105', '2004-01-06', '', 'メモ', '', 1,"
        " '', '5', 7, 8)"));
    // 20040231 is no calendar day and is written as it stands, without hyphens. The blank issue
    // and acceptance dates give empty elements, unlike the completion date of record 1, which is
    // left out. Link id 2 has no referrers.
    p.exec(QStringLiteral(
        "INSERT INTO tMEET (meetid, serialno, meettypename, meetname, kanrikubun, maker, ordername, issuedate,"
        " acceptdate, completedate, vno, DrawLinkID, PhotoLinkID)"
        " VALUES (2, '13', '提出', '打合せ2', '重要', '鈴木', '監督員', '', '', '20040231', 2, 2, 2)"));
    // WRONG.P21 hangs on LinkID 1, the meetid of the first record, and must not appear in the XML.
    p.exec(QStringLiteral("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, FileName, vno) VALUES"
                          " (1, 7, 1, 5, '', 1), (2, 7, 0, 0, 'OLD.P21', 2), (3, 1, 0, 0, 'WRONG.P21', 1)"));
    // Photo 99 is the same trap for the photo link: LinkID 8 has to yield serial 3 alone.
    p.exec(QStringLiteral("INSERT INTO tMEET_REFERRER_PHOTO (ReferrerID, LinkID, SerialNo, vno) VALUES (1, 8, '3', 1),"
                          " (2, 1, '99', 1)"));
    // The Japanese name of the first file is written by the newer edition and left out by the
    // older one; the second file's blank one gives no element in either.
    p.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, SoftwareName, Naiyo, vno, FileNameJP) VALUES"
                          " (1, 1, '議事録.doc', 'Word', '議事録', 1, '議事録'), (2, 1, 'b.pdf', '', '', 2, '')"));
    // The blank second reserve is skipped, so R1 stands alone.
    p.exec(QStringLiteral("INSERT INTO tMEET_RESERVE (meetid, Reserve, vno) VALUES (1, 'R1', 1), (1, '', 2)"));
    // b.pdf is not created: it gets a deliverable name and a place in the XML, but a finding
    // instead of a copy.
    p.touch(QStringLiteral("MEET/ORG/議事録.doc"), "12345");
}


// The lines of the second record, the same in both editions.
QStringList SecondRecord()
{
    // A record without files still gets one オリジナルファイル情報 group with empty elements, and その他 stays
    // as an empty tag. Both editions agree here because the record has no meeting number, links or
    // serial attributes, which they treat differently.
    return {
        QStringLiteral(" <打合せ簿情報>"),
        QStringLiteral("  <シリアル番号>13</シリアル番号>"),
        QStringLiteral("  <打合せ簿種類>提出</打合せ簿種類>"),
        QStringLiteral("  <打合せ簿名称>打合せ2</打合せ簿名称>"),
        QStringLiteral("  <管理区分>重要</管理区分>"),
        QStringLiteral("  <作成者>鈴木</作成者>"),
        QStringLiteral("  <提出先>監督員</提出先>"),
        QStringLiteral("  <発行日付></発行日付>"),
        QStringLiteral("  <受理日付></受理日付>"),
        QStringLiteral("  <完了日付>20040231</完了日付>"),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <打合せ簿オリジナルファイル名></打合せ簿オリジナルファイル名>"),
        QStringLiteral("   <打合せ簿オリジナルファイル作成ソフトバージョン情報></打合せ簿オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("   <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <その他/>"),
        QStringLiteral(" </打合せ簿情報>"),
    };
}

} // namespace

// The deliverable name is built from the serial number in four digits and the file's place in the
// record in two: serial 12 and the first file give M0012_01, with the source's extension in upper
// case.
TEST(MeetWriter, NewerEditionBytesLinksAndWriteBacks)
{
    Project p;
    FillMeetings(p);
    CExportXMLMEET_03 writer;
    const QString out = RunWriter(writer, p, 7, false, true);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_TRUE(writer.ExportXML());

    // The lower serial number 5 becomes an attribute of シリアル番号, and the blank upper one gives
    // none. The meeting number A-1 is absent here; the older edition writes it and in turn has no
    // related-documents group.
    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"),
        QStringLiteral("<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\" >"),
        QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"MEET.XSL\"?>"),
        QStringLiteral("<meetdata DTD_version=\"03\">"),
        QStringLiteral(" <打合せ簿情報>"),
        QStringLiteral("  <シリアル番号 下位打合せ簿シリアル番号=\"5\">12</シリアル番号>"),
        QStringLiteral("  <打合せ簿種類>協議</打合せ簿種類>"),
        QStringLiteral("  <打合せ簿名称>打合せ1</打合せ簿名称>"),
        // Linked by register and id (resolved to the drawing's deliverable
        // name), then a link that carries only a stored name.
        QStringLiteral("  <関連資料>"),
        QStringLiteral("   <図面ファイル名>D0001.P21</図面ファイル名>"),
        QStringLiteral("   <図面ファイル名>OLD.P21</図面ファイル名>"),
        QStringLiteral("   <シリアル番号>3</シリアル番号>"),
        QStringLiteral("  </関連資料>"),
        QStringLiteral("  <作成者>山田</作成者>"),
        QStringLiteral("  <提出先>発注者</提出先>"),
        QStringLiteral("  <発行日付>2004-01-05</発行日付>"),
        QStringLiteral("  <受理日付>2004-01-06</受理日付>"),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <打合せ簿オリジナルファイル名>M0012_01.DOC</打合せ簿オリジナルファイル名>"),
        QStringLiteral("   <打合せ簿オリジナルファイル日本語名>議事録</打合せ簿オリジナルファイル日本語名>"),
        QStringLiteral("   <打合せ簿オリジナルファイル作成ソフトバージョン情報>Word</打合せ簿オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("   <オリジナルファイル内容>議事録</オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <打合せ簿オリジナルファイル名>M0012_02.PDF</打合せ簿オリジナルファイル名>"),
        QStringLiteral("   <打合せ簿オリジナルファイル作成ソフトバージョン情報></打合せ簿オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("   <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <その他>"),
        QStringLiteral("   <請負者説明文>メモ</請負者説明文>"),
        QStringLiteral("   <予備>R1</予備>"),
        QStringLiteral("  </その他>"),
        QStringLiteral(" </打合せ簿情報>"),
    };
    lines += SecondRecord();
    lines += {QStringLiteral(" <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"), QStringLiteral("</meetdata>")};
    EXPECT_EQ(ReadCp932(out), Crlf(lines));
    const auto validation = Validate(out, QStringLiteral("MEET03.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();

    // Only the original that exists is copied; both names are stored, and the
    // date of the existing one is taken from the file.
    EXPECT_EQ(Entries(writer.Files(), p.folder()),
              QStringList{QStringLiteral("/MEET/ORG/M0012_01.DOC|<P>/MEET/ORG/議事録.doc|5|12|2|1")});
    // The five bytes of 議事録.doc; the missing b.pdf adds nothing.
    EXPECT_EQ(writer.NeedSpace(), 5);
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              QStringList{QStringLiteral("打合せ簿のシリアル番号 '12' のファイル 'b.pdf' が見つからないため、提出データに含まれませんでした。")});
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tMEET_ORGFILES WHERE id = 1")), QStringLiteral("M0012_01.DOC"));
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tMEET_ORGFILES WHERE id = 2")), QStringLiteral("M0012_02.PDF"));
    // The stamp follows the file and differs from run to run, so the length is checked and not the
    // value: 19 characters fit a date and time such as 2004-01-05 10:20:30.
    EXPECT_EQ(p.text(QStringLiteral("SELECT length(Date) FROM tMEET_ORGFILES WHERE id = 1")), QStringLiteral("19"));
    // Without a file there is no date to take, so the column stays empty although the name was
    // stored.
    EXPECT_EQ(p.text(QStringLiteral("SELECT Date FROM tMEET_ORGFILES WHERE id = 2")), QString());
}

// Code 2 with the data check on. Both originals carry a path comment, the missing b.pdf included,
// since the comment comes from the register and not from the disk.
TEST(MeetWriter, OlderEditionDataCheckCarriesSourcePaths)
{
    Project p;
    FillMeetings(p);
    CExportXMLMEET_02 writer;
    const QString out = RunWriter(writer, p, 2, true);
    ASSERT_FALSE(out.isEmpty());
    // Used twice, for the encoded comments in the expected text and for the paths decoded again at
    // the end.
    const QString org = p.folder() + QStringLiteral("/MEET/ORG/");
    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>"),
        QStringLiteral("<!DOCTYPE meetdata SYSTEM \"MEET02.DTD\" >"),
        QStringLiteral("<meetdata DTD_version=\"02\">"),
        QStringLiteral(" <ソフトウェア情報>"),
        QStringLiteral("  <ソフトウェア名>Brenlow Orbisk</ソフトウェア名>"),
        QStringLiteral("  <バージョン情報>Version 2.0</バージョン情報>"),
        QStringLiteral("  <メーカ名>株式会社タルバーン</メーカ名>"),
        QStringLiteral("  <メーカ連絡先>") + ProductInfo::kMakerContact + QStringLiteral("</メーカ連絡先>"),
        QStringLiteral("  <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"),
        QStringLiteral(" </ソフトウェア情報>"),
        QStringLiteral(" <打合せ簿情報>"),
        QStringLiteral("  <シリアル番号>12</シリアル番号>"),
        QStringLiteral("  <打合せ簿種類>協議</打合せ簿種類>"),
        QStringLiteral("  <打合せ簿名称>打合せ1</打合せ簿名称>"),
        QStringLiteral("  <打合せ簿番号>A-1</打合せ簿番号>"),
        QStringLiteral("  <作成者>山田</作成者>"),
        QStringLiteral("  <提出先>発注者</提出先>"),
        QStringLiteral("  <発行日付>2004-01-05</発行日付>"),
        QStringLiteral("  <受理日付>2004-01-06</受理日付>"),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <打合せ簿オリジナルファイル名>"),
        QStringLiteral("    M0012_01.DOC"),
        QStringLiteral("    <!--") + xml::EncodePathComment(org + QStringLiteral("議事録.doc")) + QStringLiteral("-->"),
        QStringLiteral("   </打合せ簿オリジナルファイル名>"),
        QStringLiteral("   <打合せ簿オリジナルファイル作成ソフトバージョン情報>Word</打合せ簿オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("   <オリジナルファイル内容>議事録</オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <打合せ簿オリジナルファイル名>"),
        QStringLiteral("    M0012_02.PDF"),
        QStringLiteral("    <!--") + xml::EncodePathComment(org + QStringLiteral("b.pdf")) + QStringLiteral("-->"),
        QStringLiteral("   </打合せ簿オリジナルファイル名>"),
        QStringLiteral("   <打合せ簿オリジナルファイル作成ソフトバージョン情報></打合せ簿オリジナルファイル作成ソフトバージョン情報>"),
        QStringLiteral("   <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <その他>"),
        QStringLiteral("   <請負者説明文>メモ</請負者説明文>"),
        QStringLiteral("   <予備>R1</予備>"),
        QStringLiteral("  </その他>"),
        QStringLiteral(" </打合せ簿情報>"),
    };
    // Record 13 has no files and so no path comments, which lets it share its lines with the newer
    // edition.
    lines += SecondRecord();
    lines += QStringLiteral("</meetdata>");
    EXPECT_EQ(ReadCp932(out), Crlf(lines));

    // The file parses, and each comment leads back to its source.
    const auto parsed = xml::LoadXmlFile(out);
    // Stops here on a parse failure, because the loop below goes through parsed.document.
    ASSERT_TRUE(parsed.ok()) << parsed.reason.toStdString();
    const auto validation = Validate(out, QStringLiteral("MEET02.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();
    QStringList paths;
    // Two records are walked, with three file groups in all: the two of record 12 and the empty
    // one of record 13.
    for (xml::Node* record : parsed.document->documentElement()->childElements(QStringLiteral("打合せ簿情報")))
        for (xml::Node* group : record->childElements(QStringLiteral("オリジナルファイル情報"))) {
            // The expected text has this element in each group. In the empty group it holds no
            // comment and so adds no path.
            xml::Node* name = group->firstChildElement(QStringLiteral("打合せ簿オリジナルファイル名"));
            // The name element holds the deliverable name as text and the path as a comment, so
            // the node type picks the path out.
            for (const auto& child : name->childNodes())
                if (child->nodeType() == xml::NodeType::Comment)
                    paths.append(xml::DecodePathComment(child->nodeValue()));
        }
    EXPECT_EQ(paths, (QStringList{org + QStringLiteral("議事録.doc"), org + QStringLiteral("b.pdf")}));
    // Data-check exports list nothing else: the files stay where they are,
    // but the list is still made for the space figures.
    EXPECT_EQ(writer.Files().Count(), 1);
}

// Two kinds of failure lead to the same result, a file without a deliverable name: a serial number
// that yields none, and a source that is not a plain file name.
TEST(MeetWriter, UnnamableFilesGiveFindingsAndAnEmptyGroup)
{
    Project p;
    // Serial 36000 is one for which the writer cannot make a name; serial 1 is an ordinary one.
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, vno) VALUES (1, '36000', 1), (2, '1', 2)"));
    // The stored name OLD in rows 1 and 2 shows whether a failed naming clears what an earlier
    // export left. Row 3 starts blank and follows a refused file in the same meeting.
    p.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, OutputFileName, vno) VALUES"
                          " (1, 1, 'a.doc', 'OLD', 1), (2, 2, '../escape.doc', 'OLD', 1), (3, 2, 'ok.doc', '', 2)"));
    CExportXMLMEET_03 writer;
    const QString out = RunWriter(writer, p, 6);
    ASSERT_FALSE(out.isEmpty());
    // ok.doc is named but not on disk, so its finding is the one about a missing file and gives
    // the serial number.
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              (QStringList{QStringLiteral("打合せ簿のa.docの提出データ用ファイル名を作成できませんでした。"),
                           QStringLiteral("打合せ簿のファイル '../escape.doc' はファイル名として使えないため、提出データに含まれませんでした。"),
                           QStringLiteral("打合せ簿のシリアル番号 '1' のファイル 'ok.doc' が見つからないため、提出データに含まれませんでした。")}));
    // OLD is gone: a stale name left in place would pass for a valid one later.
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tMEET_ORGFILES WHERE id = 1")), QString());
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tMEET_ORGFILES WHERE id = 2")), QString());
    // A refused name does not use up its number.
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tMEET_ORGFILES WHERE id = 3")), QStringLiteral("M0001_01.DOC"));
    const QString text = ReadCp932(out);
    // Meeting 1 has no file that could be named, yet its file group remains, with an empty name.
    EXPECT_TRUE(text.contains(QStringLiteral("<打合せ簿オリジナルファイル名></打合せ簿オリジナルファイル名>")));
    // The refused name must not reach the XML in any form, neither as a name nor as part of a
    // path.
    EXPECT_FALSE(text.contains(QStringLiteral("escape")));
}

// A record is taken whole or not at all. The failure is placed in the second file of the middle
// record, so that work already done for that record has to be undone and a later record has to
// follow.
TEST(MeetWriter, OneFailingRecordIsNamedAndTheOthersAreWritten)
{
    Project p;
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, vno) VALUES (1, '1', 1), (2, '2', 2), (3, '3', 3)"));
    p.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES"
                          " (1, 1, 'a.doc', 1), (2, 2, 'b.doc', 1), (3, 2, 'c.doc', 2), (4, 3, 'd.doc', 1)"));
    // The sources exist, so missing files add no findings and the failing record is the single
    // message.
    for (const char* name : {"a.doc", "b.doc", "c.doc", "d.doc"})
        p.touch(QStringLiteral("MEET/ORG/") + QString::fromLatin1(name));
    // The second record's second file cannot be stored back.
    p.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF OutputFileName ON tMEET_ORGFILES"
                          " WHEN NEW.id = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    CExportXMLMEET_03 writer;
    const QString out = RunWriter(writer, p, 7);
    ASSERT_FALSE(out.isEmpty());
    // Two records out of three are enough for a true answer; the failure shows in the findings and
    // not here.
    EXPECT_TRUE(writer.ExportXML());
    const QStringList messages = Messages(writer.ErrorLogs());
    ASSERT_EQ(messages.size(), 1);
    // The start of the message names serial 2 and is fixed; what follows it is left open.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("打合せ簿のシリアル番号 '2' のデータを読み込めないため、提出データに含まれませんでした。")))
        << messages[0].toStdString();
    const QString text = ReadCp932(out);
    EXPECT_TRUE(text.contains(QStringLiteral("M0001_01.DOC")));
    // b.doc itself was stored without trouble and goes missing because its record failed on c.doc.
    EXPECT_FALSE(text.contains(QStringLiteral("M0002_01.DOC")));
    EXPECT_TRUE(text.contains(QStringLiteral("M0003_01.DOC")));
    // The failed record's own write-back was undone with it; the others stay.
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tMEET_ORGFILES WHERE id = 2")), QString());
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tMEET_ORGFILES WHERE id = 4")), QStringLiteral("M0003_01.DOC"));
    // Dropping a record from the middle must leave no half-written group behind.
    const auto validation = Validate(out, QStringLiteral("MEET03.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();
}

// An empty register and a code outside the edition are different cases: the first makes ExportXML
// answer false, the second costs the document its declaration and DOCTYPE.
TEST(MeetWriter, EmptyRegisterMakesNoFileAndCodesOutsideTheEditionGetNoHeader)
{
    Project p;
    CExportXMLMEET_03 empty;
    // RunWriter still returns a path here, so the path does not tell whether there was something
    // to export; ExportXML does.
    ASSERT_FALSE(RunWriter(empty, p, 7).isEmpty());
    EXPECT_FALSE(empty.ExportXML());

    // Added after the first writer has finished; the second one reads the register afresh and
    // finds a row.
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, vno) VALUES (1, '1', 1)"));
    CExportXMLMEET_03 other;
    const QString out = RunWriter(other, p, 5);
    // The text begins directly with the root element, where code 7 puts the XML declaration,
    // DOCTYPE and style sheet line first.
    EXPECT_TRUE(ReadCp932(out).startsWith(QStringLiteral("<meetdata DTD_version=\"03\">\r\n")));
}

// ExportXML answers false for an unreadable register just as for an empty one, so the finding is
// what tells the two apart.
TEST(MeetWriter, UnreadableRegisterIsReportedNotTakenForEmpty)
{
    Project p;
    p.exec(QStringLiteral("DROP TABLE tMEET"));
    CExportXMLMEET_03 writer;
    // The writer is driven directly here: code and database first, then CreateXMLDoc, then the
    // answers.
    writer.SetStandardType(7);
    writer.SetDatabaseFile(p.database());
    // Still true with the table gone: the database opens, and the failed read is reported through
    // the findings.
    ASSERT_TRUE(writer.CreateXMLDoc());
    EXPECT_FALSE(writer.ExportXML());
    const QStringList messages = Messages(writer.ErrorLogs());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("プロジェクトのデータベースを読み書きできないため")));

    // A database that does not exist stops the writer earlier: CreateXMLDoc already fails, and
    // SaveXMLDoc then refuses as well, having no document.
    CExportXMLMEET_03 missing;
    missing.SetDatabaseFile(p.folder() + QStringLiteral("/none.dt"));
    EXPECT_FALSE(missing.CreateXMLDoc());
    EXPECT_FALSE(missing.SaveXMLDoc(p.folder() + QStringLiteral("/none.xml")));
}

// The register number and the drawing id together select the drawing; the name stored in the link
// is used where no register can be asked.
TEST(MeetWriter, DrawingLinksResolveThroughTheirRegister)
{
    Project p;
    // Id 4 exists in both registers under different names, so S4.P21 and F4.SFC show which one was
    // read. Type 1 stands for tDRAWING_S and type 2 for tDRAWING_F.
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, OutputFileName, vno) VALUES (4, 'S4.P21', 1), (9, 'S9.P21', 2)"));
    p.exec(QStringLiteral("INSERT INTO tDRAWING_F (zumenid, OutputFileName, vno) VALUES (4, 'F4.SFC', 1)"));
    // DrawLinkID 3 again differs from the meetid.
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, DrawLinkID, vno) VALUES (1, '1', 3, 1)"));
    // Rows in vno order: completion drawing 4, order drawing 4 (same id in
    // the other register), an id that no drawing has any more, a register the
    // edition does not know (its stored name serves), an order link with a
    // stale stored name, and a link taken over with only its name.
    p.exec(QStringLiteral("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, FileName, vno) VALUES"
                          " (1, 3, 2, 4, '', 1), (2, 3, 1, 4, '', 2), (3, 3, 1, 77, 'GONE.P21', 3),"
                          " (4, 3, 5, 9, 'OTHER.P21', 4), (5, 3, 1, 9, 'STALE.P21', 5), (6, 3, 0, 0, 'TAKEN.P21', 6)"));
    CExportXMLMEET_03 writer;
    const QString out = RunWriter(writer, p, 7);
    ASSERT_FALSE(out.isEmpty());
    QStringList names;
    // The XML has one element per line, so a line match is enough; trimmed takes off the
    // indentation before comparing.
    for (const QString& line : ReadCp932(out).split(QStringLiteral("\r\n")))
        if (line.contains(QStringLiteral("<図面ファイル名>")))
            names.append(line.trimmed());
    // Six links give five names. Id 77 is dropped even though it stores GONE.P21, because its
    // register is known and has no such drawing. Type 5 falls back to OTHER.P21 and does not
    // borrow S9.P21 for id 9, while STALE.P21 gives way to the current S9.P21.
    EXPECT_EQ(names, (QStringList{QStringLiteral("<図面ファイル名>F4.SFC</図面ファイル名>"),
                                  QStringLiteral("<図面ファイル名>S4.P21</図面ファイル名>"),
                                  QStringLiteral("<図面ファイル名>OTHER.P21</図面ファイル名>"),
                                  QStringLiteral("<図面ファイル名>S9.P21</図面ファイル名>"),
                                  QStringLiteral("<図面ファイル名>TAKEN.P21</図面ファイル名>")}));
}

// Exporting an unchanged project again gives the same file and entries and
// writes nothing back: names and dates already stored are left alone.
TEST(MeetWriter, SecondExportOfUnchangedProjectWritesNothingBack)
{
    Project p;
    FillMeetings(p);
    QString firstBytes;
    QStringList firstEntries;
    {
        // The inner scope ends the first writer before the version is read, so nothing it still
        // holds can disturb the comparison.
        CExportXMLMEET_03 writer;
        const QString out = RunWriter(writer, p, 7, false, true);
        ASSERT_FALSE(out.isEmpty());
        firstBytes = ReadCp932(out);
        firstEntries = Entries(writer.Files(), p.folder());
    }
    // Read after the first export, which does write names and a date. SQLite changes data_version
    // when another connection commits to the database, so the two values can be compared only if
    // they come from the same connection.
    const QString version = p.text(QStringLiteral("PRAGMA data_version"));
    CExportXMLMEET_03 again;
    const QString out = RunWriter(again, p, 7, false, true);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(ReadCp932(out), firstBytes);
    EXPECT_EQ(Entries(again.Files(), p.folder()), firstEntries);
    EXPECT_EQ(again.NeedSpace(), 5);
    // An equal value means no commit in between. Comparing the columns would not show this, since
    // rewriting the same names leaves them equal.
    EXPECT_EQ(p.text(QStringLiteral("PRAGMA data_version")), version);

    // A renamed output is still stored.
    p.exec(QStringLiteral("UPDATE tMEET_ORGFILES SET OutputFileName = 'OLD.DOC' WHERE id = 1"));
    // OLD.DOC differs from the name the writer works out, so the run has to store M0012_01.DOC
    // again; this guards against a writer that skips the write-back altogether.
    CExportXMLMEET_03 third;
    ASSERT_FALSE(RunWriter(third, p, 7, false, true).isEmpty());
    EXPECT_EQ(p.text(QStringLiteral("SELECT OutputFileName FROM tMEET_ORGFILES WHERE id = 1")), QStringLiteral("M0012_01.DOC"));
}
