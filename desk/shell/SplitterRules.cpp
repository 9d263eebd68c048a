/*
 * Clamps a bar's position to limits worked out from the window's extents; a release then yields
 * either that position or the space below the bar. Drag and release limits are written separately,
 * so changing one leaves the other as it was.
 */
#include "SplitterRules.h"

#include <algorithm>

namespace ob {

namespace {

// Lower bound first, then the upper one, as the bars always did: when the
// two cross, the upper bound wins.
double lowerThenUpper(double v, double lower, double upper)
{
    if (v < lower)
        v = lower;
    if (v > upper)
        v = upper;
    return v;
}

} // namespace

std::optional<double> DragCenterVertical(double left, const SplitterExtents& e)
{
    const double wc = e.clientWidth;
    if (wc / 2 < 75)
        return std::nullopt;
    // With wc 2000 the limits cross, 3000 against 1925, and the bar is held at 1925.
    return lowerThenUpper(left, 3000, wc - 75);
}

double ReleaseCenterVertical(double left, const SplitterExtents& e)
{
    return lowerThenUpper(left, 0, e.clientWidth - 60);
}

std::optional<double> DragCenterHorizontal(double top, const SplitterExtents& e)
{
    const double a = e.clientHeight - 60 - e.statusBarHeight;
    if (a / 2 < 75)
        return std::nullopt;
    return lowerThenUpper(top, 2 * e.docHeaderHeight, a - 690);
}

double ReleaseCenterHorizontal(double top, const SplitterExtents& e)
{
    return lowerThenUpper(top, 0, e.clientHeight - 60 - e.statusBarHeight);
}

double DragBottom(double top, const SplitterExtents& e)
{
    const double hs = e.usableHeight();
    double lower = hs / 2;
    double upper = hs - 1080;
    // Keeps the limits from crossing: hs 2000 gives 1000 and 920, so both become 920 and the bar
    // stays there.
    if (upper < lower)
        lower = upper;
    lower = std::max(lower, 0.0);
    upper = std::max(upper, 0.0);
    return lowerThenUpper(top, lower, upper);
}

double ReleaseBottom(double top, const SplitterExtents& e)
{
    const double hs = e.usableHeight();
    // For hs 3000, top 2900 is cut to 2865, leaving a height of 135.
    top = lowerThenUpper(top, hs / 2, hs - 135);
    top = std::max(top, 0.0);
    return std::max(hs - top, 0.0);
}

std::optional<double> DragFolder(double top, const SplitterExtents& e)
{
    const double f = e.folderPaneHeight;
    if (f / 2 < 1020)
        return std::nullopt;
    return lowerThenUpper(top, 1020, f - 1020);
}

double ReleaseFolder(double top, const SplitterExtents& e)
{
    const double f = e.folderPaneHeight;
    // Height below the bar: f 1500 and top 400 give 1100, cut to 480, then raised to 1020.
    double hint = f - top;
    if (hint > f - 1020)
        hint = f - 1020;
    if (hint < 1020)
        hint = 1020; // the lower bound wins
    return hint;
}

} // namespace ob
