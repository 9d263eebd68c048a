// The cell pop-ups driven through their boxes and keys.

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTest>

#include "EditorUiSupport.h"
#include "NumberBox.h"
#include "PromptService.h"
#include "TextArrival.h"
#include "TextBoxGuard.h"
#include "frmInputCalender.h"
#include "frmInputCoordinate.h"
#include "frmInputSokuten.h"

using namespace ob;
using namespace ob::test;

namespace {
struct Events {
    QStringList clicks;
    int hides = 0;
};
} // namespace

TEST(CellPopups, DegreesAdvanceAndPad)
{
    frmInputCoordinate w(nullptr);
    Events e;
    w.Click = [&](const QString& d, const QString& m, const QString& s) { e.clicks << d + "|" + m + "|" + s; };
    w.Hide = [&] { ++e.hides; };
    w.SetDegreesLen(3);
    w.SetDegrees("");
    w.SetMinutes("");
    w.SetSeconds("");
    w.ShowAt(nullptr, QPoint(100, 100));
    activate(&w);
    w.DegreesBox()->setFocus();
    QTest::keyClicks(w.DegreesBox(), "135");
    EXPECT_TRUE(w.MinutesBox()->hasFocus());
    QTest::keyClick(w.MinutesBox(), Qt::Key_A); // refused
    QTest::keyClicks(w.MinutesBox(), "7");
    EXPECT_TRUE(w.SecondsBox()->hasFocus());
    QTest::keyClicks(w.SecondsBox(), "5");
    EXPECT_EQ(w.MinutesBox()->text(), QStringLiteral("07"));
    render(&w, "frmInputCoordinate");
    w.DegreesBox()->setFocus();
    w.DegreesBox()->setText("7");
    w.SecondsBox()->setFocus();
    EXPECT_EQ(w.DegreesBox()->text(), QStringLiteral("007"));
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_EQ(e.clicks, QStringList({"007|07|05"}));
    EXPECT_EQ(e.hides, 1);
    EXPECT_FALSE(w.isVisible());

    // All empty: three empty texts.
    w.SetDegrees("");
    w.SetMinutes("");
    w.SetSeconds("");
    w.ShowAt(nullptr, QPoint(100, 100));
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_EQ(e.clicks.last(), QStringLiteral("||"));
    EXPECT_EQ(e.hides, 2);
}

TEST(CellPopups, StationPadsAndBackspaceGoesBack)
{
    frmInputSokuten w(nullptr);
    Events e;
    w.Click = [&](const QString& a, const QString& b) { e.clicks << a + "|" + b; };
    w.Hide = [&] { ++e.hides; };
    w.SetPalam1Len(4);
    w.SetPalam2Len(3);
    w.SetPalam1("");
    w.SetPalam2("");
    w.ShowAt(nullptr, QPoint(10, 10));
    activate(&w);
    w.Box1()->setFocus();
    QTest::keyClicks(w.Box1(), "12");
    w.Box2()->setFocus();
    EXPECT_EQ(w.Box1()->text(), QStringLiteral("0012"));
    // Backspace in the empty distance box takes the station's last digit.
    QTest::keyClick(w.Box2(), Qt::Key_Backspace);
    EXPECT_TRUE(w.Box1()->hasFocus());
    EXPECT_EQ(w.Box1()->text(), QStringLiteral("001"));
    w.SetPalam1("12");
    w.SetPalam2("5");
    render(&w, "frmInputSokuten");
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_EQ(e.clicks, QStringList({"0012|005"}));
    EXPECT_EQ(e.hides, 1);
    w.SetPalam1Len(-1);
    EXPECT_EQ(w.Palam1Len(), 4);
    w.SetPalam1Len(0);
    EXPECT_EQ(w.Palam1Len(), 0);
}

// The station pop-up's boxes take full-width digits as digits by every way
// a text comes, and refuse another script's digits as letters.
TEST(CellPopups, StationBoxesTakeFullWidthDigitsAsDigits)
{
    RefuseControlCharactersInTextBoxes();
    const struct {
        const char16_t* station;
        const char16_t* distance;
        const char* reported;
    } rows[] = {
        {u"\uFF11\uFF12", u"\uFF15", "0012|005"},
        {u"\u0663\u0665", u"\u0967", "|"},
    };
    for (const auto& r : rows) {
        for (obtest::Arrival how : obtest::kEveryWay) {
            SCOPED_TRACE(QString::fromUtf16(r.station).toStdString() + " by " + obtest::arrivalName(how));
            frmInputSokuten w(nullptr);
            QStringList clicks;
            w.Click = [&](const QString& a, const QString& b) { clicks << a + "|" + b; };
            w.SetPalam1Len(4);
            w.SetPalam2Len(3);
            w.SetPalam1("");
            w.SetPalam2("");
            w.ShowAt(nullptr, QPoint(10, 10));
            activate(&w);
            obtest::bringText(w.Box1(), QString::fromUtf16(r.station), how);
            obtest::bringText(w.Box2(), QString::fromUtf16(r.distance), how);
            QTest::mouseClick(w.OkButton(), Qt::LeftButton);
            EXPECT_EQ(clicks, QStringList({QString::fromLatin1(r.reported)}));
        }
    }
}

