#pragma once
// Original-file lists: the files of a meeting record, plan, other document or
// facility document in the category's ORG folder, shown in the main window's
// file list, added, deleted, reordered and described. The file row of a
// drawing (its list row in the drawing register) is refreshed here as well.

#include "FileListRows.h"
#include "RegisterHost.h"
#include "RegisterViews.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ob {

// Original-file table codes, and the drawing registers' codes for a row refresh.
enum OrgFileTableCode : int {
    kOrgFilesMeet = 18,
    kOrgFilesPlan = 24,
    kDrawingsS = 27,
    kDrawingsF = 31,
    kOrgFilesOthrs = 35,
    kOrgFilesFacility = 39,
};

// The longest title (FileNameJP) and contents (Naiyo) of an original file, in
// bytes after conversion; the older edition keeps the contents of meeting
// records and other documents to 128.
int OrgFileTitleLimit();
int OrgFileContentsLimit(bool olderEdition, int code);
// The longest software text (SoftwareName): 128 in the older edition.
int OrgFileSoftwareLimit(bool olderEdition);

// The names of one file table. Table and column names come only from these.
struct OrgFileTableDef {
    int code;
    const char* table;          // tPLAN_ORGFILES
    const char* idColumn;       // id (zumenid for the drawing tables)
    const char* parentColumn;   // planid (none for the drawing tables)
    const char* fileColumn;     // FileName
    const char16_t* prefix;     // "fileplan"
    const char* folder;         // PLAN/ORG, below the project folder
    int titleHistory;
    int softwareHistory;
    int contentsHistory;
};

// The definition of a code; nullptr for any other code. withDrawings also
// accepts 27 and 31.
const OrgFileTableDef* OrgFileTable(int code, bool withDrawings = false);

class mdlRuleFiles {
public:
    explicit mdlRuleFiles(IRegisterHost& host) : host_(host) {}

    static void SetListColumns(ListViewModel& list);
    // Lists the files of record id of an original-file table in vno order.
    void FillFileList(int code, qint32 id, ListViewModel* list);
    static void PadNumberColumns(ListViewModel* list) { PadFileNumberColumns(list); }
    // Re-reads one file (or drawing, for 27 and 31) into its existing row.
    void RefreshListItem(int code, qint32 id, ListViewModel* list);
    // Refreshes the selected row of list after its file's properties were
    // edited, by the selected tree node; returns 0.
    int RefreshListItemByKey(const QString& treeKey, ListViewModel* list);

    // Copies the files into the ORG folder and registers them with record id;
    // the number registered, 0 on failure or without a list.
    int AddFiles(int code, qint32 id, const QStringList& paths, ListViewModel* list);
    // Asks, deletes the file's row (and reserve lines), closes the gap in the
    // table's ids, renumbers the record's files and trashes the file.
    bool DeleteFile(int code, qint32 fileId, ListViewModel* list);
    // newOrder[oldId] = newId over the table's ids; the record's files take part.
    void ReorderFiles(int code, qint32 id, const QList<qint32>& newOrder, ListViewModel* list);
    // The information dialog of one file; its id when saved, else 0.
    qint32 EditFileInfo(int code, qint32 fileId);

private:
    QString Folder(const OrgFileTableDef& def);
    void AddRow(const OrgFileTableDef& def, ListViewModel& list, FileRowFormatter& format, const FolderFiles& files,
                const RowValues& values);
    bool FillRow(const OrgFileTableDef& def, ListViewModel& list, ListRow& row, FileRowFormatter& format,
                 const FolderFiles& files, const RowValues& values, int width);

    IRegisterHost& host_;
};

} // namespace ob
