#pragma once
// The special-specification files of the order drawings: files in
// DRAWINGS/SPEC listed in order by tDRAWING_S_SPECFILES (id = vno = position).
// No property grid and no tree node per file.

#include "RegisterHost.h"
#include "RegisterViews.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ob {

class mdlRuleSpec {
public:
    explicit mdlRuleSpec(IRegisterHost& host) : host_(host) {}

    int CountDocuments();
    void SetListColumns(ListViewModel& list) const;
    void FillDocumentList(ListViewModel* list);
    // One row from the record (id, FileName, vno) and the file's full path
    // (empty when the stored name cannot name a file in the folder).
    void FillListItem(ListViewModel& list, ListRow& row, qint32 vno, const QString& fileName,
                      const QString& path) const;
    static void PadNumberColumns(ListViewModel* list);
    // Copies the files under free names and registers them; the number registered, 0 on failure.
    int AddFiles(const QStringList& paths, ListViewModel* list);
    // ids as decimal texts; true when deleted.
    bool DeleteFiles(const QStringList& ids, ListViewModel* list);
    // newOrder[oldId] = newId; index 0 is unused, 0 means "not shown".
    void ReorderDocuments(const QList<qint32>& newOrder, ListViewModel* list);

    QString SpecFolder();

private:
    void AddListRow(ListViewModel& list, qint32 id, qint32 vno, const QString& fileName);

    IRegisterHost& host_;
};

} // namespace ob
