#pragma once
// The special specifications of the order drawings (DRAWINGS/SPEC): each
// registered file gets its deliverable name SPECnn.EXT, stored back into the
// project, and is listed for copying; an export made for a data check also
// leaves xmlSpecFileList.log (source path, TAB, deliverable name per line)
// in the deliverable's DRAWINGS/SPEC for the special-specification check.

#include "CExportWriter.h"

namespace ob {

class CExportSPECFiles : public CExportSPECFilesBase {
public:
    // True when the rows were walked (also when there are none); false when
    // the project database cannot be had or the list file cannot be written.
    bool CreateSPECFiles() override;
};

} // namespace ob
