#include "checkers/PhotoFilesAhead.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <tuple>

#include "basRegularFile.h"

namespace ob::verify {

namespace {

// How often a pass waiting for a picture passes its check point.
constexpr auto kWaitStep = std::chrono::milliseconds(50);
// A reader takes the pictures in runs of at most this many, each a share of
// what is left (so that the last pictures, a few large drawings maybe, are
// still spread over every reader): one hand-off, and one wait for room, a
// run rather than a picture.
constexpr std::size_t kMostRun = 8;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

std::atomic<std::size_t> readerCount{0};
std::atomic<std::size_t> running{0};

// A file as the readers know it apart from another: its device, inode, size
// and modification time, from the status of the open file.
using FileKey = std::tuple<dev_t, ino_t, off_t, time_t, long>;

FileKey KeyOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

} // namespace

struct PhotoFilesAhead::JudgedFiles {
    // A file's verdict, once judged (decoding: a reader is judging it).
    struct Judged {
        bool decoding = true;
        bool loaded = false;
        ImageHeaderReader image;
    };
    // The files in shards of their own lock, so that readers judging other
    // files never wait on one another.
    struct Shard {
        std::mutex lock;
        std::condition_variable changed;
        std::map<FileKey, Judged> files;
    };
    std::array<Shard, 16> shards;
    Shard& of(const FileKey& key)
    {
        return shards[std::size_t(std::get<1>(key) ^ std::get<0>(key)) % shards.size()];
    }
};

std::shared_ptr<PhotoFilesAhead::JudgedFiles> PhotoFilesAhead::NewJudgedFiles()
{
    return std::make_shared<JudgedFiles>();
}

struct PhotoFilesAhead::State {
    struct Slot {
        QString place;
        Read read;
        bool usable = false;
        std::atomic<std::size_t> holds{0}; // index + 1 of the picture read into it
        // Held by the reader writing the slot: two pictures a window apart
        // may be taken by two readers at once.
        std::mutex writing;
    };
    // A reader waiting for room in the window: woken alone, once the pass
    // is far enough on for the rest of its run.
    struct RoomWait {
        std::condition_variable moved;
        std::size_t need = 0; // the place of the pass it waits for
        bool waiting = false;
    };
    State(std::size_t count, std::size_t first, const QString& root, PlaceOf placeOf,
          std::shared_ptr<JudgedFiles> judged, std::size_t readersWanted)
        : count(count), root(root), placeOf(std::move(placeOf)),
          window(std::clamp<std::size_t>(count > first ? count - first : 1, 1, kWindow)),
          pictures(std::make_unique<Slot[]>(window)),
          passAt(first), next(first), judged(judged ? std::move(judged) : NewJudgedFiles()),
          readersWanted(std::max<std::size_t>(readersWanted, 1)),
          roomWaits(std::make_unique<RoomWait[]>(this->readersWanted))
    {
    }

    void read(std::size_t reader);
    bool readOne(std::size_t reader, std::size_t i, std::size_t runLast);
    bool judge(const RegularFile& file, const QString& path, ImageHeaderReader& image, bool& leftOff);
    bool waitForRoom(std::size_t reader, std::size_t index, std::size_t runLast);
    void passMoved(std::size_t at);
    bool enter();
    void opened(); // the reader's picture is open: it touches no place of the caller's again
    void closed();
    void gateChanged();
    void stopAll();
    void waitUntil(const std::function<bool()>& done);

