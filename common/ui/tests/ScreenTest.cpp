#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "PointerGuards.h"
#include "basCursorPos.h"
#include "basDeviceBits.h"
#include "basMoveForm.h"
#include "basScreen.h"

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
