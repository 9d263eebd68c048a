#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "CCheckXML.h"
#include "check/CheckSwitchNames.h"
#include "ComponentFactory.h"
#include "Cp932.h"
#include "DataCheck.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/StubChecker.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "check/mdlCheckerFactory.h"

using namespace ob;

namespace {

void setValue(const QString& key, const QString& value)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

QString stored(const QString& key)
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    return s.value(key, QStringLiteral("(missing)")).toString();
}

void clearSettings()
{
    QSettings s(SettingsFilePath(), QSettings::IniFormat);
    s.remove(QStringLiteral("xmlchk"));
    s.remove(QStringLiteral("Common/DrawingSVersion"));
    s.remove(QStringLiteral("Common/DrawingFVersion"));
    s.sync();
}

// Everything a run tells its holder, in order.
struct Recorder : IDataCheckEvents {
    QStringList log;
    QList<float> progress;
    int cancelAtQuestion = 0; // answer true at this question (1-based); 0 never
    int questions = 0;
    int startRequests = 0;
    std::function<void()> onQuestion;

    void UpdateProgress(float p) override
    {
        progress << p;
        log << QStringLiteral("progress %1").arg(p);
    }
    void UpdateStatus(const QString& a, const QString& b) override { log << QStringLiteral("status [%1] [%2]").arg(a, b); }
    void QuestionCancel(bool& cancel) override
    {
        ++questions;
        if (onQuestion)
            onQuestion();
        cancel = questions == cancelAtQuestion;
    }
    void StartDataCheck() override { ++startRequests; }
};

// A checker the test scripts: records how the driver set it up.
struct Seen {
    QString className, file;
    int standardType = 0, dateMin = 0, dateMax = 0;
    bool isS = false;
};

class ScriptedChecker : public golden::StubChecker {
public:
    ScriptedChecker(QString name, std::vector<Seen>* seen, bool result, int category)
        : name_(std::move(name)), seen_(seen), result_(result), category_(category)
    {
    }
    bool Check() override
    {
        seen_->push_back({name_, FileName(), StandardType(), DateMin(), DateMax(), isS_});
        if (name_.startsWith(QLatin1String("CCheckXMLINDEXC"))) {
            SetDateMin(20040601);
            SetDateMax(20050331);
        }
        if (onCheck)
            onCheck(*this);
        return result_;
    }
    void SetIsS(bool v) override { isS_ = v; }
    int CategoryCode() const override { return category_; }
    const CheckSwitchOverlay* runOverlay() const { return overlay(); }
    std::function<void(ScriptedChecker&)> onCheck;

private:
    QString name_;
    std::vector<Seen>* seen_;
    bool result_;
    int category_;
    bool isS_ = false;
};

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

QByteArray indexText(const char* dtd)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE constdata SYSTEM \"") + dtd
         + "\">\r\n<constdata DTD_version=\"03\"/>\r\n";
}

// A deliverable with every management file present.
void fullDeliverable(const QString& root, const char* indexFile, const char* dtd)
{
    writeFile(root + "/" + indexFile, indexText(dtd));
    for (const char* f : {"DRAWINGS/DRAWINGS.XML", "MEET/MEET.XML", "PLAN/PLAN.XML", "DRAWINGF/DRAWINGF.XML",
                          "OTHRS/OTHRS.XML", "FACILITY/FACILITY.XML"})
        writeFile(root + "/" + f, "<x/>");
}

class DataCheckDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearSettings();
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
    }
    void TearDown() override
    {
        SetCheckerMaker({});
        SetPromptService(nullptr);
        clearSettings();
    }
    void scriptCheckers(bool indexResult = true, std::function<void(ScriptedChecker&)> onCheck = {})
    {
        SetCheckerMaker([this, indexResult, onCheck](const QString& name) -> std::unique_ptr<CCheckXMLBase> {
            const bool index = name.startsWith(QLatin1String("CCheckXMLINDEXC"));
            auto c = std::make_unique<ScriptedChecker>(name, &seen, index ? indexResult : true, index ? 1 : 3);
            c->onCheck = onCheck;
            return c;
        });
    }

    std::shared_ptr<ScriptedPromptService> prompts;
    std::vector<Seen> seen;
    QTemporaryDir dir;
};

const QList<float> kAllProgress = {0, 5, 12, 15, 30, 40, 50, 60, 70, 100};

