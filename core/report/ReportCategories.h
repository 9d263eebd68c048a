#pragma once
// The document categories of a check report: keys, codes, element-group lists
// by edition, name bases, record-table groups and the item maps that name the
// element a finding is about. Everything follows from the guideline codes the
// check detected (GuidelineSettings order: IndexC, IndexD, Photo, Drawing,
// DrawingS, DrawingF, Survey, Boring).

#include <QString>

#include <array>
#include <vector>

namespace ob::report {

using GuidelineCodes = std::array<int, 8>;

enum class ReportCategory { Index, DrawingS, Meet, Plan, DrawingF, Photo, Othrs, Facility };

// The categories with a tree node, in tree and save order (facility only when
// the report has it).
std::vector<ReportCategory> TreeCategories(const GuidelineCodes& codes);
// The blocks of the summary table, in order (photo included).
std::vector<ReportCategory> SummaryCategories(const GuidelineCodes& codes);
bool HasFacility(const GuidelineCodes& codes);

struct CategoryInfo {
    ReportCategory category;
    QString key;                 // the jump category ("index", "drawings", …)
    int code = 0;                // ErrTagID of a finding of the category as a whole
    bool newer = false;          // the edition shown
    bool known = false;          // the edition code is one the report knows
    std::vector<int> groups;     // element-group codes of the edition, in order
    int nameBase = 0;            // group at position i is ElementName(nameBase + i)
    int recordGroup = 0;         // the group shown as a record table (0: none)
};

CategoryInfo Category(ReportCategory category, const GuidelineCodes& codes);
// The category a finding code belongs to (for totals), or -1.
int CategoryOfCode(int code);
// Groups that carry software information get no node.
bool IsSoftwareGroup(int code);

// The category node's text and the general label of its findings-list rows.
QString CategoryText(ReportCategory category, const GuidelineCodes& codes);
QString GeneralLabel(ReportCategory category, const GuidelineCodes& codes);
// The category label of the summary table.
QString SummaryLabel(ReportCategory category, const GuidelineCodes& codes);

// The element name for a finding of group under the item maps; empty when the
// map does not hold it (callers then use the group name).
QString IndexItemName(int group, int subTag, bool newer);
QString RecordItemName(ReportCategory category, int subTag, const GuidelineCodes& codes);

} // namespace ob::report
