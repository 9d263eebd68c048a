#pragma once
// The stored column layouts of the report's record tables: one "#"-joined
// definition per position ("item#VisibleTrue#width"), one settings value per
// kind, edition and position under "xmlchk", and the findings list's two widths.

#include <QString>
#include <QStringList>

#include "ReportCategories.h"

namespace ob::report {

// The settings section of the data-check component's report; another program
// can keep its own.
inline const QString kReportSection = QStringLiteral("xmlchk");

// RecordTableKind: the category code minus one (1 drawings … 7 facility).
int RecordKindOf(ReportCategory category);
ReportCategory CategoryOfKind(int kind);

struct ColumnDefinition {
    int item = 0;
    bool visible = true;
    QString width; // as stored; may be empty or not a number

    static ColumnDefinition Parse(const QString& text);
    QString Text() const;
    // The width in whole pixels (the number its text begins with; 0 for none).
    int WidthNumber() const;
};

// The last position of a kind's list (drawings 7, meet 10, plan 2, othrs 3, facility 2).
int LastColumnIndex(int kind);
// "3" for the newer edition of the kind, "2" for the older.
QString EditionDigit(int kind, const GuidelineCodes& codes);
// "DSCol3_0", "MECol2_10", …
QString DefinitionName(int kind, const GuidelineCodes& codes, int position);
QString DefaultDefinition(int kind, const GuidelineCodes& codes, int position);
// The base the column headings are numbered from (item k → base + k).
int HeadingBase(int kind, const GuidelineCodes& codes);
QString ColumnHeading(int kind, const GuidelineCodes& codes, int item);

// Read and write the stored definitions of a kind.
QStringList GetColumnDefinitions(int kind, const GuidelineCodes& codes, const QString& section = kReportSection);
QString GetColumnDefinition(int kind, const GuidelineCodes& codes, int position,
                            const QString& section = kReportSection);
void PutColumnDefinition(int kind, const GuidelineCodes& codes, int position, const QString& text,
                         const QString& section = kReportSection);

// The findings list's widths in pixels ("ColWidth1"/"ColWidth2", 200 and 300).
int FindingsColumnWidth(int column, const QString& section = kReportSection);
void PutFindingsColumnWidth(int column, int pixels, const QString& section = kReportSection);

} // namespace ob::report
