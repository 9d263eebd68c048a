#pragma once
// The lists an export leaves beside the deliverable: xmlFileList.log in the
// project folder, the export history ExportLog.log, and the stylesheet
// extension files.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include "CFiles.h"

namespace ob {

class TargetFolders;

// xmlFileList.log in kojiFolder (CP932, CR LF): the number of entries, then
// one line per entry in list order (FileListLog.h). False when the file
// cannot be written completely.
bool WriteFileList(const QString& kojiFolder, const CFiles& files);
QString FileListPath(const QString& kojiFolder);
// The same in two steps, so that the bytes can be made while the files are
// still being copied and written once the copies are done.
QByteArray FileListBytes(const CFiles& files);
bool WriteFileListBytes(const QString& kojiFolder, const QByteArray& bytes);

// The export history: per-user copy of ExportLog.log.
QString ExportLogPath();
// Entries of the history file, oldest first; empty when it is missing.
QStringList ReadExportLog(const QString& path);
// Appends "<date> <saveFolder>" and writes the file again with at most the last
// ten entries. On failure the run-time error is shown and the result is False.
bool WriteExportLog(const QString& saveFolder, const QDate& date = QDate::currentDate(),
                    const QString& path = ExportLogPath());

// Total size of the extension files that exist in the XSLC folder for the
// index code (6 and 7 only).
qint64 StyleSheetExtrasSize(int indexC, const QString& xslFolder);
// The entries the extension files make at a medium's root (its files and
// the XSLS folder), whatever the index code.
QStringList StyleSheetExtrasRootNames();
// Copies them into one medium's folder (Menu.htm, Autorun.inf at its root; the
// two menu pages and INDEX.XSL, INDEX2.XSL under XSLS); a missing source or a
// folder that cannot be made is skipped. The targets written are added to
// *written when given. With folders, the targets are prepared and written
// through the folders it holds, a file standing at a target is never written
// over, and those refused because a link stands in their way are added to
// *refused. With overwrite false, or with folders, a file already standing
// at a target is left as it is and the target is added to *standing.
bool CopyStyleSheetExtras(int indexC, const QString& folder, const QString& xslFolder,
                          QStringList* written = nullptr, TargetFolders* folders = nullptr,
                          QStringList* refused = nullptr, bool overwrite = true, QStringList* standing = nullptr);

} // namespace ob
