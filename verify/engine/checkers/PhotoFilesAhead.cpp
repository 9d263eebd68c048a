#include "checkers/PhotoFilesAhead.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <new>
#include <system_error>

namespace ob::verify {

namespace {

// A few readers keep ahead of the pass, which does little else per picture,
// without taking every core of the machine.
constexpr unsigned kMostReaders = 4;
// How often a pass waiting for a picture passes its check point.
constexpr auto kWaitStep = std::chrono::milliseconds(50);

} // namespace

PhotoFilesAhead::PhotoFilesAhead(std::size_t count, std::size_t first, const QString& root, PlaceOf placeOf)
    : count_(count), root_(root), placeOf_(std::move(placeOf)), slots_(std::make_unique<Slot[]>(kWindow)),
      passAt_(first)
{
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 2u);
    const std::size_t left = count_ > first ? count_ - first : 0;
    const std::size_t readers = std::min<std::size_t>({kMostReaders, cores - 1, left});
    try {
        for (std::size_t r = 0; r < readers; ++r)
            readers_.emplace_back([this, first, r, readers] { readEvery(first + r, readers); });
    } catch (const std::system_error&) {
        // No thread to be had: the pass reads every picture itself, as it
        // does without readers (Take answers null).
        stopAll();
        readers_.clear();
    }
}

PhotoFilesAhead::~PhotoFilesAhead()
{
    stopAll();
    readers_.clear(); // joins
}

void PhotoFilesAhead::stopAll()
{
    {
        const std::lock_guard lock(gate_);
        stop_.store(true);
        leaveOff_.store(true);
    }
    gateMoved_.notify_all();
    passAt_.store(std::numeric_limits<std::size_t>::max());
    passAt_.notify_all();
}

void PhotoFilesAhead::Hold()
{
    std::unique_lock lock(gate_);
    held_ = true;
    leaveOff_.store(true);
    gateMoved_.wait(lock, [this] { return busy_ == 0; });
}

void PhotoFilesAhead::Resume()
{
    {
        const std::lock_guard lock(gate_);
        held_ = false;
        leaveOff_.store(false);
    }
    gateMoved_.notify_all();
}

void PhotoFilesAhead::Stop()
{
    std::unique_lock lock(gate_);
    held_ = true;
    stop_.store(true);
    leaveOff_.store(true);
    gateMoved_.wait(lock, [this] { return busy_ == 0; });
}

bool PhotoFilesAhead::enter()
{
    std::unique_lock lock(gate_);
    gateMoved_.wait(lock, [this] { return !held_ || stop_.load(); });
    if (stop_.load())
        return false;
    ++busy_;
    return true;
}

void PhotoFilesAhead::leave()
{
    {
        const std::lock_guard lock(gate_);
        --busy_;
    }
    gateMoved_.notify_all();
}

bool PhotoFilesAhead::waitForRoom(std::size_t index)
{
    for (;;) {
        const std::size_t at = passAt_.load(std::memory_order_acquire);
        if (stop_.load())
            return false;
        // The slot's last picture (index - kWindow) is one the pass is past.
        if (index < at || index - at < kWindow)
            return true;
        passAt_.wait(at);
    }
}

void PhotoFilesAhead::readEvery(std::size_t first, std::size_t step)
{
    for (std::size_t i = first; i < count_; i += step) {
        if (!waitForRoom(i) || !enter())
            return;
        Slot& slot = slots_[i % kWindow];
        slot.place = placeOf_(i);
        slot.usable = false;
        slot.read.seen = {};
        slot.read.opened = false;
        slot.read.read = {};
        if (!slot.place.isEmpty()) {
            try {
                slot.read.seen = media::ResolveMediaEntry(slot.place, root_);
                // What the pass would open: a regular file, itself or
                // through a link; anything else it never opens.
                if (!slot.read.seen.path.isEmpty() && slot.read.seen.isFile) {
                    slot.read.image = ImageHeaderReader();
                    slot.read.image.SetInterrupt([this] { return leaveOff_.load(); });
                    slot.read.read = ReadPicture(slot.read.seen.path, &slot.read.image);
                    slot.read.opened = true;
                }
                // A picture left off is read again by the pass.
                slot.usable = !slot.read.image.Interrupted();
            } catch (const std::bad_alloc&) {
                // Left to the pass, which reads the picture again and tells
                // the user when the memory is short there too.
                slot.usable = false;
            }
        }
        leave();
        {
            const std::lock_guard lock(readGate_);
            slot.holds.store(i + 1, std::memory_order_release);
        }
        pictureRead_.notify_all();
    }
}

const PhotoFilesAhead::Read* PhotoFilesAhead::Take(std::size_t index, const QString& place,
                                                   const std::function<bool()>& whileWaiting)
{
    if (index >= count_ || readers_.empty() || stop_.load() || index < passAt_.load(std::memory_order_relaxed))
        return nullptr; // asked again for one it is past: its slot may hold another
    if (index > passAt_.load(std::memory_order_relaxed)) {
        passAt_.store(index, std::memory_order_release);
        passAt_.notify_all();
    }
    Slot& slot = slots_[index % kWindow];
    const auto read = [&] { return slot.holds.load(std::memory_order_acquire) == index + 1; };
    for (;;) {
        {
            std::unique_lock lock(readGate_);
            if (pictureRead_.wait_for(lock, kWaitStep, read))
                break;
        }
        // Passed with no lock held: a question it puts holds the readers.
        if (whileWaiting && !whileWaiting())
            return nullptr;
    }
    return slot.usable && slot.place == place ? &slot.read : nullptr;
}

} // namespace ob::verify
