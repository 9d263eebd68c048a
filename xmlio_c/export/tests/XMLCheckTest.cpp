// The check wrapper with the export's fake writers and a scripted DataCheck.
#include "ExportRunFixture.h"

#include "ComponentFactory.h"
#include "IDataCheck.h"
#include "IXMLCheck.h"
#include "XMLCheck.h"
#include "mdlAppCommon.h"

using namespace ob;
using namespace ob::test;

namespace {

// What the scripted DataCheck saw and does.
struct FakeScript {
    // Calls in order of arrival; a Start entry carries its first flags value, as in "Start 95".
    QStringList calls;
    QString mediaDir, sourceFolder;
    // Listed on entry to Start, because the folder is gone by the time the test can look.
    QStringList filesAtStart;
    // What CheckCompleted answers; Start turns it to false when the sink asks for a cancel.
    bool completed = true;
    int errors = 0;
    // The eight StandardType values as Start finds them, in the order IndexC, IndexD, Photo,
    // Drawing, DrawingS, DrawingF, Survey, Boring.
    QList<int> codes;
};

// Plays one fixed check run from within Start and notes what it was given in a FakeScript. The
// script belongs to the test fixture and is held by plain pointer, so it can still be read after
// the wrapper has let go of this object.
class FakeDataCheck : public IDataCheck {
public:
    explicit FakeDataCheck(FakeScript* s) : s_(s) {}
    void SetEvents(IDataCheckEvents* sink) override { sink_ = sink; }
    qint32 ShowCheckSetting(QObject*) override { return 0; }
    bool DataChecked() const override { return checked_; }
    void ResetDataCheck() override
    {
        s_->calls << "Reset";
        checked_ = false;
    }
    qint32 ShowCheckList(QObject*, const QString&, const QString&, qint32, qint32) override
    {
        s_->calls << "ShowCheckList";
        return checked_ ? -1 : 0;
    }
    void HideCheckList() override { s_->calls << "Hide"; }
    void Initialize() override { s_->calls << "Initialize"; }
    qint32 ErrorLogsCount() const override { return checked_ ? s_->errors : 0; }
    void Start(const QString& mediaDir, const QString&, const QString&, qint32 flags1, qint32) override
    {
        s_->calls << QStringLiteral("Start %1").arg(flags1);
        s_->mediaDir = mediaDir;
        s_->filesAtStart = QDir(mediaDir).entryList(QDir::Files);
        s_->codes = {StandardTypeIndexC(), StandardTypeIndexD(), StandardTypePhoto(), StandardTypeDrawing(),
                     StandardTypeDrawingS(), StandardTypeDrawingF(), StandardTypeSurvey(), StandardTypeBoring()};
        s_->sourceFolder = source_;
        // Holder can ask for a cancel at progress 50, so QuestionCancel has to come after that
        // call to bring the answer back in the same run.
        if (sink_) {
            sink_->UpdateStatus("提出データをチェックしています...", " ");
            sink_->UpdateProgress(50);
            bool cancel = false;
            sink_->QuestionCancel(cancel);
            if (cancel)
                s_->completed = false;
            // Sent even after a cancel, which is why the closing box of a cancelled run still
            // carries this line.
            sink_->OutputLog("ログの行");
            sink_->Jump("meet", "3", "", "", "");
        }
        // Set whether or not the run was cancelled; CheckCompleted is what tells the two apart.
        checked_ = true;
    }
    bool Canceled() const override { return canceled_; }
    void SetCanceled(bool v) override { canceled_ = v; }
// Makes a getter and setter pair over one slot of codes_. Each name needs an index of its own
// below 8, or two names would share a value.
#define CODE(Name, i)                                                                                               \
    qint32 StandardType##Name() const override { return codes_[i]; }                                               \
    void SetStandardType##Name(qint32 v) override { codes_[i] = v; }
    CODE(IndexC, 0) CODE(IndexD, 1) CODE(Photo, 2) CODE(Drawing, 3) CODE(DrawingS, 4) CODE(DrawingF, 5)
    CODE(Survey, 6) CODE(Boring, 7)
#undef CODE
    void SetSourceFolder(const QString& f) override { source_ = f; }
    bool CheckCompleted() const override { return s_->completed; }

private:
    FakeScript* s_;
    // Not owned. While it is null, Start sends no events but still counts as a check.
    IDataCheckEvents* sink_ = nullptr;
    bool checked_ = false;
    bool canceled_ = false;
    QString source_;
    // Starts at zero, so a code the wrapper never sets shows up as 0 in the script.
    qint32 codes_[8] = {};
};

// Writes each event it receives down as a line of text, so a test can look for one event or see
// which came last.
struct Holder : IXMLCheckEvents {
    QStringList events;
    bool cancelAtProgress = false;
    void UpdateProgress(float p, bool& cancel) override
    {
        events << QStringLiteral("progress %1").arg(p);
        // 50 is exact in a float, so the plain comparison holds for the value the fake sends.
        if (cancelAtProgress && p == 50)
            cancel = true;
    }
    void UpdateStatus(const QString& a, const QString& b, bool&) override { events << "status " + a + "|" + b; }
    void Finish() override { events << "Finish"; }
    void Jump(const QString& a, const QString& b, const QString&, const QString&, const QString&) override
    {
        events << "Jump " + a + " " + b;
    }
};

class XMLCheckTest : public ExportRun {
protected:
    void SetUp() override
    {
        ExportRun::SetUp();
        // Each creation gives a fresh fake, but all of them write into the one script of this
        // fixture. The factory captures this, so TearDown has to take it out again before the
        // fixture is destroyed.
        RegisterInProcessClass(QStringLiteral("obdatacheck.DataCheck"),
                               [this] { return std::make_shared<FakeDataCheck>(&script); });
    }
    void TearDown() override
    {
        UnregisterInProcessClass(QStringLiteral("obdatacheck.DataCheck"));
        ExportRun::TearDown();
    }
    QString indexDt() const { return project->folder + QStringLiteral("/index.dt"); }

