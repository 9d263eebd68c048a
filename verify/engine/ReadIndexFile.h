#pragma once
// What the wizard shows of a chosen index file before a check: the
// construction number and name, orderer, contractor and the period, read
// afresh on every call (nothing of an earlier file survives).

#include <QString>

namespace ob::verify {

struct IndexFileSummary {
    enum class Status { Read, Missing, NotAnIndexFile, Unreadable };
    Status status = Status::Missing;
    QString message; // why it could not be read; empty when it was
    QString kojiNumber;
    QString kojiName;  // as the file holds it
    QString orderName; // the three orderer classes joined
    QString compName;
    // The construction name for the result window: the text, or
    // "(工事名称未記入)" when the element is there but empty; empty without it.
    QString reportKojiName;
    int kojiBeginDate = 0; // yyyymmdd; 0 when not read
    int kojiEndDate = 0;

    bool ok() const { return status == Status::Read; }
};

// The name test ignores letter case; the result's message is the text the
// wizard shows for a failure.
IndexFileSummary ReadIndexSummary(const QString& path);

// True when the file name is INDEX_EC.XML in any letter case (the telecom
// edition).
bool IsELCIndexName(const QString& path);

} // namespace ob::verify
