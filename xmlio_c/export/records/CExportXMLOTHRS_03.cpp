/*
 * Nests documents under their sub-folders and keeps three things in step: the XML tree, the file
 * names in it and the list of files to deliver. Prepare first rewrites the stored serial numbers,
 * which BuildDocument later reads as it writes the file groups, so it has to come before
 * BuildRecords. BuildRecords works out the delivery folder and resets named_ for each sub-folder;
 * BuildDocument then advances named_ through WalkOrgFiles. Documents without a sub-folder row end
 * as findings instead of elements.
 */
#include "CExportXMLOTHRS_03.h"

#include "project/DbErrors.h"
#include "WriterXml.h"
#include "mdlOrgFileName.h"
#include "mdlWriterFactory.h"
#include "basPathSafety.h"

namespace ob {

using namespace writers;
using records::ReadRows;
using records::RecordRow;

namespace {

const OrgFileCategory kOthrsFiles{QStringLiteral("tOTHRS_ORGFILES"), QStringLiteral("othrsid"),
                                  QStringLiteral("OTHRS/ORG"), QStringLiteral("その他資料の"), kCatOthrs};

} // namespace

QStringList CExportXMLOTHRS_03::HeaderLines() const
{
    // Codes 6 and 7 share the DTD and differ only in the stylesheet; any other code gets no header
    // lines.
    if (standardType_ == 6)
        return MakeHeader(QStringLiteral("OTHRS03.DTD"), QStringLiteral("OTHRS_03.XSL"));
    if (standardType_ == 7)
        return MakeHeader(QStringLiteral("OTHRS03.DTD"), QStringLiteral("OTHRS.XSL"));
    return {};
}

void CExportXMLOTHRS_03::Prepare()
{
    // Renumbering changes the project's own tables, so it is left out when CanWrite refuses.
    if (!CanWrite())
        return;
    // The savepoint makes the renumbering all or nothing: an SqlError at the third file also takes
    // back the first two, and the export goes on with the old numbers plus a finding.
    sql::Savepoint savepoint(Db(), "export_renumber");
    try {
        RenumberOrgFileSerials();
        savepoint.release();
    } catch (const sql::SqlError& e) {
        savepoint.rollback();
        AddFinding(errorLogs_, QStringLiteral("その他資料のオリジナルファイルのシリアル番号を振り直せませんでした。(%1)")
                                   .arg(DatabaseErrorText(e)));
    }
}

void CExportXMLOTHRS_03::RenumberOrgFileSerials()
{
    // The ids are gathered first and the inner block closes the query before the updates start, so
    // no row is changed while the SELECT is still reading the table.
    std::vector<qint64> rowIds;
    {
        sql::Statement st = Db().prepare(QStringLiteral(
            "SELECT f.rowid FROM tOTHRS o JOIN tOTHRS_ORGFILES f ON f.othrsid = o.othrsid"
            " WHERE o.SubFolderID > 0 ORDER BY o.SubFolderID, o.vno, o.othrsid, f.vno, f.rowid"));
        while (st.step())
            rowIds.push_back(st.int64(0));
    }
    sql::Statement& update = Db().cached(QStringLiteral("UPDATE tOTHRS_ORGFILES SET SerialNo = ? WHERE rowid = ?"));
    // One sequence covers all sub-folders: with two files in folder 1 and one in folder 2, they
    // get 1, 2 and 3.
    qint64 serial = 0;
    for (qint64 rowId : rowIds) {
        // The cached statement is still in the state of its last run and has to be reset before it
        // takes new values.
        update.reset();
        update.bind(1, QString::number(++serial)).bind(2, rowId);
        update.exec();
    }
}

const OrgFileCategory* CExportXMLOTHRS_03::OrgFiles() const
{
    return &kOthrsFiles;
}

void CExportXMLOTHRS_03::BuildRecords(xml::Node* root)
{
    const auto folders = ReadRows(Db(), QStringLiteral("SELECT * FROM tOTHRS_SUBFOLDER ORDER BY FolderID, vno, rowid"));
    for (const RecordRow& folderRow : folders) {
        const qint64 folderId = folderRow.number("FolderID");
        const QString folderName = Conv(folderRow.text("FolderName"));
        // A sub-folder gets its element even when it has no documents or its name is unusable.
        auto folder = NewElement(QStringLiteral("サブフォルダ情報"));
        AddText(folder.get(), QStringLiteral("その他サブフォルダ名"), folderName);
        AddOptional(folder.get(), QStringLiteral("その他サブフォルダ日本語名"), Conv(folderRow.text("FolderNameJP")));

        // The folder's files can only be placed under a name that is one folder.
        const QString unusable = QStringLiteral("その他資料のサブフォルダ名 '") + folderName
                                 + QStringLiteral("' はフォルダ名として使えないため、そのファイルは提出データに含まれませんでした。");
        // Left empty for a missing or unusable name; the documents still go into the XML, but
        // BuildDocument then registers no files for delivery.
        QString deliverFolder;
        if (!folderName.isEmpty()) {
            if (IsSingleFileName(folderName)) {
                deliverFolder = QStringLiteral("OTHRS/") + folderName;
                AddFolderEntry(deliverFolder, kCatOthrs);
            } else {
                AddFinding(errorLogs_, unusable);
            }
        }

        // The count restarts per sub-folder, not per document: after a first document with two
        // files in folder 1, ORG01_01 and ORG01_02, the next one starts at ORG01_03.
        named_ = 0;
        const auto documents = ReadRows(
            Db(), QStringLiteral("SELECT * FROM tOTHRS WHERE SubFolderID = ? ORDER BY othrsid, vno, rowid"), {folderId});
        for (const RecordRow& row : documents) {
            const QString name = QStringLiteral("その他資料の資料名 '") + row.text("othrsname") + QStringLiteral("' の");
            // A failed document gives its numbers back: if named_ was 2 and rose to 4 before the
            // failure, the next document continues from 2.
            const int namedBefore = named_;
            if (RunRecord(folder.get(), name, [&] { return BuildDocument(row, folderId, deliverFolder); }))
                exportXML_ = true;
            else
                named_ = namedBefore;
        }
        // An empty name makes no folder, which is only worth a word when a
        // file of the folder was named and so is left behind.
        if (folderName.isEmpty() && named_ > 0)
            AddFinding(errorLogs_, unusable);
        Append(root, std::move(folder));
    }

    // A document whose sub-folder is gone has no place in this edition. NOT
    // EXISTS rather than NOT IN: one sub-folder row without an id would make
    // NOT IN unknown for every document and hide them all.
    const auto orphans = ReadRows(Db(), QStringLiteral(
        "SELECT othrsname FROM tOTHRS o WHERE NOT EXISTS"
        " (SELECT 1 FROM tOTHRS_SUBFOLDER s WHERE s.FolderID = o.SubFolderID)"
        " ORDER BY othrsid, vno, rowid"));
    for (const RecordRow& row : orphans)
        AddFinding(errorLogs_, QStringLiteral("その他資料の資料名 '") + row.text("othrsname")
                               + QStringLiteral("' は格納するサブフォルダが登録されていないため、提出データに含まれませんでした。"));
}

std::unique_ptr<xml::Node> CExportXMLOTHRS_03::BuildDocument(const RecordRow& row, qint64 folderId,
                                                              const QString& deliverFolder)
{
    const qint64 othrsId = row.number("othrsid");
    auto document = NewElement(QStringLiteral("その他資料情報"));
    AddText(document.get(), QStringLiteral("資料名"), Conv(row.text("othrsname")));

    const int made = WalkOrgFiles(
        kOthrsFiles, othrsId, named_,
        [&](const OrgFileRow& file, int index) {
            // Folder 3 with index 2 and a.doc gives ORG03_02.DOC; a folder id above 359 gives an
            // empty name.
            return records::MakeOrgFileOutputName(QStringLiteral("ORG"), folderId, 2, index, file.fileName);
        },
        [&](const OrgFileRow& file, const QString& outputName) {
            const QString source = SourcePath(kOthrsFiles, file.fileName);
            auto group = NewElement(QStringLiteral("オリジナルファイル情報"));
            AddText(group.get(), QStringLiteral("シリアル番号"), Conv(file.serialNo));
            AddFileNameElement(group.get(), QStringLiteral("オリジナルファイル名"), outputName, source);
            AddOptional(group.get(), QStringLiteral("オリジナルファイル日本語名"), Conv(file.fileNameJP));
            AddText(group.get(), QStringLiteral("オリジナルファイル作成ソフトバージョン情報"), Conv(file.softwareName));
            AddText(group.get(), QStringLiteral("オリジナルファイル内容"), Conv(file.naiyo));
            // The file's own reserve lines: its ReserveLinkID, or its id when
            // that is below 1 (the key the register's editor and the import use).
            const qint64 reserveKey = file.reserveLinkId >= 1 ? file.reserveLinkId : file.id;
            AddEach(group.get(), QStringLiteral("予備"),
                    ReadTexts(QStringLiteral("tOTHRS_ORGFILES_RESERVE"), QStringLiteral("Reserve"),
                              QStringLiteral("LinkID"), reserveKey),
                    false);
            Append(document.get(), std::move(group));
            // The group is in the XML by now; without a delivery folder only the file entry is
            // left out.
            if (!deliverFolder.isEmpty())
                AddOrgFileEntry(kOthrsFiles, file.fileName, deliverFolder, outputName,
                                records::LeadingNumber(file.serialNo));
        });
    // When the walk made no group, the document still carries one with its four elements empty;
    // the optional Japanese name is left out.
    if (made == 0) {
        auto group = NewElement(QStringLiteral("オリジナルファイル情報"));
        AddText(group.get(), QStringLiteral("シリアル番号"), QString());
        AddText(group.get(), QStringLiteral("オリジナルファイル名"), QString());
        AddText(group.get(), QStringLiteral("オリジナルファイル作成ソフトバージョン情報"), QString());
        AddText(group.get(), QStringLiteral("オリジナルファイル内容"), QString());
        Append(document.get(), std::move(group));
    }

    // This edition has no 予備 at document level.
    AppendRemarks(document.get(), row.text("compnote"), row.text("ordernote"), {});
    return document;
}

OB_REGISTER_EXPORT_WRITER(CExportXMLOTHRS_03)

} // namespace ob
