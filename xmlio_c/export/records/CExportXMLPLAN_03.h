#pragma once
// PLAN.XML of the newer guideline.

#include "CExportSimpleRecordWriter.h"

namespace ob {

class CExportXMLPLAN_03 : public CExportSimpleRecordWriter {
public:
    CExportXMLPLAN_03() : CExportSimpleRecordWriter(PlanLayout(), true) {}

protected:
    QString DtdVersion() const override;
    QStringList HeaderLines() const override;
};

} // namespace ob