// A data check of the deliverable in folder: whether it completed, how many
// findings it gave, and the finding lines of one category.
struct CategoryRun {
    bool completed = false;
    int findings = 0;
    QStringList lines;
};
CategoryRun CheckCategory(const QString& folder, int category)
{
    Recorder r;
    DataCheck dc;
    dc.SetEvents(&r);
    dc.Start(folder, {}, {}, 95);
    CategoryRun run;
    run.completed = dc.CheckCompleted();
    run.findings = dc.ErrorLogsCount();
    for (const QString& line : golden::FindingLines(*dc.Driver()->ErrorLogs()))
        if (line.startsWith(QString::number(category) + u'\t'))
            run.lines << line;
    return run;
}

} // namespace

TEST_F(DataCheckDriverTest, TargetFlagsChooseTheSteps)
{
    struct Row {
        qint32 flags;
        bool index, drawS, meet, plan, drawF, othrs, facility;
    };
    const Row rows[] = {
        {0, true, true, true, true, true, true, false},     {32, false, false, false, false, false, false, false},
        {223, true, true, true, true, true, true, true},    {0x1DF, true, true, true, true, true, true, true},
        {95, true, true, true, true, true, true, false},    {1 | 64, true, false, false, false, false, true, false},
    };
    for (const Row& r : rows) {
        CCheckXML d;
        DataCheck::ApplyTargetFlags(d, r.flags);
        EXPECT_EQ(d.IsCheckIndexC, r.index) << r.flags;
        EXPECT_EQ(d.IsCheckDrawS, r.drawS) << r.flags;
        EXPECT_EQ(d.IsCheckMeet, r.meet) << r.flags;
        EXPECT_EQ(d.IsCheckPlan, r.plan) << r.flags;
        EXPECT_EQ(d.IsCheckDrawF, r.drawF) << r.flags;
        EXPECT_FALSE(d.IsCheckPhoto) << r.flags;
        EXPECT_EQ(d.IsCheckOthrs, r.othrs) << r.flags;
        EXPECT_EQ(d.IsCheckFacility, r.facility) << r.flags;
    }
    CCheckXML d;
    d.SetMediaDir(QStringLiteral("/tmp/deliverable/"));
    EXPECT_EQ(d.MediaDir(), "/tmp/deliverable");
}

TEST_F(DataCheckDriverTest, NoStepSelectedStillReportsEveryProgressValue)
{
    Recorder r;
    DataCheck dc;
    dc.SetEvents(&r);
    dc.Start(dir.path(), {}, {}, 32);
    EXPECT_EQ(r.progress, kAllProgress);
    EXPECT_EQ(r.questions, 9); // after each of the nine steps
    EXPECT_EQ(r.log.mid(0, 3), (QStringList{"status [提出データチェックの準備をしています...] [ ]", "progress 0",
                                           "status [提出データをチェックしています...] [ ]"}));
    EXPECT_EQ(r.log.last(), "status [終了処理中です...] [ ]");
    EXPECT_TRUE(dc.DataChecked());
    EXPECT_TRUE(dc.CheckCompleted());
    EXPECT_EQ(dc.ErrorLogsCount(), 0);
}