    FakeScript script;
    Holder holder;
};

} // namespace

TEST_F(XMLCheckTest, ExportsIntoAPrivateFolderChecksItRelaysAndRemovesIt)
{
    auto check = std::make_shared<XMLCheck>();
    check->SetEvents(&holder);
    check->SetStandardTypeIndexC(6);
    check->SetStandardTypeDrawingS(5);
    check->Start(indexDt(), {}, {}, 95, 0);

    EXPECT_EQ(script.calls, (QStringList{"Start 95"}));
    EXPECT_TRUE(script.filesAtStart.contains("INDEX_C.XML")) << Lines(script.filesAtStart);
    EXPECT_EQ(script.sourceFolder, project->folder);
    // 6 and 5 are the codes set above. The fake starts with zeros, so the 2 for Photo and for
    // DrawingF was set by the wrapper, while IndexD, Drawing, Survey and Boring end up as 0.
    EXPECT_EQ(script.codes, (QList<int>{6, 0, 2, 0, 5, 2, 0, 0}));
    EXPECT_FALSE(QFileInfo::exists(script.mediaDir)); // the work folder is gone
    // The path can still be asked for after the folder itself is removed.
    EXPECT_EQ(check->LastWorkFolder(), script.mediaDir);
    EXPECT_TRUE(check->CheckRanToEnd());
    EXPECT_TRUE(holder.events.contains("progress 50"));
    EXPECT_TRUE(holder.events.contains("status 提出データをチェックしています...| "));
    EXPECT_TRUE(holder.events.contains("Jump meet 3"));
    EXPECT_EQ(holder.events.last(), "Finish");
    // The check's log lines reach the user in the closing box.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, "ログの行");
    EXPECT_EQ(prompts->shown[0].title, Title());
    EXPECT_TRUE(check->DataChecked());

    // A second check hides and drops the first result before anything else.
    script.calls.clear();
    check->Start(indexDt(), {}, {}, 223, 0);
    // The first run, with no earlier result, recorded only its Start.
    EXPECT_EQ(script.calls, (QStringList{"Hide", "Reset", "Start 223"}));
}

