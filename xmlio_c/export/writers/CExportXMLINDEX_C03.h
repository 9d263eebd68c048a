#pragma once
// The index management file of the 2004-06 editions (index codes 6 and 7).

#include "CExportXMLINDEX_Base.h"

namespace ob {

class CExportXMLINDEX_C03 : public CExportXMLINDEX_Base, public IStyleSheet {
public:
    bool CreateXMLDoc() override;

    IStyleSheet* StyleSheet() override { return this; }
    bool ExportStyleSheet() const override { return exportStyleSheet_; }
    void SetExportStyleSheet(bool value) override { exportStyleSheet_ = value; }

protected:
    QStringList HeaderLines() const override;

private:
    void appendBasicInfo(xml::Node* root, sql::Database& indexDb, sql::Database& photoDb);
    void appendProjectTitle(xml::Node* root, sql::Database& db, const writers::RowValues& koji);
    void appendPlaceInfo(xml::Node* root, sql::Database& db, const writers::RowValues& koji);
    void appendRoutes(xml::Node* place, sql::Database& db);
    // Writes the two-digit form of every left/right code back into the
    // project, once per export; a project that refuses the write keeps its
    // codes and the file still carries the two-digit form.
    void rewriteLeftRightCodes(sql::Database& db);

    bool exportStyleSheet_ = false;
    bool leftRightCodesRewritten_ = false;
};

} // namespace ob
