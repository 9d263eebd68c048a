#include "checkers/PhotoFilesAhead.h"

#include <sys/stat.h>

#include <algorithm>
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
    std::mutex lock;
    std::condition_variable changed;
    std::map<FileKey, Judged> files;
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
    State(std::size_t count, std::size_t first, const QString& root, PlaceOf placeOf,
          std::shared_ptr<JudgedFiles> judged)
        : count(count), root(root), placeOf(std::move(placeOf)), pictures(std::make_unique<Slot[]>(kWindow)),
          passAt(first), next(first), judged(judged ? std::move(judged) : NewJudgedFiles())
    {
    }

    void read();
    bool readOne(std::size_t i);
    bool judge(const RegularFile& file, const QString& path, ImageHeaderReader& image, bool& leftOff);
    bool waitForRoom(std::size_t index);
    bool enter();
    void opened(); // the reader's picture is open: it touches no place of the caller's again
    void closed();
    void stopAll();
    void waitUntil(const std::function<bool()>& done);

    std::size_t count;
    QString root;
    PlaceOf placeOf;
    std::unique_ptr<Slot[]> pictures;
    std::atomic<std::size_t> passAt; // the pictures before it are done with
    std::atomic<std::size_t> next;   // the picture the next free reader takes
    std::atomic<bool> stop{false};
    // Asked by Hold and Stop: a picture being decoded is left off.
    std::atomic<bool> leaveOff{false};
    std::mutex readGate;
    std::condition_variable pictureRead;
    std::mutex gate;
    std::condition_variable gateMoved;
    bool held = false;
    int finding = 0; // readers finding or opening a picture (they ask placeOf)
    int open = 0;    // readers from finding a picture to closing it
    std::shared_ptr<JudgedFiles> judged;
    std::size_t readers = 0;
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
    passAt.store(std::numeric_limits<std::size_t>::max());
    passAt.notify_all();
}

void PhotoFilesAhead::State::waitUntil(const std::function<bool()>& done)
{
    std::unique_lock lock(gate);
    gateMoved.wait(lock, done);
}

bool PhotoFilesAhead::State::enter()
{
    std::unique_lock lock(gate);
    gateMoved.wait(lock, [this] { return !held || stop.load(); });
    if (stop.load())
        return false;
    ++finding;
    ++open;
    return true;
}

void PhotoFilesAhead::State::opened()
{
    {
        const std::lock_guard lock(gate);
        --finding;
    }
    gateMoved.notify_all();
}

void PhotoFilesAhead::State::closed()
{
    {
        const std::lock_guard lock(gate);
        --open;
    }
    gateMoved.notify_all();
}

bool PhotoFilesAhead::State::waitForRoom(std::size_t index)
{
    for (;;) {
        const std::size_t at = passAt.load(std::memory_order_acquire);
        if (stop.load())
            return false;
        // The slot's last picture (index - kWindow) is one the pass is past.
        if (index < at || index - at < kWindow)
            return true;
        passAt.wait(at);
    }
}

bool PhotoFilesAhead::State::judge(const RegularFile& file, const QString& path, ImageHeaderReader& image,
                                   bool& leftOff)
{
    const FileKey key = KeyOf(file.status());
    JudgedFiles& j = *judged;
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

bool PhotoFilesAhead::State::readOne(std::size_t i)
{
    if (!waitForRoom(i))
        return false;
    Slot& slot = pictures[i % kWindow];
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
    {
        const std::lock_guard lock(readGate);
        slot.holds.store(i + 1, std::memory_order_release);
    }
    pictureRead.notify_all();
    return true;
}

void PhotoFilesAhead::State::read()
{
    for (;;) {
        const std::size_t i = next.fetch_add(1);
        if (i >= count || !readOne(i))
            return;
    }
}

PhotoFilesAhead::PhotoFilesAhead(std::size_t count, std::size_t first, const QString& root, PlaceOf placeOf,
                                 std::shared_ptr<JudgedFiles> judged)
    : state_(std::make_shared<State>(count, first, root, std::move(placeOf), std::move(judged)))
{
    const std::size_t cores = std::max(std::thread::hardware_concurrency(), 1u);
    const std::size_t asked = readerCount.load();
    const std::size_t left = count > first ? count - first : 0;
    const std::size_t readers = std::min<std::size_t>(asked ? asked : cores, left);
    try {
        for (std::size_t r = 0; r < readers; ++r) {
            running.fetch_add(1);
            try {
                // Each reader holds the state: one left decoding outlives the set.
                std::thread([state = state_] {
                    state->read();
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
    state_->waitUntil([s = state_.get()] { return s->finding == 0; });
}

void PhotoFilesAhead::Hold()
{
    std::unique_lock lock(state_->gate);
    state_->held = true;
    state_->leaveOff.store(true);
    state_->gateMoved.wait(lock, [s = state_.get()] { return s->finding == 0; });
}

void PhotoFilesAhead::Resume()
{
    {
        const std::lock_guard lock(state_->gate);
        state_->held = false;
        // Readers stopped (Finish) still leave off what they decode.
        state_->leaveOff.store(state_->stop.load());
    }
    state_->gateMoved.notify_all();
}

void PhotoFilesAhead::Stop()
{
    std::unique_lock lock(state_->gate);
    state_->held = true;
    state_->stop.store(true);
    state_->leaveOff.store(true);
    state_->gateMoved.wait(lock, [s = state_.get()] { return s->finding == 0; });
}

bool PhotoFilesAhead::Finish(const std::function<bool()>& whileWaiting)
{
    State& s = *state_;
    s.stopAll();
    for (;;) {
        {
            std::unique_lock lock(s.gate);
            if (s.gateMoved.wait_for(lock, kWaitStep, [&s] { return s.open == 0; }))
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
    return index < s.count && s.readers > 0 && s.pictures[index % kWindow].holds.load(std::memory_order_acquire) == index + 1;
}

const PhotoFilesAhead::Read* PhotoFilesAhead::Take(std::size_t index, const QString& place,
                                                   const std::function<bool()>& whileWaiting)
{
    State& s = *state_;
    if (index >= s.count || s.readers == 0 || s.stop.load() || index < s.passAt.load(std::memory_order_relaxed))
        return nullptr; // asked again for one it is past: its slot may hold another
    if (index > s.passAt.load(std::memory_order_relaxed)) {
        s.passAt.store(index, std::memory_order_release);
        s.passAt.notify_all();
    }
    State::Slot& slot = s.pictures[index % kWindow];
    const auto read = [&] { return slot.holds.load(std::memory_order_acquire) == index + 1; };
    for (;;) {
        {
            std::unique_lock lock(s.readGate);
            if (s.pictureRead.wait_for(lock, kWaitStep, read))
                break;
        }
        // Passed with no lock held: a question it puts holds the readers.
        if (whileWaiting && !whileWaiting())
            return nullptr;
    }
    return slot.usable && slot.place == place ? &slot.read : nullptr;
}

} // namespace ob::verify
