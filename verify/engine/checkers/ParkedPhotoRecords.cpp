#include "checkers/ParkedPhotoRecords.h"

#include "photo/CPicInfo2s.h"

#include <algorithm>
#include <array>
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
    // Texts from XML hold no NUL, so one ends each field.
    QByteArray packed;
    for (const QString* field : fieldsOf(record)) {
        packed += field->toUtf8();
        packed += '\0';
    }
    // A record starts inside its block's first kBlockBytes (one larger than a
    // block has a block of its own).
    if (blocks_.empty() || (!blocks_.back().isEmpty() && blocks_.back().size() + packed.size() > kBlockBytes)) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlockBytes, packed.size()));
    }
    QByteArray& block = blocks_.back();
    const qint64 at = qint64(blocks_.size() - 1) * kBlockBytes + block.size();
    block += packed;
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
        const qsizetype n = qstrlen(p);
        *field = QString::fromUtf8(p, n);
        p += n + 1;
    }
    return record;
}

void ParkedPhotoRecords::Clear()
{
    blocks_.clear();
    at_.clear();
}

} // namespace ob::verify
