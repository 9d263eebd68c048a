#pragma once
// The pictures of the photo check's file pass read on a few threads ahead of
// it, each where the pass looks for it first and by the same steps: one
// status call on the name, so that nothing but a regular file is opened; the
// open, whose own status gives the date; the picture's header. The pass
// takes what was read of a picture when it finds it at that place, and looks
// at anything else itself. The readers keep at most kWindow pictures ahead of
// the pass, so that a file of hundreds of thousands of photos holds no more.

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "basRegularFile.h"
#include "check/files/ImageHeaderReader.h"

namespace ob::verify {

class PhotoFilesAhead {
public:
    static constexpr std::size_t kWindow = 256;

    // What the pass would have learnt of one picture.
    struct Read {
        FileOpenFault fault = FileOpenFault::Missing; // of the open
        bool hasStatus = false;
        qint64 modifiedMs = 0;
        bool loaded = false; // its header was read from the open file
        ImageHeaderReader image;
    };

    // Where picture index (0-based, in the pass's order) is looked for first
    // (empty: not read ahead). Called on the readers' threads: it may only
    // read what stays unchanged while the pass runs.
    using PlaceOf = std::function<QString(std::size_t index)>;

    PhotoFilesAhead(std::size_t count, PlaceOf placeOf);
    // Stops the readers; what they had not read is never read.
    ~PhotoFilesAhead();
    PhotoFilesAhead(const PhotoFilesAhead&) = delete;
    PhotoFilesAhead& operator=(const PhotoFilesAhead&) = delete;

    // What was read of picture index at path, waiting for it when it is not
    // read yet; null when it was looked for elsewhere or not read ahead
    // (nothing there, a link, a folder). Asked in rising order of index; the
    // answer holds until the next call, and the pictures before index are
    // never asked for again.
    const Read* Take(std::size_t index, const QString& path);

private:
    struct Slot {
        QString path;
        Read read;
        bool usable = false;
        std::atomic<std::size_t> holds{0}; // index + 1 of the picture read into it
    };
    void readEvery(std::size_t first, std::size_t step);
    // False when the pass ended first.
    bool waitForRoom(std::size_t index);

    std::size_t count_;
    PlaceOf placeOf_;
    std::unique_ptr<Slot[]> slots_;
    std::atomic<std::size_t> passAt_{0}; // the pictures before it are done with
    std::atomic<bool> stop_{false};
    std::vector<std::jthread> readers_;
};

} // namespace ob::verify
