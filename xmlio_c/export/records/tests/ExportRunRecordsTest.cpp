/*
 * Runs the complete export over a project with drawings, a specification, a meeting, a plan, a
 * facility and another document, and checks the folder tree it leaves behind. A test fills a fresh
 * project, sets the standard codes, starts CExportXML through AuditedExport and then reads the
 * results from disk and from ErrorLogs. The codes have to be set before the run, as they decide
 * which DTDs and deliverable names come out. Normal delivery, the data check without copies and a
 * management file that breaks its DTD are covered in turn.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CExportXML.h"
#include "DeliverableAudit.h"
#include "ExportTestSupport.h"
#include "RecordTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

// Something in every category of the project, each with a registered file.
void FillProject(Project& p)
{
    p.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', '舗装工事', '20040401')"));
    // Both registers get the same row with the same names; the differing contents drawing-s and
    // drawing-f show whether a copy came from the right folder.
    for (const char* t : {"tDRAWING_S", "tDRAWING_F"})
        p.exec(QStringLiteral("INSERT INTO %1 (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, TargetKosyu, vno)"
                              " VALUES (1, '1', '平面図', 'plan.p21', 'D0PL001Z.P21', '1', 1)").arg(QString::fromLatin1(t)));
    p.touch(QStringLiteral("DRAWINGS/plan.p21"), "drawing-s");
    p.touch(QStringLiteral("DRAWINGF/plan.p21"), "drawing-f");
    // On delivery the Japanese name gives way to SPEC01 and the extension goes to upper case:
    // 特記.pdf becomes SPEC01.PDF.
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, '特記.pdf', 1)"));
    p.touch(QStringLiteral("DRAWINGS/SPEC/特記.pdf"), "spec");
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meetname, issuedate, vno) VALUES (1, '1', '協議', '20040401', 1)"));
    p.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 1, '議事録.doc', 1)"));
    p.touch(QStringLiteral("MEET/ORG/議事録.doc"), "meet");
    p.exec(QStringLiteral("INSERT INTO tPLAN (planid, serialno, planname, vno) VALUES (1, '1', '計画', 1)"));
    p.exec(QStringLiteral("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, vno) VALUES (1, 1, '計画.xls', 1)"));
    p.touch(QStringLiteral("PLAN/ORG/計画.xls"), "plan");
    p.exec(QStringLiteral("INSERT INTO tFACILITY (facilityid, serialno, facilityname, vno) VALUES (1, '1', '設備', 1)"));
    p.exec(QStringLiteral("INSERT INTO tFACILITY_ORGFILES (id, facilityid, FileName, vno) VALUES (1, 1, '設備.pdf', 1)"));
    p.touch(QStringLiteral("FACILITY/ORG/設備.pdf"), "facility");
    // Codes 6 and 7 use this folder and code 2 does not: the same file arrives as
    // OTHRS/ORG001/ORG01_01.PDF in the first two and as OTHRS/ORG/PRG01_01.PDF in the other.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, 'ORG001', 1)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, SubFolderID, vno) VALUES"
                          " (1, '1', '報告', '工事履行報告書', 1, 1)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno) VALUES (1, 1, '報告.pdf', 1)"));
    p.touch(QStringLiteral("OTHRS/ORG/報告.pdf"), "others");
}

// Gives empty bytes for a file that cannot be opened. The expected contents are non-empty, so a
// missing copy shows up as a mismatch.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One management file and one copied file to look at beside it. The pointers refer to string
// literals, which live as long as the program, so nothing is owned; the paths stay ASCII because
// they pass through fromLatin1.
struct Expected {
    const char* xml;  // below the deliverable root
    const char* dtd;
    const char* copied;  // a registered file the deliverable receives
    const char* content;
};

} // namespace

// Whole export runs with the real writers: every record management file is
// written into its folder with its DTD, validates against it, and the
// registered files arrive under their deliverable names.
TEST(ExportRunWithRecordWriters, CompleteDeliverableOfBothGenerations)
{
    // The rows are a selection: a file that a case does not name goes unchecked, so a new category
    // needs its own row.
    struct Case {
        int indexC;
        int drawing;
        std::vector<Expected> expected;
    };
    // The DRAWINGS row points at the drawing in the first case and at the specification in the
    // others, so both kinds of copy are covered.
    const Case cases[] = {
        {6, 5,
         {{"DRAWINGS/DRAWINGS.XML", "DRAW03.DTD", "DRAWINGS/D0PL001Z.P21", "drawing-s"},
          {"DRAWINGF/DRAWINGF.XML", "DRAW03.DTD", "DRAWINGF/D0PL001Z.P21", "drawing-f"},
          {"MEET/MEET.XML", "MEET03.DTD", "MEET/ORG/M0001_01.DOC", "meet"},
          {"PLAN/PLAN.XML", "PLAN03.DTD", "PLAN/ORG/PLA01_01.XLS", "plan"},
          {"OTHRS/OTHRS.XML", "OTHRS03.DTD", "OTHRS/ORG001/ORG01_01.PDF", "others"}}},
        {2, 2,
         {{"DRAWINGS/DRAWINGS.XML", "DRAW02.DTD", "DRAWINGS/SPEC/SPEC01.PDF", "spec"},
          {"DRAWINGF/DRAWINGF.XML", "DRAW02.DTD", "DRAWINGF/D0PL001Z.P21", "drawing-f"},
          {"MEET/MEET.XML", "MEET02.DTD", "MEET/ORG/M0001_01.DOC", "meet"},
          {"PLAN/PLAN.XML", "PLAN02.DTD", "PLAN/ORG/PLA01_01.XLS", "plan"},
          {"OTHRS/OTHRS.XML", "OTHRS02.DTD", "OTHRS/ORG/PRG01_01.PDF", "others"},
          {"FACILITY/FACILITY.XML", "FCL01.DTD", "FACILITY/ORG/FCL01_01.PDF", "facility"}}},
        {7, 6,
         {{"DRAWINGS/DRAWINGS.XML", "DRAW_E03.DTD", "DRAWINGS/SPEC/SPEC01.PDF", "spec"},
          {"FACILITY/FACILITY.XML", "FCL03.DTD", "FACILITY/ORG/FCL01_01.PDF", "facility"},
          {"OTHRS/OTHRS.XML", "OTHRS03.DTD", "OTHRS/ORG001/ORG01_01.PDF", "others"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.indexC);
        // A new project for each case, because an export stores deliverable names back into the
        // database and leaves its out folder; with a shared one, a case could pass on the results
        // of the case before.
        Project p;
        FillProject(p);
        // The one drawing code serves both the order and the completion register.
        FixtureProject(p.folder()).SetCodes(c.indexC, c.drawing, c.drawing, 5);
        // Declared before run, which keeps a pointer to it, so that it is destroyed after run.
        ScriptedOwner owner;
        CExportXML run;
        run.Owner = &owner;
        run.KojiFolder = p.folder();
        run.SaveFolder = p.folder() + QStringLiteral("/out");
        run.ExportPhoto = false;
        QDir().mkpath(run.SaveFolder);
        ob::test::AuditedExport(run);
        // A complete project has to give no finding at all; one that turns up fails the test with
        // its own text.
        for (const auto& log : run.ErrorLogs())
            ADD_FAILURE() << log->ErrCustomMessage.toStdString();

        for (const Expected& e : c.expected) {
            SCOPED_TRACE(e.xml);
            const QString xmlPath = run.SaveFolder + QLatin1Char('/') + QString::fromLatin1(e.xml);
            // A missing file ends the whole test, later cases included, since the checks below
            // have nothing to read.
            ASSERT_TRUE(QFile::exists(xmlPath));
            const QString dtd = QString::fromLatin1(e.dtd);
            EXPECT_TRUE(QFile::exists(QFileInfo(xmlPath).path() + QLatin1Char('/') + dtd));
            const auto validation = Validate(xmlPath, dtd);
            EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(ReadAll(run.SaveFolder + QLatin1Char('/') + QString::fromLatin1(e.copied)), QByteArray(e.content));
        }
    }
}

TEST(ExportRunWithRecordWriters, DataCheckExportCopiesNothingAndListsTheSpecifications)
{
    Project p;
    FillProject(p);
    FixtureProject(p.folder()).SetCodes(6, 5, 5, 5);
    ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    // Apart from the folder name this is the one setting that differs from the runs above, so it
    // alone accounts for the missing copies.
    run.DataCheck = true;
    run.KojiFolder = p.folder();
    run.SaveFolder = p.folder() + QStringLiteral("/work");
    run.ExportPhoto = false;
    QDir().mkpath(run.SaveFolder);
    ob::test::AuditedExport(run);

    EXPECT_FALSE(QFile::exists(run.SaveFolder + QStringLiteral("/MEET/ORG/M0001_01.DOC")));
    const QString meet = run.SaveFolder + QStringLiteral("/MEET/MEET.XML");
    const auto validation = Validate(meet, QStringLiteral("MEET03.DTD"));
    EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();
    // In place of a copy the XML carries the source path in a comment.
    EXPECT_TRUE(ReadCp932(meet).contains(QStringLiteral("/MEET/ORG/議事録.doc-->")));
    // The list is this single line: source path, tab, deliverable name, CRLF. It pairs the two
    // names, as no copy exists to show the new one.
    EXPECT_EQ(ReadCp932(run.SaveFolder + QStringLiteral("/DRAWINGS/SPEC/xmlSpecFileList.log")),
              p.folder() + QStringLiteral("/DRAWINGS/SPEC/特記.pdf\tSPEC01.PDF\r\n"));
}

// Every management file of the run is checked against its DTD beside the
// copies: the index file of a project without its construction row does not
// follow its DTD, which is a finding, and the run answers False.
TEST(ExportRunWithRecordWriters, AManagementFileThatBreaksItsDtdFailsTheRun)
{
    Project p;
    FillProject(p);
    p.exec(QStringLiteral("DELETE FROM tKOJI"));
    FixtureProject(p.folder()).SetCodes(6, 5, 5, 5);
    ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    run.KojiFolder = p.folder();
    run.SaveFolder = p.folder() + QStringLiteral("/out");
    run.ExportPhoto = false;
    QDir().mkpath(run.SaveFolder);
    EXPECT_FALSE(ob::test::AuditedExport(run));
    const QStringList messages = Messages(run.ErrorLogs());
    // The rest of the project is complete, so the broken index file has to be the single finding.
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    // The beginning names the file and its DTD; the rest of the message is left open.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("管理ファイル (INDEX_C.XML) が DTD (INDE_C03.DTD) に適合しないため、")))
        << messages[0].toStdString();
    // The other files were still copied, and no list claims a complete run.
    EXPECT_EQ(ReadAll(run.SaveFolder + QStringLiteral("/MEET/ORG/M0001_01.DOC")), QByteArray("meet"));
    EXPECT_FALSE(QFile::exists(p.folder() + QStringLiteral("/xmlFileList.log")));
}
