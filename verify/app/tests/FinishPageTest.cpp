// What the wizard's last page says after a run, through the real widgets:
// never "no errors" where something was not read, why a run stopped, and a
// run left incomplete said as such. Message boxes and disc questions are
// scripted; each state is rendered for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "ChooserService.h"
#include "Cp932.h"
#include "IndexFixture.h"
#include "PromptService.h"
#include "VerifyMain.h"
#include "VerifySwitchNames.h"
#include "basRegCtrl2.h"
#include "check/testing/LibtiffDrawings.h"
#include "check/testing/TestImages.h"
#include "checkers/MediaOriginalPass.h"
#include "frmCheckXMLWis.h"
#include "media/DiskChangeQuestion.h"
#include "report/ui/frmDataCheckReportTree.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::verify;
using fixture::write;

namespace {

const QString kMore = QStringLiteral("詳しい内容は[チェック結果の表示]をクリックすると見ることが出来ます。");
const QString kInterrupted =
    QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");

QByteArray photoXml(const QString& root = QStringLiteral("photodata"))
{
    return Cp932::encode(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<") + root
        + QStringLiteral(" DTD_version=\"03\">\r\n"
                         "<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><適用要領基準>土木200406-01</適用要領基準></基礎情報>\r\n"
                         "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>P0000001.JPG</写真ファイル名>"
                         "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>"
                         "<写真区分>施工状況写真</写真区分><写真タイトル>写真1</写真タイトル></撮影工種区分></写真情報>\r\n</")
        + root + QStringLiteral(">\r\n"));
}

// A photo with a reference drawing, D0000001.TIF in PHOTO/DRA.
QByteArray photoWithDrawingXml()
{
    return Cp932::encode(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n"
        "<photodata DTD_version=\"03\">\r\n"
        "<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><参考図フォルダ名>PHOTO/DRA</参考図フォルダ名>"
        "<適用要領基準>土木200406-01</適用要領基準></基礎情報>\r\n"
        "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>P0000001.JPG</写真ファイル名>"
        "<メディア番号>1</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>"
        "<写真区分>施工状況写真</写真区分><写真タイトル>写真1</写真タイトル></撮影工種区分>"
        "<付加情報><参考図ファイル名>D0000001.TIF</参考図ファイル名><参考図タイトル>平面図</参考図タイトル></付加情報>"
        "</写真情報>\r\n</photodata>\r\n"));
}

QByteArray meetXml()
{
    return Cp932::encode(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE meetdata SYSTEM \"MEET03.DTD\">\r\n<meetdata DTD_version=\"03\">\r\n"
        "<打合せ簿情報><シリアル番号>1</シリアル番号><打合せ簿種類>協議</打合せ簿種類><打合せ簿名称>協議書</打合せ簿名称>"
        "<作成者>現場代理人</作成者><提出先>監督員</提出先><発行日付>2004-06-01</発行日付><受理日付>2004-06-01</受理日付>"
        "<オリジナルファイル情報><打合せ簿オリジナルファイル名>M0001_01.PDF</打合せ簿オリジナルファイル名>"
        "<打合せ簿オリジナルファイル作成ソフトバージョン情報>Writer 1.0</打合せ簿オリジナルファイル作成ソフトバージョン情報>"
        "<オリジナルファイル内容>協議書</オリジナルファイル内容></オリジナルファイル情報></打合せ簿情報>\r\n</meetdata>\r\n"));
}

class FinishPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<ScriptedPromptService>();
        question = std::make_shared<media::ScriptedDiskChangeQuestion>();
        SetPromptService(prompts);
        SetChooserService(std::make_shared<ScriptedChooserService>());
        media::SetDiskChangeQuestion(question);
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        s.remove(QLatin1String(vsw::kSection));
        s.sync();
        medium = dir.filePath("medium");
        write(medium + "/INDEX_C.XML", Cp932::encode(fixture::IndexXml(QStringLiteral("1234"), QStringLiteral("改良"))));
    }
    void TearDown() override
    {
        SetPromptService(nullptr);
        SetChooserService(nullptr);
        media::SetDiskChangeQuestion(nullptr);
    }

    // The wizard run to its last page with only the rows named ticked.
    std::unique_ptr<frmCheckXMLWis> run(std::initializer_list<int> keep)
    {
        auto w = StartVerify({"obverify", medium + "/INDEX_C.XML"}, false);
        EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kTargets);
        for (int i = 0; i < 8; ++i) {
            const bool wanted = std::find(keep.begin(), keep.end(), i) != keep.end();
            if (w->chkXMLFile[i]->isVisible() && w->chkXMLFile[i]->isChecked() != wanted)
                w->chkXMLFile[i]->click();
        }
        while (w->ActivePage() < frmCheckXMLWis::kFinish && w->cmdNext->isVisible() && w->cmdNext->isEnabled()) {
            const int before = w->ActivePage();
            w->cmdNext->click();
            if (w->ActivePage() == before)
                break;
        }
        EXPECT_EQ(w->ActivePage(), frmCheckXMLWis::kFinish);
        return w;
    }
    static QStringList findings(const frmCheckXMLWis& w)
    {
        QStringList m;
        for (const auto& log : *w.LastRun()->ErrorLogs())
            m << log->DisplayMessage();
        return m;
    }
    static void render(frmCheckXMLWis& w, const QString& state)
    {
        QDir().mkpath(ob::test::TreePath(OB_RENDER_DIR));
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(ob::test::TreePath(OB_RENDER_DIR "/frmCheckXMLWis_finish_%1.png").arg(state)));
    }
    static void closeReport(frmCheckXMLWis& w)
    {
        if (report::frmDataCheckReportTree* r = w.ReportWindow()) {
            r->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QTemporaryDir dir;
    QString medium;
    std::shared_ptr<ScriptedPromptService> prompts;
    std::shared_ptr<media::ScriptedDiskChangeQuestion> question;
};

} // namespace

// Only the photo file ticked, its one photo no picture at all: the finish
// page must not say that nothing was found.
TEST_F(FinishPageTest, APhotoThatIsNoPictureIsAnError)
{
    write(medium + "/PHOTO/PHOTO.XML", photoXml());
    write(medium + "/PHOTO/PIC/P0000001.JPG", QByteArray(5000, 'x'));
    auto w = run({5});
    EXPECT_EQ(w->lblCheck->text(), QStringLiteral("エラーが見つかりました。\n") + kMore);
    EXPECT_EQ(findings(*w), QStringList{QStringLiteral("写真[P0000001.JPG]は画像ファイルとして読み込めませんでした。")});
    EXPECT_TRUE(w->cmdReport->isEnabled());
    EXPECT_NE(w->ReportWindow(), nullptr);
    closeReport(*w);
    render(*w, QStringLiteral("errors"));
    w->hide();
}

// A G4 reference drawing is read as libtiff reads it, by the strips its size
// needs: tables that lack one are an error on the finish page, tables that
// list more than it needs are none.
TEST_F(FinishPageTest, AReferenceDrawingIsReadByTheStripsItsSizeNeeds)
{
    using testimages::DrawingTables;
    const QString unread = QStringLiteral("参考図[D0000001.TIF]は画像ファイルとして読み込めませんでした。");
    const struct {
        const char* what;
        DrawingTables tables;
        bool read;
    } rows[] = {
        {"as written", DrawingTables::AsWritten, true},
        {"both tables one entry short", DrawingTables::BothOneShort, false},
        {"RowsPerStrip halved, the strips kept", DrawingTables::RowsPerStripHalved, false},
        {"a 31st entry of count 0", DrawingTables::OneMoreOfCountZero, true},
        {"two entries more at offset 0", DrawingTables::TwoMoreAtZero, true},
        {"a tile size named beside the strips", DrawingTables::TileSizeBesideStrips, false},
        {"the strips listed in the tables of tiles", DrawingTables::StripsInTablesOfTiles, true},
        {"uncompressed, its last strips at offset 0 of count 0", DrawingTables::UncompressedHalfUnwritten, false},
    };
    write(medium + "/PHOTO/PHOTO.XML", photoWithDrawingXml());
    write(medium + "/PHOTO/PIC/P0000001.JPG", testimages::Jpeg(1280, 960));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        write(medium + "/PHOTO/DRA/D0000001.TIF", testimages::LibtiffDrawing(row.tables));
        auto w = run({5});
        EXPECT_EQ(w->lblCheck->text(),
                  row.read ? QStringLiteral("エラーは見つかりませんでした。") : QStringLiteral("エラーが見つかりました。\n") + kMore);
        EXPECT_EQ(findings(*w), row.read ? QStringList() : QStringList{unread});
        closeReport(*w);
        w->hide();
    }
}

