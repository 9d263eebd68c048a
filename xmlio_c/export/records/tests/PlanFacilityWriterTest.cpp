/*
 * Runs four XML record writers, plan and facility in two editions, against one small set of rows
 * and compares the complete saved text with expected lines. The rows go in under table and column
 * names passed to the fill helper, so both record kinds share the same data, and the expected text
 * is assembled from shared blocks that switch on record kind and edition. A case table ties a
 * writer factory to its standard code, DTD and expected lines. A separate test covers a serial
 * number too large to be turned into an output name.
 */
#include <gtest/gtest.h>

#include "CExportXMLFACILITY_02.h"
#include "CExportXMLFACILITY_03.h"
#include "CExportXMLPLAN_02.h"
#include "CExportXMLPLAN_03.h"
#include "ProductInfo.h"
#include "RecordTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

// One record with two originals (the second missing on disk) and one reserve
// line, one without anything; in the plan and the facility register alike.
void Fill(Project& p, const QString& table, const QString& id, const QString& name, const QString& folder)
{
    // The two rows differ in xmlexport (0 and 1), and both are expected in the output. Record 1
    // has an empty compnote beside a filled ordernote, and its expected block carries a line for
    // the filled note alone.
    p.exec(QStringLiteral("INSERT INTO %1 (%2, serialno, %3, compnote, ordernote, vno, xmlexport) VALUES"
                          " (1, '123', '計画A', '', '注記', 1, 0), (2, '7', '計画B', '', '', 2, 1)")
               .arg(table, id, name));
    // Both originals belong to record 1. The second leaves SoftwareName, Naiyo and FileNameJP
    // empty: the first two are expected as empty elements, the third as no line at all. Record 2
    // gets no original.
    p.exec(QStringLiteral("INSERT INTO %1_ORGFILES (id, %2, FileName, SoftwareName, Naiyo, vno, FileNameJP) VALUES"
                          " (1, 1, '計画書.xls', 'Excel', '本文', 1, '計画書'), (2, 1, '図面.pdf', '', '', 2, '')")
               .arg(table, id));
    p.exec(QStringLiteral("INSERT INTO %1_RESERVE (%2, Reserve, vno) VALUES (1, '予備1', 1)").arg(table, id));
    // The three bytes written here are the file length 3 expected later in the file entry.
    p.touch(folder + QStringLiteral("/計画書.xls"), "abc");
}

// One writer edition together with everything its output is compared with.
struct Case {
    const char* name;
    // A factory instead of an instance, so that the writer is built inside the loop, after its
    // project has been filled.
    std::function<std::unique_ptr<CExportWriter>()> make;
    int code;
    bool plan;
    const char* dtd;
    QStringList lines;
};

