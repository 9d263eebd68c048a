#include "checkers/PhotoFilesAhead.h"

#include <QFile>

#include <algorithm>
#include <new>
#include <system_error>

#include <sys/stat.h>

namespace ob::verify {

namespace {

// A few readers keep well ahead of the pass, which does little else per
// picture, without taking every core of the machine.
constexpr unsigned kMostReaders = 4;

} // namespace

PhotoFilesAhead::PhotoFilesAhead(std::vector<QString> paths)
    : paths_(std::move(paths)), slots_(std::make_unique<Slot[]>(paths_.size()))
{
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 2u);
    const std::size_t readers = std::min<std::size_t>({kMostReaders, cores - 1, paths_.size()});
    try {
        for (std::size_t r = 0; r < readers; ++r)
            readers_.emplace_back([this, r, readers] { readEvery(r, readers); });
    } catch (const std::system_error&) {
        // No thread to be had: the pass reads every picture itself, as it
        // does without readers (Take answers null).
        stop_.store(true, std::memory_order_relaxed);
        readers_.clear();
    }
}

PhotoFilesAhead::~PhotoFilesAhead()
{
    stop_.store(true, std::memory_order_relaxed);
    readers_.clear(); // joins
}

void PhotoFilesAhead::readEvery(std::size_t first, std::size_t step)
{
    for (std::size_t i = first; i < paths_.size(); i += step) {
        if (stop_.load(std::memory_order_relaxed))
            return;
        Slot& slot = slots_[i];
        const QString& path = paths_[i];
        struct stat st {};
        // Only a regular file standing under its own name is opened here:
        // the pass looks at links and everything else itself.
        if (!path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            try {
                const RegularFile opened(path, FileReadMode::NonBlocking);
                slot.read.fault = opened.fault();
                slot.read.hasStatus = opened.hasStatus();
                slot.read.modifiedMs = opened.hasStatus() ? opened.modifiedMs() : 0;
                slot.read.loaded = opened.isOpen() && slot.read.image.LoadOpened(opened, path);
                slot.usable = true;
            } catch (const std::bad_alloc&) {
                // Left to the pass, which reads the picture again and tells
                // the user when the memory is short there too.
                slot.usable = false;
            }
        }
        slot.done.store(true, std::memory_order_release);
        slot.done.notify_one();
    }
}

const PhotoFilesAhead::Read* PhotoFilesAhead::Take(std::size_t index, const QString& path)
{
    if (index >= paths_.size() || readers_.empty() || paths_[index] != path)
        return nullptr;
    Slot& slot = slots_[index];
    slot.done.wait(false, std::memory_order_acquire);
    return slot.usable ? &slot.read : nullptr;
}

} // namespace ob::verify
