#pragma once
// The pictures of the photo check's file pass read on a few threads ahead of
// it, each at its place and by the pass's own steps: the name found below the
// medium's root as the pass finds it (letter case aside), and when a regular
// file stands there, the one read of it. The pass takes what was found and
// read of a picture when it looks for the picture at that place. The readers
// keep at most kWindow pictures ahead of the pass, so that a file of hundreds
// of thousands of photos holds no more. While the user is asked whether to
// stop they are held (no picture is open then, and after a yes none is ever
// opened: a large picture being decoded is left off, to the pass); before a
// disc question the pass ends them.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "check/files/ImageHeaderReader.h"
#include "checkers/PhotoPictureRead.h"
#include "media/LocateMediaFile.h"

namespace ob::verify {

class PhotoFilesAhead {
public:
    static constexpr std::size_t kWindow = 256;

    // What the pass would have learnt of one picture at its place.
    struct Read {
        media::MediaEntry seen; // what stands at the place (none: nothing)
        bool opened = false;    // a regular file stood there and was read
        PictureRead read;
        ImageHeaderReader image;
    };

    // The place of picture index (0-based, in the pass's order; empty: not
    // looked for). Called on the readers' threads: it may only read what
    // stays unchanged while the pass runs.
    using PlaceOf = std::function<QString(std::size_t index)>;

    // Reads the pictures from first to count - 1; root: the medium's root
    // below which names are found ignoring case.
    PhotoFilesAhead(std::size_t count, std::size_t first, const QString& root, PlaceOf placeOf);
    // Stops the readers; what they had not read is never read.
    ~PhotoFilesAhead();
    PhotoFilesAhead(const PhotoFilesAhead&) = delete;
    PhotoFilesAhead& operator=(const PhotoFilesAhead&) = delete;

    // What was found of picture index at place, waiting for it when it is
    // not read yet; null when the place differs or it was not read ahead.
    // Asked in rising order of index; the answer holds until the next call,
    // and the pictures before index are never asked for again. While it
    // waits, whileWaiting is called every few hundredths of a second (the
    // pass's check point, so that Cancel is answered while a reader decodes
    // a large picture); when it answers false, Take gives up and answers null.
    const Read* Take(std::size_t index, const QString& place, const std::function<bool()>& whileWaiting = {});

    // Hold: returns once no reader has a picture open, and none opens one
    // until Resume. Stop: the same for good.
    void Hold();
    void Resume();
    void Stop();

private:
    struct Slot {
        QString place;
        Read read;
        bool usable = false;
        std::atomic<std::size_t> holds{0}; // index + 1 of the picture read into it
    };
    void readEvery(std::size_t first, std::size_t step);
    // False when the pass ended first.
    bool waitForRoom(std::size_t index);
    // A reader's one picture between the two: false when it is not to start.
    bool enter();
    void leave();
    void stopAll();

    std::size_t count_;
    QString root_;
    PlaceOf placeOf_;
    std::unique_ptr<Slot[]> slots_;
    std::atomic<std::size_t> passAt_; // the pictures before it are done with
    std::atomic<bool> stop_{false};
    // Asked by Hold and Stop: a picture being decoded is left off.
    std::atomic<bool> leaveOff_{false};
    std::mutex readGate_;
    std::condition_variable pictureRead_;
    std::mutex gate_;
    std::condition_variable gateMoved_;
    bool held_ = false;
    int busy_ = 0; // readers between enter and leave
    std::vector<std::jthread> readers_;
};

} // namespace ob::verify
