#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "PointerGuards.h"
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

// A window grown where it stands is not yet where the window manager puts
// it: placing it or adding its frame afterwards left a file dialog's title
// bar above the screen's top or its buttons past the right edge. Each such
// move after the growth is undone, three at most, so that a window manager
// that insists is never fought.
TEST(KeepOnScreen, MovesAfterTheGrowthPastTheEdgeAreUndoneThreeTimesAtMost)
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("ファイルの追加"));
    w.resize(300, 200);
    w.show();
    QCoreApplication::processEvents();
    const QRect area = w.screen()->availableGeometry();
    w.move(area.left() + 10, area.top() + 10);
    w.resize(area.width() / 2, 200);
    ob::KeepOnScreen(&w);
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
    // manager put it, once the check the move asks for has run.
    w.move(area.left() - 50, area.top() + 60);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_LT(w.frameGeometry().x(), area.left() - 40);
}

TEST(KeepOnScreen, AWindowGrownBeforeItIsShownIsWatchedFromItsShowing)
{
    // A dialog can grow to its columns before it is first shown: the window
    // manager places it only when it shows, and that place counts.
    QWidget w;
    w.setWindowTitle(QStringLiteral("ファイルの追加"));
    w.resize(300, 200);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    w.move(area.left() + 10, area.top() + 10);
    ob::KeepOnScreen(&w);
    w.show();
    ASSERT_TRUE(obtest::waitFor([&] { return w.isVisible(); }));
    w.move(area.left() + 10, area.top() - 20);
    EXPECT_TRUE(obtest::waitFor([&] { return w.frameGeometry().topLeft() == QPoint(area.left() + 10, area.top()); }));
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