TEST_F(DataCheckDriverTest, AnAbsentFolderGivesTheSixMissingFileFindings)
{
    Recorder r;
    DataCheck dc;
    dc.SetEvents(&r);
    dc.Start(dir.filePath("none"), {}, {}, 95);
    EXPECT_TRUE(dc.CheckCompleted());
    const QStringList got = golden::FindingLines(*dc.Driver()->ErrorLogs());
    const QStringList expected = {
        golden::FindingLine(1, 0, 0, 0, 99, "工事管理ファイル[INDEX_C.XML]は見つかりませんでした。"),
        golden::FindingLine(2, 0, 0, 0, 99,
                            "発注図面管理ファイル[DRAWINGS.XML]は見つかりませんでしたが、発注者から発注図が電子データとして"
                            "提供されていない場合は必要ありません。電子データで提供されている場合は必ず作成が必要です。"),
        golden::FindingLine(3, 0, 0, 0, 99, "打合せ簿管理ファイル[MEET.XML]は見つかりませんでした。"),
        golden::FindingLine(4, 0, 0, 0, 99, "施工計画書管理ファイル[PLAN.XML]は見つかりませんでした。"),
        golden::FindingLine(5, 0, 0, 0, 99, "完成図面管理ファイル[DRAWINGF.XML]は見つかりませんでした。"),
        golden::FindingLine(7, 0, 0, 0, 99, "その他資料管理ファイル[OTHRS.XML]は見つかりませんでした。"),
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(dc.ErrorLogsCount(), 6);
    EXPECT_EQ(r.progress, kAllProgress);
    // The status line of each step as it starts.
    EXPECT_TRUE(r.log.contains("status [] [工事管理ファイルの内容をチェックしています...]"));
    EXPECT_TRUE(r.log.contains("status [] [発注図面の特記仕様書ファイルをチェックしています...]"));
    EXPECT_TRUE(r.log.contains("status [] [完成図面管理ファイルの内容をチェックしています...]"));
}

TEST_F(DataCheckDriverTest, NewerDrawingCodesNameTheDrawingsWithoutTheLastCharacter)
{
    setValue("Common/DrawingSVersion", "5");
    setValue("Common/DrawingFVersion", "6");
    DataCheck dc;
    dc.Start(dir.filePath("none"), {}, {}, 2 | 16);
    const QStringList got = golden::FindingLines(*dc.Driver()->ErrorLogs());
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].contains("\t発注図管理ファイル[DRAWINGS.XML]"));
    EXPECT_TRUE(got[1].endsWith("\t完成図管理ファイル[DRAWINGF.XML]は見つかりませんでした。"));
}

TEST_F(DataCheckDriverTest, StepsRunInOrderWithTheirClassesAndThePeriod)
{
    fullDeliverable(dir.path(), "INDEX_EC.XML", "IND_EC03.DTD");
    setValue("Common/DrawingSVersion", "6");
    setValue("Common/DrawingFVersion", "2");
    scriptCheckers();
    Recorder r;
    DataCheck dc;
    dc.SetEvents(&r);
    dc.Start(dir.path(), {}, {}, 223);
    ASSERT_EQ(seen.size(), 7u);
    const QString root = dir.path();
    struct Want {
        const char* cls;
        QString file;
        int type, dateMin, dateMax;
        bool isS;
    };
    const Want want[] = {
        {"CCheckXMLINDEXC_03", root + "/INDEX_EC.XML", 7, -99999999, 99999999, false},
        {"CCheckXMLDRAWING_03", root + "/DRAWINGS/DRAWINGS.XML", 6, 20040601, 20050331, true},
        {"CCheckXMLMEET_03", root + "/MEET/MEET.XML", 7, 20040601, 20050331, false},
        {"CCheckXMLPLAN_03", root + "/PLAN/PLAN.XML", 7, 20040601, 20050331, false},
        {"CCheckXMLDRAWING_02", root + "/DRAWINGF/DRAWINGF.XML", 2, 20040601, 20050331, false},
        {"CCheckXMLOTHRS_03", root + "/OTHRS/OTHRS.XML", 7, 20040601, 20050331, false},
        {"CCheckXMLFACILITY_03", root + "/FACILITY/FACILITY.XML", 7, 20040601, 20050331, false},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].className, want[i].cls) << i;
        EXPECT_EQ(seen[i].file, want[i].file) << i;
        EXPECT_EQ(seen[i].standardType, want[i].type) << i;
        EXPECT_EQ(seen[i].dateMin, want[i].dateMin) << i;
        EXPECT_EQ(seen[i].dateMax, want[i].dateMax) << i;
        EXPECT_EQ(seen[i].isS, want[i].isS) << i;
    }
    EXPECT_EQ(dc.ErrorLogsCount(), 0);
    EXPECT_EQ(r.progress, kAllProgress);
}

// An INDEX_EC.XML without its declaration is still the index file of the
// one edition that names it so: it is checked, says first that the
// declaration is missing, and the later files are judged by that edition.
TEST_F(DataCheckDriverTest, AnElectricIndexWithoutDeclarationIsCheckedAsItsEdition)
{
    fullDeliverable(dir.path(), "INDEX_EC.XML", "IND_EC03.DTD");
    writeFile(dir.filePath("INDEX_EC.XML"), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<constdata DTD_version=\"03\"/>\r\n");
    {
        DataCheck dc;
        dc.Start(dir.path(), {}, {}, 1);
        const QStringList got = golden::FindingLines(*dc.Driver()->ErrorLogs());
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got[0], golden::FindingLine(1, 0, 0, 0, 99,
                                              "INDEX_EC.XML に文書型宣言 (DOCTYPE) がありません。どの版の DTD に従うファイルかを宣言してください。"));
        EXPECT_FALSE(got.join(u'\n').contains("INDEX_C.XML"));
    }
    scriptCheckers();
    DataCheck dc;
    dc.Start(dir.path(), {}, {}, 223);
    QStringList classes;
    for (const Seen& s : seen)
        classes << s.className + u' ' + QString::number(s.standardType);
    EXPECT_EQ(classes, (QStringList{"CCheckXMLINDEXC_03 7", "CCheckXMLDRAWING_02 1", "CCheckXMLMEET_03 7", "CCheckXMLPLAN_03 7",
                                    "CCheckXMLDRAWING_02 1", "CCheckXMLOTHRS_03 7", "CCheckXMLFACILITY_03 7"}));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].file, dir.path() + "/INDEX_EC.XML");
}