    std::size_t count;
    QString root;
    PlaceOf placeOf;
    // The slots: a window's, or one a picture of a set of fewer.
    std::size_t window;
    std::unique_ptr<Slot[]> pictures;
    std::atomic<std::size_t> passAt; // the pictures before it are done with
    std::atomic<std::size_t> next;   // the first picture no reader has taken
    std::atomic<bool> stop{false};
    // Asked by Hold and Stop: a picture being decoded is left off.
    std::atomic<bool> leaveOff{false};
    // The pass waiting for a picture: index + 1 of the one it waits for (0:
    // it waits for none), so that only the reader of that picture wakes it.
    std::mutex passGate;
    std::condition_variable pictureRead;
    std::atomic<std::size_t> passWaitsFor{0};
    // Readers finding or opening a picture (they ask placeOf), and readers
    // from finding a picture to closing it: counted without a lock, the gate
    // taken only while the readers are held or stopped and someone waits on
    // the counts.
    std::atomic<bool> held{false};
    std::atomic<int> finding{0};
    std::atomic<int> open{0};
    std::mutex gate;
    std::condition_variable gateMoved;
    std::shared_ptr<JudgedFiles> judged;
    std::size_t readers = 0; // started
    std::size_t readersWanted;
    // The readers waiting for room, each woken alone; roomWanted is the
    // least place of the pass one of them waits for (kNone: none waits).
    std::mutex roomGate;
    std::unique_ptr<RoomWait[]> roomWaits;
    std::atomic<std::size_t> roomWanted{kNone};
};

// A picture's reading as a probe: the file just opened is judged once per
// file (its verdict shared by every record that names it), and from then on
// the reader touches nothing of the caller's.
class AheadProbe : public IImageProbe {
public:
    AheadProbe(PhotoFilesAhead::State& state, ImageHeaderReader& image) : state_(state), image_(image) {}
    bool Load(const QString&) override { return false; } // only opened pictures are read
    bool LoadOpened(const RegularFile& file, const QString& path) override
    {
        finding = false;
        state_.opened();
        return state_.judge(file, path, image_, leftOff);
    }
    bool HasImage() const override { return image_.HasImage(); }
    double ScaleWidth() const override { return image_.ScaleWidth(); }
    double ScaleHeight() const override { return image_.ScaleHeight(); }
    int FormatCode() const override { return image_.FormatCode(); }
    bool Interrupted() const override { return image_.Interrupted(); }
    bool StoppedForSize() const override { return image_.StoppedForSize(); }

