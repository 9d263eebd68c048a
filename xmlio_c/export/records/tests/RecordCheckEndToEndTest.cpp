// A project with every record category, exported as a data check exports it
// and checked by the record-file checkers of its edition: each finding that
// names a record finds it in the checker's collection under "K" and the number
// the finding carries, and every original file is found through its comment.
// Then the same project through the check wrapper and the data-check
// component the factory loads.
#include <gtest/gtest.h>

#include <QDir>

#include <functional>

#include "CExportXML.h"
#include "DeliverableAudit.h"
#include "ExportTestSupport.h"
#include "PromptService.h"
#include "RecordTestSupport.h"
#include "XMLCheck.h"
#include "check/checkers/CCheckXMLFACILITY.h"
#include "check/checkers/CCheckXMLMEET.h"
#include "check/checkers/CCheckXMLOTHRS_02.h"
#include "check/checkers/CCheckXMLOTHRS_03.h"
#include "check/checkers/CCheckXMLPLAN.h"
#include "check/mdlCheckerFactory.h"
#include "rules/CErrorLogs.h"

using namespace ob;
using namespace ob::test;

namespace {

// Serial numbers out of file order, and one finding per category that names
// its record: a meeting kind that is none of the seven, a plan, a document and a
// facility document without name.
void FillProject(Project& p, const QString& meetKind)
{
    p.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', '舗装工事', '20040401')"));
    // Meeting 1 has serial 5 and meeting 2 has serial 2, so position and serial disagree and a
    // lookup by the wrong one shows. The kind of the second is bound from the parameter, which
    // lets a caller choose a valid or an invalid one.
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meettypename, meetname, maker, ordername, issuedate, acceptdate, vno)"
                          " VALUES (1, '5', '協議', '工程', '代理人', '監督員', '20040601', '20040602', 1),"
                          " (2, '2', ?, '材料', '代理人', '監督員', '20040701', '20040702', 2)"),
           {meetKind});
    // Every original inserted in this function is also created on disk by a touch call, so no
    // finding should come from a missing file.
    p.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, SoftwareName, Naiyo, vno) VALUES"
                          " (1, 1, '議事録.doc', 'W', '議事録', 1), (2, 2, '承諾.doc', 'W', '承諾', 1)"));
    p.touch(QStringLiteral("MEET/ORG/議事録.doc"), "meet");
    p.touch(QStringLiteral("MEET/ORG/承諾.doc"), "meet");
    // The plan with serial 1 has the empty name that is to be reported; the facility and
    // other-document rows below repeat the pattern with serials 2 and 3.
    p.exec(QStringLiteral("INSERT INTO tPLAN (planid, serialno, planname, vno) VALUES (1, '3', '計画', 1), (2, '1', '', 2)"));
    p.exec(QStringLiteral("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, SoftwareName, Naiyo, vno) VALUES"
                          " (1, 1, '計画.xls', 'W', '計画', 1), (2, 2, '変更.xls', 'W', '変更', 1)"));
    p.touch(QStringLiteral("PLAN/ORG/計画.xls"), "plan");
    p.touch(QStringLiteral("PLAN/ORG/変更.xls"), "plan");
    p.exec(QStringLiteral("INSERT INTO tFACILITY (facilityid, serialno, facilityname, vno) VALUES (1, '4', '設備', 1), (2, '2', '', 2)"));
    p.exec(QStringLiteral("INSERT INTO tFACILITY_ORGFILES (id, facilityid, FileName, SoftwareName, Naiyo, vno) VALUES"
                          " (1, 1, '設備.pdf', 'W', '設備', 1), (2, 2, '機器.pdf', 'W', '機器', 1)"));
    p.touch(QStringLiteral("FACILITY/ORG/設備.pdf"), "facility");
    p.touch(QStringLiteral("FACILITY/ORG/機器.pdf"), "facility");
    // Two folders with one document in each, so that a finding can be traced through its folder to
    // its document in the editions that nest them.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, FolderNameJP, vno) VALUES (1, 'ORG001', '報告', 1),"
                          " (2, 'ORG002', '確認', 2)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, SubFolderID, vno) VALUES"
                          " (1, '6', '報告', '工事履行報告書', 1, 1), (2, '3', '', '段階確認書', 2, 2)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, SoftwareName, Naiyo, vno) VALUES"
                          " (1, 1, '報告.pdf', 'W', '報告', 1), (2, 2, '確認.pdf', 'W', '確認', 1)"));
    p.touch(QStringLiteral("OTHRS/ORG/報告.pdf"), "others");
    p.touch(QStringLiteral("OTHRS/ORG/確認.pdf"), "others");
}

