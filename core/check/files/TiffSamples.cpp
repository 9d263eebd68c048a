#include "check/files/TiffSamples.h"

#include <array>

#include "check/files/PictureBytes.h"
#include "check/files/TiffDirectory.h"

namespace ob {

namespace {

using Tag = TiffDirectory::Tag;

constexpr quint64 kLargest16 = 0xFFFF;
// The SampleFormat values libtiff names (unsigned to complex floating
// point), and the DataType ones it takes as a sample format (void to
// floating point).
constexpr quint64 kFirstSampleFormat = 1, kLastSampleFormat = 6, kLastDataType = 3;

// The value of a field of one value a sample into *value (left as it is
// when the page lacks the field); false when libtiff refuses the field: of
// no value, of fewer than one a sample when more than one, of a value past
// 16 bits or below 0 anywhere in it (libtiff reads them all), or unlike
// values over the samples.
bool OneASample(PictureBytes& file, const TiffDirectory& d, quint16 tag, quint64 samples,
                const std::function<bool(quint64)>& charge, quint64* value)
{
    const std::optional<TiffTable> table = d.IntegersAt(tag, file.Size());
    if (!table)
        return false;
    if (table->entry < 0)
        return true;
    if (table->count == 0 || (table->count != 1 && table->count < samples))
        return false;
    // Inside the file: the count times the size is no larger than the file.
    if (!table->inEntry && !charge(table->count * quint64(table->valueSize)))
        return false;
    // Read a part at a time, so that a long field sizes no buffer.
    std::array<quint64, 512> part;
    quint64 first = 0;
    for (quint64 k = 0; k < table->count; k += part.size()) {
        const std::size_t n = std::size_t(qMin<quint64>(part.size(), table->count - k));
        if (!d.Values(file, *table, k, n, part.data()))
            return false;
        if (k == 0)
            first = part[0];
        for (std::size_t i = 0; i < n; ++i) {
            if (part[i] > kLargest16 || (k + i < samples && part[i] != first))
                return false;
        }
    }
    *value = first;
    return true;
}

} // namespace

std::optional<quint64> TiffSampleBits(PictureBytes& file, const TiffDirectory& d, quint64 samples,
                                      const std::function<bool(quint64)>& charge)
{
    quint64 bits = 1, format = kFirstSampleFormat, dataType = 0, least = 0, most = 0;
    if (!OneASample(file, d, Tag::kBitsPerSample, samples, charge, &bits)
        || !OneASample(file, d, Tag::kMinSampleValue, samples, charge, &least)
        || !OneASample(file, d, Tag::kMaxSampleValue, samples, charge, &most)
        || !OneASample(file, d, Tag::kSampleFormat, samples, charge, &format)
        || !OneASample(file, d, Tag::kDataType, samples, charge, &dataType))
        return std::nullopt;
    if (format < kFirstSampleFormat || format > kLastSampleFormat || dataType > kLastDataType)
        return std::nullopt;
    return bits;
}

} // namespace ob
