// The run's phases: order, progress, status texts, findings, cancel points.
#include "ExportRunFixture.h"

using namespace ob;
using namespace ob::test;

namespace {

// Keeps the recorded progress up to the first drop from 100: {0, 70, 100, 20, 60} gives {0, 70,
// 100}. A repeated 100 stays in, and a run that never falls back after 100 is returned whole, so a
// missing copy phase would not show up here.
std::vector<float> phaseOneProgress(const std::vector<float>& all)
{
    // Everything before the copy phase starts at 20.
    std::vector<float> out;
    for (float p : all) {
        // The emptiness test has to come first, since back() on an empty vector is undefined.
        // Looking for a drop from 100, rather than for the value 20, keeps the helper independent
        // of where the next phase begins.
        if (!out.empty() && out.back() == 100 && p < 100)
            break;
        out.push_back(p);
    }
    return out;
}

} // namespace

// Runs with every script at its default and pins down what the user sees. The comparison is exact,
// so a report that is added, dropped or moved fails the test, as does one of the doubled values
// (70 twice, 99 twice) going missing.
TEST_F(ExportRun, PhasesRunInOrderWithTheirProgressAndStatus)
{
    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML()) << messages(x).join(QLatin1Char('\n')).toStdString();

    // Whole numbers this small are exact in a float, so the vectors can be compared with plain
    // equality.
    EXPECT_EQ(phaseOneProgress(owner.progress),
              (std::vector<float>{0, 0, 8, 14, 16, 24, 32, 40, 54, 62, 70, 70, 72, 74, 78, 82, 86, 92, 96, 99,
                                  99, 100}));
    EXPECT_EQ(owner.events.first(), QStringLiteral("S[提出データ作成の準備をしています...| ]"));
    // The facility text belongs to this list although no facility writer is made for index code 6:
    // each category announces itself whether or not it has a writer.
    const QStringList expected = {
        QStringLiteral(" "),
        QStringLiteral("工事管理データ作成の準備をしています..."),
        QStringLiteral("発注図データ作成の準備をしています..."),
        QStringLiteral("打合せ簿データ作成の準備をしています..."),
        QStringLiteral("施工計画書データ作成の準備をしています..."),
        QStringLiteral("完成図データ作成の準備をしています..."),
        QStringLiteral("写真データ作成の準備をしています..."),
        QStringLiteral("その他資料データ作成の準備をしています..."),
        QStringLiteral("設備図書データ作成の準備をしています..."),
        QStringLiteral("ファイルサイズを確認しています..."),
        QStringLiteral("ファイルリストを作成しています"),
        QStringLiteral(" "),
    };
    // Only the first twelve texts are compared, so what the run reports after them may change
    // freely.
    EXPECT_EQ(owner.status2.mid(0, expected.size()), expected);
    EXPECT_TRUE(owner.events.contains(QStringLiteral("S[提出データをコピーしています...| ]")));

    // Index code 6: no facility writer and no facility finding.
    EXPECT_EQ(writers.log.created.count(QStringLiteral("CExportXMLFACILITY_02")), 0u);
    // count() is used because the key should be missing; at(), as in the tests below, would throw
    // for it.
    EXPECT_EQ(writers.log.created.count(QStringLiteral("CExportXMLFACILITY_03")), 0u);
    EXPECT_TRUE(messages(x).isEmpty()) << messages(x).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(QLatin1Char(' ')).toStdString();
}

