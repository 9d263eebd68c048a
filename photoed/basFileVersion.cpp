#include "basFileVersion.h"

#include <QByteArrayView>
#include <QFile>

#include "basRegularFile.h"

namespace ob {

namespace {

constexpr char kSignature[] = {'\xBD', '\x04', '\xEF', '\xFE'};
constexpr char kStructVersion[] = {'\x00', '\x00', '\x01', '\x00'};
// Signature, structure version and the two file-version words.
constexpr qsizetype kBlockHead = 16;

quint32 le32(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

} // namespace

bool GetFileVersion(const QString& path, FileVersion& version)
{
    // Opened only as a regular file: a FIFO under the name would wait for a
    // writer that never comes.
    QFile file;
    if (!OpenRegularFile(file, path) || file.size() < kBlockHead)
        return false;
    // Mapped rather than read: an installed program may be large and the block
    // usually sits near its end.
    const uchar* data = file.map(0, file.size());
    if (!data)
        return false;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), file.size());
    const QByteArrayView signature(kSignature, sizeof kSignature);
    const QByteArrayView structVersion(kStructVersion, sizeof kStructVersion);
    bool found = false;
    for (qsizetype at = bytes.indexOf(signature); at >= 0 && at + kBlockHead <= bytes.size();
         at = bytes.indexOf(signature, at + 1)) {
        if (bytes.sliced(at + 4, 4) != structVersion)
            continue;
        const quint32 ms = le32(data + at + 8);
        const quint32 ls = le32(data + at + 12);
        version = FileVersion{int(ms >> 16), int(ms & 0xFFFF), int(ls >> 16), int(ls & 0xFFFF)};
        found = true;
        break;
    }
    file.unmap(const_cast<uchar*>(data));
    return found;
}

} // namespace ob
