#include "basSortArrayLong.h"

#include <utility>

namespace ob {

namespace {

template <class Before>
void quickSort(std::vector<qint32>& a, int lo, int hi, Before before)
{
    // Recurse into the smaller side and loop on the larger, so a sorted input
    // cannot exhaust the stack.
    while (lo < hi) {
        // The median of the first, middle and last element moves to lo as the
        // pivot, so sorted and reversed input stay fast.
        const int mid = lo + (hi - lo) / 2;
        if (before(a[size_t(mid)], a[size_t(lo)]))
            std::swap(a[size_t(mid)], a[size_t(lo)]);
        if (before(a[size_t(hi)], a[size_t(lo)]))
            std::swap(a[size_t(hi)], a[size_t(lo)]);
        if (before(a[size_t(hi)], a[size_t(mid)]))
            std::swap(a[size_t(hi)], a[size_t(mid)]);
        std::swap(a[size_t(lo)], a[size_t(mid)]);
        const qint32 pivot = a[size_t(lo)];
        int j = lo + 1;
        int i = hi;
        for (;;) {
            while (j <= hi && before(a[size_t(j)], pivot))
                ++j;
            while (i > lo && before(pivot, a[size_t(i)]))
                --i;
            if (j >= i)
                break;
            std::swap(a[size_t(j)], a[size_t(i)]);
            ++j;
            --i;
        }
        std::swap(a[size_t(lo)], a[size_t(i)]);
        if (i - lo < hi - i) {
            quickSort(a, lo, i - 1, before);
            lo = i + 1;
        } else {
            quickSort(a, i + 1, hi, before);
            hi = i - 1;
        }
    }
}

} // namespace

void SortArrayLong(std::vector<qint32>& values, int first, int last, bool descending)
{
    if (values.empty())
        return;
    const int upper = int(values.size()) - 1;
    if (first < 0 || first > upper)
        first = 0;
    if (last < 0 || last > upper)
        last = upper;
    if (descending)
        quickSort(values, first, last, [](qint32 x, qint32 y) { return x > y; });
    else
        quickSort(values, first, last, [](qint32 x, qint32 y) { return x < y; });
}

} // namespace ob
