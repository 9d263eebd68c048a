/*
 * Turns one kind of project record into a management file: CreateXMLDoc opens the database, builds
 * the document in memory and closes the database, and SaveXMLDoc later writes the kept document
 * out. Derived writers supply the root name, header lines and records, and pass each record
 * through RunRecord. Original files are walked in a fixed order, given deliverable names that are
 * stored back, and queued in pending_ until their record succeeds. Write-backs sit in two nested
 * savepoints, one per management file and one per record, so a failing record undoes only its own
 * changes.
 */
#include "CExportRecordWriter.h"
#include "project/DbErrors.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>

#include "ProductInfo.h"
#include "WriterXml.h"
#include "basFileExist.h"
#include "basPathSafety.h"
#include "mdlRefreshFileDates.h"
#include "xml/XmlWriter.h"

namespace ob {

using namespace writers;
using records::ReadRows;
using records::RecordRow;

namespace {

constexpr qint64 kFolderEntrySize = 2048;

} // namespace

// Tries update mode first and falls back to reading only. Both failures go to the log, not to the
// user's findings; canWrite is left untouched when neither attempt succeeds.
bool records::OpenForExport(sql::Database& db, const QString& file, bool& canWrite)
{
    try {
        db.open(file, sql::Database::Mode::ReadWrite);
        // SQLite may grant a read-write request as read-only, for example for a write-protected
        // file, so a successful open does not yet prove that names can be stored back.
        canWrite = !db.isReadOnly();
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CExportRecordWriter", e);
        // Refused for update: a project that may only be read still gets its
        // deliverable.
    }
    try {
        db.open(file, sql::Database::Mode::ReadOnly);
        canWrite = false;
        return true;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CExportRecordWriter", e);
        return false;
    }
}

// The SQL text is the key for reusing the statement, so values belong in params and not in the
// text. The whole result is stepped through before returning, which leaves the caller free to run
// updates on the same table while going over the rows.
std::vector<records::RecordRow> records::ReadRows(sql::Database& db, const QString& sql, const QVariantList& params)
{
    sql::Statement& st = db.cached(sql);
    st.bindAll(params);
    std::vector<RecordRow> rows;
    QStringList names;
    while (st.step()) {
        // The column names are the same for the whole result, so they are fetched and lowercased
        // at the first row only; an empty result never asks for them.
        if (names.isEmpty())
            names = writers::RowValues::LowerColumnNames(st);
        rows.emplace_back(writers::RowValues::FromStatement(st, names));
    }
    return rows;
}

namespace {

// The management file a record writer's document becomes, as the user
// knows it.
QString ManagementFileName(const QString& rootName, bool typeFinish)
{
    // Two management files share this root name, so only typeFinish can tell them apart; the
    // general rule below would give DRAWING.XML for both.
    if (rootName == QStringLiteral("drawingdata"))
        return typeFinish ? QStringLiteral("DRAWINGF.XML") : QStringLiteral("DRAWINGS.XML");
    // Relies on the root name ending in the four letters "data": "plandata" gives PLAN.XML and
    // "facilitydata" gives FACILITY.XML. A root name with another ending would lose four letters
    // of its real name.
    QString name = rootName;
    name.chop(4); // "meetdata" -> "meet"
    return name.toUpper() + QStringLiteral(".XML");
}

} // namespace

// Returns false only when the database file does not exist or cannot be opened. A database error
// later on still returns true, with a finding and the part of the document built so far; whether
// there are records worth exporting is told by exportXML_, not by the return value.
bool CExportRecordWriter::CreateXMLDoc()
{
    const UnwritableCharacters unwritable;
    // Cleared before the first early return, so that after a failed run SaveXMLDoc finds no
    // document and refuses, rather than saving the result of an earlier run.
    doc_.reset();
    exportXML_ = false;
    if (!FileExists(databaseFile_))
        return false;
    db_.close();
    if (!records::OpenForExport(db_, databaseFile_, canWrite_))
        return false;

    doc_ = std::make_unique<xml::Document>();
    xml::Node* root = doc_->appendChild(NewElement(RootName()));
    root->setAttribute(QStringLiteral("DTD_version"), DtdVersion());
    if (!Newer())
        AppendSoftwareInfo(root, ProductInfo::kVersion, EmptyValues::LeftOut);

    // Every write-back of this management file lands in one transaction.
    std::optional<sql::Savepoint> transaction;
    // The savepoint is declared outside the try block so that the handler can still roll it back.
    // In a read-only project it stays empty and the same steps run without write-backs.
    try {
        if (canWrite_)
            transaction.emplace(db_, "export_file");
        // Once for the whole table rather than once per record: the records
        // are ordered by these dates, and a failing record does not make its
        // files' dates any less true.
        sources_.SetProject(projectFolder_);
        // Must come before BuildRecords, because ReadOrgFiles sorts by the Date column that is
        // refreshed here. In a read-only project the dates already stored decide the order.
        if (const OrgFileCategory* files = OrgFiles(); files && canWrite_)
            RefreshFileDates(db_, files->table, QString(), {}, projectFolder_ + QLatin1Char('/') + files->projectFolder);
        Prepare();
        BuildRecords(root);
        if (transaction)
            transaction->release();
    } catch (const sql::SqlError& e) {
        // Dropping the savepoint without a release undoes the write-backs of the whole management
        // file, including those of records that had succeeded; their elements stay in the
        // document.
        transaction.reset();
        AddFinding(errorLogs_, QStringLiteral("プロジェクトのデータベースを読み書きできないため、管理ファイルの一部が作成されませんでした。(%1)")
                                   .arg(DatabaseErrorText(e)));
    }

    // Stands after the error handling, so that a partly built document also gets its closing tag,
    // and after BuildRecords, so that the tag follows the records.
    if (Newer())
        AppendMakerTag(root);
    db_.close();
    TellUnwritableCharacters(*doc_, ManagementFileName(RootName(), typeFinish_), errorLogs_);
    return true;
}

bool CExportRecordWriter::SaveXMLDoc(const QString& fileName)
{
    if (!doc_)
        return false;
    // The data check's copy keeps DEL for the check to report it.
    return xml::SaveDocument(doc_.get(), fileName, HeaderLines(), nullptr,
                             DataCheck() ? xml::DeleteCharacter::Keep : xml::DeleteCharacter::Drop);
}

// The DOCTYPE names the same RootName() that CreateXMLDoc gives the root element, which a valid
// document needs. The stylesheet line takes both a stylesheet name and the exportStyleSheet_
// switch.
QStringList CExportRecordWriter::MakeHeader(const QString& dtd, const QString& xsl) const
{
    QStringList lines{xml::kXmlDeclarationLine,
                      QStringLiteral("<!DOCTYPE %1 SYSTEM \"%2\" >").arg(RootName(), dtd)};
    if (exportStyleSheet_ && !xsl.isEmpty())
        lines.append(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(xsl));
    return lines;
}

// While build runs, inRecord_ makes AddPendingFile hold files back and recordName_ gives findings
// their subject. Both are cleared on success and on a database error. A build that returns null
// counts as a success: its files are committed and nothing is appended.
bool CExportRecordWriter::RunRecord(xml::Node* parent, const QString& recordName,
                                    const std::function<std::unique_ptr<xml::Node>()>& build)
{
    pending_.clear();
    inRecord_ = true;
    recordName_ = recordName;
    std::optional<sql::Savepoint> savepoint;
    std::unique_ptr<xml::Node> element;
    try {
        // Lies inside the savepoint of CreateXMLDoc, so releasing it makes nothing permanent yet;
        // that happens when the outer one is released.
        if (canWrite_)
            savepoint.emplace(db_, "export_record");
        element = build();
        if (savepoint)
            savepoint->release();
    } catch (const sql::SqlError& e) {
        // The roll-back comes first and the queued files are dropped with it, so the file list
        // never names files of a record that is absent from the document.
        savepoint.reset();
        pending_.clear();
        inRecord_ = false;
        recordName_.clear();
        AddFinding(errorLogs_, recordName
                               + QStringLiteral("データを読み込めないため、提出データに含まれませんでした。(%1)").arg(DatabaseErrorText(e)));
        return false;
    }
    inRecord_ = false;
    recordName_.clear();
    CommitPending();
    if (element)
        parent->appendChild(std::move(element));
    return true;
}

// Table and column names are joined into the text because SQL parameters can stand for values
// only; they must therefore stay fixed text from the category. The alias gives the rowid a column
// name of its own, since SQLite may otherwise report it under the name of an integer primary key.
// Rows with equal vno and Date fall back to rowid, which keeps the numbering the same from one
// export to the next.
std::vector<OrgFileRow> CExportRecordWriter::ReadOrgFiles(const OrgFileCategory& cat, qint64 key)
{
    std::vector<OrgFileRow> rows;
    for (const RecordRow& file : ReadRows(db_, QStringLiteral("SELECT rowid AS ob_rowid, * FROM ") + cat.table
                                                   + QStringLiteral(" WHERE ") + cat.keyColumn
                                                   + QStringLiteral(" = ? ORDER BY vno, Date, rowid"),
                                          {key})) {
        OrgFileRow row;
        row.rowId = file.number("ob_rowid");
        row.id = file.number("id");
        row.fileName = file.text("FileName");
        row.fileNameJP = file.text("FileNameJP");
        row.softwareName = file.text("SoftwareName");
        row.naiyo = file.text("Naiyo");
        row.serialNo = file.text("SerialNo");
        row.reserveLinkId = file.number("ReserveLinkID");
        row.outputFileName = file.text("OutputFileName"); // text columns hold no Null
        rows.push_back(row);
    }
    return rows;
}

// Does nothing in a read-only project. An empty name is stored like any other, which clears a name
// left by an earlier export once the file can no longer be named.
void CExportRecordWriter::StoreOutputFileName(const OrgFileCategory& cat, const OrgFileRow& row, const QString& name)
{
    // Exports of an unchanged project find the names already stored.
    if (!canWrite_ || row.outputFileName == name)
        return;
    sql::Statement& update =
        db_.cached(QStringLiteral("UPDATE ") + cat.table + QStringLiteral(" SET OutputFileName = ? WHERE rowid = ?"));
    update.bind(1, name).bind(2, row.rowId);
    update.exec();
}

int CExportRecordWriter::WalkOrgFiles(const OrgFileCategory& cat, qint64 key, int& named,
                                      const std::function<QString(const OrgFileRow&, int)>& nameFor,
                                      const std::function<void(const OrgFileRow&, const QString&)>& onNamed)
{
    int made = 0;
    for (const OrgFileRow& row : ReadOrgFiles(cat, key)) {
        // An empty stored name is a file that cannot be named, not a name
        // that would lead out of the folder.
        if (!row.fileName.isEmpty() && !IsSingleFileName(row.fileName)) {
            StoreOutputFileName(cat, row, QString());
            AddFinding(errorLogs_, cat.lead + QStringLiteral("ファイル '") + row.fileName
                                   + QStringLiteral("' はファイル名として使えないため、提出データに含まれませんでした。"));
            continue;
        }
        // The index offered is one past the names made so far, and `named` grows only on success,
        // so refused files leave no gap. With named at 0 and the stored names a.doc, empty, b.doc,
        // nameFor gets 1 for a.doc and 2 for b.doc.
        const QString name = row.fileName.isEmpty() ? QString() : nameFor(row, named + 1);
        if (name.isEmpty()) {
            StoreOutputFileName(cat, row, QString());
            AddFinding(errorLogs_, cat.lead + row.fileName + QStringLiteral("の提出データ用ファイル名を作成できませんでした。"));
            continue;
        }
        StoreOutputFileName(cat, row, name);
        ++named;
        ++made;
        onNamed(row, name);
    }
    return made;
}

QString CExportRecordWriter::SourcePath(const OrgFileCategory& cat, const QString& fileName) const
{
    return projectFolder_ + QLatin1Char('/') + cat.projectFolder + QLatin1Char('/') + fileName;
}

xml::Node* CExportRecordWriter::AddFileNameElement(xml::Node* parent, const QString& tag, const QString& text,
                                                   const QString& sourcePath)
{
    if (dataCheck_ && !sourcePath.isEmpty())
        return AddTextWithComment(parent, tag, text, sourcePath);
    return AddText(parent, tag, text);
}

// Affects only the list of files to copy. When the source is not found, the name already stored
// and the element already written for it remain.
void CExportRecordWriter::AddOrgFileEntry(const OrgFileCategory& cat, const QString& storedName,
                                          const QString& deliverFolder, const QString& outputName,
                                          qint64 serialNo)
{
    const ProjectSources::Source source = sources_.Find(cat.projectFolder, storedName);
    // The finding begins with the record's name while one is being built, and with the category's
    // lead otherwise.
    if (source.state != ProjectSources::State::Found) {
        // A data check reports a missing file itself.
        if (!(dataCheck_ && source.state == ProjectSources::State::Missing))
            AddFinding(errorLogs_, ProjectSources::FindingText(recordName_.isEmpty() ? cat.lead : recordName_,
                                                           QStringLiteral("ファイル"), storedName, source.state));
        return;
    }
    CFile file;
    file.FileName = QLatin1Char('/') + deliverFolder + QLatin1Char('/') + outputName;
    file.SrcFileName = source.path;
    file.FileLen = source.size;
    file.SerialNo = qint32(serialNo);
    file.Category = cat.category;
    file.MediaNo = 1;
    AddPendingFile(file, true);
}

void CExportRecordWriter::AddFolderEntry(const QString& deliverPath, int category)
{
    CFile folder;
    folder.FileName = QLatin1Char('/') + deliverPath;
    // This size is listed for the folder but not added to needSpace_, as the false below says.
    folder.FileLen = kFolderEntrySize;
    folder.Category = category;
    folder.MediaNo = 0;
    AddPendingFile(folder, false);
}

// Outside a record there is nothing that could fail and take the file back, so it goes to the file
// list at once.
void CExportRecordWriter::AddPendingFile(CFile file, bool countSpace)
{
    pending_.emplace_back(std::move(file), countSpace);
    if (!inRecord_)
        CommitPending();
}

// The only place where files_ and needSpace_ grow in this class, so the two stay in step; entries
// queued without countSpace are listed but add no space.
void CExportRecordWriter::CommitPending()
{
    for (const auto& [file, countSpace] : pending_) {
        files_.Add(file.FileName, file.MediaNo, file.FileLen, file.SerialNo, file.SrcFileName, file.Category);
        if (countSpace)
            needSpace_ += file.FileLen;
    }
    pending_.clear();
}

void CExportRecordWriter::AppendOrgFileGroups(xml::Node* record, const OrgFileCategory& cat, qint64 key,
                                              const OrgFileTags& tags,
                                              const std::function<QString(const OrgFileRow&, int)>& nameFor,
                                              qint64 entrySerial)
{
    // Starts at 0 for each call, so every record numbers its files from 1.
    int named = 0;
    WalkOrgFiles(cat, key, named, nameFor, [&](const OrgFileRow& row, const QString& name) {
        const QString source = SourcePath(cat, row.fileName);
        auto group = NewElement(tags.group);
        AddFileNameElement(group.get(), tags.name, name, source);
        if (!tags.jp.isEmpty())
            AddOptional(group.get(), tags.jp, Conv(row.fileNameJP));
        AddText(group.get(), tags.software, Conv(row.softwareName));
        AddText(group.get(), tags.naiyo, Conv(row.naiyo));
        Append(record, std::move(group));
        AddOrgFileEntry(cat, row.fileName, cat.projectFolder, name, entrySerial);
    });
    // Also reached when the record has file rows but each of them was refused, not only when it
    // has none.
    if (named == 0) {
        auto group = NewElement(tags.group);
        AddText(group.get(), tags.name, QString());
        AddText(group.get(), tags.software, QString());
        AddText(group.get(), tags.naiyo, QString());
        Append(record, std::move(group));
    }
}

// Blank texts are dropped after conversion, so the result can be shorter than the number of rows
// and positions in it do not match vno.
QStringList CExportRecordWriter::ReadTexts(const QString& table, const QString& column, const QString& keyColumn,
                                           qint64 key)
{
    sql::Statement& st = db_.cached(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table
                                    + QStringLiteral(" WHERE ") + keyColumn
                                    + QStringLiteral(" = ? ORDER BY vno, rowid"));
    st.bind(1, key);
    QStringList texts;
    while (st.step()) {
        const QString text = Conv(st.text(0));
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

void CExportRecordWriter::AppendRemarks(xml::Node* record, const QString& compnote, const QString& ordernote,
                                        const QStringList& reserves)
{
    auto group = NewElement(QStringLiteral("その他"));
    AddOptional(group.get(), QStringLiteral("請負者説明文"), Conv(compnote));
    AddOptional(group.get(), QStringLiteral("発注者説明文"), Conv(ordernote));
    AddEach(group.get(), QStringLiteral("予備"), reserves, false);
    Append(record, std::move(group));
}

void CExportRecordWriter::AppendMakerTag(xml::Node* root)
{
    AddText(root, QStringLiteral("ソフトメーカ用TAG"), ProductInfo::kComponentRevision);
}

} // namespace ob
