#include "checkers/ParkedPhotoRecords.h"

#include "photo/CPicInfo2s.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace ob::verify {

namespace {

// Every text the result window lists of a photo (both layouts), in one order.
constexpr int kFields = 17;

template <class Record>
auto fieldsOf(Record& r)
{
    using Field = std::conditional_t<std::is_const_v<Record>, const QString*, QString*>;
    return std::array<Field, kFields>{&r.SerialNo,    &r.PicFileName,  &r.PicFileNameJP, &r.MediaNo,   &r.PicFileMIME,
                                      &r.PicFileNote, &r.Folder1,      &r.Folder2,       &r.Folder3,   &r.Folder4,
                                      &r.Folder5,     &r.PicFileTitle, &r.Place,         &r.ShootDate, &r.ManagedVal,
                                      &r.StateNote,   &r.ContractorNote};
}

} // namespace

void ParkedPhotoRecords::Park(const CPicInfo2& record)
{
    if (record.picid < 1)
        return;
    // Each field is its length in UTF-16 units and the units as they stand:
    // copied into the block without a conversion or a buffer of its own.
    const auto fields = fieldsOf(record);
    qsizetype packed = 0;
    for (const QString* field : fields)
        packed += qsizetype(sizeof(qsizetype)) + field->size() * qsizetype(sizeof(QChar));
    // A record starts inside its block's first kBlockBytes (one larger than a
    // block has a block of its own).
    if (blocks_.empty() || (!blocks_.back().isEmpty() && blocks_.back().size() + packed > kBlockBytes)) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlockBytes, packed));
    }
    QByteArray& block = blocks_.back();
    const qint64 at = qint64(blocks_.size() - 1) * kBlockBytes + block.size();
    for (const QString* field : fields) {
        const qsizetype units = field->size();
        block.append(reinterpret_cast<const char*>(&units), qsizetype(sizeof units));
        block.append(reinterpret_cast<const char*>(field->constData()), units * qsizetype(sizeof(QChar)));
    }
    if (at_.size() < size_t(record.picid))
        at_.resize(size_t(record.picid), -1);
    at_[size_t(record.picid - 1)] = at;
}

bool ParkedPhotoRecords::Has(int picid) const
{
    return picid >= 1 && size_t(picid) <= at_.size() && at_[size_t(picid - 1)] >= 0;
}

std::shared_ptr<CPicInfo2> ParkedPhotoRecords::Restore(int picid) const
{
    if (!Has(picid))
        return nullptr;
    const qint64 at = at_[size_t(picid - 1)];
    const QByteArray& block = blocks_[size_t(at / kBlockBytes)];
    const char* p = block.constData() + at % kBlockBytes;
    auto record = std::make_shared<CPicInfo2>();
    record->Key = CPicInfo2s::KeyOf(picid);
    record->picid = picid;
    for (QString* field : fieldsOf(*record)) {
        qsizetype units = 0;
        std::memcpy(&units, p, sizeof units);
        p += sizeof units;
        if (units > 0) {
            *field = QString(units, Qt::Uninitialized);
            std::memcpy(field->data(), p, std::size_t(units) * sizeof(QChar));
            p += units * qsizetype(sizeof(QChar));
        }
    }
    return record;
}

void ParkedPhotoRecords::Clear()
{
    blocks_.clear();
    at_.clear();
}

} // namespace ob::verify
