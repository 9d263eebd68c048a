#pragma once
// The bytes of a picture file as its header readers walk it: read in windows
// front to back, so that a header and the data behind it cost one read, a
// scan through a photo's data reads each byte once, and nothing past the
// file's size is ever asked for (a length taken from the file cannot make a
// large buffer). A walk that jumps about the file reads no more than the
// file's size in windows, then only the bytes it asks for.

#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;

namespace ob {

class PictureBytes {
public:
    // Reads n bytes at pos into to; the count read, less at the end or on a fault.
    using ReadAt = std::function<qint64(qint64 pos, char* to, qint64 n)>;

    PictureBytes(qint64 size, ReadAt read);
    // The bytes of an open device (seeked as needed).
    static PictureBytes Of(QIODevice& device);
    // The bytes of an open file descriptor of a file of size bytes (read at
    // positions, the descriptor's own position untouched).
    static PictureBytes OfDescriptor(int fd, qint64 size);

    qint64 Size() const { return size_; }
    // The open descriptor the bytes are read from (OfDescriptor), -1 for any other.
    int Descriptor() const { return fd_; }
    // n bytes at pos, valid until the next call; null when the file ends
    // before them or the read fails.
    const uchar* At(qint64 pos, qint64 n);
    // At(pos, n), with how many bytes from pos the window holds (at least n):
    // a scan goes on through them without asking again.
    const uchar* From(qint64 pos, qint64 n, qint64* available);
    // Reads up to n bytes at pos straight into to, past the window (for a
    // reader with buffers of its own); the count read, less at the end or
    // on a fault.
    qint64 ReadInto(qint64 pos, char* to, qint64 n);

private:
    qint64 size_;
    ReadAt readAt_;
    int fd_ = -1;
    // Left uninitialised: every byte used is read first.
    std::unique_ptr<char[]> window_;
    qint64 capacity_ = 0;
    qint64 windowPos_ = 0;
    qint64 windowLength_ = 0;
    qint64 read_ = 0; // bytes read so far
};

} // namespace ob
