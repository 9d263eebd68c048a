#pragma once
// New layers of a drawing: the parts of a layer name, the lists the property
// dialog offers, and the drawing's stored rows.

#include <QString>
#include <QStringList>

#include "ListEditorRows.h"

namespace ob {

struct LayerNameParts {
    QString lifeCycle; // 1 character
    QString object;    // up to 4
    QString element;   // up to 4
};

// Splits a stored name: "S-TTL-LINE" → S, TTL, LINE; without "-" the
// characters 1, 2..5 and 6..9; with one "-" only the life cycle comes before
// it and object and element are read as if there were none ("S-TTL" →
// S, "-TTL", "").
LayerNameParts SplitLayerName(const QString& name);
// The trimmed parts joined by "-"; empty unless all three are non-empty.
QString ComposeLayerName(const LayerNameParts& parts);

QStringList LayerLifeCycles();
// 13 codes for the telecom editions (guideline codes 3 and 6), else 7.
QStringList LayerObjectCodes(int guidelineCode);
QStringList LayerElementCodes();

// tDRAWING_S_LAYER for order drawings (folderType 0), else tDRAWING_F_LAYER.
QString LayerTable(int folderType);
// History list of the summaries: 38 order, 42 completion drawings.
int LayerNoteHistoryCode(int folderType);

// The drawing's layers in vno, LayerID order: tag LayerID, columns name, summary.
ListEditorRows ReadLayerRows(int folderType, qint32 linkId);
// Replaces the drawing's layers by rows in one savepoint: new LayerIDs from
// the table's largest + 1, vno 1..n. False (shown) when the save failed.
bool SaveLayerRows(int folderType, qint32 linkId, const ListEditorRows& rows);

} // namespace ob
