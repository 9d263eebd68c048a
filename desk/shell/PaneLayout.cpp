#include "PaneLayout.h"

#include <algorithm>

namespace ob {

namespace {

double nonNegative(double v)
{
    return std::max(v, 0.0);
}

QRectF rect(double x, double y, double w, double h)
{
    return {x, y, nonNegative(w), nonNegative(h)};
}

} // namespace

MainLayout ComputeMainLayout(const LayoutInput& in)
{
    MainLayout out;
    if (!in.projectOpen)
        return out; // everything but the bars hidden, workspace colour behind

    const double p = in.pixelWidth;
    const double q = in.pixelHeight;
    const double wc = in.clientWidth;
    const double hc = in.clientHeight;
    const double hs = hc - in.statusBarHeight;
    const int mask = in.paneMask;
    const LayoutSizes& s = in.sizes;
    const double fpw = s.folderPaneWidth;

    out.workspaceBackground = mask == 0;

    // Left side.
    out.centerVertical = {true, rect(fpw, 0, 60, hs)};
    out.folderPane = {true, rect(0, 0, fpw, hs)};
    const double treeTop = 405 + p;
    out.tree = {true, rect(2 * p, treeTop, fpw - 4 * p, hs - treeTop - 3 * q - s.hintAreaHeight)};
    const double treeBottom = out.tree.rect.bottom();
    double right = fpw - 3 * p;
    for (int i = in.folderButtons - 1; i >= 0; --i) {
        out.folderButtons[i] = rect(right - 285, 60 + 2 * q, 285, 285);
        right -= 285;
    }
    const double splitterTop = std::max(hs - s.hintAreaHeight, treeBottom + 3 * q);
    out.folderSplitter = {true, rect(out.tree.rect.left() + 3 * p, splitterTop, out.tree.rect.width() - 7 * p, 60)};
    const double iconTop = std::max(splitterTop + 60 + 8 * q, treeBottom);
    out.hintIcon = {true, rect(6 * p, iconTop, in.hintIconSize, in.hintIconSize)};
    const double textLeft = out.hintIcon.rect.right() + 6 * p;
    out.hintTitle = {true, rect(textLeft, iconTop + 7 * q, fpw - 16 * p - textLeft, in.hintIconSize - 7 * q)};
    const double textTop = out.hintIcon.rect.bottom() + 4 * q;
    out.hintText = {true, rect(6 * p, textTop, fpw - 16 * p - 6 * p, hs - 4 * p - textTop)};

    // Right side, stacked from the top.
    const double x0 = out.centerVertical.rect.right();
    const double w = wc - x0;
    double y = 0;
    out.docHeader = {true, rect(x0, y, w, in.docHeaderHeight)};
    out.photoPanel = QPointF(x0 + 16 * p, 48 * q);
    y += in.docHeaderHeight;

    if (mask & kPaneDocList) {
        const double bottom = mask == kPaneDocList ? hs : s.documentListBottom;
        out.docList = {true, rect(x0, y, w, bottom - y)};
        y = std::max(y, bottom);
    }
    if ((mask & kPaneDocList) && (mask & kPaneGrid)) {
        out.centerHorizontal = {true, rect(x0, y, w, 60)};
        y += 60;
    }
    out.detailHeader = {(mask & kPaneGrid) || mask == 0, rect(x0, y, w, hs - y)};
    const double stripHeight = 315;
    out.attachButton = rect(x0 + w - (stripHeight - q), y + q, stripHeight - q, stripHeight - q);
    out.detailHeaderLines = mask != 0 && mask != kPaneFiles;
    y += mask == kPaneFiles ? 2 * q : stripHeight;

    const bool files = mask & kPaneFiles;
    const double gridBottom = hc - q - (files ? s.fileAreaHeight : 0) - in.statusBarHeight;
    out.grid = {bool(mask & kPaneGrid), rect(x0 + 2 * p, y, w - 4 * p, gridBottom - y)};
    if (mask & kPaneGrid)
        y = std::max(y, gridBottom);
    out.bottomSplitter = {(mask & kPaneGrid) && files, rect(x0 + 2 * p, y, w - 4 * p, 60)};
    if (out.bottomSplitter.visible)
        y += 60;
    out.fileHeader = {files, rect(x0 + 2 * p, y, w - 4 * p, in.fileHeaderHeight)};
    y += in.fileHeaderHeight;
    out.fileList = {files, rect(x0 + 2 * p, y, w - 4 * p, hs - 2 * q - y)};
    return out;
}

} // namespace ob
