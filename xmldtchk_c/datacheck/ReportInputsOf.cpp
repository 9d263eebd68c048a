#include "ReportInputsOf.h"

#include "CCheckXML.h"
#include "check/records/CFacilityInfo.h"
#include "check/records/CMeetInfo2.h"
#include "check/records/COthrsInfo.h"
#include "check/records/CPlanInfo.h"

namespace ob {

namespace {

// The record kinds of the report: the category code minus one.
constexpr int kMeet = 2, kPlan = 3, kOthrs = 6, kFacility = 7;

template <class Collection, class Fill>
void take(const std::shared_ptr<void>& held, QHash<int, report::ReportRecord>& into, Fill fill)
{
    if (!held)
        return;
    for (const auto& r : *std::static_pointer_cast<Collection>(held)) {
        report::ReportRecord rec;
        const int id = fill(*r, rec);
        into.insert(id, std::move(rec));
    }
}

} // namespace

void AddDrawingRecords(const CCheckXML& driver, report::ReportRecords& records);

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

    auto& kinds = in.records.kinds;
    take<CMeetInfo2s>(driver.MeetInfoDt, kinds[kMeet], [](const CMeetInfo2& m, report::ReportRecord& r) {
        r.fields = {m.SerialNo, m.MeetTypeName, m.MeetName, m.KanriKUbun, m.MeetNo,
                    m.Maker,    m.OrderName,    m.IssueDate, m.AcceptDate, m.CompleteDate};
        r.jumpId = m.SerialNo;
        return m.MeetID;
    });
    take<CPlanInfos>(driver.PlanInfoDt, kinds[kPlan], [](const CPlanInfo& p, report::ReportRecord& r) {
        r.fields = {p.SerialNo, p.PlanName};
        r.jumpId = p.SerialNo;
        return p.PlanID;
    });
    // The other documents' collection is of the edition the check detected.
    if (in.codes[0] == 6 || in.codes[0] == 7) {
        take<CSubFolderInfos>(driver.OthrsInfoDt, kinds[kOthrs], [](const CSubFolderInfo& s, report::ReportRecord& r) {
            r.fields = {s.SubFolderName, s.SubFolderNameJP};
            if (s.OthrsInfo)
                for (const auto& d : *s.OthrsInfo)
                    r.documents.insert(d->OthrsID, d->DataName);
            return s.SubFolderID;
        });
    } else {
        take<COthrsInfos>(driver.OthrsInfoDt, kinds[kOthrs], [](const COthrsInfo& o, report::ReportRecord& r) {
            r.fields = {o.SerialNo, o.DataName, o.DataKind, o.FilePlace};
            r.jumpId = o.SerialNo;
            return o.OthrsID;
        });
    }
    take<CFacilityInfos>(driver.FacilityInfoDt, kinds[kFacility], [](const CFacilityInfo& f, report::ReportRecord& r) {
        r.fields = {f.SerialNo, f.FacilityName};
        r.jumpId = f.SerialNo;
        return f.FacilityID;
    });
    AddDrawingRecords(driver, in.records);
    return in;
}

} // namespace ob
