#pragma once
// What the record writers share (meeting records, plans, other documents,
// facility documents, drawings): the project connection with the write-backs
// of one management file in one transaction, the kept document and its
// header lines, the software block and closing tag, one record at a time with
// its own savepoint, and the original files of a record (date refresh, names,
// write-back, elements, the files the deliverable receives).

#include <QString>
#include <QVariant>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CExportWriter.h"
#include "mdlProjectSources.h"
#include "sql/Sqlite.h"
#include "WriterDb.h"
#include "xml/XmlDom.h"

namespace ob {

namespace records {

// One register row read ahead of its record's build (the walk writes back
// while it goes, so no statement stays open across records): the writers' row
// by column name, without case; Null and missing columns (older project files
// lack the newer ones) read as empty, and as 0 for a number.
class RecordRow : public writers::RowValues {
public:
    explicit RecordRow(writers::RowValues values) : RowValues(std::move(values)) {}
    QString text(const char* column) const { return (*this)[column]; }
    qint64 number(const char* column) const { return (*this)[column].toLongLong(); }
};

// Opens the project database for update, or for reading only when it may not
// be written (the deliverable is still made; names and dates are then not
// stored back, and canWrite is false). False when it cannot be opened at all.
bool OpenForExport(sql::Database& db, const QString& file, bool& canWrite);

// Every row of a query, read ahead (the statement is prepared once per
// connection and reused).
std::vector<RecordRow> ReadRows(sql::Database& db, const QString& sql, const QVariantList& params = {});

} // namespace records

// One original-file row as the record writers read it (Null reads as empty).
struct OrgFileRow {
    qint64 rowId = 0;
    qint64 id = 0;
    QString fileName;
    QString fileNameJP;
    QString softwareName;
    QString naiyo;
    QString serialNo;        // other documents only
    qint64 reserveLinkId = 0; // other documents only
    std::optional<QString> outputFileName; // as stored; none when NULL
};

// Where a category keeps its original files and how its findings begin.
struct OrgFileCategory {
    QString table;          // e.g. tMEET_ORGFILES (fixed text)
    QString keyColumn;      // e.g. meetid (fixed text)
    QString projectFolder;  // e.g. MEET/ORG, below the project folder
    QString lead;           // e.g. 打合せ簿の
    int category = 0;
};

class CExportRecordWriter : public CExportWriter, public IStyleSheet {
public:
    bool CreateXMLDoc() override;
    bool SaveXMLDoc(const QString& fileName) override;
    IStyleSheet* StyleSheet() override { return Newer() ? this : nullptr; }
    bool ExportStyleSheet() const override { return exportStyleSheet_; }
    void SetExportStyleSheet(bool value) override { exportStyleSheet_ = value; }

    const xml::Document* Document() const { return doc_.get(); }

protected:
    virtual QString RootName() const = 0;
    virtual QString DtdVersion() const = 0;
    // Newer editions end with ソフトメーカ用TAG; older ones begin with
    // ソフトウェア情報.
    virtual bool Newer() const = 0;
    // Declaration, DOCTYPE and stylesheet lines for the writer's codes; none
    // for any other code.
    virtual QStringList HeaderLines() const = 0;
    // Appends the records to the root and sets exportXML_.
    virtual void BuildRecords(xml::Node* root) = 0;
    // Work before the records that belongs to the same transaction.
    virtual void Prepare() {}
    // The category whose original files the records bring along; none for
    // writers without original files.
    virtual const OrgFileCategory* OrgFiles() const { return nullptr; }

    // Header helper: declaration, DOCTYPE for the root and the given DTD, and
    // the stylesheet line when one is named and asked for.
    QStringList MakeHeader(const QString& dtd, const QString& xsl) const;

    sql::Database& Db() { return db_; }
    // The one way every source of the project is found (see ProjectSources).
    ProjectSources& Sources() { return sources_; }
    bool CanWrite() const { return canWrite_; }

    // Builds one record with its own savepoint. A database error undoes the
    // record's write-backs, drops its element and files, and gives a finding
    // naming the record; the caller goes on with the next one.
    bool RunRecord(xml::Node* parent, const QString& recordName,
                   const std::function<std::unique_ptr<xml::Node>()>& build);

    // The original files of one record in the order vno, then Date (the dates
    // were refreshed from the files before the first record).
    std::vector<OrgFileRow> ReadOrgFiles(const OrgFileCategory& cat, qint64 key);

    // Names the original files of one record and calls onNamed for each named
    // one (after its name was stored). `named` counts the names made so far in
    // the current numbering run; nameFor(row, k) makes the name for index k.
    // Files that cannot be named (an empty stored name among them), or whose
    // stored name is not a single file name, keep an empty OutputFileName and
    // give a finding. Returns the
    // number of files named in this call.
    int WalkOrgFiles(const OrgFileCategory& cat, qint64 key, int& named,
                     const std::function<QString(const OrgFileRow&, int)>& nameFor,
                     const std::function<void(const OrgFileRow&, const QString&)>& onNamed);

    // Full path of an original file in the project.
    QString SourcePath(const OrgFileCategory& cat, const QString& fileName) const;
    // The file-name element: its text, and in a data-check export the source
    // path as a comment.
    xml::Node* AddFileNameElement(xml::Node* parent, const QString& tag, const QString& text,
                                  const QString& sourcePath);
    // Lists a named original for copying (size counted in NeedSpace) when its
    // source is in the category's folder of the project; a missing source or
    // one that leads outside the project is a finding naming the record.
    // deliverFolder is below the deliverable root.
    void AddOrgFileEntry(const OrgFileCategory& cat, const QString& storedName, const QString& deliverFolder,
                         const QString& outputName, qint64 serialNo);
    // A folder the deliverable must hold (no source, 2048 bytes, medium 0).
    void AddFolderEntry(const QString& deliverPath, int category);
    // Any listed file of the current record (dropped when the record fails).
    void AddPendingFile(CFile file, bool countSpace);

    // Element names of one edition's original-file group; an empty jp means
    // the edition has no 日本語名.
    struct OrgFileTags {
        QString group;
        QString name;
        QString jp;
        QString software;
        QString naiyo;
    };
    // The original files of a record whose files are numbered per record
    // (meeting records, plans, facility documents, older other documents):
    // one group per named file, or one empty group (no 日本語名, no comment)
    // when none was named. entrySerial is the serial number the copied files
    // carry in the file list.
    void AppendOrgFileGroups(xml::Node* record, const OrgFileCategory& cat, qint64 key, const OrgFileTags& tags,
                             const std::function<QString(const OrgFileRow&, int)>& nameFor, qint64 entrySerial);

    // Non-empty converted texts of one column of a record's companion rows,
    // in vno order.
    QStringList ReadTexts(const QString& table, const QString& column, const QString& keyColumn, qint64 key);

    // その他 with the two remarks (when not empty) and the 予備 lines, always
    // appended, also when it has nothing to hold.
    void AppendRemarks(xml::Node* record, const QString& compnote, const QString& ordernote,
                       const QStringList& reserves);

    // The closing ソフトメーカ用TAG of the newer editions.
    void AppendMakerTag(xml::Node* root);

    std::unique_ptr<xml::Document> doc_;
    bool exportStyleSheet_ = false;

private:
    void StoreOutputFileName(const OrgFileCategory& cat, const OrgFileRow& row, const QString& name);
    void CommitPending();

    sql::Database db_;
    bool canWrite_ = true;
    bool inRecord_ = false;
    std::vector<std::pair<CFile, bool>> pending_;
    QString recordName_; // of the record being built, for its findings
    ProjectSources sources_;
};

} // namespace ob
