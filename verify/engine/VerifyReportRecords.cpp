#include "VerifyReportRecords.h"

#include <map>
#include <utility>

namespace ob::verify {

namespace {
std::map<MediaFile, ReportRecordReader>& readers()
{
    static std::map<MediaFile, ReportRecordReader> r;
    return r;
}
} // namespace

void SetReportRecordReader(MediaFile file, ReportRecordReader reader) { readers()[file] = reader; }

int ReportRecordKind(MediaFile file)
{
    switch (file) {
    case MediaFile::DrawingS: return 1;
    case MediaFile::Meet: return 2;
    case MediaFile::Plan: return 3;
    case MediaFile::DrawingF: return 4;
    case MediaFile::Photo: return 5;
    case MediaFile::Othrs: return 6;
    case MediaFile::Facility: return 7;
    default: return 0;
    }
}

report::ReportRecords ReportRecordsOf(const CCheckXML& run)
{
    report::ReportRecords records;
    for (const auto& [file, reader] : readers()) {
        const int kind = ReportRecordKind(file);
        const std::shared_ptr<void> collection = run.Records(file);
        if (kind > 0 && reader && collection)
            reader(collection.get(), records.kinds[std::size_t(kind)]);
    }
    return records;
}

std::vector<report::ReportCategory> NotCheckedCategories(const CCheckXML& run)
{
    using report::ReportCategory;
    static const std::pair<MediaFile, ReportCategory> categories[] = {
        {MediaFile::IndexC, ReportCategory::Index}, {MediaFile::DrawingS, ReportCategory::DrawingS},
        {MediaFile::Meet, ReportCategory::Meet},    {MediaFile::Plan, ReportCategory::Plan},
        {MediaFile::DrawingF, ReportCategory::DrawingF}, {MediaFile::Othrs, ReportCategory::Othrs},
        {MediaFile::Facility, ReportCategory::Facility}, {MediaFile::Photo, ReportCategory::Photo},
    };
    std::vector<ReportCategory> notChecked;
    for (const auto& [file, category] : categories)
        if (run.IsCheck(file) && !run.Begun(file))
            notChecked.push_back(category);
    return notChecked;
}

} // namespace ob::verify