TEST_F(XMLCheckTest, CancelAsksAndTheClosingBoxSaysSo)
{
    auto check = std::make_shared<XMLCheck>();
    check->SetEvents(&holder);
    holder.cancelAtProgress = true;
    // The question comes up inside Start, which does not return until the run is over, so the
    // answer has to be queued beforehand.
    prompts->Answer(vbYes);
    check->Start(indexDt(), {}, {}, 95, 0);
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[0].text, "現在データチェックを実行中です。データチェックを中断しますか?");
    EXPECT_EQ(prompts->shown[0].title, "提出データチェック");
    EXPECT_EQ(prompts->shown[0].style, vbYesNo | vbQuestion | vbDefaultButton2);
    // The notice of the interruption comes first, then the log lines after a CR LF.
    EXPECT_EQ(prompts->shown[1].text, "ユーザーにより中断されました。\r\nログの行");
    EXPECT_FALSE(check->CheckRanToEnd());
    EXPECT_EQ(holder.events.last(), "Finish");
}

TEST_F(XMLCheckTest, AFailedExportChecksNothingAndSaysWhy)
{
    auto check = std::make_shared<XMLCheck>();
    check->SetEvents(&holder);
    check->Start(root.path() + QStringLiteral("/nowhere/index.dt"), {}, {}, 95, 0);
    // The component gets none of the recorded calls, not even a Start.
    EXPECT_TRUE(script.calls.isEmpty());
    EXPECT_FALSE(check->CheckRanToEnd());
    EXPECT_FALSE(check->DataChecked());
    // The export says what stopped it; the closing box says the check did not run.
    ASSERT_FALSE(prompts->shown.empty());
    // Only the beginning of the last box is compared, so text may follow it, and boxes shown
    // earlier do not matter.
    EXPECT_TRUE(prompts->shown.back().text.startsWith(
        "提出データを作成できなかったため、データチェックを行いませんでした。\r\n"
        "工事の適用要領・基準が選択されていないか、提出データを作成できない版が選択されています。"))
        << prompts->shown.back().text.toStdString();
    EXPECT_EQ(holder.events.last(), "Finish");
}

TEST_F(XMLCheckTest, WithoutTheComponentTheWindowCallsAnswerNothing)
{
    // Takes the place of the factory from SetUp and yields null, as if the component could not be
    // made. TearDown removes it under the same name.
    RegisterInProcessClass(QStringLiteral("obdatacheck.DataCheck"), [] { return std::shared_ptr<IComponent>(); });
    auto check = std::make_shared<XMLCheck>();
    check->SetEvents(&holder);
    EXPECT_EQ(check->ShowCheckList(nullptr), 0);
    EXPECT_FALSE(check->DataChecked());
    EXPECT_EQ(check->ErrorLogsCount(), 0);
    check->ResetDataCheck();
    // Boxes the calls above may have shown are dropped, so the count below belongs to Start alone.
    prompts->shown.clear();
    check->Start(indexDt(), {}, {}, 95, 0);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, "データチェック オブジェクトの作成に失敗しました。");
    // Finish comes even when nothing could run, so a holder that waits for the end is not left
    // waiting.
    EXPECT_EQ(holder.events, QStringList{"Finish"});
}

TEST_F(XMLCheckTest, TheComponentMakesTheWrapper)
{
    // Through the same creation function the main program's factory calls.
    std::shared_ptr<IComponent> made(CreateObjectFromLibrary(QStringLiteral("libobxmltools.so"), QStringLiteral("XMLCheck")));
    // A null pointer and an object of another class both give null here, so this one check covers
    // both.
    EXPECT_TRUE(std::dynamic_pointer_cast<IXMLCheck>(made));
}
