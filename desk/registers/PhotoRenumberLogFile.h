#pragma once
// Reading and removing the photo program's renumbering log (PhotoRen.log):
// every failure is answered with its errno, so that the log is kept, and the
// user told why, instead of being taken as applied.

#include <QByteArray>
#include <QString>

#include <functional>

namespace ob {

// The whole log in out; 0, or the errno of the open or of the read that
// failed (EISDIR for a folder standing at the log's name). out is empty for
// anything that is neither a regular file nor a folder.
int ReadPhotoRenumberLog(const QString& path, QByteArray& out);
// Removes the log; 0, or the errno of the removal.
int RemovePhotoRenumberLog(const QString& path);

// For tests: a seam that returns an errno makes that step fail with it
// (Read is asked before each record is read).
enum class PhotoLogStep { Open, Read, Remove };
using PhotoLogSeam = std::function<int(PhotoLogStep step)>;
void SetPhotoLogSeam(PhotoLogSeam seam);

} // namespace ob