// The writer log is keyed by class name, with #S or #F added for the two uses of the drawing
// class. at() throws on a key that was never recorded, so each lookup also proves that the writer
// was made.
TEST_F(ExportRun, WritersGetTheirMembers)
{
    CExportXML x;
    configure(x);
    x.DataCheck = true;
    x.ExportStyleSheet = true;
    ASSERT_TRUE(x.ExportXML());
    const QString index = project->folder + QStringLiteral("/index.dt");
    const WriterLog& log = writers.log;
    // The index writer gets the index code (6), while the drawing writer below gets its own code
    // (5). The two must not be mixed up when the members are handed out.
    EXPECT_EQ(log.standardType.at("CExportXMLINDEX_C03"), 6);
    EXPECT_EQ(log.databaseFile.at("CExportXMLINDEX_C03"), index);
    EXPECT_TRUE(log.styleSheet.at("CExportXMLINDEX_C03"));

    EXPECT_EQ(log.standardType.at("CExportXMLDRAWING_03#S"), 5);
    EXPECT_EQ(log.databaseFile.at("CExportXMLMEET_03"), index);
    EXPECT_TRUE(log.dataCheck.at("CExportXMLMEET_03"));
    EXPECT_TRUE(log.styleSheet.at("CExportXMLMEET_03"));
    EXPECT_EQ(log.upperStandardName.at("CExportXMLDRAWING_03#F"), "土木200406-01");
    EXPECT_TRUE(log.dataCheck.at("CExportXMLDRAWING_03#F"));
    EXPECT_EQ(log.saveFolder.at("CExportSPECFiles"), save);
    EXPECT_TRUE(log.dataCheck.at("CExportSPECFiles"));

    // The photo writer never gets DataCheck; it reads photo.dt.
    EXPECT_FALSE(log.dataCheck.at("CExportXMLPHOTO_03"));
    EXPECT_EQ(log.databaseFile.at("CExportXMLPHOTO_03"), project->folder + QStringLiteral("/photo.dt"));
    EXPECT_EQ(log.saveFolder.at("CExportXMLPHOTO_03"), save);
}

TEST_F(ExportRun, DrawingWritersKnowTheirKindAndOlderPhotosArePortal)
{
    // The codes are index, drawingS, drawingF and photo, in that order. Here 3 leads to
    // CExportXMLDRAWING_02 for both kinds of drawing, and 2 leads to CExportXMLPHOTO_02.
    project->SetCodes(2, 3, 3, 2);
    CExportXML x;
    configure(x);
    x.MediaInfo = QStringLiteral("1/1");
    ASSERT_TRUE(x.ExportXML());
    // One class serves both kinds of drawing, so it is created twice. The #F and #S entries below
    // tell the two apart: only the #S one is checked to have the save folder, and the #F one must
    // have none.
    EXPECT_EQ(writers.log.created.at("CExportXMLDRAWING_02"), 2);
    EXPECT_TRUE(writers.log.typeFinish.at("CExportXMLDRAWING_02#F"));
    EXPECT_TRUE(writers.log.saveFolder.at("CExportXMLDRAWING_02#F").isEmpty());
    EXPECT_EQ(writers.log.saveFolder.at("CExportXMLDRAWING_02#S"), save);
    EXPECT_EQ(writers.log.standardType.at("CExportXMLDRAWING_02#S"), 3);
    // The older drawing writer gets no guideline name.
    EXPECT_EQ(writers.log.upperStandardName.at("CExportXMLDRAWING_02#S"), "土木200406-01");
    EXPECT_TRUE(writers.log.portal.at("CExportXMLPHOTO_02"));
    EXPECT_EQ(writers.log.created.at("CExportXMLFACILITY_02"), 1);
    // The third status text depends on the guideline: 発注図面 here, but 発注図 under index code 6 in the
    // first test.
    EXPECT_EQ(owner.status2.at(2), QStringLiteral("発注図面データ作成の準備をしています..."));
}

