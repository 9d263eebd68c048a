/*
 * Walks the drawing table of one register and, for each row with an output name, adds an XML
 * record and queues the drawing file for the deliverable. BuildRecords drives it: the edition's
 * AppendCommonInfo runs first, then BuildRecord and AddDrawingFiles run together inside RunRecord.
 * typeFinish_ selects tables, source folder and category, so one class serves both registers. When
 * a file is unusable AddDrawingFiles returns early and the record still goes into the XML. The
 * listing of the source folder is read on first need and kept for the writer's life.
 */
#include "CExportXMLDRAWING_Base.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "project/DbErrors.h"
#include "WriterXml.h"
#include "FolderListing.h"
#include "basFileIO.h"
#include "mdlOrgFileName.h"
#include "basPathSafety.h"

namespace ob {

using namespace writers;
using records::ReadRows;
using records::RecordRow;

const QStringList& RasterCompanionExtensions()
{
    static const QStringList extensions = {QStringLiteral("TIF"), QStringLiteral("JPG"), QStringLiteral("JPE"),
                                           QStringLiteral("BMP"), QStringLiteral("DIB"), QStringLiteral("GIF"),
                                           QStringLiteral("PNG")};
    return extensions;
}

// The suffix picks a side table: "_LAYER" gives tDRAWING_F_LAYER when typeFinish_ is set and
// tDRAWING_S_LAYER otherwise.
QString CExportXMLDRAWING_Base::Table(const char* suffix) const
{
    return (typeFinish_ ? QStringLiteral("tDRAWING_F") : QStringLiteral("tDRAWING_S")) + QString::fromLatin1(suffix);
}

// Falls back from the drawing name to the source file to the bare word, so a finding has a subject
// even for an unfilled row. A newer order drawing named A gives 発注図の図面名 'A' の.
QString CExportXMLDRAWING_Base::Lead(const RecordRow& row) const
{
    // The older edition says 発注図面/完成図面, the newer 発注図/完成図.
    QString word = typeFinish_ ? QStringLiteral("完成図") : QStringLiteral("発注図");
    if (!newer_)
        word += QStringLiteral("面");
    const QString name = row.text("ZumenName");
    if (!name.isEmpty())
        return word + QStringLiteral("の図面名 '") + name + QStringLiteral("' の");
    const QString file = row.text("ZumenFileName");
    if (!file.isEmpty())
        return word + QStringLiteral("のファイル '") + file + QStringLiteral("' の");
    return word + QStringLiteral("の");
}

void CExportXMLDRAWING_Base::BuildRecords(xml::Node* root)
{
    // A database error here costs just the common block; the drawings below are still tried. Their
    // own query stands outside this try, so its errors go to the caller.
    try {
        AppendCommonInfo(root);
    } catch (const sql::SqlError& e) {
        AddFinding(errorLogs_, QStringLiteral("図面の共通情報を読み込めないため、提出データに含まれませんでした。(%1)").arg(DatabaseErrorText(e)));
    }
    if (!WritesRecords())
        return;
    for (const RecordRow& row : ReadRows(Db(), QStringLiteral("SELECT * FROM ") + Table()
                                                    + QStringLiteral(" ORDER BY vno, rowid"))) {
        if (row.text("OutputFileName").isEmpty()) {
            AddFinding(errorLogs_, Lead(row) + QStringLiteral("図面ファイル名が設定されていないため、提出データに含まれませんでした。"));
            continue;
        }
        // The record is built before the files are queued, so a BuildRecord that throws queues no
        // file for that drawing.
        const bool written = RunRecord(root, Lead(row), [&] {
            auto record = BuildRecord(row);
            AddDrawingFiles(row);
            return record;
        });
        // Depends on a written drawing; a root with nothing but the common block does not set the
        // flag.
        if (written)
            exportXML_ = true;
    }
}

void CExportXMLDRAWING_Base::AddDrawingFileName(xml::Node* record, const RecordRow& row)
{
    const QString source = row.text("ZumenFileName");
    // A name that is not a single file name gives an empty path instead of being joined to the
    // source folder.
    const QString path = IsSingleFileName(source)
                             ? SourceFolder() + QLatin1Char('/') + source
                             : QString();
    AddFileNameElement(record, QStringLiteral("図面ファイル名"), Conv(row.text("OutputFileName")), path);
}

QStringList CExportXMLDRAWING_Base::Reserves(qint64 zumenId)
{
    return ReadTexts(Table("_RESERVE"), QStringLiteral("Reserve"), QStringLiteral("zumenID"), zumenId);
}

void CExportXMLDRAWING_Base::AddDrawingFiles(const RecordRow& row)
{
    const QString source = row.text("ZumenFileName");
    if (source.isEmpty()) {
        // Without a registered file there is nothing to copy; an entry would
        // name the drawing folder itself.
        AddFinding(errorLogs_, Lead(row) + QStringLiteral("図面ファイルが登録されていないため、図面ファイルは提出データに含まれませんでした。"));
        return;
    }
    const QString output = Conv(row.text("OutputFileName"));
    const QString subFolder = DeliverSubFolder(row);
    // Both names become path components below, the source for the lookup and the output for the
    // target, so both are checked before a path is formed.
    for (const QString& name : {source, output}) {
        if (!IsSingleFileName(name)) {
            AddFinding(errorLogs_, Lead(row) + QStringLiteral("ファイル名 '") + name
                                   + QStringLiteral("' はファイル名として使えないため、図面ファイルは提出データに含まれませんでした。"));
            return;
        }
    }
    if (!subFolder.isEmpty() && !IsSingleFileName(subFolder)) {
        AddFinding(errorLogs_, Lead(row) + QStringLiteral("格納サブフォルダ '") + subFolder
                               + QStringLiteral("' はフォルダ名として使えないため、図面ファイルは提出データに含まれませんでした。"));
        return;
    }

    // For example DRAWINGS, sub-folder ABC and output D1.P21 give /DRAWINGS/ABC/D1.P21; without a
    // sub-folder it is /DRAWINGS/D1.P21.
    QString target = QLatin1Char('/') + Folder();
    if (!subFolder.isEmpty())
        target += QLatin1Char('/') + subFolder;
    target += QLatin1Char('/') + output;
    const ProjectSources::Source found = Sources().Find(Folder(), source);
    if (found.state != ProjectSources::State::Found) {
        // A data-check export stays quiet here about a source that is merely missing; other
        // failures are reported there too.
        if (!(dataCheck_ && found.state == ProjectSources::State::Missing))
            AddFinding(errorLogs_, ProjectSources::FindingText(Lead(row), QStringLiteral("図面ファイル"), source,
                                                           found.state));
        return;
    }
    const QString sourcePath = found.path;
    CFile file;
    file.FileName = target;
    file.SrcFileName = sourcePath;
    file.FileLen = found.size;
    file.SerialNo = qint32(records::LeadingNumber(row.text("ZumenNo")));
    file.Category = Category();
    file.MediaNo = 1;
    AddPendingFile(file, true);
    // Reached only when the drawing itself was found, so no companion is queued without its
    // drawing.
    AddRasterCompanions(sourcePath, target, file.SerialNo, Lead(row));
}

void CExportXMLDRAWING_Base::AddRasterCompanions(const QString& source, const QString& target, qint32 serialNo,
                                                 const QString& lead)
{
    // Upper case makes plan.sfc count as SFC.
    const QString extension = ExtensionOf(FileNameOf(source)).toUpper();
    if (extension != QLatin1String("P21") && extension != QLatin1String("SFC"))
        return;
    const QString sourceBase = BaseNameOf(source);
    // Companions take the folder and stem of the target, not their own name: PLAN.SFC delivered as
    // /DRAWINGS/D1.SFC sends PLAN.TIF to /DRAWINGS/D1.TIF. The loop does not stop at a hit, so a
    // PLAN.PNG beside it goes along as D1.PNG.
    const QString targetStem = ParentOf(target) + QLatin1Char('/') + BaseNameOf(target);
    for (const QString& ext : RasterCompanionExtensions()) {
        const QString beside = FindBesideSource(sourceBase + QLatin1Char('.') + ext);
        if (beside.isEmpty())
            continue;
        const ProjectSources::Source found = Sources().FindPath(beside);
        if (found.state != ProjectSources::State::Found) {
            AddFinding(errorLogs_, ProjectSources::FindingText(lead, QStringLiteral("ラスタファイル"),
                                                               FileNameOf(beside), found.state));
            continue;
        }
        CFile file;
        file.FileName = targetStem + QLatin1Char('.') + ext;
        file.SrcFileName = found.path;
        file.FileLen = found.size;
        file.SerialNo = serialNo;
        file.Category = Category();
        file.MediaNo = 1;
        AddPendingFile(file, false);
    }
}

QString CExportXMLDRAWING_Base::FindBesideSource(const QString& name)
{
    // Files come from Windows media, so "plan.tif" is the companion of
    // "PLAN.SFC" as well.
    const QString folder = SourceFolder();
    if (!folderListed_) {
        // Set before the listing is tried, so a failed listing is neither repeated nor reported
        // again for the next drawing.
        folderListed_ = true;
        // Listed once per writer: a folder of many SXF drawings would otherwise
        // be read seven times per drawing.
        int error = 0;
        const std::optional<QStringList> names = ListFolderNames(folder, &error);
        // Companions that are not known to be there are told once, never
        // left out in silence.
        if (!names && error != ENOENT)
            AddFinding(errorLogs_, UnlistedFolderText(folder, error)
                                       + QStringLiteral("図面ファイルに添えるファイルを確かめられないため、提出データに含まれませんでした。"));
        // Keys are case-folded while values keep the spelling on disk. If two files differ only in
        // case, the first one listed wins.
        for (const QString& entry : names.value_or(QStringList()))
            if (!folderNames_.contains(entry.toCaseFolded()) && QFileInfo(folder + QLatin1Char('/') + entry).isFile())
                folderNames_.insert(entry.toCaseFolded(), entry);
    }
    const auto it = folderNames_.constFind(name.toCaseFolded());
    // Gives the spelling on disk, which a case-sensitive file system needs: asked for PLAN.TIF it
    // may return the path of plan.tif.
    return it == folderNames_.constEnd() ? QString() : folder + QLatin1Char('/') + *it;
}

} // namespace ob
