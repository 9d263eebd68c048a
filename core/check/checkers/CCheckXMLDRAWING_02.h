#pragma once
// The drawing management files of the older drawing editions (codes 1 to 3,
// and any code but 5 and 6): software information, drawings with place
// information and a flat reference point; the drawing files are listed during
// the walk and examined after it, without layers.

#include "check/checkers/CCheckXMLDRAWING.h"
#include "check/files/CFiles.h"

namespace ob {

class CCheckXMLDRAWING_02 : public CCheckXMLDRAWING {
protected:
    int firstGroupOffset() const override { return 9; }
    std::vector<ItemRow> itemRows() const override;
    QString expectedDtdVersion() const override;
    void LoadCheckSetting() override { loadSwitches(false); }
    void CheckRootElement(const xml::Node& root) override;
    bool checkOriginalFiles() override;

private:
    // The two completeness switches the settings list of this edition does
    // not hold: on under the guideline settings, else read with default 1.
    bool forcedOn(const char* name) const { return switches_.AllRules() || switches_.Extra(name, 1) != 0; }
    void CheckSoftwareInfo(const xml::Node& e);
    void CheckDrawingInfo(const xml::Node& e);
    void CheckPlaceInfo(const xml::Node& e);
    void CheckBasePoint(const xml::Node& e);
    void CheckOtherInfo(const xml::Node& e);

    check::CFiles drawingFiles_;
    bool boundaryComplete_ = false, placeXyComplete_ = false, latLongComplete_ = false, baseXyComplete_ = false;
};

} // namespace ob