// The findings must come in the order of the categories. Index code 7 also brings in the facility
// category, which gives no finding under index code 6.
TEST_F(ExportRun, CategoriesWithoutDataGiveOneFindingEach)
{
    // The two drawing codes differ (2 and 6), so both the _02 and the _03 drawing class are
    // scripted as having no data.
    project->SetCodes(7, 2, 6, 5);
    for (const char* name : {"CExportXMLDRAWING_02", "CExportXMLDRAWING_03", "CExportXMLMEET_03",
                             "CExportXMLPLAN_03", "CExportXMLPHOTO_03", "CExportXMLOTHRS_03",
                             "CExportXMLFACILITY_03"})
        writers.scripts[QString::fromLatin1(name)].hasData = false;
    // A writer without data can still have findings of its own. The expected list puts this one
    // directly after the run's own sentence about the missing meeting data, not at the end.
    writers.scripts["CExportXMLMEET_03"].findings << QStringLiteral("打合せ簿の a.doc の提出データ用ファイル名を作成できませんでした。");
    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML());
    EXPECT_EQ(messages(x), (QStringList{
        QStringLiteral("発注図面データがないため、発注図面の図面管理ファイル (DRAWINGS.XML) は作成されませんでした。"),
        QStringLiteral("打合せ簿データがないため、打合せ簿管理ファイル (MEET.XML) は作成されませんでした。"),
        QStringLiteral("打合せ簿の a.doc の提出データ用ファイル名を作成できませんでした。"),
        QStringLiteral("施工計画書データがないため、施工計画書管理ファイル (PLAN.XML) は作成されませんでした。"),
        QStringLiteral("完成図データがないため、完成図の図面管理ファイル (DRAWINGF.XML) は作成されませんでした。"),
        QStringLiteral("写真データがないため、写真管理の提出データは作成されませんでした。"),
        QStringLiteral("その他資料データがないため、その他資料管理ファイル (OTHRS.XML) は作成されませんでした。"),
        QStringLiteral("設備図書データがないため、設備図書管理ファイル (FACILITY.XML) は作成されませんでした。"),
    }));
    // The finding that came from the writer carries the same type as those the run makes itself.
    for (const auto& log : x.ErrorLogs())
        EXPECT_EQ(log->ErrType, 99);
    // Only the index bundle reaches the deliverable.
    EXPECT_EQ(tree(save), (QStringList{"INDEX_EC.XML", "IND_EC03.DTD"}));
}

// A project that cannot be read must give a sentence of its own instead of the "no data" one, or
// the user would take the category for empty. The run still succeeds, only without the PLAN
// folder.
TEST_F(ExportRun, AProjectThatCannotBeReadIsNotCalledEmpty)
{
    writers.scripts["CExportXMLPLAN_03"].createFails = true;
    CExportXML x;
    configure(x);
    EXPECT_TRUE(x.ExportXML());
    EXPECT_EQ(Lines(messages(x)),
              "管理ファイル (PLAN.XML) を作成できませんでした。工事のデータを読み込めませんでした。");
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/PLAN")));
}

TEST_F(ExportRun, SwitchedOffCategoriesMakeNoWriterButKeepTheirProgress)
{
    CExportXML x;
    configure(x);
    x.ExportDrawingS = false;
    x.ExportMeet = false;
    ASSERT_TRUE(x.ExportXML());
    // count() on a map says whether the key is there, so 1 means that the class was used, not how
    // often. The missing #S entry in the next check is what shows that only the completion
    // drawings were made.
    EXPECT_EQ(writers.log.created.count("CExportXMLDRAWING_03"), 1u); // completion drawings only
    EXPECT_EQ(writers.log.typeFinish.count("CExportXMLDRAWING_03#S"), 0u);
    EXPECT_EQ(writers.log.created.count(QString(kSpecFilesClass)), 0u);
    EXPECT_EQ(writers.log.created.count("CExportXMLMEET_03"), 0u);
    const auto& p = owner.progress;
    // 8 and 14 are also in the full run's list in the first test. A category that is switched off
    // must still report its step, so that the progress bar moves the same way.
    EXPECT_NE(std::find(p.begin(), p.end(), 8.0f), p.end());
    EXPECT_NE(std::find(p.begin(), p.end(), 14.0f), p.end());
    EXPECT_TRUE(messages(x).isEmpty());
}