// Exports the project as a data check does, for the edition indexC, and returns the folder holding
// the XML files. Findings raised by the export itself count as test failures, because the tests
// want findings from the checkers.
QString exportForCheck(Project& p, int indexC)
{
    FixtureProject(p.folder()).SetCodes(indexC, 5, 5, 5);
    // Declared before the run, which keeps a plain pointer to it; locals are destroyed in reverse
    // order, so the owner outlives the run.
    ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    run.DataCheck = true;
    run.XMLFileOnly = true;
    // The project folder is the source, and the output goes to a subfolder of it that is created
    // before the export starts.
    run.KojiFolder = p.folder();
    run.SaveFolder = p.folder() + QStringLiteral("/work");
    run.ExportPhoto = false;
    run.ExportDrawingS = false;
    run.ExportDrawingF = false;
    QDir().mkpath(run.SaveFolder);
    ob::test::AuditedExport(run);
    // These failures are not fatal: the loop reports all messages and the folder is still
    // returned.
    for (const auto& log : run.ErrorLogs())
        ADD_FAILURE() << log->DisplayMessage().toStdString();
    return run.SaveFolder;
}

// Keeps a checker together with the log it writes to, so that findings and the checker's record
// collections can be compared after the check.
struct Checked {
    std::unique_ptr<CCheckXMLBase> checker;
    std::shared_ptr<CErrorLogs> logs = std::make_shared<CErrorLogs>();
};

Checked runChecker(const QString& className, const QString& file, int indexC, const QString& project)
{
    Checked c;
    c.checker = MakeChecker(className);
    if (!c.checker) {
        ADD_FAILURE() << "no checker " << className.toStdString();
        return c;
    }
    // File, log, edition and source root are all set before Check, which takes no arguments. The
    // source root is the project folder, where the originals lie, not the work folder with the
    // exported XML.
    c.checker->SetFileName(file);
    c.checker->SetErrorLogs(c.logs);
    c.checker->SetStandardType(indexC);
    c.checker->SetSourceRoot(project);
    c.checker->Check();
    return c;
}

// The findings that name a record ("ErrInfoID/ErrSubInfoID message") and
// whether each finds it.
void expectResolved(const CErrorLogs& logs, const std::function<bool(const CErrorLog&)>& found, int& named)
{
    // The count in named is passed by reference and grows over several calls, so a caller can
    // total the findings of all its checkers.
    for (const auto& l : logs) {
        // The text searched for means "not found"; a message with it would show that an original
        // could not be located.
        EXPECT_FALSE(l->DisplayMessage().contains(QStringLiteral("見つかりません"))) << l->DisplayMessage().toStdString();
        // An ErrInfoID of 0 names no record, so there is nothing to look up.
        if (l->ErrInfoID == 0)
            continue;
        ++named;
        EXPECT_TRUE(found(*l)) << l->ErrInfoID << "/" << l->ErrSubInfoID << " " << l->DisplayMessage().toStdString();
    }
}

// Turns the number carried by a finding into the collection key, for example 5 into "K5".
QString key(int id) { return u'K' + QString::number(id); }

} // namespace

