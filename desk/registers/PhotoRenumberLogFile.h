#pragma once
// Reading and removing the photo program's renumbering log (PhotoRen.log):
// every failure is answered with its errno and its reason, so that the log is
// kept, and the user told why, instead of being taken as applied.

#include <QByteArray>
#include <QString>

#include <functional>

namespace ob {

// Records are 8 bytes; a log longer than this many bytes (8 M records, far
// beyond any project's photos) is refused before any memory is taken for it.
constexpr qint64 kPhotoLogMaxBytes = qint64(64) * 1024 * 1024;

struct PhotoLogRead {
    int error = 0; // errno of the step that failed; 0 when read
    QString why;   // that failure in the user's words; empty when read
};

// The whole log in out, or why it could not be read: ENOENT when it is gone,
// EISDIR for a folder at its name, EINVAL for a FIFO, device or socket (never
// waited on), EFBIG above kPhotoLogMaxBytes. A log whose length is no whole
// number of records is the photo program's unfinished write and cannot be
// applied: it reads as empty (0), unread.
PhotoLogRead ReadPhotoRenumberLog(const QString& path, QByteArray& out);
// Removes the log; 0, or the errno of the removal.
int RemovePhotoRenumberLog(const QString& path);

// For tests: a seam that returns an errno makes that step fail with it
// (Read is asked once, before the log is read in one call).
enum class PhotoLogStep { Open, Read, Remove };
using PhotoLogSeam = std::function<int(PhotoLogStep step)>;
void SetPhotoLogSeam(PhotoLogSeam seam);

} // namespace ob
