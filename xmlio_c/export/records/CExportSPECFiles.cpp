/*
 * Walks the special specification rows of the order drawings in one pass, numbering them across
 * the whole table. Each row is checked, named, stored back and then looked up in the project;
 * files that are found go to files_ and add to needSpace_. Problems with single rows become
 * findings and the walk goes on. In a data check the pairs of source path and name are gathered on
 * the way and written to a list file after the database work is done.
 */
#include "CExportSPECFiles.h"
#include "project/DbErrors.h"

#include <QFileInfo>

#include <optional>

#include "CExportRecordWriter.h"
#include "Cp932TextFile.h"
#include "sql/Sqlite.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "mdlOrgFileName.h"
#include "mdlProjectSources.h"
#include "mdlWriterFactory.h"
#include "basPathSafety.h"

namespace ob {

namespace {

const QString kSpecFolder = QStringLiteral("DRAWINGS/SPEC");
const QString kListName = QStringLiteral("xmlSpecFileList.log");

struct SpecRow {
    qint64 rowId = 0;
    QString fileName;
};

} // namespace

bool CExportSPECFiles::CreateSPECFiles()
{
    if (!FileExists(databaseFile_))
        return false;
    sql::Database db;
    bool canWrite = false;
    if (!records::OpenForExport(db, databaseFile_, canWrite))
        return false;

    // All rows are read before the first update, and the statement ends with this block, so no
    // query is open on the table while its rows are being changed.
    std::vector<SpecRow> rows;
    try {
        sql::Statement st =
            db.prepare(QStringLiteral("SELECT rowid, FileName FROM tDRAWING_S_SPECFILES ORDER BY id, vno, rowid"));
        while (st.step())
            rows.push_back(SpecRow{st.int64(0), st.text(1)});
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CExportSPECFiles", e);
        return false;
    }
    // Ends the work before the list is written: with no rows there is no list file, in a data
    // check either.
    if (rows.empty())
        return true;

    QStringList list;
    {
        std::optional<sql::Savepoint> transaction;
        if (canWrite)
            transaction.emplace(db, "export_spec");
        // Handles its own database errors, so a name that cannot be stored costs a finding but the
        // file is still delivered under that name.
        auto store = [&](const SpecRow& row, const QString& name) {
            if (!canWrite)
                return;
            try {
                db.exec(QStringLiteral("UPDATE tDRAWING_S_SPECFILES SET OutputFileName = ? WHERE rowid = ?"),
                        {name, row.rowId});
            } catch (const sql::SqlError& e) {
                AddFinding(errorLogs_, QStringLiteral("発注図面の特記仕様書ファイル '") + row.fileName
                                       + QStringLiteral("' の提出データ用ファイル名をプロジェクトに保存できませんでした。(%1)")
                                             .arg(DatabaseErrorText(e)));
            }
        };

        ProjectSources sources(projectFolder_);
        qint64 named = 0;
        for (const SpecRow& row : rows) {
            if (!IsSingleFileName(row.fileName)) {
                store(row, QString());
                AddFinding(errorLogs_, QStringLiteral("発注図面の特記仕様書ファイル '") + row.fileName
                                       + QStringLiteral("' はファイル名として使えないため、提出データに含まれませんでした。"));
                continue;
            }
            // The number is one past the names made so far. If the second of three rows is
            // refused, the third row is offered 2, not 3.
            const QString name = records::MakeSpecFileName(named + 1, row.fileName);
            if (name.isEmpty()) {
                store(row, QString());
                AddFinding(errorLogs_, QStringLiteral("発注図面の特記仕様書ファイル '") + row.fileName
                                       + QStringLiteral("' の提出データ用ファイル名を作成できませんでした。"));
                continue;
            }
            // Counted before the source is looked up, so a missing file keeps its number and its
            // stored name, and later files are not renumbered when it turns up again.
            ++named;
            store(row, name);
            const QString source = projectFolder_ + QLatin1Char('/') + kSpecFolder + QLatin1Char('/') + row.fileName;
            const ProjectSources::Source found = sources.Find(kSpecFolder, row.fileName);
            // The data check reads the list and reports a missing file itself.
            if (dataCheck_ && found.state != ProjectSources::State::Outside)
                list << source + QLatin1Char('\t') + name;
            if (found.state != ProjectSources::State::Found) {
                if (!(dataCheck_ && found.state == ProjectSources::State::Missing))
                    AddFinding(errorLogs_, ProjectSources::FindingText(QStringLiteral("発注図面の"),
                                                                   QStringLiteral("特記仕様書ファイル"), row.fileName,
                                                                   found.state));
                continue;
            }
            files_.Add(QLatin1Char('/') + kSpecFolder + QLatin1Char('/') + name, 1, found.size, 0, found.path,
                       kCatDrawingS);
            needSpace_ += found.size;
        }
        if (transaction) {
            try {
                // A failure here concerns only the stored names: the files already listed for
                // copying stay listed and the method goes on.
                transaction->release();
            } catch (const sql::SqlError& e) {
                AddFinding(errorLogs_, QStringLiteral("特記仕様書の提出データ用ファイル名をプロジェクトに保存できませんでした。(%1)")
                                           .arg(DatabaseErrorText(e)));
            }
        }
    }

    if (!dataCheck_)
        return true;
    const QString folder = StripTrailingBackslash(saveFolder_) + QLatin1Char('/') + kSpecFolder;
    // The list goes into the deliverable's own folder, which is created first if need be. From
    // here on a failure makes the whole call return false, and a list without lines is still
    // written.
    if (!CreateFolderTree(folder))
        return false;
    return WriteCp932Lines(folder + QLatin1Char('/') + kListName, list);
}

// Enters the class under its own name as text, which equals kSpecFilesClass in the factory header;
// the two have to be renamed together.
OB_REGISTER_EXPORT_WRITER(CExportSPECFiles)

} // namespace ob
