/*
 * Checks the splitter clamps and the pane arithmetic of the main window as plain numbers, without
 * creating a window. The drag functions answer with an optional, empty where the area is too small
 * to drag in, while the release functions still give a number there. ComputeMainLayout turns one
 * input into rectangles and visibility flags, which the layout tests read first per pane mask and
 * then for edges that must touch. Each test starts from a fresh extents() or input() and changes
 * single fields, so no test depends on another.
 */
#include <gtest/gtest.h>

#include "PaneLayout.h"
#include "SplitterRules.h"

namespace {

ob::SplitterExtents extents()
{
    ob::SplitterExtents e;
    e.clientWidth = 15000;
    e.clientHeight = 9000;
    e.statusBarHeight = 300;
    e.docHeaderHeight = 375;
    // Equals clientHeight less statusBarHeight, 9000 - 300, so the folder pane and the area right
    // of it end at the same height.
    e.folderPaneHeight = 8700;
    return e;
}

TEST(Splitters, DragAndReleaseClamps)
{
    const ob::SplitterExtents e = extents();
    // uvsCenter: at least 3000 while dragged, Wc - 75 at most; release keeps 60 free.
    EXPECT_EQ(ob::DragCenterVertical(100, e), 3000);
    EXPECT_EQ(ob::DragCenterVertical(16000, e), 15000 - 75);
    // Release allows more than drag at both ends: 16000 lands on 14940 instead of 14925, and -5 on
    // 0 instead of 3000.
    EXPECT_EQ(ob::ReleaseCenterVertical(16000, e), 15000 - 60);
    EXPECT_EQ(ob::ReleaseCenterVertical(-5, e), 0);
    ob::SplitterExtents narrow = e;
    narrow.clientWidth = 140;
    EXPECT_FALSE(ob::DragCenterVertical(100, narrow).has_value());
    // uhsCenter: A = 9000 - 60 - 300.
    EXPECT_EQ(ob::DragCenterHorizontal(10, e), 750);
    EXPECT_EQ(ob::DragCenterHorizontal(9000, e), 8640 - 690);
    EXPECT_EQ(ob::ReleaseCenterHorizontal(9999, e), 8640);
    // uhsBottom: Hs = 8700; drag between Hs/2 and Hs - 1080; release keeps 135.
    EXPECT_EQ(ob::DragBottom(100, e), 4350);
    EXPECT_EQ(ob::DragBottom(8600, e), 8700 - 1080);
    // The released value is the height left below the bar, not its position: 8700 - 8690 = 10 is
    // raised to 135, and 8700 - 0 is cut to half, 4350.
    EXPECT_EQ(ob::ReleaseBottom(8690, e), 135);
    EXPECT_EQ(ob::ReleaseBottom(0, e), 4350);
    ob::SplitterExtents low = e;
    low.clientHeight = 1800; // Hs 1500: Hs - 1080 < Hs / 2, both bounds Hs - 1080
    EXPECT_EQ(ob::DragBottom(0, low), 420);
    EXPECT_EQ(ob::DragBottom(1500, low), 420);
    // uhsFolder: 1020 .. F - 1020; the hint area never below 1020.
    EXPECT_EQ(ob::DragFolder(10, e), 1020);
    EXPECT_EQ(ob::DragFolder(8690, e), 8700 - 1020);
    // Measured from the bottom as well: 8700 - 8690 = 10 becomes 1020, and 8700 - 100 = 8600 is
    // cut to 7680.
    EXPECT_EQ(ob::ReleaseFolder(8690, e), 1020);
    EXPECT_EQ(ob::ReleaseFolder(100, e), 8700 - 1020);
    ob::SplitterExtents shortPane = e;
    shortPane.folderPaneHeight = 2000;
    // With 2000 the upper bound is 980, below the lower bound of 1020, so there is no range to
    // drag in.
    EXPECT_FALSE(ob::DragFolder(1000, shortPane).has_value());
    EXPECT_EQ(ob::ReleaseFolder(1000, shortPane), 1020); // the lower bound wins
}

ob::LayoutInput input(int mask)
{
    ob::LayoutInput in;
    in.clientWidth = 15000;
    in.clientHeight = 9000;
    in.statusBarHeight = 300;
    in.projectOpen = true;
    in.paneMask = mask;
    return in;
}

TEST(Layout, NoProjectHidesEverything)
{
    ob::LayoutInput in = input(7);
    in.projectOpen = false;
    const ob::MainLayout l = ob::ComputeMainLayout(in);
    EXPECT_FALSE(l.folderPane.visible);
    EXPECT_FALSE(l.docList.visible);
    EXPECT_FALSE(l.grid.visible);
    EXPECT_FALSE(l.fileList.visible);
    EXPECT_TRUE(l.workspaceBackground);
}

// In these cases bit 1 shows the list, bit 2 the grid and bit 4 the file list, and a splitter
// appears only between two visible neighbours. The detail header shows without any bit set, but
// gives way when the list stands alone.
TEST(Layout, PaneMasks)
{
    struct Case {
        int mask;
        bool list, centre, detailHeader, grid, bottom, files;
    } cases[] = {
        {0, false, false, true, false, false, false},
        {1, true, false, false, false, false, false},
        {3, true, true, true, true, false, false},
        {6, false, false, true, true, true, true},
        {7, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        const ob::MainLayout l = ob::ComputeMainLayout(input(c.mask));
        EXPECT_TRUE(l.folderPane.visible);
        EXPECT_TRUE(l.docHeader.visible);
        EXPECT_EQ(l.docList.visible, c.list) << c.mask;
        EXPECT_EQ(l.centerHorizontal.visible, c.centre) << c.mask;
        EXPECT_EQ(l.detailHeader.visible, c.detailHeader) << c.mask;
        EXPECT_EQ(l.grid.visible, c.grid) << c.mask;
        EXPECT_EQ(l.bottomSplitter.visible, c.bottom) << c.mask;
        EXPECT_EQ(l.fileList.visible, c.files) << c.mask;
    }
}

TEST(Layout, StackedPanesMeet)
{
    const ob::MainLayout l = ob::ComputeMainLayout(input(7));
    // The right-hand side starts after the folder pane, 5100 wide, and its 60 wide splitter.
    const double x0 = 5100 + 60;
    EXPECT_DOUBLE_EQ(l.docHeader.rect.left(), x0);
    EXPECT_EQ(l.photoPanel, QPointF(5160 + 16 * 15, 48 * 15));
    EXPECT_DOUBLE_EQ(l.docList.rect.bottom(), 2400);
    EXPECT_DOUBLE_EQ(l.centerHorizontal.rect.top(), 2400);
    EXPECT_DOUBLE_EQ(l.detailHeader.rect.top(), 2460);
    EXPECT_DOUBLE_EQ(l.grid.rect.top(), 2460 + 315);
    // Comes to 6795, and the bottom splitter must start exactly there.
    EXPECT_DOUBLE_EQ(l.grid.rect.bottom(), 9000 - 15 - 1890 - 300);
    EXPECT_DOUBLE_EQ(l.bottomSplitter.rect.top(), l.grid.rect.bottom());
    EXPECT_DOUBLE_EQ(l.fileList.rect.bottom(), 8700 - 30);
    // The list alone reaches the bottom.
    EXPECT_DOUBLE_EQ(ob::ComputeMainLayout(input(1)).docList.rect.bottom(), 8700);
    // The folder pane keeps its hint area under the tree.
    EXPECT_DOUBLE_EQ(l.folderSplitter.rect.top(), 8700 - 2700);
    // Only an upper limit: the tree may end above the splitter but must not run under it.
    EXPECT_LE(l.tree.rect.bottom(), l.folderSplitter.rect.top());
}

} // namespace