TEST(RecordCheckEndToEnd, EveryFindingFindsItsRecordInBothEditions)
{
    // Codes 1 and 2 take the flat document checker below, 6 and 7 the one with folders; 2 and 7
    // also have a facility file.
    for (const int indexC : {1, 2, 6, 7}) {
        SCOPED_TRACE(indexC);
        Project p;
        FillProject(p, QStringLiteral("指示書"));
        const QString work = exportForCheck(p, indexC);
        // Starts again at zero for each edition. At the end at least three findings must have
        // named a record, or four where facilities are checked, so a checker that reports nothing
        // cannot pass unnoticed.
        int named = 0;

        const Checked meet = runChecker(MeetCheckerClass(indexC), work + QStringLiteral("/MEET/MEET.XML"), indexC, p.folder());
        // The cast to a reference throws when the class made from the name is not of the expected
        // type.
        const auto meets = dynamic_cast<const CCheckXMLMEET&>(*meet.checker).MeetInfoDt();
        // Fatal, because the lines below dereference items that exist only when both records were
        // read.
        ASSERT_EQ(meets->Count(), 2);
        // A number selects by position and a text by key: the first item is the meeting with
        // serial 5, and "K2" finds the second.
        EXPECT_EQ(meets->Item(1)->Key, "K5");
        EXPECT_EQ(meets->Item(QStringLiteral("K2"))->MeetTypeName, QStringLiteral("指示書"));
        expectResolved(*meet.logs, [&](const CErrorLog& l) { return meets->Item(key(l.ErrInfoID)) != nullptr; }, named);

        const Checked plan = runChecker(PlanCheckerClass(indexC), work + QStringLiteral("/PLAN/PLAN.XML"), indexC, p.folder());
        const auto plans = dynamic_cast<const CCheckXMLPLAN&>(*plan.checker).PlanInfoDt();
        EXPECT_EQ(plans->Count(), 2);
        expectResolved(*plan.logs, [&](const CErrorLog& l) { return plans->Item(key(l.ErrInfoID)) != nullptr; }, named);

        const Checked othrs = runChecker(OthrsCheckerClass(indexC), work + QStringLiteral("/OTHRS/OTHRS.XML"), indexC, p.folder());
        if (indexC == 6 || indexC == 7) {
            const auto folders = dynamic_cast<const CCheckXMLOTHRS_03&>(*othrs.checker).OthrsInfoDt();
            EXPECT_EQ(folders->Count(), 2);
            expectResolved(*othrs.logs, [&](const CErrorLog& l) {
                const auto folder = folders->Item(key(l.ErrInfoID));
                // In these editions ErrInfoID points to the folder and ErrSubInfoID to a document
                // within it. A sub number of 0 concerns the folder itself, so finding the folder
                // is enough.
                return folder && (l.ErrSubInfoID == 0 || folder->OthrsInfo->Item(key(l.ErrSubInfoID)));
            }, named);
        } else {
            const auto docs = dynamic_cast<const CCheckXMLOTHRS_02&>(*othrs.checker).OthrsInfoDt();
            EXPECT_EQ(docs->Count(), 2);
            expectResolved(*othrs.logs, [&](const CErrorLog& l) { return docs->Item(key(l.ErrInfoID)) != nullptr; }, named);
        }

        // The other two editions are not asked for a facility file, although the project holds
        // facility rows in every case.
        if (indexC == 2 || indexC == 7) {
            const Checked fcl = runChecker(FacilityCheckerClass(indexC), work + QStringLiteral("/FACILITY/FACILITY.XML"),
                                      indexC, p.folder());
            const auto facilities = dynamic_cast<const CCheckXMLFACILITY&>(*fcl.checker).FacilityInfoDt();
            EXPECT_EQ(facilities->Count(), 2);
            expectResolved(*fcl.logs, [&](const CErrorLog& l) { return facilities->Item(key(l.ErrInfoID)) != nullptr; },
                           named);
        }
        // The meeting kind, the plan name, the document name, the facility name.
        EXPECT_GE(named, indexC == 2 || indexC == 7 ? 4 : 3);
    }
}

TEST(RecordCheckEndToEnd, TheWrapperAndTheLoadedComponentCheckTheRecordFiles)
{
    // Installs a scripted prompt service for the wrapper runs; the last line of the test takes it
    // out again so that it does not carry over to other tests.
    SetPromptService(std::make_shared<ScriptedPromptService>());
    for (const int indexC : {2, 7}) {
        SCOPED_TRACE(indexC);
        int counts[2] = {};
        // Two fresh projects that differ in the kind of one meeting and nothing else, so the
        // difference between their counts can be put down to that value.
        for (const int bad : {0, 1}) {
            Project p;
            FillProject(p, bad ? QStringLiteral("指示書") : QStringLiteral("指示"));
            FixtureProject(p.folder()).SetCodes(indexC, 5, 5, 5);
            XMLCheck wrapper;
            // The wrapper is given the same edition code that was set on the project just before.
            wrapper.SetStandardTypeIndexC(indexC);
            wrapper.Start(p.database(), {}, {}, 1 | 4 | 8 | 64 | 128, 0);
            ASSERT_TRUE(wrapper.DataChecked());
            EXPECT_TRUE(wrapper.CheckRanToEnd());
            counts[bad] = wrapper.ErrorLogsCount();
        }
        // The one wrong meeting kind is the one finding more.
        EXPECT_EQ(counts[1], counts[0] + 1);
        // The nameless plan, facility and document are present in both projects, so even the run
        // with a valid meeting kind must report something.
        EXPECT_GT(counts[0], 0);
    }
    SetPromptService(nullptr);
}
