#pragma once
// What the three original-file information dialogs share: the candidate
// lists, the longest texts by variant and table, and the reserve lines.

#include <QString>
#include <QStringList>

namespace ob {

class IRegisterHost;

enum class OrgFileInfoVariant { Older, Newer, NewerOthers };

// Lines split at CR LF (a bare LF too), trimmed, the empty ones skipped.
QStringList SplitCandidateList(const QString& list);

// The longest texts after conversion. The older dialog keeps 128 for the
// software, and for the contents of meeting records (18) and other documents (35).
int SoftwareLimit(OrgFileInfoVariant variant);
int ContentsLimit(OrgFileInfoVariant variant, int editType);

// Each reserve line converted on its own (at most 254 characters); empty lines
// before the first non-empty one are dropped, later ones kept. descriptions
// gets what each converted line reported.
QString ConvertReserveLines(IRegisterHost& host, const QString& text, QStringList* descriptions);

} // namespace ob