TEST_F(DataCheckDriverTest, NoFacilityStepForIndexCode6)
{
    fullDeliverable(dir.path(), "INDEX_C.XML", "INDE_C03.DTD");
    scriptCheckers();
    DataCheck dc;
    dc.Start(dir.path(), {}, {}, 223);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.back().className, "CCheckXMLOTHRS_03");
    QDir(dir.filePath("OTHRS")).removeRecursively();
    QDir(dir.filePath("FACILITY")).removeRecursively();
    dc.Start(dir.path(), {}, {}, 64 | 128);
    EXPECT_EQ(golden::FindingLines(*dc.Driver()->ErrorLogs()),
              QStringList{golden::FindingLine(7, 0, 0, 0, 99, "その他資料管理ファイル[OTHRS.XML]は見つかりませんでした。")});
}

TEST_F(DataCheckDriverTest, WithoutTheIndexStepLaterCheckersAcceptEveryDate)
{
    fullDeliverable(dir.path(), "INDEX_C.XML", "INDE_C02.DTD");
    scriptCheckers();
    DataCheck dc;
    dc.Start(dir.path(), {}, {}, 4);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].className, "CCheckXMLMEET_02");
    EXPECT_EQ(seen[0].dateMin, -99999999);
    EXPECT_EQ(seen[0].dateMax, 99999999);
}

TEST_F(DataCheckDriverTest, CancelAtTheFirstQuestionStopsAfterTheIndex)
{
    fullDeliverable(dir.path(), "INDEX_C.XML", "INDE_C03.DTD");
    scriptCheckers();
    Recorder r;
    r.cancelAtQuestion = 1;
    DataCheck dc;
    dc.SetEvents(&r);
    dc.Start(dir.path(), {}, {}, 95);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(r.progress, (QList<float>{0, 5}));
    EXPECT_FALSE(dc.CheckCompleted());
    EXPECT_TRUE(dc.DataChecked()); // the findings so far are the result
}

TEST_F(DataCheckDriverTest, AnIndexThatDoesNotParseEndsTheRun)
{
    fullDeliverable(dir.path(), "INDEX_C.XML", "INDE_C03.DTD");
    writeFile(dir.filePath("INDEX_C.XML"),
              indexText("INDE_C03.DTD").replace("<constdata DTD_version=\"03\"/>", "<constdata>\r\n</const>"));
    Recorder r;
    DataCheck dc;
    dc.SetEvents(&r);
    dc.Start(dir.path(), {}, {}, 95);
    EXPECT_FALSE(dc.CheckCompleted());
    EXPECT_EQ(r.progress, QList<float>{0});
    const QStringList got = golden::FindingLines(*dc.Driver()->ErrorLogs());
    ASSERT_EQ(got.size(), 1);
    // A file that does not parse tells no edition: the older checker reports it.
    EXPECT_TRUE(got[0].startsWith("1\t0\t0\t0\t99\tXML ファイルを読み込めませんでした。(4 行目) ")) << got[0].toStdString();
}

