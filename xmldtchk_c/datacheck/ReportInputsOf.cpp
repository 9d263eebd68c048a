#include "ReportInputsOf.h"

#include "CCheckXML.h"

namespace ob {

report::ReportInputs ReportInputsOf(const CCheckXML& driver)
{
    report::ReportInputs in;
    // Without detected editions the report knows none and lists nothing by edition.
    in.codes.fill(0);
    if (const StandardVersion* v = driver.GetStandardVersion())
        in.codes = v->GetGuidelineSettings();
    in.rootCaption = driver.ReportKojiName;
    in.findings = driver.ErrorLogs();
    in.jumps = true;
    // The record collections of the drawing, meeting, plan, other-document and
    // facility checkers join here as those checkers keep them.
    return in;
}

} // namespace ob
