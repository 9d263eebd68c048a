#include "checkers/PhotoFilesAhead.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <new>
#include <system_error>

#include <sys/stat.h>

namespace ob::verify {

namespace {

// A few readers keep ahead of the pass, which does little else per picture,
// without taking every core of the machine.
constexpr unsigned kMostReaders = 4;

} // namespace

PhotoFilesAhead::PhotoFilesAhead(std::size_t count, PlaceOf placeOf)
    : count_(count), placeOf_(std::move(placeOf)), slots_(std::make_unique<Slot[]>(kWindow))
{
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 2u);
    const std::size_t readers = std::min<std::size_t>({kMostReaders, cores - 1, count_});
    try {
        for (std::size_t r = 0; r < readers; ++r)
            readers_.emplace_back([this, r, readers] { readEvery(r, readers); });
    } catch (const std::system_error&) {
        // No thread to be had: the pass reads every picture itself, as it
        // does without readers (Take answers null).
        stop_.store(true);
        passAt_.store(std::numeric_limits<std::size_t>::max());
        passAt_.notify_all();
        readers_.clear();
    }
}

PhotoFilesAhead::~PhotoFilesAhead()
{
    stop_.store(true);
    passAt_.store(std::numeric_limits<std::size_t>::max());
    passAt_.notify_all();
    readers_.clear(); // joins
}

bool PhotoFilesAhead::waitForRoom(std::size_t index)
{
    for (;;) {
        const std::size_t at = passAt_.load(std::memory_order_acquire);
        if (stop_.load())
            return false;
        // The slot's last picture (index - kWindow) is one the pass is past.
        if (index < kWindow || index - kWindow < at)
            return true;
        passAt_.wait(at);
    }
}

void PhotoFilesAhead::readEvery(std::size_t first, std::size_t step)
{
    for (std::size_t i = first; i < count_; i += step) {
        if (!waitForRoom(i))
            return;
        Slot& slot = slots_[i % kWindow];
        slot.path = placeOf_(i);
        slot.usable = false;
        slot.read = Read();
        struct stat st {};
        // Only a regular file standing under its own name is opened here:
        // the pass looks at links and everything else itself.
        if (!slot.path.isEmpty() && ::lstat(QFile::encodeName(slot.path).constData(), &st) == 0
            && S_ISREG(st.st_mode)) {
            try {
                const RegularFile opened(slot.path, FileReadMode::NonBlocking);
                slot.read.fault = opened.fault();
                slot.read.hasStatus = opened.hasStatus();
                slot.read.modifiedMs = opened.hasStatus() ? opened.modifiedMs() : 0;
                slot.read.loaded = opened.isOpen() && slot.read.image.LoadOpened(opened, slot.path);
                slot.usable = true;
            } catch (const std::bad_alloc&) {
                // Left to the pass, which reads the picture again and tells
                // the user when the memory is short there too.
                slot.usable = false;
            }
        }
        slot.holds.store(i + 1, std::memory_order_release);
        slot.holds.notify_all();
    }
}

const PhotoFilesAhead::Read* PhotoFilesAhead::Take(std::size_t index, const QString& path)
{
    if (index >= count_ || readers_.empty() || index < passAt_.load(std::memory_order_relaxed))
        return nullptr; // asked again for one it is past: its slot may hold another
    if (index > passAt_.load(std::memory_order_relaxed)) {
        passAt_.store(index, std::memory_order_release);
        passAt_.notify_all();
    }
    Slot& slot = slots_[index % kWindow];
    for (;;) {
        const std::size_t holds = slot.holds.load(std::memory_order_acquire);
        if (holds == index + 1)
            break;
        slot.holds.wait(holds);
    }
    return slot.usable && slot.path == path ? &slot.read : nullptr;
}

} // namespace ob::verify