TEST_F(ExportRun, AGuidelineCodeWithoutAWriterHeaderIsRefusedBeforeAnythingIsWritten)
{
    struct Row {
        qint32 index, drawingS, drawingF, photo;
    };
    // Each row changes one code of the accepted set 6, 5, 5, 5: the index twice, then drawingS,
    // drawingF and photo. A refusal can therefore only come from that code.
    for (const Row& r : {Row{5, 5, 5, 5}, Row{0, 5, 5, 5}, Row{6, 4, 5, 5}, Row{6, 5, 0, 5}, Row{6, 5, 5, 9}}) {
        // Packs the four one-digit codes into one number, so a failure in Row{6, 4, 5, 5} is
        // traced as 6455.
        SCOPED_TRACE(r.index * 1000 + r.drawingS * 100 + r.drawingF * 10 + r.photo);
        project->SetCodes(r.index, r.drawingS, r.drawingF, r.photo);
        writers.log = {};
        // The prompts add up over the rows. Without this, the second row would see two of them and
        // fail the size check below.
        prompts->shown.clear();
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        ASSERT_EQ(x.ErrorLogs().Count(), 1);
        EXPECT_TRUE(x.ErrorLogs().Item(1)->ErrCustomMessage.contains(QStringLiteral("適用要領・基準")));
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, x.ErrorLogs().Item(1)->ErrCustomMessage);
        EXPECT_TRUE(writers.log.created.empty());
        EXPECT_TRUE(tree(save).isEmpty());
        // The list is written to the project folder, so the check of the save folder above would
        // not notice it.
        EXPECT_FALSE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
    }
    // A category the user left out is not asked about.
    project->SetCodes(6, 0, 0, 0);
    // Index code 6 is still a valid one. Only the codes of the categories switched off below are
    // 0, which the rows above show to be refused when the category is on.
    CExportXML x;
    configure(x);
    x.ExportDrawingS = x.ExportDrawingF = x.ExportPhoto = false;
    EXPECT_TRUE(x.ExportXML());
}

// A complete run first counts how often the owner is asked about cancelling. The run is then
// repeated once for each question n and cancelled there, so a cancel point added later is covered
// without changing the test.
TEST_F(ExportRun, CancelAtAnyCancelPointClaimsNothing)
{
    project->AddFile(QStringLiteral("MEET/ORG/a.doc"), 10);
    writers.scripts["CExportXMLMEET_03"].files = {
        {QStringLiteral("/MEET/ORG/M0001_01.DOC"), project->folder + QStringLiteral("/MEET/ORG/a.doc"), 10, 1}};
    int questions = 0;
    {
        CExportXML x;
        configure(x);
        ASSERT_TRUE(x.ExportXML());
        questions = owner.questions;
        // The complete run leaves a list behind. It has to go, because each cancelled run below is
        // checked for having none.
        QFile::remove(project->folder + QStringLiteral("/xmlFileList.log"));
        QDir(save).removeRecursively();
        QDir().mkpath(save);
    }
    // Guards the loop: with no questions counted it would run zero times and the test would pass
    // without checking anything.
    ASSERT_GT(questions, 15);
    for (int n = 1; n <= questions; ++n) {
        SCOPED_TRACE(n);
        // A fresh owner drops the question count and the canceled flag of the run before, so
        // question n is counted from the start of this run.
        owner = ScriptedOwner{};
        owner.cancelAtQuestion = n;
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_FALSE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
        EXPECT_TRUE(tempLeftovers().isEmpty()) << tempLeftovers().join(QLatin1Char(' ')).toStdString();
    }
    // Without whole folders nothing is written anywhere.
    for (const QString& folder : {QString(), QStringLiteral("relative/out")}) {
        // An empty folder and a relative one are both refused with exactly one finding.
        CExportXML y;
        configure(y);
        y.SaveFolder = folder;
        EXPECT_FALSE(y.ExportXML());
        EXPECT_EQ(y.ErrorLogs().Count(), 1);
    }
    // Without an owner the first cancel point ends the run.
    CExportXML x;
    x.KojiFolder = project->folder;
    x.SaveFolder = save;
    EXPECT_FALSE(x.ExportXML());
}

