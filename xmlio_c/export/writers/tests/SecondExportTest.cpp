// A second export into the folder that holds an earlier one, through the real
// writers and driver, with the wizard's own test of the folder between the
// two runs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "CExportXML.h"
#include "DeliverableAudit.h"
#include "ExportTestSupport.h"
#include "PromptService.h"
#include "WriterFixture.h"
#include "mdlSaveFolderCheck.h"

using namespace ob;
using ob::test::ProjectFixture;

namespace {

struct Way {
    bool divide = false;
    qint64 diskSize = 0;
    int photos = 0;
};

// The export of the project into save, as the wizard's run makes it; the
// findings.
QStringList Export(ProjectFixture& p, const QString& save, const Way& how, bool* answer)
{
    test::ScriptedOwner owner;
    owner.divide = how.divide;
    owner.diskSize = how.diskSize;
    CExportXML run;
    run.Owner = &owner;
    run.KojiFolder = p.folder;
    run.SaveFolder = save;
    *answer = test::AuditedExport(run);
    QStringList findings;
    for (const auto& log : run.ErrorLogs())
        findings << log->ErrCustomMessage;
    return findings;
}

// The photos of the project: the first count of them are exported.
void ExportPhotos(ProjectFixture& p, int count)
{
    p.photo.exec(QStringLiteral("UPDATE tPicInfo SET FlagsXMLExport = CASE WHEN SerialNo + 0 <= ? THEN 1 ELSE 0 END"),
                 {count});
}

// Registers each original under another name (and the file beside it).
void RenameOriginals(ProjectFixture& p, const QString& meet, const QString& plan, const QString& othrs)
{
    const struct {
        const char* table;
        const char* folder;
        QString name;
    } originals[] = {{"tMEET_ORGFILES", "MEET/ORG", meet}, {"tPLAN_ORGFILES", "PLAN/ORG", plan},
                     {"tOTHRS_ORGFILES", "OTHRS/ORG", othrs}};
    for (const auto& o : originals) {
        p.index.exec(QStringLiteral("UPDATE %1 SET FileName = ?").arg(QString::fromLatin1(o.table)), {o.name});
        Touch(p, QString::fromLatin1(o.folder) + QLatin1Char('/') + o.name, "original");
    }
}

const QString kHolds = QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。");

} // namespace

// The first export is whole; the folder that holds it is refused by the
// wizard (with the sentence naming what stands there) and by the run itself,
// which writes nothing, so the folder stays as it was to the byte; so is a
// new folder inside it; the proposal of page 4 is a new folder outside it,
// where the second export is whole.
TEST(SecondExport, IntoTheFolderOfAnEarlierOneIsRefusedAndLeavesItAsItWas)
{
    struct Case {
        const char* name;
        Way first;
        Way second;
        std::function<void(ProjectFixture&)> between; // the user's changes after the first export
        int firstMedia;
        int secondMedia;
        QString refused; // the first entry in the way, relative to the save folder
    };
    const Case cases[] = {
        {"divided over 4 media, then over 2", {true, 150000, 40}, {true, 150000, 14}, nullptr, 4, 2,
         QStringLiteral("DISK1")},
        {"divided over 2 media, then onto 1", {true, 150000, 14}, {true, 150000, 4}, nullptr, 2, 1,
         QStringLiteral("DISK1")},
        {"undivided, then divided", {false, 0, 14}, {true, 150000, 14}, nullptr, 1, 2, QStringLiteral("DRAWINGF")},
        {"divided, then undivided", {true, 150000, 14}, {false, 0, 14}, nullptr, 2, 1, QStringLiteral("DISK1")},
        {"undivided without photos, then with other originals", {false, 0, 0}, {false, 0, 0},
         [](ProjectFixture& p) { RenameOriginals(p, QStringLiteral("議事録.doc"), QStringLiteral("計画.xls"), QStringLiteral("報告.pdf")); },
         1, 1, QStringLiteral("DRAWINGF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectFixture p;
        test::FixtureProject(p.folder).SetCodes(7, 6, 6, 5);
        FillEveryCategory(p, 40, 9000);
        RenameOriginals(p, QStringLiteral("議事録.docx"), QStringLiteral("計画.xlsx"), QStringLiteral("報告"));
        QTemporaryDir out;
        const QString save = out.path() + QStringLiteral("/提出");
        QDir().mkpath(save);

        ExportPhotos(p, c.first.photos);
        bool answer = false;
        QStringList findings = Export(p, save, c.first, &answer);
        ASSERT_TRUE(answer) << test::Lines(findings);
        ASSERT_EQ(QDir(save).entryList({QStringLiteral("DISK*")}, QDir::Dirs).size(), c.first.divide ? c.firstMedia : 0);
        const QStringList before = test::FolderListing(save);

        if (c.between)
            c.between(p);
        ExportPhotos(p, c.second.photos);
        const QString refusal = save + QLatin1Char('/') + c.refused + kHolds;

        // The wizard's test of the folder, on page 4 and again on page 6.
        {
            auto prompts = std::make_shared<ScriptedPromptService>();
            SetPromptService(prompts);
            EXPECT_FALSE(CheckSaveFolder(save, false, c.second.divide, p.folder));
            EXPECT_FALSE(CheckSaveFolder(save, true, c.second.divide, p.folder));
            SetPromptService(nullptr);
            QStringList shown;
            for (const Prompt& prompt : prompts->shown)
                shown << prompt.text + QStringLiteral(" icon ") + QString::number(prompt.icon());
            EXPECT_EQ(shown, QStringList{refusal + QStringLiteral(" icon ") + QString::number(vbExclamation)});
        }
        // The run, whoever starts it, refuses it as well and writes nothing.
        findings = Export(p, save, c.second, &answer);
        EXPECT_FALSE(answer);
        EXPECT_EQ(findings, QStringList{refusal});
        EXPECT_EQ(test::Lines(test::FolderListing(save)), test::Lines(before));

        // A new folder inside the earlier deliverable would be delivered
        // with it, listed by none of its management files: typed, it is
        // refused, and page 4 proposes a folder elsewhere (the home folder
        // here), which the second export fills on its own.
        {
            auto prompts = std::make_shared<ScriptedPromptService>();
            SetPromptService(prompts);
            EXPECT_FALSE(CheckSaveFolder(save + QStringLiteral("/提出データ"), false, c.second.divide, p.folder));
            SetPromptService(nullptr);
            ASSERT_EQ(prompts->shown.size(), 1u);
            EXPECT_EQ(prompts->shown[0].text,
                      save + QStringLiteral(" は提出データのフォルダです。\r\n提出データのフォルダの中には提出データを作成できません。"
                                            "別の保存先を選択してください。"));
        }
        const QString proposal = ProposeSaveFolder(save, p.folder);
        EXPECT_TRUE(proposal.startsWith(QDir::homePath() + QStringLiteral("/提出データ"))) << proposal.toStdString();
        QDir().mkpath(proposal);
        findings = Export(p, proposal, c.second, &answer);
        EXPECT_TRUE(answer) << test::Lines(findings);
        EXPECT_EQ(QDir(proposal).entryList({QStringLiteral("DISK*")}, QDir::Dirs).size(),
                  c.second.divide ? c.secondMedia : 0);
        EXPECT_EQ(test::Lines(test::FolderListing(save)), test::Lines(before));
        QDir(proposal).removeRecursively();
    }
}
