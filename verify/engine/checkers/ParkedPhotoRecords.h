#pragma once
// The photo records a check holds while its file pass runs, packed. A photo
// whose elements are clean is only shown by the result window when the pass
// then reports its picture, so until then it keeps just the texts that window
// lists, in shared blocks: held whole, the records of a photo file of a whole
// project took four times the file.

#include <QByteArray>

#include <memory>
#include <vector>

#include "photo/CPicInfo2.h"

namespace ob::verify {

class ParkedPhotoRecords {
public:
    // Keeps the listed texts of record under its picid (1 and up).
    void Park(const CPicInfo2& record);
    bool Has(int picid) const;
    // A record holding the listed texts again; null when picid was not parked.
    std::shared_ptr<CPicInfo2> Restore(int picid) const;
    void Clear();

private:
    static constexpr qsizetype kBlockBytes = 1 << 20;
    std::vector<QByteArray> blocks_;
    // Per picid - 1: block and offset packed as block * kBlockBytes + offset;
    // -1 for a photo not parked.
    std::vector<qint64> at_;
};

} // namespace ob::verify
