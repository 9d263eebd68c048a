#pragma once
// The original-file rows take the last-write time of their files before the
// writers list them.

#include <QHash>
#include <QString>
#include <QVariantList>

namespace ob {

namespace sql {
class Database;
}

// For each row of table (one of the original-file tables) that where selects
// (a fixed clause with bound params; empty for all rows), whose FileName is a
// single name of a file in folder whose times can be read: stores the file's
// last-write time ("yyyy-MM-dd hh:mm:ss", local time) in Date. Every error is
// passed over. A row whose Date is already right is not written. When sizes is
// given it receives, by stored name, the size of each such file, so that the
// caller need not look at the file again.
void RefreshFileDates(sql::Database& db, const QString& table, const QString& where,
                      const QVariantList& params, const QString& folder,
                      QHash<QString, qint64>* sizes = nullptr);

} // namespace ob
