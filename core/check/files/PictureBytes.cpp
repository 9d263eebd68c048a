#include "check/files/PictureBytes.h"

#include "basFileIO.h"

#include <QIODevice>

#include <cstring>

namespace ob {

namespace {

// A photo of a few megabytes is scanned in some tens of reads; the header of
// a small one and its end come in one.
constexpr qint64 kWindow = 64 * 1024;

} // namespace

PictureBytes::PictureBytes(qint64 size, ReadAt read)
    : size_(qMax<qint64>(size, 0))
    , readAt_(std::move(read))
{
}

PictureBytes PictureBytes::Of(QIODevice& device)
{
    return PictureBytes(device.size(), [&device](qint64 pos, char* to, qint64 n) -> qint64 {
        if (device.pos() != pos && !device.seek(pos))
            return 0;
        qint64 done = 0;
        while (done < n) {
            const qint64 got = device.read(to + done, n - done);
            if (got <= 0)
                break;
            done += got;
        }
        return done;
    });
}

PictureBytes PictureBytes::OfDescriptor(int fd, qint64 size)
{
    PictureBytes bytes(size, [fd](qint64 pos, char* to, qint64 n) { return ReadFullyAt(fd, to, n, pos); });
    bytes.fd_ = fd;
    return bytes;
}

qint64 PictureBytes::ReadInto(qint64 pos, char* to, qint64 n)
{
    if (pos < 0 || n <= 0 || pos >= size_)
        return 0;
    const qint64 got = readAt_(pos, to, qMin(n, size_ - pos));
    read_ += qMax<qint64>(got, 0);
    return qMax<qint64>(got, 0);
}

const uchar* PictureBytes::At(qint64 pos, qint64 n)
{
    qint64 available = 0;
    return From(pos, n, &available);
}

const uchar* PictureBytes::From(qint64 pos, qint64 n, qint64* available)
{
    *available = 0;
    if (pos < 0 || n <= 0 || pos > size_ || n > size_ - pos)
        return nullptr;
    const qint64 windowEnd = windowPos_ + windowLength_;
    if (pos < windowPos_ || pos + n > windowEnd) {
        // The bytes already held from pos on are kept, so that a part that
        // straddles the window's end is not read again.
        const qint64 kept = pos >= windowPos_ && pos < windowEnd ? windowEnd - pos : 0;
        // A window ahead of the bytes asked for serves a walk front to back;
        // a walk that jumps about the file (a TIFF's chain of directories and
        // tables) could read a window for every few bytes it needs. So once
        // as many bytes as the file holds have been read, a read takes only
        // the bytes asked for.
        const qint64 want = read_ < size_ ? qMin(qMax(n, kWindow), size_ - pos) : n;
        if (capacity_ < want) {
            std::unique_ptr<char[]> larger(new char[std::size_t(want)]);
            if (kept > 0)
                std::memcpy(larger.get(), window_.get() + (pos - windowPos_), std::size_t(kept));
            window_ = std::move(larger);
            capacity_ = want;
        } else if (kept > 0) {
            std::memmove(window_.get(), window_.get() + (pos - windowPos_), std::size_t(kept));
        }
        const qint64 got = readAt_(pos + kept, window_.get() + kept, want - kept);
        read_ += qMax<qint64>(got, 0);
        windowPos_ = pos;
        windowLength_ = kept + qMax<qint64>(got, 0);
        if (windowLength_ < n) {
            windowLength_ = 0;
            return nullptr;
        }
    }
    *available = windowPos_ + windowLength_ - pos;
    return reinterpret_cast<const uchar*>(window_.get()) + (pos - windowPos_);
}

} // namespace ob
