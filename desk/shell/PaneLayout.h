#pragma once
// The main window's layout rule: from the client size, the pane mask and the
// four layout sizes, where every pane, header strip and splitter goes and
// which of them show (twips).

#include <QRectF>

namespace ob {

// Bits of PaneMask.
inline constexpr int kPaneDocList = 1;
inline constexpr int kPaneGrid = 2;
inline constexpr int kPaneFiles = 4;

struct LayoutSizes {
    double folderPaneWidth = 5100;
    double documentListBottom = 2400;
    double hintAreaHeight = 2700;
    double fileAreaHeight = 1890;
};

struct LayoutInput {
    double clientWidth = 0;
    double clientHeight = 0;
    double statusBarHeight = 0; // 0 when hidden
    double pixelWidth = 15;     // p: one pixel in twips
    double pixelHeight = 15;    // q
    double docHeaderHeight = 375;
    double fileHeaderHeight = 375;
    double hintIconSize = 480;
    int folderButtons = 2;
    bool projectOpen = false;
    int paneMask = 0;
    LayoutSizes sizes;
};

struct Pane {
    bool visible = false;
    QRectF rect;
};

struct MainLayout {
    Pane folderPane, centerVertical;
    Pane tree, folderSplitter, hintIcon, hintTitle, hintText;
    double separatorY = 405;
    QRectF folderButtons[2];
    Pane docHeader, docList, centerHorizontal, detailHeader, grid, bottomSplitter, fileHeader, fileList;
    QRectF attachButton;
    QPointF photoPanel; // top left of the photo panel, inside the right-hand pane
    bool detailHeaderLines = false;
    bool workspaceBackground = true; // the application-workspace colour behind the panes
};

MainLayout ComputeMainLayout(const LayoutInput& in);

} // namespace ob