// Builds the expected lines of both records. The flag plan picks the element names and the file
// prefix; newer adds the line with the Japanese file name.
QStringList Records(bool plan, bool newer)
{
    const QString rec = plan ? QStringLiteral("施工計画書情報") : QStringLiteral("設備図書情報");
    const QString nm = plan ? QStringLiteral("施工計画書名称") : QStringLiteral("設備図書名称");
    const QString w = plan ? QStringLiteral("施工計画書") : QStringLiteral("設備図書");
    const QString p = plan ? QStringLiteral("PLA") : QStringLiteral("FCL");
    // The C3 in the file name comes from serial number 123: from 100 on, the tens become a letter,
    // with 100 as A0, 110 as B0 and so 123 as C3. The counter 01 and the upper-cased extension
    // follow.
    QStringList lines{
        QStringLiteral(" <%1>").arg(rec),
        QStringLiteral("  <シリアル番号>123</シリアル番号>"),
        QStringLiteral("  <%1>計画A</%1>").arg(nm),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <%1オリジナルファイル名>%2C3_01.XLS</%1オリジナルファイル名>").arg(w, p),
    };
    // Stands for the first original alone. The second has no Japanese name, so its block below is
    // the same in both editions.
    if (newer)
        lines += QStringLiteral("   <%1オリジナルファイル日本語名>計画書</%1オリジナルファイル日本語名>").arg(w);
    // Record 2 has no originals but still yields one block with empty elements, and with no notes
    // or reserve lines its last group shrinks to a self-closing tag.
    lines += {
        QStringLiteral("   <%1オリジナルファイル作成ソフトバージョン情報>Excel</%1オリジナルファイル作成ソフトバージョン情報>").arg(w),
        QStringLiteral("   <オリジナルファイル内容>本文</オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <%1オリジナルファイル名>%2C3_02.PDF</%1オリジナルファイル名>").arg(w, p),
        QStringLiteral("   <%1オリジナルファイル作成ソフトバージョン情報></%1オリジナルファイル作成ソフトバージョン情報>").arg(w),
        QStringLiteral("   <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <その他>"),
        QStringLiteral("   <発注者説明文>注記</発注者説明文>"),
        QStringLiteral("   <予備>予備1</予備>"),
        QStringLiteral("  </その他>"),
        QStringLiteral(" </%1>").arg(rec),
        QStringLiteral(" <%1>").arg(rec),
        QStringLiteral("  <シリアル番号>7</シリアル番号>"),
        QStringLiteral("  <%1>計画B</%1>").arg(nm),
        QStringLiteral("  <オリジナルファイル情報>"),
        QStringLiteral("   <%1オリジナルファイル名></%1オリジナルファイル名>").arg(w),
        QStringLiteral("   <%1オリジナルファイル作成ソフトバージョン情報></%1オリジナルファイル作成ソフトバージョン情報>").arg(w),
        QStringLiteral("   <オリジナルファイル内容></オリジナルファイル内容>"),
        QStringLiteral("  </オリジナルファイル情報>"),
        QStringLiteral("  <その他/>"),
        QStringLiteral(" </%1>").arg(rec),
    };
    return lines;
}

// Goes before the records in the 02 cases. The 03 cases drop it and keep just the tag element,
// after the records and indented one level less.
QStringList SoftwareBlock()
{
    return {
        QStringLiteral(" <ソフトウェア情報>"),
        QStringLiteral("  <ソフトウェア名>Brenlow Orbisk</ソフトウェア名>"),
        QStringLiteral("  <バージョン情報>Version 2.0</バージョン情報>"),
        QStringLiteral("  <メーカ名>株式会社タルバーン</メーカ名>"),
        QStringLiteral("  <メーカ連絡先>") + ProductInfo::kMakerContact + QStringLiteral("</メーカ連絡先>"),
        QStringLiteral("  <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"),
        QStringLiteral(" </ソフトウェア情報>"),
    };
}

const QString kDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>");

} // namespace

