// The construction-information editors driven through their widgets: the
// jump to a field, key limits, conversion on leaving, the notice, the OK run
// with its save and histories, キャンセル and the close box; and Info.Show.
#include <gtest/gtest.h>

#include "WaitForState.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "Info.h"
#include "InfoEditorTestSupport.h"
#include "KojiEditorFixture.h"
#include "KojiTestSupport.h"
#include "GuiTestInput.h"
#include "PromptService.h"
#include "TextArrival.h"
#include "TextBoxWalk.h"
#include "basStandardCtrl.h"
#include "frmKojiInfo.h"
#include "koji/mdlOB1DB.h"

using namespace ob;
using namespace ob::mgmtinfo;

namespace {

using obtest::typeText;

using kojitest::noticeCount;
using kojitest::spin;
using kojitest::typeAndLeave;

// Drives the editor window of both editions through key presses, clicks and focus changes, then
// reads the project database to see what was stored. Each test gets a fresh project with guideline
// code 6, usually inserts the row it needs, opens a form and finds its widgets by object name.
// Conversion and formatting happen when a field loses the focus, so the tests move the focus and
// let the event loop run before they look at a text. Where a test body opens a window again, it
// first destroys the old form and then closes the project database. Messages are collected in
// prompts and counted there.
struct KojiWindow : kojitest::KojiEditorFixture {
    void SetUp() override
    {
        KojiEditorFixture::SetUp();
        // makeProject empties tKOJI, so a test starts without a construction row and inserts its
        // own before open() where it needs stored values.
        folder = kojitest::makeProject(dir.path(), 6);
    }
};

TEST_F(KojiWindow, JumpSelectsPageAndFocusesField)
{
    // The same field has a different item number in each edition: txtPlaceDWDo is 50 in the newer
    // one and 44 in the older. Items that lead to no field must leave the page as it is.
    struct Case {
        KojiEdition edition;
        int item;
        int page;       // 0-based; -1: unchanged
        const char* control;
    } cases[] = {
        {KojiEdition::Newer, 29, 1, "txtKojiNaiyo"},
        {KojiEdition::Newer, 50, 2, "txtPlaceDWDo"},
        {KojiEdition::Newer, 31, -1, nullptr},
        {KojiEdition::Newer, 0, -1, nullptr},
        {KojiEdition::Older, 22, 0, "cboKojiRosen"},
        {KojiEdition::Older, 44, 2, "txtPlaceDWDo"},
        {KojiEdition::Older, 70, -1, nullptr},
    };
    for (const Case& c : cases) {
        open(c.edition, 0, false);
        // Page 4 is the target of none of the cases, so a jump has to change the page and an item
        // without a field can be seen to leave it.
        tabs()->setCurrentIndex(4);
        // The jump is asked for before the window is shown. The page changes at once, but the
        // focus can be set only when the window is active, so the control is kept as pending until
        // then. Afterwards nothing may be pending, or a later activation could move the focus
        // again.
        form->SetFocusPos(c.item);
        EXPECT_EQ(tabs()->currentIndex(), c.page < 0 ? 4 : c.page) << c.item;
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        spin(10);
        if (c.control) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* target = child<QWidget>(c.control);
            // The focus may be on the named control or on a child of it, as with the edit line
            // inside an editable combo box.
            EXPECT_TRUE(focus == target || (focus && focus->parentWidget() == target)) << c.item;
        }
        EXPECT_EQ(form->PendingFocusControl(), nullptr);
        // The window goes first, so that no form is left working on the project database when it
        // is closed.
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

TEST_F(KojiWindow, ByteLimitCountsTheSelection)
{
    // Each あ counts as two bytes, so 127 of them fill the 254 bytes and the next letter is refused
    // by setting the key to 0. Key 8, the backspace, passes even in a full box. With 126 there are
    // 252 bytes, and one more あ fits exactly.
    int key = 'a';
    LimitInputBytes(QString(127, QChar(0x3042)), 254, key);
    EXPECT_EQ(key, 0);
    key = 8;
    LimitInputBytes(QString(127, QChar(0x3042)), 254, key);
    EXPECT_EQ(key, 8);
    key = 0x3042;
    LimitInputBytes(QString(126, QChar(0x3042)), 254, key);
    EXPECT_EQ(key, 0x3042);

    open(KojiEdition::Newer);
    auto* name = child<QLineEdit>("txtKojiName");
    // The whole text is selected before the letter is typed. Replacing it would leave a single
    // byte, yet the key is refused, because the limit counts the text as it stands with its
    // selection.
    name->setText(QString(127, QChar(0x3042)));
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, 'a');
    EXPECT_EQ(name->text(), QString(127, QChar(0x3042)));
    auto* nendo = child<QComboBox>("cboKojiNendo");
    nendo->setEditText(QString());
    nendo->setFocus();
    // The x is dropped because it is no digit, and the last 5 because the year already has its
    // four digits, which leaves 2024.
    QTest::keyClicks(nendo, "20x245");
    EXPECT_EQ(nendo->currentText(), QStringLiteral("2024"));
}

// A text dropped into a box the focus is not in, from another program, is
// converted as the same text typed there and left would be, and told.
TEST_F(KojiWindow, ADroppedTextIsConvertedAsTypedText)
{
    // The dropped texts are half-width kana, in which the voicing mark is a character of its own:
    // the four characters of ｺｳｼﾞ are stored as the three of コウジ.
    struct Case {
        const char* control;
        const char* dropped;
        const char* stored;
        const char* query;
    } cases[] = {
        {"txtKojiName", "ｺｳｼﾞ", "コウジ", "SELECT KojiName FROM tKOJI"},
        {"cboCompName", "ｶﾌﾞｼｷｶﾞｲｼｬ", "カブシキガイシャ", "SELECT CompName FROM tKOJI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        open(KojiEdition::Newer);
        prompts->shown.clear();
        auto* box = child<QWidget>(c.control);
        kojitest::showPageOf(tabs(), box);
        QWidget* away = box->nextInFocusChain();
        away->setFocus();
        spin(5);
        obtest::bringText(box, QString::fromUtf8(c.dropped), obtest::Arrival::Drop);
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        // The OK run finishes through the event loop and not within the click, so the test waits
        // for the window to hide before it reads the result and the database.
        ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
        ASSERT_TRUE(form->Edit());
        EXPECT_EQ(scalar(QString::fromLatin1(c.query)).toString(), QString::fromUtf8(c.stored));
        EXPECT_EQ(noticeCount(*prompts), 1);
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
        // The saved row is removed so that the next case opens an empty project and its query
        // cannot find the text of this one.
        exec("DELETE FROM tKOJI");
    }
}

TEST_F(KojiWindow, LeavingConvertsByItemOrKeepsText)
{
    open(KojiEdition::Newer);
    QWidget* away = child<QWidget>("txtKojiNo");
    // The first two fields are converted to full-width kana and the last two keep their half-width
    // text. Just two notices are therefore expected after the loop.
    struct Case {
        const char* control;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"txtKojiName", "ｺｳｼﾞ", "コウジ"},
        {"txtOrderL", "ｺｸﾄﾞ", "コクド"},
        {"txtOrderName", "ｺｸﾄﾞ", "ｺｸﾄﾞ"},
        {"txtOrderChargeName", "ﾀﾅｶ", "ﾀﾅｶ"},
    };
    for (const Case& c : cases) {
        auto* box = child<QLineEdit>(c.control);
        tabs()->setCurrentWidget(box->window() == form.get() ? tabs()->currentWidget() : nullptr);
        // Brings the page that holds the box to the front, since a widget on a hidden page does
        // not get the focus and the leave step would not run.
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->widget(i)->isAncestorOf(box))
                tabs()->setCurrentIndex(i);
        // The field to move on to depends on the box, because it has to be able to take the focus
        // while the page of that box is shown.
        QWidget* next = child<QWidget>(c.control == std::string("txtKojiName") ? "txtKojiNo" : "txtOrderM");
        typeAndLeave(box, QString::fromUtf8(c.typed), next ? next : away);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept)) << c.control;
        spin(30);
    }
    spin(30);
    EXPECT_EQ(noticeCount(*prompts), 2);
    // The help label shows the field's text while it has the focus.
    auto* name = child<QLineEdit>("txtKojiName");
    // The loop ended on another page, so the page of the name field has to be brought back before
    // the field can get the focus.
    tabs()->setCurrentIndex(0);
    name->setFocus();
    spin(5);
    EXPECT_EQ(form->HelpLabelText(), QStringLiteral("契約図書に記載されている正式の工事名称を記入します。"));
}

