/*
 * Fits the shared photo export with the hooks of one standard and acts as its own style sheet
 * switch.
 */
#pragma once
// The photo management file of the 2004-06 photo standard (photo code 5).

#include "CExportXMLPHOTO_Base.h"

namespace ob {

class CExportXMLPHOTO_03 : public CExportXMLPHOTO_Base, public IStyleSheet {
public:
    // Points to this object itself, so it is valid only as long as the writer.
    IStyleSheet* StyleSheet() override { return this; }
    bool ExportStyleSheet() const override { return exportStyleSheet_; }
    void SetExportStyleSheet(bool value) override { exportStyleSheet_ = value; }

protected:
    QString DtdVersion() const override;
    QStringList HeaderLines() const override;
    void AppendHeaderGroups(xml::Node* root, sql::Database& db) override;
    void AppendPhoto(xml::Node* root, const CPicInfo2& photo, const writers::PhotoExportData& data) override;
    QString NoRoomMessage() const override { return QStringLiteral("ディスク容量が少な過ぎるため作成できません。"); }
    // A photo group too big for a fresh medium therefore also sets abortFlag_.
    bool AbortOnNoRoom() const override { return true; }

private:
    bool exportStyleSheet_ = false;
};

} // namespace ob
