#pragma once
// MEET.XML of the older guideline (index codes 1 and 2).

#include "CExportXMLMEET_Base.h"

namespace ob {

class CExportXMLMEET_02 : public CExportXMLMEET_Base {
public:
    CExportXMLMEET_02() : CExportXMLMEET_Base(false) {}

protected:
    QString DtdVersion() const override { return QStringLiteral("02"); }
    QStringList HeaderLines() const override;
};

} // namespace ob