TEST(CellPopups, ClickOutsideRaisesOnlyHide)
{
    QWidget other;
    other.show();
    frmInputSokuten w(nullptr);
    Events e;
    w.Click = [&](const QString& a, const QString& b) { e.clicks << a + "|" + b; };
    w.Hide = [&] { ++e.hides; };
    w.ShowAt(nullptr, QPoint(10, 10));
    activate(&w);
    QTest::qWait(20);
    activate(&other);
    QTest::qWait(50);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(e.hides, 1);
    EXPECT_TRUE(e.clicks.isEmpty());
    w.close(); // a second close path after hiding raises nothing more
    EXPECT_EQ(e.hides, 1);
}

TEST(CellPopups, CalendarEnterReportsTheMovedSelection)
{
    frmInputCalender w(nullptr);
    QList<QDate> dates;
    int hides = 0;
    w.DateClick = [&](const QDate& d) { dates << d; };
    w.Hide = [&] { ++hides; };
    w.SetValue(QDate(2004, 5, 10));
    w.ShowAt(nullptr, QPoint(10, 10));
    activate(&w);
    w.MonthView()->setFocus();
    render(&w, "frmInputCalender");
    w.MonthView()->setSelectedDate(QDate(2004, 5, 12));
    QWidget* view = w.MonthView()->focusWidget() ? w.MonthView()->focusWidget() : w.MonthView();
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(dates.size(), 1);
    EXPECT_EQ(dates.first(), QDate(2004, 5, 12));
    EXPECT_EQ(hides, 1);
}

namespace {

// Shows every prompt as a real window, modal, and closes it once it has the
// activation (bounded), as a user reading it and pressing OK would.
class ShownPrompts : public ob::IPromptService {
public:
    int Show(const ob::Prompt& prompt) override
    {
        QMessageBox box;
        box.setWindowTitle(prompt.title);
        box.setText(prompt.text);
        box.setModal(true);
        int ticks = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &box, [&] {
            if (box.isActiveWindow() || ++ticks > 300)
                box.accept();
        });
        poll.start(10);
        ++shown;
        box.exec();
        return vbOK;
    }
    int shown = 0;
};

} // namespace

// A paste refused in one of the coordinate pop-up's boxes is told in a box
// of its own, which takes the activation for a moment: the pop-up stays open
// with what was typed in its other boxes, and takes the activation back.
TEST(CellPopups, ARefusedPasteToldKeepsThePopupAndWhatWasTyped)
{
    auto prompts = std::make_shared<ShownPrompts>();
    ob::SetPromptService(prompts);
    frmInputCoordinate w(nullptr);
    Events e;
    w.Hide = [&] { ++e.hides; };
    w.SetDegreesLen(3);
    w.SetDegrees("");
    w.SetMinutes("");
    w.SetSeconds("");
    w.ShowAt(nullptr, QPoint(100, 100));
    activate(&w);
    w.DegreesBox()->setFocus();
    QTest::keyClicks(w.DegreesBox(), "135");
    QTest::keyClicks(w.MinutesBox(), "3");
    obtest::bringText(w.SecondsBox(), QStringLiteral("٣٥"), obtest::Arrival::Paste);
    for (int i = 0; i < 300 && prompts->shown == 0; ++i)
        QTest::qWait(10);
    EXPECT_EQ(prompts->shown, 1);
    for (int i = 0; i < 300 && !w.isActiveWindow(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isActiveWindow());
    EXPECT_EQ(e.hides, 0);
    EXPECT_EQ(w.DegreesBox()->text(), QStringLiteral("135"));
    EXPECT_EQ(w.MinutesBox()->text(), QStringLiteral("03")); // padded as it was left
    EXPECT_EQ(w.SecondsBox()->text(), QString());
    ob::SetPromptService(nullptr);
}
