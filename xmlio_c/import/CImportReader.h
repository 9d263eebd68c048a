#pragma once
// What every management-file reader of the deliverable import shares: its
// members, the walk of the parsed file, the cut of texts, the rows it writes
// on the driver's connection and the files it registers for copying.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

#include "CFiles.h"
#include "rules/CErrorLogs.h"
#include "sql/Sqlite.h"
#include "text/ValueIntake.h"
#include "xml/XmlDom.h"

namespace ob::import {

// Texts go into columns of this many characters.
constexpr int kMaxText = 255;

// A row being filled: columns in the order they were first set; setting a
// column again overwrites its value.
class PendingRow {
public:
    void Set(const QString& column, const QVariant& value);
    QVariant Value(const QString& column) const;
    QString Text(const QString& column) const { return Value(column).toString(); }
    bool Has(const QString& column) const { return columns_.contains(column); }
    const QStringList& Columns() const { return columns_; }
    const QVariantList& Values() const { return values_; }

private:
    QStringList columns_;
    QVariantList values_;
};

// The values of one original-file information element.
struct OrgFileValues {
    QString name, nameJP, software, contents;
    bool any() const { return !name.isEmpty() || !nameJP.isEmpty() || !software.isEmpty() || !contents.isEmpty(); }
};

class CImportReader {
public:
    virtual ~CImportReader() = default;

    // Set by the driver before ImportXML.
    sql::Database* Database = nullptr; // the new project's index.dt, opened by the driver
    QString DatabaseFile;              // its path; its folder is the project folder
    QString FilePath;                  // the management file on its medium
    const xml::Document* Document = nullptr; // the file as the driver parsed it

    // Reads the document into the database; False when the database is not
    // there (the import then ends).
    virtual bool ImportXML();

    // Whether the reader reads a root of this DTD_version.
    virtual bool ReadsVersion(const QString& version) const { return version == OwnVersion(); }

    bool CutString = false;
    // The characters taken out of the file's values, by element.
    ValueIntake Taken;
    CErrorLogs ErrorLogs;
    CFiles Files;

    // The engine's result code of the first failure of the database itself
    // that a row met (a full disk, an I/O error, a file it cannot open or
    // write): the run cannot go on from it, whatever the reader answered.
    // 0 when there was none.
    int DatabaseFault() const { return databaseFault_; }

protected:
    // The category's root element and the version this reader reads.
    virtual QString RootName() const = 0;
    virtual QString OwnVersion() const = 0;
    // Reads one root whose version is the reader's own.
    virtual void ReadRoot(const xml::Node& root) = 0;

    // The project folder (the folder of DatabaseFile).
    QString ProjectFolder() const;

    // The text of an element: its text and CDATA children joined, or "",
    // without the characters no stored value takes (noted in Taken under
    // the element's name). XML may carry them as references (&#x7F;). The
    // name of a file or folder (an element named ...ファイル名 or
    // ...フォルダ名) is given as it stands. A comment or a processing
    // instruction among the children is passed over and noted in Taken.
    QString TextOf(const xml::Node& node);
    // "MEET.XML 12 行目": the management file and a line of it (the file
    // alone for line 0).
    QString PlaceInFile(int line) const;
    // The text cut to kMaxText characters; a cut sets CutString.
    QString Cut(const QString& text);
    QString CutText(const xml::Node& node) { return Cut(TextOf(node)); }

    // The identifier in first..first+count-1 whose name the element has
    // (exact comparison, first match); 0 for none.
    static int Match(const xml::Node& node, int first, int count);
    // Calls f(id, child) for each child element of node whose name is in the
    // group; other children are passed over.
    static void ForEachChild(const xml::Node& node, int first, int count,
                             const std::function<void(int, const xml::Node&)>& f);

    // Sets row's columns[i] to the cut text of each child named first + i.
    void ReadColumns(const xml::Node& node, int first, const char* const* columns, int count, PendingRow& row);

    // Statements of the walk: a failure becomes a finding naming what was
    // written and the engine's message; the walk goes on.
    bool Insert(const QString& table, const PendingRow& row, const QString& record);
    bool Exec(const QString& sql, const QVariantList& params, const QString& record);
    // The largest value of column in table plus 1 (1 for an empty table); 0
    // when it cannot be read (a finding).
    qint64 NextId(const QString& table, const QString& column);

    // Registers a file for copying: target projectFolder/targetFolder/name,
    // source "/" + sourceFolder + "/" + name on medium 1; the row
    // table.keyColumn = key holds the name in column. A name or sub-folder
    // read from the file that is not a single name is not registered (a
    // finding; the row stays): null then.
    CFile* Register(const QString& targetFolder, const QString& sourceFolder, const QString& name,
                    const QString& table, const QString& keyColumn, qint64 key, const QString& column);

    void AddFinding(const QString& message);
    // A 工期 whose start comes after its end (both dates, as the file has
    // them) is a finding naming group; each value is stored as it stands,
    // as the data check reports such a period after the next export.
    void TellPeriodOrder(const QString& group, const QString& begin, const QString& end);

    // Reads an original-file information element whose names start at first:
    // file name, Japanese name (only withJapaneseName), software, contents.
    // nonEmptyOnly: an empty text leaves the value as it is (the newer
    // edition); else a later element overwrites, also with "".
    OrgFileValues ReadOrgFileValues(const xml::Node& node, int first, bool withJapaneseName, bool nonEmptyOnly);
    // Writes the original-file row of table (when any value is set) keyed to
    // parentColumn = parentKey and registers the file (when it has a name)
    // from sourceFolder to targetFolder. The row's id, 0 when none was written.
    qint64 WriteOrgFile(const QString& table, const QString& parentColumn, qint64 parentKey,
                        const OrgFileValues& values, bool withJapaneseName, const QString& targetFolder,
                        const QString& sourceFolder, const QString& record);

    // The older edition's software group (names 21041-21045): one row of
    // table per element, also without children.
    void ReadSoftware02(const xml::Node& node, const QString& table);
    // The newer edition's maker tags: one row of table each, vno 1, 2, ...
    void WriteSoftTags(const QString& table, const QStringList& tags);
    // One row of table per text: ID from NextId, parentColumn = parentKey
    // (none when parentColumn is empty), Reserve, vno 1, 2, ...
    void WriteReserves(const QString& table, const QString& parentColumn, qint64 parentKey, const QStringList& texts,
                       const QString& record);
    // Notes of a record: the ids first (contractor's note), first + 1
    // (orderer's note), first + 2 (reserve line). The notes go into row when
    // not empty; each non-empty reserve line becomes a row of reserveTable
    // keyed by parentColumn = parentKey, vno 1, 2, ... within the element.
    void ReadNotes(const xml::Node& node, int first, PendingRow& row, const QString& reserveTable,
                   const QString& parentColumn, qint64 parentKey);

public:
    // The root element's DTD_version (attribute name without case).
    static QString RootVersionOf(const xml::Node& root);
    // Why the engine refused, for a finding's parentheses: the error
    // table's Japanese text (a full disk "ディスクがいっぱいです"), never the
    // engine's own English message.
    QString DatabaseReason(const sql::SqlError& e);
    // How findings name a row: "table (keyColumn key)".
    static QString RowName(const QString& table, const QString& keyColumn, qint64 key);

private:
    int databaseFault_ = 0;
};

} // namespace ob::import
