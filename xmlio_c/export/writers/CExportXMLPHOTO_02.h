#pragma once
// The photo management file of the 2002-07 photo standard (photo codes 1 to 4).

#include "CExportXMLPHOTO_Base.h"

namespace ob {

class CExportXMLPHOTO_02 : public CExportXMLPHOTO_Base {
protected:
    QString DtdVersion() const override;
    QStringList HeaderLines() const override;
    void AppendHeaderGroups(xml::Node* root, sql::Database& db) override;
    void AppendPhoto(xml::Node* root, const CPicInfo2& photo, const writers::PhotoExportData& data) override;
    QString NoRoomMessage() const override { return QStringLiteral("空きディスク容量が足りません。"); }

private:
    void appendConstructionInfo(xml::Node* root, sql::Database& db);
};

} // namespace ob
