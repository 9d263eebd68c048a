#pragma once
// The pictures of the photo check's file pass read on a few threads ahead of
// it, each where the pass looks for it first and by the same steps: one
// status call on the name, so that nothing but a regular file is opened; the
// open, whose own status gives the date; the picture's header. The pass
// takes what was read of a picture when it finds it at that place, and looks
// at anything else itself.

#include <QString>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "basRegularFile.h"
#include "check/files/ImageHeaderReader.h"

namespace ob::verify {

class PhotoFilesAhead {
public:
    // What the pass would have learnt of one picture.
    struct Read {
        FileOpenFault fault = FileOpenFault::Missing; // of the open
        bool hasStatus = false;
        qint64 modifiedMs = 0;
        bool loaded = false; // its header was read from the open file
        ImageHeaderReader image;
    };

    // paths: where each picture of the pass is looked for first, in the
    // pass's order (empty: not read ahead).
    explicit PhotoFilesAhead(std::vector<QString> paths);
    // Stops the readers; what they had not read is never read.
    ~PhotoFilesAhead();
    PhotoFilesAhead(const PhotoFilesAhead&) = delete;
    PhotoFilesAhead& operator=(const PhotoFilesAhead&) = delete;

    // What was read of picture index (0-based) at path, waiting for it when
    // it is not read yet; null when it was looked for elsewhere or not read
    // ahead (nothing there, a link, a folder).
    const Read* Take(std::size_t index, const QString& path);

private:
    struct Slot {
        Read read;
        bool usable = false;
        std::atomic<bool> done{false};
    };
    void readEvery(std::size_t first, std::size_t step);

    std::vector<QString> paths_;
    std::unique_ptr<Slot[]> slots_;
    std::atomic<bool> stop_{false};
    std::vector<std::jthread> readers_;
};

} // namespace ob::verify
