#include "check/files/PictureMemory.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ob {

namespace {

struct Pool {
    std::mutex lock;
    std::condition_variable freed;
    quint64 reserved = 0;
};

// Never destroyed: a reading left to finish on a reader of its own may end
// after the program's statics are gone.
Pool& pool()
{
    static Pool* const p = new Pool;
    return *p;
}

// A reading waiting for room asks whether it is still wanted at this pace.
constexpr auto kAskEvery = std::chrono::milliseconds(20);

} // namespace

PictureMemory::Room::~Room() { Take(0, {}); }

bool PictureMemory::Room::Take(quint64 bytes, const std::function<bool()>& stillWanted)
{
    Pool& p = pool();
    std::unique_lock hold(p.lock);
    if (bytes_ > 0) {
        p.reserved -= bytes_;
        bytes_ = 0;
        p.freed.notify_all();
    }
    if (bytes == 0)
        return true;
    if (bytes > kBytes)
        return false;
    while (p.reserved + bytes > kBytes) {
        if (p.freed.wait_for(hold, kAskEvery) == std::cv_status::timeout && stillWanted) {
            // Asked with no lock held: it may take its time.
            hold.unlock();
            const bool wanted = stillWanted();
            hold.lock();
            if (!wanted)
                return false;
        }
    }
    p.reserved += bytes;
    bytes_ = bytes;
    return true;
}

quint64 PictureMemory::Reserved()
{
    const std::lock_guard hold(pool().lock);
    return pool().reserved;
}

} // namespace ob
