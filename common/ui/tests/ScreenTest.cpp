#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <vector>

#include "AskedSize.h"
#include "PointerGuards.h"
#include "UserGeometry.h"
#include "WrappedTextRoom.h"
#include "basCursorPos.h"
#include "basDeviceBits.h"
#include "basMoveForm.h"
#include "basScreen.h"
#include "WaitForState.h"

namespace {

TEST(Screen, TwipsFollowTheLogicalDpi)
{
    const float tx = ob::GetTwipsPerPixelX();
    ASSERT_GT(tx, 0.0f);
    EXPECT_FLOAT_EQ(ob::GetScreenWidth(), float(ob::GetScreenWidthPixels()) * tx);
    EXPECT_EQ(ob::TwipsToPixelsX(ob::PixelsToTwipsX(321)), 321);
}

TEST(PlaceForm, PositionRules)
{
    struct Case {
        double sw, sh, fw, fh;
        float xd, yd;
        double left, top;
    } cases[] = {
        {12000, 9000, 6000, 3000, 2, 3, 3000, 2000},   // centred, a third down
        {12000, 9000, 6000, 3000, 0, 0, 3000, 2000},   // 0 means 2 and 3
        {12000, 9000, 6000, 3000, 0.5f, 3, 6000, 2000}, // never past the free width
        {12000, 9000, 20000, 10000, 2, 3, 0, 0},       // larger than the screen
        {12001, 9000, 6000, 3000, 2, 4, 3000, 1500},   // Int() of 3000.5
    };
    for (const Case& c : cases) {
        const QPointF p = ob::PlacePosition(c.sw, c.sh, c.fw, c.fh, c.xd, c.yd);
        EXPECT_DOUBLE_EQ(p.x(), c.left) << c.fw << " / " << c.xd;
        EXPECT_DOUBLE_EQ(p.y(), c.top) << c.fh << " / " << c.yd;
    }
}

TEST(PlaceForm, MaximisedWindowStaysPut)
{
    QWidget w;
    w.resize(200, 100);
    w.move(7, 9);
    w.setWindowState(Qt::WindowMaximized);
    const QPoint before = w.pos();
    ob::PlaceForm(&w, 2, 3);
    EXPECT_EQ(w.pos(), before);
}

TEST(EnsureClientSize, GrowsOnlyTheAskedSides)
{
    QWidget w;
    w.resize(50, 400);
    ob::EnsureClientSize(&w, ob::PixelsToTwipsX(300), -1);
    EXPECT_EQ(w.width(), 300);
    EXPECT_EQ(w.height(), 400);
    ob::EnsureClientSize(&w, ob::PixelsToTwipsX(100), ob::PixelsToTwipsY(100));
    EXPECT_EQ(w.size(), QSize(300, 400)); // never shrinks
}

TEST(CursorClip, RightBelowLeftIsRaised)
{
    ob::ClipCursorTwips(600, 300, 100, 900);
    EXPECT_EQ(ob::GetCursorClipTwips(), QRectF(QPointF(600, 300), QPointF(600, 900)));
    ob::ReleaseCursorClip();
    EXPECT_FLOAT_EQ(float(ob::GetCursorClipTwips().width()), ob::GetScreenWidth());
}

TEST(ColorDepth, ReadOnceThenCached)
{
    const int first = ob::GetColorDepth();
    const int reads = ob::detail::ColorDepthReads();
    EXPECT_GT(first, 0);
    EXPECT_EQ(ob::GetColorDepth(), first);
    EXPECT_EQ(ob::detail::ColorDepthReads(), reads);
}

// The watch after a growth is timed by a clock of the test's own: it moves
// only as the test moves it, so that a machine too busy to run the test for
// two seconds decides nothing.
struct WatchClock {
    qint64 now = 0;
    WatchClock() { ob::SetScreenWatchClock([this] { return now; }); }
    ~WatchClock() { ob::SetScreenWatchClock({}); }
};

// A window shown and grown at the screen's top left, then kept on the
// screen: what a file dialog widened for its columns does.
void growShown(QWidget& w, const QRect& area)
{
    w.setWindowTitle(QStringLiteral("ファイルの追加"));
    // As every window of the program that grows by itself is, from its
    // making.
    ob::NoteUserGeometry(&w);
    w.resize(300, 200);
    w.show();
    QCoreApplication::processEvents();
    w.move(area.left() + 10, area.top() + 10);
    w.resize(area.width() / 2, 200);
    ob::KeepOnScreen(&w);
}

// Whether the watch still undoes a move past the left edge, once the check
// the move asks for has run.
bool moveIsUndone(QWidget& w, const QRect& area, int y)
{
    w.move(area.left() - 50, area.top() + y);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return w.frameGeometry().x() == area.left();
}

// A window grown where it stands is not yet where the window manager puts
// it: placing it or adding its frame afterwards left a file dialog's title
// bar above the screen's top or its buttons past the right edge. Each such
// move after the growth is undone, three at most, so that a window manager
// that insists is never fought.
TEST(KeepOnScreen, MovesAfterTheGrowthPastTheEdgeAreUndoneThreeTimesAtMost)
{
    WatchClock clock;
    QWidget w;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    growShown(w, area);
    const int width = w.frameGeometry().width();
    const struct Move {
        const char* what;
        QPoint to;       // where the window manager puts the frame
        QPoint expected; // where the frame ends
    } moves[] = {
        {"the title bar above the top", {area.left(), area.top() - 20}, {area.left(), area.top()}},
        {"past the right edge", {area.right() - 100, area.top() + 40}, {area.right() + 1 - width, area.top() + 40}},
        {"past the left edge", {area.left() - 50, area.top() + 40}, {area.left(), area.top() + 40}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        w.move(m.to);
        EXPECT_TRUE(obtest::waitFor([&] { return w.frameGeometry().topLeft() == m.expected; }));
    }
    // A fourth time the window stays past the edge, where the window
    // manager put it.
    EXPECT_FALSE(moveIsUndone(w, area, 60));
    EXPECT_LT(w.frameGeometry().x(), area.left() - 40);
}

// The while after the growth is two seconds on the watch's clock: a move
// just before its end is still undone, and after it a move is the user's,
// wherever it takes the window.
TEST(KeepOnScreen, AfterTwoSecondsAMoveIsTheUsers)
{
    const struct Case {
        const char* what;
        qint64 after; // milliseconds since the growth
        bool undone;
    } cases[] = {
        {"just before the end", 1999, true},
        {"at the end", 2000, false},
        {"long after", 60000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchClock clock;
        QWidget w;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        growShown(w, area);
        clock.now = c.after;
        EXPECT_EQ(moveIsUndone(w, area, 40), c.undone);
    }
}

TEST(KeepOnScreen, AWindowGrownBeforeItIsShownIsWatchedFromItsShowing)
{
    // A dialog can grow to its columns before it is first shown: the window
    // manager places it only when it shows, and that place counts.
    WatchClock clock;
    QWidget w;
    w.setWindowTitle(QStringLiteral("ファイルの追加"));
    w.resize(300, 200);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    w.move(area.left() + 10, area.top() + 10);
    ob::KeepOnScreen(&w);
    // However long the window takes to show, the while starts at its showing.
    clock.now = 5000;
    w.show();
    ASSERT_TRUE(obtest::waitFor([&] { return w.isVisible(); }));
    clock.now = 6999;
    w.move(area.left() + 10, area.top() - 20);
    EXPECT_TRUE(obtest::waitFor([&] { return w.frameGeometry().topLeft() == QPoint(area.left() + 10, area.top()); }));
}

// A window manager that answers a widening by handing the old size back
// (the file dialog stayed 636 pixels wide, its columns behind a scroll bar)
// is asked again for the size, three times at most; moves back inside the
// screen count among the three.
TEST(KeepOnScreen, ASizeHandedBackIsAskedForAgainThreeTimesAtMost)
{
    WatchClock clock;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize grown(area.width() / 2, 200);
    QWidget w;
    growShown(w, area);
    ASSERT_EQ(w.size(), grown);
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE(time);
        w.resize(300, 200); // what the window manager hands back
        EXPECT_TRUE(obtest::waitFor([&] { return w.size() == grown; }));
    }
    // The three tries are spent: the window is the user's.
    EXPECT_FALSE(moveIsUndone(w, area, 40));

    // Two tries on the size leave one for a move.
    QWidget other;
    growShown(other, area);
    for (int time = 1; time <= 2; ++time) {
        other.resize(300, 200);
        EXPECT_TRUE(obtest::waitFor([&] { return other.size() == grown; }));
    }
    EXPECT_TRUE(moveIsUndone(other, area, 40));
    EXPECT_FALSE(moveIsUndone(other, area, 60));
}

// What the window system reports from outside within the two seconds after
// a growth: the user's size or place stays as they gave it, and the watch
// ends (a move past the edge afterwards stays too); the window manager's
// answers are still kept: the old size handed back is asked for again, a
// move past the edge as it answers the growth is undone.
TEST(KeepOnScreen, ASizeOrPlaceTheUserGivesWithinTheWhileStays)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize grown(area.width() / 2, 200);
    const struct Case {
        const char* what;
        qint64 at;   // milliseconds after the growth
        QSize size;  // given from outside (invalid: none)
        QPoint place; // the inside's place given from outside, from the area's top left (or none)
        bool users;
    } cases[] = {
        {"narrowed by the user", 1000, {250, 150}, {}, true},
        {"widened by the user", 1500, {grown.width() + 80, 260}, {}, true},
        {"moved by the user past the left edge", 1000, {}, {-50, 40}, true},
        {"the window manager hands the old size back", 1000, {300, 200}, {}, false},
        {"the window manager puts it past the left edge as it answers", 100, {}, {-50, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchClock clock;
        QWidget w;
        growShown(w, area);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.size(), grown);
        clock.now = c.at;
        // From outside, as the window system reports a drag or a window
        // manager's answer.
        if (c.size.isValid())
            w.windowHandle()->resize(c.size);
        else
            w.windowHandle()->setPosition(area.topLeft() + c.place);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(ob::UserPlacedWindow(&w), c.users);
        if (c.users) {
            // (The offscreen platform keeps the frame's width left of the
            // inside: the frame stands 50 pixels past the edge.)
            if (c.size.isValid())
                EXPECT_EQ(w.size(), c.size);
            else
                EXPECT_EQ(w.frameGeometry().x(), area.left() - 50);
            // Nothing of the watch is left to undo a later move either.
            EXPECT_FALSE(moveIsUndone(w, area, 60));
            EXPECT_EQ(w.size(), c.size.isValid() ? c.size : grown);
        } else if (c.size.isValid()) {
            EXPECT_TRUE(obtest::waitFor([&] { return w.size() == grown; }));
        } else {
            EXPECT_TRUE(obtest::waitFor([&] { return w.frameGeometry().x() == area.left(); }));
        }
    }
}

// A window that grows for its texts is kept on the screen when it grows by
// itself, taller for a wrapped text's lines or wider for a part that asks
// for more width; a size or a place the user gave it stays where the user
// left it.
TEST(GrowForWrappedTexts, OnlyItsOwnGrowthIsKeptOnTheScreen)
{
    WatchClock clock;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct Case {
        const char* what;
        int userWider;  // the user widens it by this much
        int asksWidth;  // a part of it then asks for this width (0: none)
        QPoint frameAt; // where the frame stands before, from the area's top left
        bool kept;      // moved back inside the screen
    } cases[] = {
        {"a part asks for more width at the right edge", 0, 500, {300, 40}, true},
        {"widened by the user past the right edge", 300, 0, {300, 40}, false},
        {"moved by the user past the left edge", 0, 0, {-100, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* text = new QLabel(QStringLiteral("工事名称の長い値が一行多く取ることがある。"), &w);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* part = new QWidget(&w);
        layout->addWidget(part);
        w.resize(300, 200);
        ob::GrowForWrappedTexts(&w);
        w.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The user comes to it a while after it showed.
        clock.now = 10000;
        w.resize(300 + c.userWider, 200);
        w.move(area.topLeft() + c.frameAt);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QRect before = w.frameGeometry();
        if (c.asksWidth > 0)
            part->setMinimumWidth(c.asksWidth);
        // A layout the window takes in later, as when a page changes.
        w.updateGeometry();
        QCoreApplication::postEvent(&w, new QEvent(QEvent::LayoutRequest));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QRect after = w.frameGeometry();
        if (c.kept) {
            EXPECT_GT(after.width(), before.width());
            EXPECT_TRUE(area.contains(after)) << after.x() << "," << after.y() << " " << after.width();
        } else {
            // Where the user left it (the offscreen platform shifts a window
            // whose inside would start left of the frame's width by that width).
            const QPoint put = area.topLeft() + c.frameAt;
            const int border = w.geometry().x() - after.x();
            EXPECT_EQ(w.width(), 300 + c.userWider);
            EXPECT_EQ(after.y(), put.y());
            EXPECT_GE(after.x(), put.x());
            EXPECT_LE(after.x(), put.x() + border);
        }
    }
}

// When the size is asked for again: the window smaller than asked on a side,
// the same at two looks in a row.
TEST(AskedSizeCheck, AsksAgainOnceTheWindowManagerHasAnswered)
{
    const QSize asked(921, 416);
    const struct Case {
        const char* what;
        std::vector<QSize> looks;
        std::vector<bool> again;
    } cases[] = {
        {"given at once", {{921, 416}, {921, 416}}, {false, false}},
        {"the old width kept", {{636, 416}, {636, 416}}, {false, true}},
        {"still on its way, then kept short", {{636, 416}, {700, 416}, {700, 416}}, {false, false, true}},
        {"given at the second look", {{636, 416}, {921, 416}, {921, 416}}, {false, false, false}},
        {"larger than asked", {{1000, 500}, {1000, 500}}, {false, false}},
        {"the old height kept", {{921, 300}, {921, 300}}, {false, true}},
        {"asked once, then looked at anew", {{636, 416}, {636, 416}, {636, 416}, {636, 416}}, {false, true, false, true}},
        {"short, given, short again", {{636, 416}, {921, 416}, {636, 416}}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ob::AskedSizeCheck check;
        check.Asked(asked);
        std::vector<bool> again;
        for (const QSize& look : c.looks)
            again.push_back(check.LookedAt(look));
        EXPECT_EQ(again, c.again);
    }
    // Nothing asked, nothing to ask again; a new ask starts the looks anew.
    ob::AskedSizeCheck none;
    EXPECT_FALSE(none.LookedAt({10, 10}));
    EXPECT_FALSE(none.LookedAt({10, 10}));
    ob::AskedSizeCheck renewed;
    renewed.Asked(asked);
    EXPECT_FALSE(renewed.LookedAt({636, 416}));
    renewed.Asked({640, 416});
    EXPECT_FALSE(renewed.LookedAt({636, 416}));
    EXPECT_TRUE(renewed.LookedAt({636, 416}));
}

TEST(PointerGuards, NestedGuardsRestoreWhatTheyFound)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ob::PointerHourglass outer;
        {
            ob::PointerHourglass inner;
            ob::PointerDefault arrow;
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