// A folder under a management file's name is named in the one sentence the
// checking program uses too: the index file's ends the run, another's is its
// file's finding with the interruption.
TEST_F(DataCheckDriverTest, AFolderUnderAManagementFilesNameIsNamedAsSuch)
{
    struct Row {
        const char* path;
        int category;
        bool completed;
        QStringList expected;
    };
    const QString interrupted = QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
    const Row rows[] = {
        {"INDEX_C.XML", 1, false, {golden::FindingLine(1, 0, 0, 0, 99, "'INDEX_C.XML' はファイルではなくフォルダです。")}},
        {"MEET/MEET.XML", 3, true,
         {golden::FindingLine(3, 0, 0, 0, 99, "'MEET.XML' はファイルではなくフォルダです。"),
          golden::FindingLine(3, 0, 0, 0, 99, interrupted)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        QTemporaryDir root;
        fullDeliverable(root.path(), "INDEX_C.XML", "INDE_C03.DTD");
        QFile::remove(root.filePath(row.path));
        ASSERT_TRUE(QDir().mkpath(root.filePath(row.path)));
        const CategoryRun run = CheckCategory(root.path(), row.category);
        EXPECT_EQ(run.completed, row.completed);
        EXPECT_EQ(run.lines, row.expected);
        if (!row.completed) {
            EXPECT_EQ(run.findings, 1);
        }
    }
}

// A name that stands under a management file's name but whose status cannot
// be read (here a link to itself) is not missing: its checker reads it and
// says why it could not be looked at. The index file's ends the run, another's
// is its file's finding with the interruption; a file that is not there is
// still told as missing.
TEST_F(DataCheckDriverTest, AManagementFileThatCannotBeLookedAtIsToldWithWhyNotAsMissing)
{
    struct Row {
        const char* what;
        const char* path;
        bool selfLink; // false: the file is removed
        int category;
        bool completed;
        QStringList expected;
    };
    const QString interrupted = QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
    const QString unreadable = QStringLiteral("XML ファイルを読み込めませんでした。ファイルを開けません。"
                                              "フォルダやファイルがあるべき所にリンクがあります。");
    const Row rows[] = {
        {"MEET.XML a link to itself", "MEET/MEET.XML", true, 3, true,
         {golden::FindingLine(3, 0, 0, 0, 99, unreadable), golden::FindingLine(3, 0, 0, 0, 99, interrupted)}},
        {"INDEX_C.XML a link to itself", "INDEX_C.XML", true, 1, false, {golden::FindingLine(1, 0, 0, 0, 99, unreadable)}},
        {"MEET.XML missing", "MEET/MEET.XML", false, 3, true,
         {golden::FindingLine(3, 0, 0, 0, 99, "打合せ簿管理ファイル[MEET.XML]は見つかりませんでした。")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir root;
        fullDeliverable(root.path(), "INDEX_C.XML", "INDE_C03.DTD");
        const QString path = root.filePath(row.path);
        ASSERT_TRUE(QFile::remove(path));
        if (row.selfLink) {
            ASSERT_TRUE(QFile::link(path, path));
        }
        const CategoryRun run = CheckCategory(root.path(), row.category);
        EXPECT_EQ(run.completed, row.completed);
        EXPECT_EQ(run.lines, row.expected) << run.lines.join(u'\n').toStdString();
        if (!row.completed) {
            EXPECT_EQ(run.findings, 1);
        }
    }
}

// A management file that is not well formed, or that declares an entity, is
// worded as the checking program, the wizards and the imports word it: the
// reason in Japanese after its line, the refusal of an entity in the
// system's own sentence.
TEST_F(DataCheckDriverTest, AnUnreadableManagementFileIsWordedInJapanese)
{
    struct Row {
        const char* what;
        const char* path;
        QByteArray xml;
        int category;
        QStringList expected;
    };
    const QString interrupted = QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
    const QString head = QStringLiteral("XML ファイルを読み込めませんでした。");
    const QString refusal = QStringLiteral("DOCTYPE に実体の宣言（<!ENTITY>）があります。実体を宣言したファイルは読み込みません。");
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    const QByteArray entity = "<!DOCTYPE x [\r\n<!ENTITY e \"e\">\r\n]>\r\n";
    const Row rows[] = {
        {"INDEX_C.XML with a second root", "INDEX_C.XML", decl + "<constdata/>\r\n<constdata/>\r\n", 1,
         {golden::FindingLine(1, 0, 0, 0, 99, head + QStringLiteral("(3 行目) ルート要素の後に余分な内容があります。"))}},
        {"INDEX_C.XML declaring an entity", "INDEX_C.XML", decl + entity + "<constdata>&e;</constdata>\r\n", 1,
         {golden::FindingLine(1, 0, 0, 0, 99, head + "(3 行目) " + refusal)}},
        {"MEET.XML cut", "MEET/MEET.XML", decl + "<meetdata DTD_version=\"03\">\r\n<打合せ簿情報>\r\n", 3,
         {golden::FindingLine(3, 0, 0, 0, 99, head + QStringLiteral("(4 行目) タグ <打合せ簿情報> が閉じられないまま、ファイルが終わっています。")),
          golden::FindingLine(3, 0, 0, 0, 99, interrupted)}},
        {"MEET.XML declaring an entity", "MEET/MEET.XML", decl + entity + "<meetdata>&e;</meetdata>\r\n", 3,
         {golden::FindingLine(3, 0, 0, 0, 99, head + "(3 行目) " + refusal), golden::FindingLine(3, 0, 0, 0, 99, interrupted)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir root;
        fullDeliverable(root.path(), "INDEX_C.XML", "INDE_C03.DTD");
        writeFile(root.filePath(row.path), row.xml);
        Recorder r;
        DataCheck dc;
        dc.SetEvents(&r);
        dc.Start(root.path(), {}, {}, 95);
        QStringList got;
        for (const QString& line : golden::FindingLines(*dc.Driver()->ErrorLogs()))
            if (line.startsWith(QString::number(row.category) + u'\t'))
                got << line;
        EXPECT_EQ(got, row.expected) << got.join(u'\n').toStdString();
    }
}

TEST_F(DataCheckDriverTest, TheConstructionNameComesFromTheIndexAndIsEmptiedByTheNextRun)
{
    writeFile(dir.filePath("INDEX_C.XML"),
              Cp932::encode(QString::fromUtf8(indexText("INDE_C03.DTD"))
                                .replace("<constdata DTD_version=\"03\"/>",
                                         "<constdata DTD_version=\"03\"><工事件名等><工事名称>護岸工事</工事名称>"
                                         "</工事件名等></constdata>")));
    DataCheck dc;
    dc.Start(dir.path(), {}, {}, 1);
    EXPECT_EQ(dc.Driver()->ReportKojiName, "護岸工事");
    EXPECT_TRUE(dc.CheckCompleted());
    dc.Start(dir.path(), {}, {}, 2);
    EXPECT_EQ(dc.Driver()->ReportKojiName, "");
}

TEST_F(DataCheckDriverTest, GuidelineSettingsApplyInMemoryAndTheUsersSwitchesStay)
{
    fullDeliverable(dir.path(), "INDEX_C.XML", "INDE_C03.DTD");
    for (const char* v : {"ICDataCheck", "DSDataCheck", "PLDataCheck", "DFDataCheck", "PHDataCheck", "OTDataCheck",
                          "FCDataCheck"})
        setValue(QStringLiteral("xmlchk/") + v, "0");
    setValue("xmlchk/MEDataCheck", "1");
    setValue("xmlchk/MEET03/MEReserve", "1");
    setValue("xmlchk/MEET03/MESerialNo", "0");
    setValue("xmlchk/PLAN03/PLReserve", "1");
    setValue("xmlchk/AllFileCheck", "1");
    QStringList during;
    scriptCheckers(true, [&during](ScriptedChecker& c) {
        if (!c.FileName().endsWith("MEET.XML") && !c.FileName().endsWith("PLAN.XML"))
            return;
        const bool meet = c.FileName().endsWith("MEET.XML");
        const CheckSwitches s =
            CheckSwitches::Load(meet ? SwitchCategory::Meet : SwitchCategory::Plan, true, c.runOverlay());
        during << QStringLiteral("%1 reserve=%2 file=%3 serial=%4 inSettings=%5")
                      .arg(meet ? "meet" : "plan")
                      .arg(s.Number(meet ? sw::MEReserve : sw::PLReserve))
                      .arg(meet ? s.Number(sw::MEFileCharacterCheck) : s.Number(sw::PLFileCharacterCheck))
                      .arg(meet ? s.Number(sw::MESerialNo) : s.Number(sw::PLSerialNo))
                      .arg(stored(meet ? "xmlchk/MEET03/MEReserve" : "xmlchk/PLAN03/PLReserve"));
    });
    DataCheck dc;
    dc.SetStandardTypeIndexC(6);
    dc.Start(dir.path(), {}, {}, 4 | 8);
    // Meetings conform: the guideline's reserve rule (off), the character check
    // from AllFileCheck and the serial rule on, while the file keeps the user's.
    // Plans do not: the user's own switches.
    EXPECT_EQ(during, (QStringList{"meet reserve=0 file=1 serial=1 inSettings=1",
                                   "plan reserve=1 file=0 serial=1 inSettings=1"}));
    EXPECT_EQ(stored("xmlchk/MEET03/MEReserve"), "1");
    EXPECT_EQ(stored("xmlchk/MEET03/MESerialNo"), "0");
    // A conforming category's missing list values exist afterwards with their read defaults.
    EXPECT_EQ(stored("xmlchk/MEET03/MEFileCharacterCheck"), "0");
    EXPECT_EQ(stored("xmlchk/MEET03/MEDataCheck"), "1");
    EXPECT_EQ(stored("xmlchk/PLAN03/PLDataCheck"), "(missing)");
    EXPECT_EQ(stored("xmlchk/INDEX_C03/Contents"), "(missing)");
}

TEST_F(DataCheckDriverTest, TheConstructionNumberKindReadsTheGuidelineValueDuringARun)
{
    fullDeliverable(dir.path(), "INDEX_C.XML", "INDE_C03.DTD");
    setValue("xmlchk/INDEX_C03/ICKojiNumberType", "2");
    int during = 0;
    scriptCheckers(true, [&during](ScriptedChecker& c) {
        during = CheckSwitches::Load(SwitchCategory::IndexC, true, c.runOverlay()).Number(sw::ICKojiNumberType);
    });
    DataCheck dc;
    dc.SetStandardTypeIndexC(6);
    dc.Start(dir.path(), {}, {}, 1);
    EXPECT_EQ(during, 3);
    EXPECT_EQ(stored("xmlchk/INDEX_C03/ICKojiNumberType"), "2");
}

TEST_F(DataCheckDriverTest, ResultListQuestionsAndReset)
{
    Recorder r;
    DataCheck dc;
    dc.SetEvents(&r);
    prompts->Answer(vbNo);
    EXPECT_EQ(dc.ShowCheckList(nullptr), 0);
    EXPECT_EQ(r.startRequests, 0);
    prompts->Answer(vbYes);
    EXPECT_EQ(dc.ShowCheckList(nullptr), 0);
    EXPECT_EQ(r.startRequests, 1);
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[0].text, "まだデータチェックが行われていません。データチェックを開始しますか?");
    EXPECT_EQ(prompts->shown[0].title, "データチェック");

    dc.Start(dir.filePath("none"), {}, {}, 1);
    EXPECT_EQ(dc.ErrorLogsCount(), 1);
    EXPECT_EQ(dc.ShowCheckList(nullptr), 0);
    EXPECT_EQ(prompts->shown.back().text, "オーナーフォームが指定されていません。");
    dc.ResetDataCheck();
    EXPECT_FALSE(dc.DataChecked());
    EXPECT_EQ(dc.ErrorLogsCount(), 0);
}

TEST(DataCheckComponentTest, TheLibraryMakesTheClassWithItsCodes)
{
    std::shared_ptr<IDataCheck> dc = CreateObjectAs<IDataCheck>(QStringLiteral("obdatacheck.DataCheck"));
    ASSERT_TRUE(dc);
    EXPECT_EQ((QList<int>{dc->StandardTypeIndexC(), dc->StandardTypeIndexD(), dc->StandardTypePhoto(),
                          dc->StandardTypeDrawing(), dc->StandardTypeDrawingS(), dc->StandardTypeDrawingF(),
                          dc->StandardTypeSurvey(), dc->StandardTypeBoring()}),
              (QList<int>{1, 0, 2, 0, 2, 2, 0, 0}));
    EXPECT_FALSE(dc->DataChecked());
    EXPECT_EQ(dc->ErrorLogsCount(), 0);
}

TEST_F(DataCheckDriverTest, AnErrorInsideTheRunEndsItAndIsShown)
{
    fullDeliverable(dir.path(), "INDEX_C.XML", "INDE_C03.DTD");
    scriptCheckers(true, [](ScriptedChecker& c) {
        if (c.FileName().endsWith("MEET.XML"))
            throw std::runtime_error("broken");
    });
    Recorder r;
    DataCheck dc;
    dc.SetEvents(&r);
    dc.Start(dir.path(), {}, {}, 95);
    EXPECT_FALSE(dc.CheckCompleted());
    EXPECT_EQ(r.progress, (QList<float>{0, 5, 12, 15}));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.contains("データチェック中に予期しないエラーが発生しました。(broken)"))
        << prompts->shown[0].text.toStdString();
    EXPECT_TRUE(dc.DataChecked());
}
