#pragma once
// What the result window of a check run is read with: the editions the run
// detected, its findings, the construction name and the records the checkers
// kept for the record tables.

#include "report/ReportModel.h"

namespace ob {

class CCheckXML;

report::ReportInputs ReportInputsOf(const CCheckXML& driver);

} // namespace ob