// The findings open modal over the wizard as a window the window system keeps
// above it (a dialog-type window, the only kind Qt marks transient on X11),
// so the wizard is never left dead behind them: once they are closed, a real
// click on 完了 ends the wizard.
TEST_F(FinishPageTest, TheFindingsStayAboveTheWizardWhichAnswersOnceTheyClose)
{
    write(medium + "/PHOTO/PHOTO.XML", photoXml());
    write(medium + "/PHOTO/PIC/P0000001.JPG", QByteArray(5000, 'x'));
    auto w = run({5});
    QPointer<report::frmDataCheckReportTree> report = w->ReportWindow();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->isVisible());
    ASSERT_NE(report->windowHandle(), nullptr);
    EXPECT_EQ(report->windowHandle()->transientParent(), w->windowHandle());
    EXPECT_EQ(report->windowHandle()->type(), Qt::Dialog);
    EXPECT_TRUE(report->windowHandle()->flags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(report->windowModality(), Qt::WindowModal);
    report->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(report, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(w->cmdCancel->text(), QStringLiteral("完了(&F)"));
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible()) << "完了 ended the wizard";
}

// An index file the run cannot check stops it: the page says so and why, and
// the report opens with what was found.
TEST_F(FinishPageTest, ARunThatStopsOnAFindingSaysWhy)
{
    struct Row {
        const char* what;
        QString from, to;
        QString reason;
    };
    const Row rows[] = {
        {"wrong root", QStringLiteral("constdata"), QStringLiteral("constdatx"),
         QStringLiteral("ルート要素は 'constdata' でなければなりませんが、'constdatx' になっています。")},
        {"refused document type", QStringLiteral("<constdata "),
         QStringLiteral("<!DOCTYPE constdata SYSTEM \"INDE_C09.DTD\">\r\n<constdata "),
         QStringLiteral("INDEX_C.XML の DTD 'INDE_C09.DTD' は対応していない版のため、このファイルはチェックしませんでした。")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        write(medium + "/INDEX_C.XML",
              Cp932::encode(fixture::IndexXml(QStringLiteral("1234"), QStringLiteral("改良")).replace(row.from, row.to)));
        auto w = run({0, 2});
        EXPECT_EQ(w->lblCheck->text(), QStringLiteral("チェックは中断されました。\n") + row.reason + u'\n' + kMore);
        EXPECT_EQ(findings(*w), QStringList{row.reason});
        EXPECT_TRUE(w->cmdReport->isEnabled());
        ASSERT_NE(w->ReportWindow(), nullptr);
        EXPECT_TRUE(w->ReportWindow()->isVisible());
        closeReport(*w);
        if (row.from == u"constdata")
            render(*w, QStringLiteral("stopped"));
        w->hide();
    }
}

// キャンセル in a disc question of a checker goes through the wizard's own
// cancel question: Yes stops the run and the page says so; No asks for the
// disc again.
TEST_F(FinishPageTest, CancelAtADiscQuestionIsConfirmedAndEndsTheRun)
{
    write(medium + "/PHOTO/PHOTO.XML", photoXml());
    write(medium + "/MEET/MEET.XML", meetXml());
    struct Row {
        const char* what;
        int target;
        int answer;
        int asked; // disc questions
        QString result;
        QStringList findings;
    };
    const QString photoMissing = QStringLiteral("写真ファイル[P0000001.JPG]が見つかりません。");
    const QString originalMissing = QStringLiteral("打合せ簿オリジナルファイル[MEET/ORG/M0001_01.PDF]が見つかりません。");
    const Row rows[] = {
        {"photo, Yes", 5, vbYes, 1, QStringLiteral("チェックは中断されました。"),
         {photoMissing + QStringLiteral("読み込みを中止しました。"), kInterrupted}},
        {"photo, No, then skipped", 5, vbNo, 2, QStringLiteral("エラーが見つかりました。\n") + kMore, {photoMissing}},
        {"original file, Yes", 2, vbYes, 1, QStringLiteral("チェックは中断されました。"),
         {originalMissing + QStringLiteral("読み込みを中止しました。"), kInterrupted}},
    };
    // The original is on the medium when MEET.XML is read and gone at its
    // pass, as when the disc was changed meanwhile: only then is it asked for.
    write(medium + "/MEET/ORG/M0001_01.PDF", "x");
    SetBeforeOriginalPass([this] { QFile::remove(medium + "/MEET/ORG/M0001_01.PDF"); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        write(medium + "/MEET/ORG/M0001_01.PDF", "x");
        question->asked.clear();
        question->answers = {media::DiskChangeReply{media::DiskChangeAnswer::Cancel, {}},
                             media::DiskChangeReply{media::DiskChangeAnswer::Ignore, {}}};
        prompts->Answer(row.answer);
        const size_t shown = prompts->shown.size();
        auto w = run({row.target});
        EXPECT_EQ(question->asked.size(), size_t(row.asked));
        ASSERT_EQ(prompts->shown.size(), shown + 1);
        EXPECT_TRUE(prompts->shown.back().text.endsWith(QStringLiteral("提出データのチェックを中断しますか?")));
        EXPECT_EQ(w->lblCheck->text(), row.result);
        EXPECT_EQ(findings(*w), row.findings);
        EXPECT_EQ(w->cmdReport->isEnabled(), row.answer == vbNo);
        closeReport(*w);
        if (row.target == 5 && row.answer == vbYes)
            render(*w, QStringLiteral("cancelled"));
        w->hide();
    }
    SetBeforeOriginalPass({});
}

// A run that goes to its end but could not check a file says it is not
// complete: here PHOTO.XML under another root element.
TEST_F(FinishPageTest, AFileLeftUncheckedIsNotACompleteCheck)
{
    write(medium + "/PHOTO/PHOTO.XML", photoXml(QStringLiteral("photodatx")));
    auto w = run({5});
    EXPECT_EQ(w->lblCheck->text(),
              QStringLiteral("チェックは完了していません。チェックできなかったファイルがあります。\n") + kMore);
    EXPECT_EQ(findings(*w),
              (QStringList{QStringLiteral("ルート要素は 'photodata' でなければなりませんが、'photodatx' になっています。"),
                           kInterrupted}));
    EXPECT_TRUE(w->cmdReport->isEnabled());
    closeReport(*w);
    render(*w, QStringLiteral("incomplete"));
    w->hide();
}

// "詳細(&D):" takes the keyboard to the result text.
TEST_F(FinishPageTest, TheDetailsLabelHasItsBuddy)
{
    auto w = StartVerify({"obverify", medium + "/INDEX_C.XML"}, false);
    QLabel* details = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("詳細(&D):"))
            details = l;
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->buddy(), w->lblCheck);
    EXPECT_NE(w->lblCheck->focusPolicy(), Qt::NoFocus);
    w->hide();
}
