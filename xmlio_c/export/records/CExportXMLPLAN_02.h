#pragma once
// PLAN.XML of the older guideline.

#include "CExportSimpleRecordWriter.h"

namespace ob {

class CExportXMLPLAN_02 : public CExportSimpleRecordWriter {
public:
    CExportXMLPLAN_02() : CExportSimpleRecordWriter(PlanLayout(), false) {}

protected:
    QString DtdVersion() const override;
    QStringList HeaderLines() const override;
};

} // namespace ob