// Three failures in turn: saving a category's file, saving the index file and placing the photos.
// Each must fail the run with its own sentence, and none may leave a list behind.
TEST_F(ExportRun, FailuresToSaveOrPlacePhotosFailTheRun)
{
    {
        writers.scripts["CExportXMLPLAN_03"].saveFails = true;
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_TRUE(messages(x).contains(
            QStringLiteral("管理ファイル (PLAN.XML) を保存できないため、提出データの作成を中断します。")));
        EXPECT_TRUE(tree(save).isEmpty());
        // The scripts are shared by the blocks, so the failure is switched off again; otherwise
        // the next block would fail for this reason instead of its own.
        writers.scripts["CExportXMLPLAN_03"].saveFails = false;
    }
    {
        writers.scripts["CExportXMLINDEX_C03"].saveFails = true;
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_TRUE(messages(x).contains(
            QStringLiteral("工事管理ファイル (INDEX_C.XML) を作成できないため、提出データの作成を中断します。")));
        writers.scripts["CExportXMLINDEX_C03"].saveFails = false;
    }
    {
        writers.scripts["CExportXMLPHOTO_03"].updateFails = true;
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_TRUE(messages(x).contains(
            QStringLiteral("メディアに収まらない写真があるため、提出データの作成を中断します。")));
        EXPECT_TRUE(tree(save).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
}

// The photo file is built on a worker thread beside the other files: however
// the two finish, the findings come in the order of the categories and the
// deliverable holds the same files.
TEST_F(ExportRun, ThePhotoFileIsBuiltBesideTheOthersWithItsFindingsInPlace)
{
    project->AddFile(QStringLiteral("MEET/ORG/a.doc"), 10);
    project->AddFile(QStringLiteral("PHOTO/PIC/P0000001.JPG"), 30);
    struct Row {
        int photoMs, meetMs;
    };
    // The delays force both orders: with {60, 0} the photo file is the slow one, with {0, 60} the
    // meeting file is. The findings must read drawings, meet, photo, others in both cases.
    for (const Row& r : {Row{60, 0}, Row{0, 60}}) {
        SCOPED_TRACE(r.photoMs);
        auto& w = writers.scripts;
        w["CExportXMLMEET_03"].files = {
            {QStringLiteral("/MEET/ORG/M0001_01.DOC"), project->folder + QStringLiteral("/MEET/ORG/a.doc"), 10, 1}};
        w["CExportXMLMEET_03"].findings = {QStringLiteral("meet")};
        w["CExportXMLMEET_03"].buildMs = r.meetMs;
        // Unlike the meeting entry, this one names no source file. Its relative path is the one
        // under which the photo was added to the project above.
        w["CExportXMLPHOTO_03"].files = {{QStringLiteral("/PHOTO/PIC/P0000001.JPG"), QString(), 30, 1}};
        w["CExportXMLPHOTO_03"].findings = {QStringLiteral("photo")};
        w["CExportXMLPHOTO_03"].buildMs = r.photoMs;
        w["CExportXMLOTHRS_03"].findings = {QStringLiteral("others")};
        w["CExportXMLDRAWING_03#S"].findings = {QStringLiteral("drawings")};
        // Set to the wrong answer beforehand, so that false after the run proves that the photo
        // writer really ran and recorded another thread.
        writers.log.photoBuiltOnRunThread = true;
        QDir(save).removeRecursively();
        QDir().mkpath(save);

        CExportXML x;
        configure(x);
        ASSERT_TRUE(x.ExportXML()) << Lines(messages(x));
        EXPECT_FALSE(writers.log.photoBuiltOnRunThread);
        EXPECT_EQ(Lines(messages(x)), Lines({"drawings", "meet", "photo", "others"}));
        const QStringList files = tree(save);
        EXPECT_TRUE(files.contains(QStringLiteral("MEET/ORG/M0001_01.DOC")));
        EXPECT_TRUE(files.contains(QStringLiteral("PHOTO/PIC/P0000001.JPG")));
        EXPECT_TRUE(files.contains(QStringLiteral("PHOTO/PHOTO.XML")));
        EXPECT_TRUE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
        EXPECT_TRUE(tempLeftovers().isEmpty());
    }
}

// A run cancelled while the photo file is still being built asks its writer
// to stop, waits for it, and leaves neither a file in the save folder nor a
// list nor a temporary folder.
TEST_F(ExportRun, ACancelWhileThePhotoFileIsBuiltStopsItsWriter)
{
    // The build time is far longer than the run needs to reach question 1 or 3, so the cancel
    // falls within the build. The test ends quickly only if the writer obeys the request to stop.
    writers.scripts["CExportXMLPHOTO_03"].buildMs = 60000;
    for (int question : {1, 3}) {
        SCOPED_TRACE(question);
        // The expected list has exactly one entry, so the abort recorded in the first pass must
        // not be carried into the second.
        writers.log.aborted.clear();
        owner = ScriptedOwner{};
        owner.cancelAtQuestion = question;
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_EQ(writers.log.aborted, QStringList{QStringLiteral("CExportXMLPHOTO_03")});
        EXPECT_TRUE(tree(save).isEmpty());
        EXPECT_FALSE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
        EXPECT_TRUE(tempLeftovers().isEmpty());
    }
}

// The photo file is checked against its DTD as soon as it is built; the laid
// out file takes that verdict only when it holds the same bytes.
TEST_F(ExportRun, ThePhotoFileIsCheckedAsLaidOut)
{
    // With this DTD a photodata root holding text is valid, while a photo root is not declared and
    // so fails the check.
    install->AddDefine(QStringLiteral("KKC/PHOTO03.DTD"), "<!ELEMENT photodata (#PCDATA)>\n");
    project->AddFile(QStringLiteral("PHOTO/PIC/P0000001.JPG"), 30);
    const QByteArray valid = "<?xml version=\"1.0\"?>\n<photodata>1</photodata>\n";
    const QByteArray invalid = "<?xml version=\"1.0\"?>\n<photo/>\n";
    struct Row {
        QByteArray built, laidOut;
        bool finding;
    };
    // An empty laidOut means that the layout keeps the bytes as built. In the last two rows the
    // bytes change, and the verdict must follow the new ones: invalid then valid gives no finding,
    // valid then invalid gives one. Reusing the early verdict would get both wrong.
    for (const Row& r : {Row{valid, {}, false}, Row{invalid, {}, true}, Row{invalid, valid, false},
                         Row{valid, invalid, true}}) {
        SCOPED_TRACE((r.built + r.laidOut).toStdString());
        auto& photo = writers.scripts["CExportXMLPHOTO_03"];
        photo.files = {{QStringLiteral("/PHOTO/PIC/P0000001.JPG"), QString(), 30, 1}};
        photo.document = r.built;
        photo.laidOutDocument = r.laidOut;
        QDir(save).removeRecursively();
        QDir().mkpath(save);
        QFile::remove(project->folder + QStringLiteral("/xmlFileList.log"));

        CExportXML x;
        configure(x);
        // A file that breaks its DTD makes the run report failure, but it is still delivered, as
        // the read at the end of the loop shows.
        EXPECT_EQ(x.ExportXML(), !r.finding);
        const QStringList found = messages(x);
        if (r.finding) {
            // ASSERT leaves the test here when the list is empty, before found[0] is read.
            ASSERT_EQ(found.size(), 1) << Lines(found);
            EXPECT_TRUE(found[0].startsWith(
                QStringLiteral("管理ファイル (PHOTO.XML) が DTD (PHOTO03.DTD) に適合しないため、提出データは完全ではありません。")))
                << found[0].toStdString();
        } else {
            EXPECT_TRUE(found.isEmpty()) << Lines(found);
        }
        EXPECT_EQ(read(save + QStringLiteral("/PHOTO/PHOTO.XML")), r.laidOut.isEmpty() ? r.built : r.laidOut);
    }
}
