#pragma once
// The meeting record's link dialogs without their windows: the type filter
// of the related-record choice, the photo numbers of a record, and the
// drawing-link rows.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "CString.h"

namespace ob {

class IRegisterHost;

// The type filter's entries with their meeting type (0 all, -1 none of the seven).
const QList<QPair<QString, qint32>>& MeetTypeFilterEntries();

// Comma-separated numbers → the non-zero whole numbers as text, in order,
// each once; other parts are dropped.
CString ParseSerialNoString(const QString& text);
QString JoinSerialNos(const CString& numbers);

// One drawing as both drawing-link lists show it.
struct DrawLinkRow {
    QString key;       // "type.id"
    qint32 zumenType = 0;
    qint32 zumenId = 0;
    QString zumenName;
    QString outputFileName;
    QString zumenFileName;
};
// "発注図" / "完成図"; the number right-aligned in three characters.
QString ZumenTypeText(qint32 zumenType);
QString ZumenNumberText(qint32 zumenId);
// The drawing of a key; false when it is not (any longer) in the project.
bool ReadDrawLinkRow(IRegisterHost& host, const QString& key, DrawLinkRow* row);
// Every order drawing, then every completion drawing, each in vno order.
QList<DrawLinkRow> ReadAllDrawings(IRegisterHost& host);
// The drawing's file in the project's DRAWINGS or DRAWINGF folder; empty
// when its name is not a single file name.
QString DrawingFilePath(IRegisterHost& host, const DrawLinkRow& row);

} // namespace ob
