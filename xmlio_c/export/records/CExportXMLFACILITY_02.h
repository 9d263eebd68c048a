#pragma once
// FACILITY.XML of the older guideline.

#include "CExportSimpleRecordWriter.h"

namespace ob {

class CExportXMLFACILITY_02 : public CExportSimpleRecordWriter {
public:
    CExportXMLFACILITY_02() : CExportSimpleRecordWriter(FacilityLayout(), false) {}

protected:
    QString DtdVersion() const override;
    QStringList HeaderLines() const override;
};

} // namespace ob
