#pragma once
// The index management file of the older editions (index codes 1 and 2).

#include "CExportXMLINDEX_Base.h"

namespace ob {

class CExportXMLINDEX_C02 : public CExportXMLINDEX_Base {
public:
    bool CreateXMLDoc() override;

protected:
    QStringList HeaderLines() const override;

private:
    void appendBasicInfo(xml::Node* root);
    void appendProjectTitle(xml::Node* root, sql::Database& db, const writers::RowValues& koji);
    void appendPlaceInfo(xml::Node* root, const writers::RowValues& koji);
};

} // namespace ob
