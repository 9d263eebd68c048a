#pragma once
// The fields a TIFF page gives once, or once a sample (BitsPerSample,
// MinSampleValue, MaxSampleValue, SampleFormat, DataType), read as libtiff
// reads them before it lays a page out: it takes one value, or at least one
// a sample, of an integer type, each within 16 bits and alike over the
// samples; and of SampleFormat and DataType only the values it names.

#include <QtGlobal>

#include <functional>
#include <optional>

namespace ob {

class PictureBytes;
class TiffDirectory;

// The bits of one sample of a page of `samples` samples (1 when the page
// gives none); none when libtiff refuses one of those fields, or when
// `charge` has no room for the bytes read outside their entries (it is
// asked before they are read).
std::optional<quint64> TiffSampleBits(PictureBytes& file, const TiffDirectory& d, quint64 samples,
                                      const std::function<bool(quint64)>& charge);

} // namespace ob
