#pragma once
// The records of a run as the result window's record lists read them. The
// driver keeps each checker's collection as it is; the checker that fills a
// collection installs the reader that turns it into report records (fields by
// column id, item 1 first; the others file's documents by number).

#include <QHash>

#include "CCheckXML.h"
#include "report/ReportModel.h"

namespace ob::verify {

using ReportRecordReader = void (*)(const void* collection, QHash<int, report::ReportRecord>& records);

// The reader of a file's collection (null: its records are not listed).
void SetReportRecordReader(MediaFile file, ReportRecordReader reader);

// The record list kind of a file (1 order drawings … 7 facility; 0 the index file).
int ReportRecordKind(MediaFile file);

// Every collection of the run that has a reader, by record list kind.
report::ReportRecords ReportRecordsOf(const CCheckXML& run);

// The categories of the files the user chose that the run never came to,
// having stopped before them: their counts say nothing.
std::vector<report::ReportCategory> NotCheckedCategories(const CCheckXML& run);

} // namespace ob::verify