// The system version is class 1, digits and ".": chosen from its list or
// typed, it is kept and saved as it reads, a three-part version with both
// of its points, typed in either width.
TEST_F(KojiWindow, SystemVersionKeepsItsDots)
{
    // Paste puts the text straight into the edit line, with no key events. Full-width digits must
    // come out right there too, so handling them at the key press would not be enough.
    enum How { Choose, Type, Paste };
    const struct {
        How how;
        const char* value;
        const char* kept;
    } cases[] = {
        {Choose, "6.0", "6.0"},
        {Choose, "5.0", "5.0"},
        {Type, "6.0", "6.0"},
        {Type, "5.0.1", "5.0.1"},
        {Type, "５．０．１", "5.0.1"},
        {Paste, "５．０．１", "5.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        open(KojiEdition::Newer);
        auto* ver = child<QComboBox>("cboCorinsVer");
        QWidget* next = child<QWidget>("txtKojiNo");
        if (c.how == Type) {
            typeAndLeave(ver, QString::fromUtf8(c.value), next);
        } else {
            ver->setFocus();
            spin(5);
            // If the value were missing from the list, findText would give -1 and the box would
            // not show it, so the comparison below also proves that the list offers it.
            if (c.how == Choose)
                ver->setCurrentIndex(ver->findText(QString::fromUtf8(c.value)));
            else
                ver->lineEdit()->setText(QString::fromUtf8(c.value));
            next->setFocus();
            spin(5);
        }
        EXPECT_EQ(ver->currentText(), QString::fromUtf8(c.kept));
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        spin(60);
        ASSERT_TRUE(form->Edit());
        EXPECT_EQ(scalar("SELECT CorinsVersion FROM tKOJI").toString(), QString::fromUtf8(c.kept));
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
        exec("DELETE FROM tKOJI");
    }
    // The box takes full-width digits and points as the digits and points
    // they are, whichever way they come: leaving it converts nothing, so
    // nothing is told.
    EXPECT_EQ(noticeCount(*prompts), 0);
}

// A stored value longer than its box shows whole and is saved as stored when
// the user leaves it untouched; edited, the field's byte rule decides, with
// its notice.
TEST_F(KojiWindow, LongStoredValuesAreShownWholeAndKept)
{
    const QString name(255, QChar(0x5DE5));   // 工 × 255: 510 bytes
    const QString order(40, QChar(0x767A));   // 発 × 40
    const QString small(60, QLatin1Char('s')); // 60 bytes, the newer small class's byte rule
    exec(QStringLiteral("INSERT INTO tKOJI (KojiName, OrderName1, OrderName3, KojiBegin, KojiEnd) "
                        "VALUES ('%1', '%2', '%3', '20040401', '20050331')")
             .arg(name, order, small));
    open(KojiEdition::Newer);
    auto* kojiName = child<QLineEdit>("txtKojiName");
    auto* orderL = child<QLineEdit>("txtOrderL");
    auto* orderS = child<QLineEdit>("txtOrderS");
    // The form shows all 255 characters although the field's rule allows 254 bytes. Cutting the
    // text while loading would lose data that the user never touched.
    EXPECT_EQ(kojiName->text(), name);
    EXPECT_EQ(orderL->text(), order);
    EXPECT_EQ(orderS->text(), small);
    // Through each field and out again without typing.
    tabs()->setCurrentIndex(0);
    kojiName->setFocus();
    spin(5);
    child<QWidget>("txtKojiNo")->setFocus();
    spin(5);
    tabs()->setCurrentIndex(4);
    // Each field is left by entering the next one: txtOrderL on the way to txtOrderS, and
    // txtOrderS on the way to txtOrderName.
    orderL->setFocus();
    spin(5);
    orderS->setFocus();
    spin(5);
    child<QWidget>("txtOrderName")->setFocus();
    spin(5);
    EXPECT_EQ(kojiName->text(), name);
    EXPECT_EQ(orderL->text(), order);
    QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
    spin(60);
    ASSERT_TRUE(form->Edit());
    // Entering and leaving without typing must not apply the byte rule, so no notice appears and
    // the 510 bytes are saved as they were.
    EXPECT_EQ(noticeCount(*prompts), 0);
    EXPECT_EQ(scalar("SELECT KojiName FROM tKOJI").toString(), name);
    EXPECT_EQ(scalar("SELECT OrderName1 FROM tKOJI").toString(), order);
    EXPECT_EQ(scalar("SELECT OrderName3 FROM tKOJI").toString(), small);
    form.reset();
    mdlOB1DB::CloseProjectDatabase();

    // Edited: the byte rule of the field keeps 254 bytes (127 of 工).
    open(KojiEdition::Newer);
    // The earlier pointers died with the first form, so the widget has to be looked up again in
    // the new one.
    kojiName = child<QLineEdit>("txtKojiName");
    tabs()->setCurrentIndex(0);
    kojiName->setFocus();
    spin(5);
    // Puts the cursor at the end without selecting, so that Backspace removes one character. The
    // 254 characters left still take 508 bytes, so leaving the field cuts them to 127 characters
    // and gives one notice.
    kojiName->end(false);
    QTest::keyClick(kojiName, Qt::Key_Backspace);
    child<QWidget>("txtKojiNo")->setFocus();
    spin(30);
    EXPECT_EQ(kojiName->text(), QString(127, QChar(0x5DE5)));
    EXPECT_EQ(noticeCount(*prompts), 1);
}

// A value stored with characters no box takes (by an earlier build) is put
// into its box without them, where no paste guard meets it, and OK stores
// it so; a box of lines keeps its lines.
TEST_F(KojiWindow, StoredRefusedCharactersAreNotShownOrStoredAgain)
{
    // Of the characters inserted by number, char(10) is the line break that the box of lines has
    // to keep. The other three, 127, 3 and 8203, must disappear from the shown and the stored
    // texts.
    exec("INSERT INTO tKOJI (KojiName, OrderCode, OrderName1, KojiNaiyo, KojiBegin, KojiEnd) VALUES "
         "('名' || char(127), '12' || char(3) || '34', '関東' || char(127) || '農政局', "
         "'一行目' || char(10) || '二' || char(3) || '行目' || char(8203), '20040401', '20050331')");
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        SCOPED_TRACE(int(edition));
        open(edition);
        EXPECT_EQ(child<QLineEdit>("txtKojiName")->text(), "名");
        EXPECT_EQ(child<QLineEdit>("txtOrderCode")->text(), "1234");
        EXPECT_EQ(child<QLineEdit>("txtOrderL")->text(), "関東農政局");
        EXPECT_EQ(child<QPlainTextEdit>("txtKojiNaiyo")->toPlainText(), "一行目\n二行目");
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
        ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
        ASSERT_TRUE(form->Edit());
        EXPECT_EQ(scalar("SELECT KojiName || '|' || OrderCode || '|' || OrderName1 FROM tKOJI").toString(),
                  "名|1234|関東農政局");
        // Carriage returns are taken out before comparing, so the check holds whichever line
        // ending the save writes.
        EXPECT_EQ(scalar("SELECT replace(KojiNaiyo, char(13), '') FROM tKOJI").toString(), "一行目\n二行目");
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// A stored date the editor cannot read shows as not set, its calendar opens
// at this month, and the stored text stays unless a date is picked.
TEST_F(KojiWindow, UnreadableStoredDateOpensTheCalendarAtToday)
{
    // The start date is not in the eight-digit form of the end date beside it, so it stands for
    // text the editor cannot read as a date.
    exec("INSERT INTO tKOJI (KojiName, KojiBegin, KojiEnd) VALUES ('名', 'H16.4.1', '20050331')");
    open(KojiEdition::Newer);
    tabs()->setCurrentIndex(1);
    auto* begin = child<QDateEdit>("dtpKojiBegin");
    EXPECT_EQ(begin->text(), "(未設定)");
    begin->setFocus();
    spin(5);
    // The drop-down arrow at the right end of the field.
    QTest::mouseClick(begin, Qt::LeftButton, {}, QPoint(begin->width() - 6, begin->height() / 2));
    spin(10);
    QCalendarWidget* calendar = begin->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
    // The picture is written only when OB_RENDER_DIR is set, and no expectation depends on it.
    if (const QString out = qEnvironmentVariable("OB_RENDER_DIR"); !out.isEmpty())
        calendar->window()->grab().save(out + "/dtpKojiBegin-not-set.png");
    // The calendar is closed without picking a day. Just opening it must not set a date, or OK
    // would replace the stored text with today's.
    calendar->window()->hide();
    EXPECT_EQ(begin->text(), "(未設定)");
    QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
    spin(60);
    ASSERT_TRUE(form->Edit());
    EXPECT_EQ(scalar("SELECT KojiBegin FROM tKOJI").toString(), "H16.4.1");
    EXPECT_EQ(scalar("SELECT KojiEnd FROM tKOJI").toString(), "20050331");
}

TEST_F(KojiWindow, CoordinatesAreFormattedOnLeavingAndKeepTheirSign)
{
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        open(edition);
        tabs()->setCurrentIndex(2);
        auto* degrees = child<QLineEdit>("txtPlaceDWDo");
        auto* minutes = child<QLineEdit>("txtPlaceDWFun");
        // Degrees are padded to three digits with the sign in front, so -5 becomes -005 and 35
        // becomes 035; minutes are padded to two. The value 9999 has four digits already and
        // stays. The cases share the degrees box, which works because typeAndLeave selects the old
        // text before typing.
        struct Case {
            QLineEdit* box;
            const char* typed;
            const char* shown;
        } cases[] = {
            {degrees, "-5", "-005"}, {degrees, "35", "035"}, {degrees, "9999", "9999"}, {minutes, "7", "07"},
        };
        for (const Case& c : cases) {
            typeAndLeave(c.box, QString::fromUtf8(c.typed), child<QLineEdit>("txtPlaceDWByou"));
            EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shown)) << c.typed;
        }
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

TEST_F(KojiWindow, ReserveLinesAfterAnEmptyLineSurvive)
{
    open(KojiEdition::Newer);
    tabs()->setCurrentIndex(5);
    auto* reserve = child<QPlainTextEdit>("txtKojiReserve");
    reserve->setFocus();
    reserve->setPlainText("A\n\nB");
    // Moves the focus to the cancel button without pressing it. Leaving the box is what closes the
    // gap, turning A, an empty line and B into A, B and a trailing empty line.
    child<QPushButton>("cmdCancel")->setFocus();
    spin(5);
    EXPECT_EQ(reserve->toPlainText(), QStringLiteral("A\nB\n"));
    child<QPushButton>("cmdOK")->click();
    spin(40);
    // Each line becomes a row of its own, and the empty line at the end is not stored.
    EXPECT_EQ(scalar("SELECT group_concat(Reserve, ',') FROM tKOJI_RESERVE").toString(), "A,B");
}

TEST_F(KojiWindow, OkAfterConvertedFieldShowsNoticeOnceThenSavesAndRecords)
{
    open(KojiEdition::Newer);
    auto* name = child<QLineEdit>("txtKojiName");
    auto* comp = child<QComboBox>("cboCompName");
    // The blanks around the company name are there on purpose: the history below has to hold the
    // name without them.
    comp->setEditText(QStringLiteral("  山田建設  "));
    name->setFocus();
    spin(5);
    typeText(name, QStringLiteral("ｺｳｼﾞ"));
    // The click takes the focus out of the name field, which converts the text, and then starts
    // the OK run. The run must not report the same conversion a second time, so one notice is
    // expected.
    QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
    spin(60);
    EXPECT_EQ(noticeCount(*prompts), 1);
    EXPECT_TRUE(form->Edit());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(scalar("SELECT KojiName FROM tKOJI").toString(), QStringLiteral("コウジ"));
    sql::Database* koji = mdlOB1DB::KojiInfoDatabase();
    // The pointer is used in the next line, so the test has to stop here if the code database is
    // not open.
    ASSERT_NE(koji, nullptr);
    EXPECT_EQ(koji->scalar("SELECT count(*) FROM tCompName WHERE Name = '山田建設'").toInt(), 1);
    EXPECT_TRUE(mdlOB1DB::CodeDbReadOnly(mdlOB1DB::CodeDb::KojiInfo));
}

// A no-break space typed or pasted into a name is a blank there, never 〓,
// and the notice names it so that the user can read what it was.
TEST_F(KojiWindow, NoBreakSpaceIsABlankAndToldByName)
{
    open(KojiEdition::Newer);
    auto* name = child<QLineEdit>("txtKojiName");
    name->setFocus();
    spin(5);
    typeText(name, QStringLiteral("河川\u00A0工事"));
    QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
    ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
    ASSERT_EQ(noticeCount(*prompts), 1);
    EXPECT_EQ(prompts->shown.back().text, "要領・基準(案)に沿わない文字が入力されたため自動変換されました。\n\n詳細:\n"
                                          "特殊な空白を半角の空白に変換しました: ノーブレークスペース (U+00A0)");
    EXPECT_EQ(scalar("SELECT KojiName FROM tKOJI").toString(), "河川 工事");
}

// No focus change comes before the save here, so the leave step cannot have converted the text.
// The OK run has to convert the field that still has the focus, or ﾊｼ would be stored in
// half-width.
TEST_F(KojiWindow, OkWithFocusStillInFieldConvertsBeforeSaving)
{
    open(KojiEdition::Older);
    auto* name = child<QLineEdit>("txtKojiName");
    name->setFocus();
    spin(5);
    typeText(name, QStringLiteral("ﾊｼ"));
    QTest::keyClick(name, Qt::Key_Return); // the default button, focus stays
    spin(60);
    EXPECT_EQ(noticeCount(*prompts), 1);
    EXPECT_EQ(scalar("SELECT KojiName FROM tKOJI").toString(), QStringLiteral("ハシ"));
}

TEST_F(KojiWindow, FailedSaveKeepsWindowValuesAndHistories)
{
    // The trigger aborts every insert into tKOJI, so the save gets as far as writing and fails
    // there, as it would on a real database error.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON tKOJI BEGIN SELECT RAISE(ABORT, 'refused'); END");
    open(KojiEdition::Newer);
    child<QLineEdit>("txtKojiName")->setText(QStringLiteral("未保存の工事"));
    child<QComboBox>("cboCompName")->setEditText(QStringLiteral("新しい会社"));
    child<QPushButton>("cmdOK")->click();
    spin(60);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->Edit());
    EXPECT_EQ(child<QLineEdit>("txtKojiName")->text(), QStringLiteral("未保存の工事"));
    // At least two messages are expected: one about the error, which must not show the raw
    // database text, and last the one saying that the save failed.
    ASSERT_GE(prompts->shown.size(), 2u);
    EXPECT_FALSE(prompts->shown[0].text.contains("refused"));
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("工事情報の保存に失敗しました。"));
    EXPECT_EQ(prompts->shown.back().title, QStringLiteral("工事情報"));
    // The new company must not be in the history either: names are added for a saved project, not
    // for a failed attempt.
    EXPECT_EQ(mdlOB1DB::KojiInfoDatabase()->scalar("SELECT count(*) FROM tCompName WHERE Name = '新しい会社'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM tKOJI").toInt(), 0);
}