    bool finding = true;  // not opened yet
    bool leftOff = false; // left off while another reader judged the same file

private:
    PhotoFilesAhead::State& state_;
    ImageHeaderReader& image_;
};

void PhotoFilesAhead::State::stopAll()
{
    {
        const std::lock_guard lock(gate);
        stop.store(true);
        leaveOff.store(true);
    }
    gateMoved.notify_all();
    passAt.store(kNone);
    // Every reader waiting for room learns of the stop.
    {
        const std::lock_guard lock(roomGate);
        for (std::size_t r = 0; r < readersWanted; ++r) {
            roomWaits[r].waiting = false;
            roomWaits[r].moved.notify_one();
        }
        roomWanted.store(kNone);
    }
}

void PhotoFilesAhead::State::waitUntil(const std::function<bool()>& done)
{
    std::unique_lock lock(gate);
    gateMoved.wait(lock, done);
}

// The counts change without the gate; whoever waits on them (Hold, Stop,
// Finish, the set's end) has held or stopped the readers first, so the gate
// is taken and its waiters woken only then. A count changed while nobody
// waits costs no lock.
void PhotoFilesAhead::State::gateChanged()
{
    if (!held.load() && !stop.load())
        return;
    {
        const std::lock_guard lock(gate);
    }
    gateMoved.notify_all();
}

bool PhotoFilesAhead::State::enter()
{
    for (;;) {
        finding.fetch_add(1);
        open.fetch_add(1);
        // Seen after the counts: a Hold that set held before it looked at
        // them is seen here, or it saw these counts and waits for them.
        if (!held.load() && !stop.load())
            return true;
        open.fetch_sub(1);
        finding.fetch_sub(1);
        gateChanged();
        std::unique_lock lock(gate);
        gateMoved.wait(lock, [this] { return !held.load() || stop.load(); });
        if (stop.load())
            return false;
    }
}

void PhotoFilesAhead::State::opened()
{
    finding.fetch_sub(1);
    gateChanged();
}

void PhotoFilesAhead::State::closed()
{
    open.fetch_sub(1);
    gateChanged();
}

// The pass is at picture at: the readers waiting for that much room are
// woken, each alone, and no other.
void PhotoFilesAhead::State::passMoved(std::size_t at)
{
    if (at < roomWanted.load())
        return;
    const std::lock_guard lock(roomGate);
    std::size_t least = kNone;
    for (std::size_t r = 0; r < readersWanted; ++r) {
        RoomWait& w = roomWaits[r];
        if (!w.waiting)
            continue;
        if (w.need <= at) {
            w.waiting = false;
            w.moved.notify_one();
        } else {
            least = std::min(least, w.need);
        }
    }
    roomWanted.store(least);
}

bool PhotoFilesAhead::State::waitForRoom(std::size_t reader, std::size_t index, std::size_t runLast)
{
    // The slot's last picture (index - window) is one the pass is past.
    const auto roomFor = [this](std::size_t i, std::size_t at) { return i < at || i - at < window; };
    if (stop.load())
        return false;
    if (roomFor(index, passAt.load(std::memory_order_acquire)))
        return true;
    // None for this one: it waits until there is room for the rest of its
    // run, so that it is woken once for them all.
    const std::size_t need = runLast - window + 1;
    RoomWait& w = roomWaits[reader];
    std::unique_lock lock(roomGate);
    for (;;) {
        if (stop.load())
            return false;
        w.need = need;
        w.waiting = true;
        if (need < roomWanted.load())
            roomWanted.store(need);
        // Looked at after roomWanted is set: a pass that moved before it
        // did is seen here, one that moves after it wakes this reader.
        if (roomFor(runLast, passAt.load())) {
            w.waiting = false;
            return !stop.load();
        }
        w.moved.wait(lock);
    }
}

bool PhotoFilesAhead::State::judge(const RegularFile& file, const QString& path, ImageHeaderReader& image,
                                   bool& leftOff)
{
    const FileKey key = KeyOf(file.status());
    JudgedFiles::Shard& j = judged->of(key);
    std::unique_lock lock(j.lock);
    for (;;) {
        const auto it = j.files.find(key);
        if (it == j.files.end())
            break;
        if (!it->second.decoding) {
            // The verdict, asking this set's interruption from now on.
            image = it->second.image;
            image.SetInterrupt([this] { return leaveOff.load(); });
            return it->second.loaded;
        }
        // Another reader judges it: its verdict is this one's too. Asked
        // whether to leave off at the pace of a pass's wait.
        j.changed.wait_for(lock, kWaitStep);
        if (leaveOff.load()) {
            leftOff = true;
            return false;
        }
    }
    j.files[key] = JudgedFiles::Judged{};
    lock.unlock();
    bool loaded = false;
    try {
        loaded = image.LoadOpened(file, path);
    } catch (const std::bad_alloc&) {
        // Given back undecided, for a reader after it (or the pass) to judge.
        lock.lock();
        j.files.erase(key);
        lock.unlock();
        j.changed.notify_all();
        throw;
    }
    lock.lock();
    if (image.Interrupted()) {
        j.files.erase(key); // left off: judged again, by the pass
    } else {
        JudgedFiles::Judged& verdict = j.files[key];
        verdict.decoding = false;
        verdict.loaded = loaded;
        verdict.image = image;
        verdict.image.SetInterrupt({}); // kept past this set
    }
    lock.unlock();
    j.changed.notify_all();
    return loaded;
}

bool PhotoFilesAhead::State::readOne(std::size_t reader, std::size_t i, std::size_t runLast)
{
    if (!waitForRoom(reader, i, runLast))
        return false;
    Slot& slot = pictures[i % window];
    const std::lock_guard writing(slot.writing);
    // One the pass is past, or whose slot holds a later picture already, is
    // never asked for.
    if (i < passAt.load(std::memory_order_acquire) || slot.holds.load(std::memory_order_acquire) > i + 1)
        return true;
    if (!enter())
        return false;
    slot.place = placeOf(i);
    slot.usable = false;
    slot.read.seen = {};
    slot.read.opened = false;
    slot.read.read = {};
    bool stillFinding = true;
    if (!slot.place.isEmpty()) {
        AheadProbe probe(*this, slot.read.image);
        try {
            slot.read.seen = media::ResolveMediaEntry(slot.place, root);
            // What the pass would open: a regular file, itself or through a
            // link; anything else it never opens.
            if (!slot.read.seen.path.isEmpty() && slot.read.seen.isFile) {
                slot.read.image = ImageHeaderReader();
                slot.read.image.SetInterrupt([this] { return leaveOff.load(); });
                slot.read.read = ReadPicture(slot.read.seen.path, &probe);
                slot.read.opened = true;
                // A picture left off is read again by the pass.
                slot.usable = !slot.read.image.Interrupted() && !probe.leftOff;
            } else {
                slot.usable = true;
            }
        } catch (const std::bad_alloc&) {
            // Left to the pass, which reads the picture again and tells the
            // user when the memory is short there too.
            slot.usable = false;
        }
        stillFinding = probe.finding;
    }
    if (stillFinding)
        opened();
    closed();
    // Stored before the pass's wait is looked at: a pass that set its wait
    // before this store is seen here and woken; one that sets it after sees
    // the picture read.
    slot.holds.store(i + 1);
    if (passWaitsFor.load() == i + 1) {
        {
            const std::lock_guard lock(passGate);
        }
        pictureRead.notify_one();
    }
    return true;
}

void PhotoFilesAhead::State::read(std::size_t reader)
{
    for (;;) {
        // A run: a share of what is left, so that the pictures at the end
        // are spread over the readers however long each takes.
        std::size_t first = next.load();
        std::size_t run = 0;
        do {
            if (first >= count)
                return;
            run = std::clamp<std::size_t>((count - first) / (2 * readersWanted), 1, kMostRun);
        } while (!next.compare_exchange_weak(first, first + run));
        for (std::size_t i = first; i < first + run; ++i)
            if (!readOne(reader, i, first + run - 1))
                return;
    }
}

PhotoFilesAhead::PhotoFilesAhead(std::size_t count, std::size_t first, const QString& root, PlaceOf placeOf,
                                 std::shared_ptr<JudgedFiles> judged)
{
    const std::size_t cores = std::max(std::thread::hardware_concurrency(), 1u);
    const std::size_t asked = readerCount.load();
    const std::size_t left = count > first ? count - first : 0;
    const std::size_t readers = std::min<std::size_t>(asked ? asked : cores, left);
    state_ = std::make_shared<State>(count, first, root, std::move(placeOf), std::move(judged), readers);
    try {
        for (std::size_t r = 0; r < readers; ++r) {
            running.fetch_add(1);
            try {
                // Each reader holds the state: one left decoding outlives the set.
                std::thread([state = state_, r] {
                    state->read(r);
                    running.fetch_sub(1);
                }).detach();
            } catch (const std::system_error&) {
                running.fetch_sub(1);
                throw;
            }
            ++state_->readers;
        }
    } catch (const std::system_error&) {
        // No more threads to be had: those started read on; with none, the
        // pass reads every picture itself, as it does without readers (Take
        // answers null).
        if (state_->readers == 0)
            state_->stopAll();
    }
}

PhotoFilesAhead::~PhotoFilesAhead()
{
    state_->stopAll();
    // No reader asks placeOf (or opens a picture) once this returns.
    state_->waitUntil([s = state_.get()] { return s->finding.load() == 0; });
}

void PhotoFilesAhead::Hold()
{
    std::unique_lock lock(state_->gate);
    state_->held.store(true);
    state_->leaveOff.store(true);
    state_->gateMoved.wait(lock, [s = state_.get()] { return s->finding.load() == 0; });
}

void PhotoFilesAhead::Resume()
{
    {
        const std::lock_guard lock(state_->gate);
        state_->held.store(false);
        // Readers stopped (Finish) still leave off what they decode.
        state_->leaveOff.store(state_->stop.load());
    }
    state_->gateMoved.notify_all();
}

void PhotoFilesAhead::Stop()
{
    std::unique_lock lock(state_->gate);
    state_->held.store(true);
    state_->stop.store(true);
    state_->leaveOff.store(true);
    state_->gateMoved.wait(lock, [s = state_.get()] { return s->finding.load() == 0; });
}

bool PhotoFilesAhead::Finish(const std::function<bool()>& whileWaiting)
{
    State& s = *state_;
    s.stopAll();
    for (;;) {
        {
            std::unique_lock lock(s.gate);
            if (s.gateMoved.wait_for(lock, kWaitStep, [&s] { return s.open.load() == 0; }))
                return true;
        }
        // Passed with no lock held: a question it puts holds the readers.
        if (whileWaiting && !whileWaiting())
            return false;
    }
}

void PhotoFilesAhead::SetReaderCount(std::size_t readers) { readerCount.store(readers); }

std::size_t PhotoFilesAhead::RunningReaders() { return running.load(); }

bool PhotoFilesAhead::IsRead(std::size_t index) const
{
    const State& s = *state_;
    return index < s.count && s.readers > 0 && s.pictures[index % s.window].holds.load(std::memory_order_acquire) == index + 1;
}

const PhotoFilesAhead::Read* PhotoFilesAhead::Take(std::size_t index, const QString& place,
                                                   const std::function<bool()>& whileWaiting)
{
    State& s = *state_;
    if (index >= s.count || s.readers == 0 || s.stop.load() || index < s.passAt.load(std::memory_order_relaxed))
        return nullptr; // asked again for one it is past: its slot may hold another
    if (index > s.passAt.load(std::memory_order_relaxed)) {
        s.passAt.store(index);
        s.passMoved(index);
    }
    State::Slot& slot = s.pictures[index % s.window];
    const auto read = [&] { return slot.holds.load() == index + 1; };
    if (!read()) {
        // Set before the picture is looked at again: its reader, done after
        // this, sees it and wakes the pass; done before, the look sees it.
        s.passWaitsFor.store(index + 1);
        struct Cleared {
            std::atomic<std::size_t>& waitsFor;
            ~Cleared() { waitsFor.store(0); }
        } cleared{s.passWaitsFor};
        for (;;) {
            {
                std::unique_lock lock(s.passGate);
                if (s.pictureRead.wait_for(lock, kWaitStep, read))
                    break;
            }
            // Passed with no lock held: a question it puts holds the readers.
            if (whileWaiting && !whileWaiting())
                return nullptr;
        }
    }
    return slot.usable && slot.place == place ? &slot.read : nullptr;
}

} // namespace ob::verify
