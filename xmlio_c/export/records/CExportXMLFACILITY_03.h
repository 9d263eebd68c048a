#pragma once
// FACILITY.XML of the newer guideline.

#include "CExportSimpleRecordWriter.h"

namespace ob {

class CExportXMLFACILITY_03 : public CExportSimpleRecordWriter {
public:
    CExportXMLFACILITY_03() : CExportSimpleRecordWriter(FacilityLayout(), true) {}

protected:
    QString DtdVersion() const override;
    QStringList HeaderLines() const override;
};

} // namespace ob
