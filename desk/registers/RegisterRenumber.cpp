#include "RegisterRenumber.h"

#include <algorithm>

namespace ob {

QList<qint32> MovedIds(QList<qint32>& newOrder)
{
    QList<qint32> moved;
    for (qint32 b = 1; b < newOrder.size(); ++b) {
        if (newOrder[b] == b)
            newOrder[b] = 0;
        if (newOrder[b] != 0)
            moved.append(b);
    }
    return moved;
}

qint32 MoveOffset(int rows, const QList<qint32>& newOrder)
{
    const int count = newOrder.isEmpty() ? 0 : int(newOrder.size() - 1);
    return (std::max(rows, count) / 10000) * 10000 + 10000;
}

void RekeyMoved(ListViewModel& list, const KeyOfId& key, const QList<qint32>& moved,
                const QList<qint32>& newOrder, qint32 offset, const RowArrived& arrived)
{
    for (qint32 b : moved)
        list.Rekey(key(b), key(b + offset));
    for (qint32 b : moved)
        if (list.Rekey(key(b + offset), key(newOrder[b])))
            arrived(*list.Find(key(newOrder[b])), newOrder[b]);
}

void RekeyMoved(TreeViewModel& tree, const KeyOfId& key, const QList<qint32>& moved,
                const QList<qint32>& newOrder, qint32 offset)
{
    for (qint32 b : moved)
        tree.Rekey(key(b), key(b + offset));
    for (qint32 b : moved)
        tree.Rekey(key(b + offset), key(newOrder[b]));
}

void RekeyRenumbered(ListViewModel& list, const KeyOfId& key, const QList<QPair<qint32, qint32>>& renumbered,
                     const RowArrived& arrived)
{
    for (const auto& [oldId, newId] : renumbered)
        if (oldId != newId && list.Rekey(key(oldId), key(newId)))
            arrived(*list.Find(key(newId)), newId);
}

void RekeyRenumbered(TreeViewModel& tree, const KeyOfId& key, const QList<QPair<qint32, qint32>>& renumbered)
{
    for (const auto& [oldId, newId] : renumbered)
        if (oldId != newId)
            tree.Rekey(key(oldId), key(newId));
}

} // namespace ob