TEST_F(KojiWindow, CancelAndCloseBoxDiscard)
{
    exec("INSERT INTO tKOJI (ID, KojiName) VALUES (1, 'before')");
    // The first round uses the cancel button and the second closes the window itself. Both must
    // leave the stored row alone, so the second round starts from the same name.
    for (int way = 0; way < 2; ++way) {
        open(KojiEdition::Newer);
        child<QLineEdit>("txtKojiName")->setText("after");
        if (way == 0)
            child<QPushButton>("cmdCancel")->click();
        else
            form->close();
        spin(30);
        EXPECT_FALSE(form->isVisible()) << way;
        EXPECT_FALSE(form->Edit()) << way;
        EXPECT_EQ(scalar("SELECT KojiName FROM tKOJI").toString(), "before") << way;
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

// Esc drops typed values only after a question; with nothing changed it
// closes at once. Both form editions.
TEST_F(KojiWindow, EscAsksBeforeDroppingChanges)
{
    exec("INSERT INTO tKOJI (ID, KojiName, KojiNendo) VALUES (1, 'before', '2024')");
    // Each row gives the edition, the field to change or nullptr for none, the answer to the
    // question, and whether the window closes. Answering no keeps it open, answering yes closes
    // it, and the stored name has to stay the same either way.
    kojitest::expectEscAsksBeforeDroppingChanges<KojiWindow, KojiEdition>(
        *this, QStringLiteral("工事情報"), "txtKojiName",
        {
            {KojiEdition::Newer, nullptr, 0, true},
            {KojiEdition::Older, nullptr, 0, true},
            {KojiEdition::Newer, "txtKojiName", vbNo, false},
            {KojiEdition::Newer, "txtKojiName", vbYes, true},
            {KojiEdition::Older, "txtKojiNaiyo", vbNo, false},
            {KojiEdition::Newer, "txtKojiReserve", vbYes, true},
        },
        [this] { return scalar("SELECT KojiName FROM tKOJI").toString(); }, QStringLiteral("before"));
}

TEST_F(KojiWindow, HalfLoadedWindowCannotSave)
{
    exec("INSERT INTO tKOJI (ID, KojiName) VALUES (1, 'kept')");
    // Without this table the load fails partway. The name is already in its box by then, but OK
    // has to stay disabled, because saving would replace the stored project with half-read values.
    exec("DROP TABLE tKOJI_ADDR");
    open(KojiEdition::Older);
    EXPECT_TRUE(form->LoadFailed());
    EXPECT_FALSE(child<QPushButton>("cmdOK")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("txtKojiName")->text(), "kept");
}

TEST_F(KojiWindow, OlderEditionWidthsAndHighwayMarks)
{
    exec("INSERT INTO tKOJI (ID, PlaceMSn, PlaceMEn, KojiBegin) VALUES (1, '12', '1234', 'x')");
    // The second argument selects the rules for the width: with 1 the stored 12 is shown as 0012,
    // with 0 further down as 012.
    open(KojiEdition::Older, 1);
    EXPECT_EQ(child<QLineEdit>("txtPlaceMSn")->text(), "0012");
    EXPECT_EQ(child<QLineEdit>("txtPlaceMSn")->maxLength(), 4);
    EXPECT_EQ(child<QDateEdit>("dtpKojiBegin")->text(), QStringLiteral("(未設定)"));
    // The label is searched for by its text, and its dark red colour is the mark checked here.
    QLabel* code = nullptr;
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("コード(&K):"))
            code = l;
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    form.reset();
    mdlOB1DB::CloseProjectDatabase();
    // Standard rules: a stored four-digit km keeps its digits and saves unchanged.
    open(KojiEdition::Older, 0);
    EXPECT_EQ(child<QLineEdit>("txtPlaceMEn")->text(), "1234");
    EXPECT_EQ(child<QLineEdit>("txtPlaceMSn")->text(), "012");
    child<QPushButton>("cmdOK")->click();
    spin(60);
    // The padded 012 is what gets saved for the stored 12, while the longer 1234 and the
    // unreadable date x go back unchanged. The first window was closed without saving, so it had
    // no part in this.
    EXPECT_EQ(scalar("SELECT PlaceMSn || '/' || PlaceMEn || '/' || KojiBegin FROM tKOJI").toString(), "012/1234/x");
}

TEST_F(KojiWindow, OlderStationChain)
{
    open(KojiEdition::Older);
    tabs()->setCurrentIndex(2);
    auto* psm = child<QLineEdit>("txtPlacePSm");
    auto* pen = child<QLineEdit>("txtPlacePEn");
    psm->setFocus();
    spin(5);
    // The third digit fills the box and the focus moves on by itself. Backspace in the still empty
    // next box then goes back and deletes there, so 123 becomes 12 with the cursor behind the 2.
    QTest::keyClicks(psm, "123");
    spin(5);
    EXPECT_EQ(QApplication::focusWidget(), pen);
    QTest::keyClick(pen, Qt::Key_Backspace);
    spin(5);
    EXPECT_EQ(QApplication::focusWidget(), psm);
    EXPECT_EQ(psm->text(), "12");
    EXPECT_EQ(psm->cursorPosition(), 2);
    auto* psn = child<QLineEdit>("txtPlacePSn");
    // Leaving this box pads its number to four digits, so 7 becomes 0007.
    typeAndLeave(psn, "7", psm);
    EXPECT_EQ(psn->text(), "0007");
}

TEST_F(KojiWindow, ListsWithoutCorinsKeepLoadedTexts)
{
    // The file is removed from the temporary installation before the window opens, so the list
    // read from it stays empty. The loaded texts must still show, as otherwise OK would save them
    // as empty. The list of years still has its seven entries and so does not depend on that file.
    QFile::remove(install.app.path() + "/Corins.dat");
    exec("INSERT INTO tKOJI (ID, KojiBunya, KojiGyoshu) VALUES (1, '河川', '土木一式工事')");
    open(KojiEdition::Newer);
    EXPECT_EQ(child<QComboBox>("cboKojiBunya")->currentText(), QStringLiteral("河川"));
    EXPECT_EQ(child<QComboBox>("cboKojiBunya")->count(), 0);
    EXPECT_EQ(child<QComboBox>("cboKojiGyosyu")->currentText(), QStringLiteral("土木一式工事"));
    EXPECT_EQ(child<QComboBox>("cboKojiNendo")->count(), 7);
}

TEST_F(KojiWindow, InfoShowOpensTheEditionAndItsCodeDatabases)
{
    Info info;
    info.SetDataFile(folder + "/index.dt");
    bool sawEditor = false;
    bool codeOpen = false;
    // Show blocks until the modal editor is closed, so the checks have to run from a timer started
    // beforehand. It also presses cancel, without which the call would not return.
    QTimer::singleShot(50, [&] {
        auto* editor = qobject_cast<frmKojiInfo*>(QApplication::activeModalWidget());
        sawEditor = editor && editor->objectName() == "frmKojiInfoC2";
        codeOpen = mdlOB1DB::CodeDbIsOpen(mdlOB1DB::CodeDb::KojiInfo) && mdlOB1DB::CodeDbIsOpen(mdlOB1DB::CodeDb::Corins);
        if (editor)
            editor->findChild<QPushButton*>("cmdCancel")->click();
    });
    info.Show(nullptr, 0);
    EXPECT_TRUE(sawEditor);
    EXPECT_TRUE(codeOpen);
    // The code databases are open while the editor is shown and closed again when Show returns,
    // and so is the project database.
    EXPECT_FALSE(mdlOB1DB::CodeDbIsOpen(mdlOB1DB::CodeDb::KojiInfo));
    EXPECT_EQ(mdlOB1DB::ProjectDatabase(), nullptr);

    // No project database: no editor, and the user is told.
    info.SetDataFile(dir.path() + "/none/index.dt");
    info.Show(nullptr, 0);
    // Exactly one message also proves that the first, successful call to Show told the user
    // nothing.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("ファイルの読み込みに失敗しました。"));
}

} // namespace

namespace {

// Every page of both editions shows whole: no visible control reaches past
// its page. With OB_RENDER_DIR set the pages are also written out as PNG.
TEST_F(KojiWindow, EveryPageShowsWhole)
{
    // The row holds realistic long texts, so the pages are checked with filled fields and not just
    // with empty ones.
    exec("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiNo, CompName, PlaceDW, KojiBegin, KojiEnd) VALUES "
         "(1, '2024', '一般国道1号 橋梁補修工事', '1234567890', '山田建設株式会社', '1353015', '20240401', '20250331')");
    exec("INSERT INTO tKOJI_ROSENINFO (id, Rosen, RoadDivision, vno) VALUES (1, '一般国道1号', '1', 1)");
    exec("INSERT INTO tKOJI_KOSYU (id, Kosyu, Koho, vno) VALUES (1, '橋梁補修工', '断面修復工', 1)");
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        // The older edition is opened with 1 as its second argument, which gives it the wider
        // four-digit boxes.
        open(edition, edition == KojiEdition::Older ? 1 : 0);
        kojitest::expectPagesShowWhole(form.get(), tabs());
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
    }
}

} // namespace
