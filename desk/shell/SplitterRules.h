#pragma once
// Where the four splitter bars of the main window may go while dragged and
// the layout size each gives on release (all twips). A drag step gives no
// value when the splitter must not move at all.

#include <optional>

namespace ob {

struct SplitterExtents {
    double clientWidth = 0;      // Wc
    double clientHeight = 0;     // Hc
    double statusBarHeight = 0;  // 0 when the status bar is hidden
    double docHeaderHeight = 0;  // the document header strip
    double folderPaneHeight = 0; // F

    double usableHeight() const { return clientHeight - statusBarHeight; } // Hs
};

// uvsCenter: the left edge.
std::optional<double> DragCenterVertical(double left, const SplitterExtents& e);
double ReleaseCenterVertical(double left, const SplitterExtents& e); // FolderPaneWidth

// uhsCenter: the top edge.
std::optional<double> DragCenterHorizontal(double top, const SplitterExtents& e);
double ReleaseCenterHorizontal(double top, const SplitterExtents& e); // DocumentListBottom

// uhsBottom: the top edge.
double DragBottom(double top, const SplitterExtents& e);
double ReleaseBottom(double top, const SplitterExtents& e); // FileAreaHeight

// uhsFolder: the top edge within the folder pane.
std::optional<double> DragFolder(double top, const SplitterExtents& e);
double ReleaseFolder(double top, const SplitterExtents& e); // HintAreaHeight

} // namespace ob
