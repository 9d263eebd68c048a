#pragma once
// The register searches of the open project (one per document category) and
// the broken-link search. A search never reports an error: a query that
// cannot run adds nothing.

#include <QString>
#include <QStringList>

#include <optional>

#include "SearchResults.h"

namespace ob::mdlSearchC {

// The LIKE pattern (with ESCAPE '\') that finds text as a substring, every
// character of it meaning only itself.
QString LikePattern(const QString& text);

// The columns searched in a table (by table code) for the project's guideline
// code of that table (drawing code for the drawing tables, index code for the
// others); empty when the code has no column set.
QStringList SearchColumns(int tableCode, int guidelineCode);

// Hits with RuleType 0, one per matching document, ids above 0, ascending.
// restrictIds, when given, keeps only the ids it holds (decimal texts).
SearchResults SearchDrawingS(const QString& text);
SearchResults SearchSpec(const QString& text);
SearchResults SearchMeet(const QString& text, const std::optional<QStringList>& restrictIds = std::nullopt);
SearchResults SearchPlan(const QString& text);
SearchResults SearchDrawingF(const QString& text);
SearchResults SearchPhoto(const QString& text);
SearchResults SearchOthrs(const QString& text, const std::optional<QStringList>& restrictIds = std::nullopt);
SearchResults SearchFacility(const QString& text);

// Every registered file missing from the project folder, in pass order
// (order drawings, specifications, meeting records, plans, completion
// drawings, other documents, facility documents).
SearchResults SearchLinkLost();

// The tree key of a hit's register ("drawings" … "facility"); empty outside 1..8.
QString RuleTypeCategoryKey(int ruleType);
// The register's label in the broken-link list for the project's index code.
QString RuleTypeLabel(int ruleType, int indexC);

} // namespace ob::mdlSearchC