TEST(PlanFacilityWriters, BytesOfEachEdition)
{
    // The FACILITY_02 writer is expected to name FCL01.DTD and version 01, so class suffix and DTD
    // number differ there. The style sheet line is expected in the 03 cases alone, although the
    // loop asks every writer for it.
    const Case cases[] = {
        {"PLAN_02", [] { return std::make_unique<CExportXMLPLAN_02>(); }, 1, true, "PLAN02.DTD",
         QStringList{kDecl, QStringLiteral("<!DOCTYPE plandata SYSTEM \"PLAN02.DTD\" >"),
                     QStringLiteral("<plandata DTD_version=\"02\">")}
             + SoftwareBlock() + Records(true, false) + QStringList{QStringLiteral("</plandata>")}},
        {"PLAN_03", [] { return std::make_unique<CExportXMLPLAN_03>(); }, 6, true, "PLAN03.DTD",
         QStringList{kDecl, QStringLiteral("<!DOCTYPE plandata SYSTEM \"PLAN03.DTD\" >"),
                     QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"PLAN_03.XSL\"?>"),
                     QStringLiteral("<plandata DTD_version=\"03\">")}
             + Records(true, true)
             + QStringList{QStringLiteral(" <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"), QStringLiteral("</plandata>")}},
        {"FACILITY_02", [] { return std::make_unique<CExportXMLFACILITY_02>(); }, 2, false, "FCL01.DTD",
         QStringList{kDecl, QStringLiteral("<!DOCTYPE facilitydata SYSTEM \"FCL01.DTD\" >"),
                     QStringLiteral("<facilitydata DTD_version=\"01\">")}
             + SoftwareBlock() + Records(false, false) + QStringList{QStringLiteral("</facilitydata>")}},
        {"FACILITY_03", [] { return std::make_unique<CExportXMLFACILITY_03>(); }, 7, false, "FCL03.DTD",
         QStringList{kDecl, QStringLiteral("<!DOCTYPE facilitydata SYSTEM \"FCL03.DTD\" >"),
                     QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"FACILITY.XSL\"?>"),
                     QStringLiteral("<facilitydata DTD_version=\"03\">")}
             + Records(false, true)
             + QStringList{QStringLiteral(" <ソフトメーカ用TAG>0</ソフトメーカ用TAG>"), QStringLiteral("</facilitydata>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project per case keeps the rows, stored names and output of one writer away from
        // the next.
        Project p;
        const QString folder = c.plan ? QStringLiteral("PLAN/ORG") : QStringLiteral("FACILITY/ORG");
        if (c.plan)
            Fill(p, QStringLiteral("tPLAN"), QStringLiteral("planid"), QStringLiteral("planname"), folder);
        else
            Fill(p, QStringLiteral("tFACILITY"), QStringLiteral("facilityid"), QStringLiteral("facilityname"), folder);
        auto writer = c.make();
        // The two flags are dataCheck off and styleSheet on.
        const QString out = RunWriter(*writer, p, c.code, false, true);
        // An empty path means that building or saving failed, which leaves nothing to compare; the
        // assertion ends the whole test, later cases included.
        ASSERT_FALSE(out.isEmpty());
        EXPECT_TRUE(writer->ExportXML());
        EXPECT_EQ(ReadCp932(out), Crlf(c.lines));
        // Checks the saved file against the DTD apart from the text comparison, so expected lines
        // that were themselves invalid would still fail.
        const auto validation = Validate(out, QString::fromLatin1(c.dtd));
        EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();
        const QString prefix = c.plan ? QStringLiteral("PLA") : QStringLiteral("FCL");
        const int category = c.plan ? 3 : 7;
        // One entry for two originals: the PDF is not on disk, so it is not listed for copying.
        // After the names come length 3, serial 123, the category and medium 1.
        EXPECT_EQ(Entries(writer->Files(), p.folder()),
                  QStringList{QStringLiteral("/%1/%2C3_01.XLS|<P>/%1/計画書.xls|3|123|%3|1").arg(folder, prefix).arg(category)});
        const QString table = c.plan ? QStringLiteral("tPLAN_ORGFILES") : QStringLiteral("tFACILITY_ORGFILES");
        // The missing PDF still receives its output name in the table. The inner query sorts by id
        // before the names are joined.
        EXPECT_EQ(p.text(QStringLiteral("SELECT group_concat(OutputFileName, ',') FROM (SELECT OutputFileName FROM %1 ORDER BY id)").arg(table)),
                  QStringLiteral("%1C3_01.XLS,%1C3_02.PDF").arg(prefix));
    }
}

TEST(PlanFacilityWriters, SerialBeyondTheLettersNamesNoFile)
{
    Project p;
    // 359 is Z9, the last number that a letter and a digit can hold, so 360 is the first without a
    // name.
    p.exec(QStringLiteral("INSERT INTO tPLAN (planid, serialno, vno) VALUES (1, '360', 1)"));
    // Both rows start with an old output name, which shows that a failed naming clears the stored
    // value instead of leaving it.
    p.exec(QStringLiteral("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, OutputFileName, vno) VALUES"
                          " (1, 1, 'a.doc', 'OLD', 1), (2, 1, 'b.doc', 'OLD', 2)"));
    CExportXMLPLAN_02 writer;
    // The document is still built and saved; the naming failure shows up as one message per
    // original.
    ASSERT_FALSE(RunWriter(writer, p, 1).isEmpty());
    EXPECT_EQ(Messages(writer.ErrorLogs()),
              (QStringList{QStringLiteral("施工計画書のa.docの提出データ用ファイル名を作成できませんでした。"),
                           QStringLiteral("施工計画書のb.docの提出データ用ファイル名を作成できませんでした。")}));
    EXPECT_EQ(p.text(QStringLiteral("SELECT count(*) FROM tPLAN_ORGFILES WHERE OutputFileName = ''")), QStringLiteral("2"));
    EXPECT_EQ(writer.Files().Count(), 0);
}
