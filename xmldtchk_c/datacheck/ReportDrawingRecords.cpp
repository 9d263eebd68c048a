// The drawing records of a check for its report. Kept apart from the record
// files' collections: the drawing records have their own collection template.
#include "CCheckXML.h"
#include "ReportInputsOf.h"
#include "check/records/DrawingRecords.h"

namespace ob {

namespace {
void take(const std::shared_ptr<void>& held, QHash<int, report::ReportRecord>& into)
{
    if (!held)
        return;
    for (const auto& d : *std::static_pointer_cast<CDrawingInfos>(held)) {
        report::ReportRecord r;
        r.fields = {d->ZumenName, d->ZumenFileName, d->Maker,      d->SoftWareName,
                    d->ZumenRatio, d->ZumenNo,      d->TargetKosyu};
        r.jumpId = QString::number(d->ZumenID);
        into.insert(d->ZumenID, std::move(r));
    }
}
} // namespace

void AddDrawingRecords(const CCheckXML& driver, report::ReportRecords& records)
{
    take(driver.DrawingSInfoDt, records.kinds[1]);
    take(driver.DrawingFInfoDt, records.kinds[4]);
}

} // namespace ob
