#pragma once
// The pictures of the photo check's file pass read ahead of it on one reader
// a core, each at its place and by the pass's own steps: the name found below
// the medium's root as the pass finds it (letter case aside), and when a
// regular file stands there, the one read of it. A free reader takes a run
// of the next pictures not yet taken (a share of what is left, at most a
// few), so that the readers share the decoding by its work, however drawings
// and photos alternate in the list, and a hand-off costs less than the
// picture it hands over: a reader short of room waits once for its run, and
// is woken alone when the pass has made that room; the pass, waiting for a
// picture, is woken only by the reader of that picture. A file that
// several records name (the same device, inode, size and modification time)
// is decoded once, the others given its verdict. The pass takes what was
// found and read of a picture when it looks for the picture at that place.
// The readers keep at most kWindow pictures ahead of the pass, so that a file
// of hundreds of thousands of photos holds no more; as many as the pass
// takes in some milliseconds of small photos, so that a reader woken late
// on a busy machine is still ahead of it. While the user is asked
// whether to stop they are held (no picture is opened then, and after a yes
// none is ever opened: a picture being decoded is left off, to the pass);
// before a disc question the pass ends them (Finish). When the pass ends
// early, a decode that cannot be interrupted at once is left to finish on
// its reader and its result dropped, so that the pass need not wait for it.

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

#include "check/files/ImageHeaderReader.h"
#include "checkers/PhotoPictureRead.h"
#include "media/LocateMediaFile.h"

namespace ob::verify {

class PhotoFilesAhead {
public:
    static constexpr std::size_t kWindow = 2048;

    // What the pass would have learnt of one picture at its place.
    struct Read {
        media::MediaEntry seen; // what stands at the place (none: nothing)
        bool opened = false;    // a regular file stood there and was read
        PictureRead read;
        ImageHeaderReader image;
    };

    // The place of picture index (0-based, in the pass's order; empty: not
    // looked for). Called on the readers' threads, never after the reader
    // set is destroyed: it may only read what stays unchanged while the pass
    // runs.
    using PlaceOf = std::function<QString(std::size_t index)>;

    // The verdicts of the files one pass judged, shared by its reader sets,
    // so that a file named again after a disc question is not decoded again
    // (a file of another disc is another file: its device differs).
    struct JudgedFiles;
    static std::shared_ptr<JudgedFiles> NewJudgedFiles();

    // Reads the pictures from first to count - 1; root: the medium's root
    // below which names are found ignoring case; judged: the pass's verdicts
    // (none: the set's own).
    PhotoFilesAhead(std::size_t count, std::size_t first, const QString& root, PlaceOf placeOf,
                    std::shared_ptr<JudgedFiles> judged = {});
    // Stops the readers; what they had not read is never read, and a
    // picture being decoded is left to its reader, which drops it.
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
    // Whether picture index, one the pass has not taken yet, is read
    // already (a Take of it would not wait): what the readers have done
    // ahead of the pass, for its progress.
    bool IsRead(std::size_t index) const;

    // Hold: returns once no reader is finding or opening a picture, and none
    // opens one until Resume (one being decoded is left off). Stop: the same
    // for good. Finish: stops the readers and returns true once none holds a
    // picture open; while it waits (a piece that cannot be interrupted may
    // take a second), whileWaiting is called as Take calls it, and when it
    // answers false Finish gives up and answers false.
    void Hold();
    void Resume();
    void Stop();
    bool Finish(const std::function<bool()>& whileWaiting = {});

    // Tests: the readers of a set made from now on (0: one a core).
    static void SetReaderCount(std::size_t readers);
    // Tests: the readers of every set still running, left decoding ones too.
    static std::size_t RunningReaders();

    // What the set and its readers share (its own file's).
    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace ob::verify
