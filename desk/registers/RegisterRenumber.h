#pragma once
// The renumbering that every register with id = vno = position shares: which
// ids a new order moves, the free id range a move passes through, and the
// re-keying of list rows and tree nodes that follows a committed renumbering.

#include "RegisterViews.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace ob {

// newOrder[oldId] = newId with index 0 unused. Entries that keep their id are
// cleared to 0 (unchanged records are not touched); returns the ids that move,
// ascending.
QList<qint32> MovedIds(QList<qint32>& newOrder);

// Start of an id range above every id in play: (rows div 10000) × 10000 +
// 10000, widened by an order longer than the register (stale ids) so that no
// row is moved twice.
qint32 MoveOffset(int rows, const QList<qint32>& newOrder);

using KeyOfId = std::function<QString(qint32)>;
// Called with a row that now carries the key of newId.
using RowArrived = std::function<void(ListRow& row, qint32 newId)>;

// Re-keys the rows or nodes of the moved ids in two passes through the offset
// range, so that no key is ever taken twice.
void RekeyMoved(ListViewModel& list, const KeyOfId& key, const QList<qint32>& moved,
                const QList<qint32>& newOrder, qint32 offset, const RowArrived& arrived);
void RekeyMoved(TreeViewModel& tree, const KeyOfId& key, const QList<qint32>& moved,
                const QList<qint32>& newOrder, qint32 offset);

// Re-keys after a deletion closed a gap: (old, new) pairs in ascending order,
// each new id below its old one, so that ascending order never meets a key in use.
void RekeyRenumbered(ListViewModel& list, const KeyOfId& key, const QList<QPair<qint32, qint32>>& renumbered,
                     const RowArrived& arrived);
void RekeyRenumbered(TreeViewModel& tree, const KeyOfId& key, const QList<QPair<qint32, qint32>>& renumbered);

} // namespace ob
