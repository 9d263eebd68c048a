#include "mdlExportLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include "Cp932.h"
#include "Cp932TextFile.h"
#include "FileListLog.h"
#include "RuntimeErrors.h"
#include "mdlAppCommon.h"
#include "mdlAppDataFolder.h"
#include "mdlFileCopy.h"
#include "staging/mdlTargetFolders.h"

namespace ob {

namespace {

bool writeCp932Lines(const QString& path, const QStringList& lines, int* errnum)
{
    QFileDevice::FileError error = QFileDevice::NoError;
    if (WriteCp932Lines(path, lines, nullptr, &error))
        return true;
    *errnum = ErrorNumberFromFileError(error, path);
    return false;
}

struct Extra {
    const char* source6;
    const char* source7;
    const char* target; // relative to the medium folder
};

const Extra kExtras[] = {
    {"Menu.htm", "Menu_EC.htm", "Menu.htm"}, // links the index file the export wrote
    {"Autorun.inf", "Autorun.inf", "Autorun.inf"},
    {"Menu1.htm", "Menu1_EC.htm", "XSLS/Menu1.htm"},
    {"Menu2.htm", "Menu2_EC.htm", "XSLS/Menu2.htm"},
    {"INDEX.XSL", "INDEX.XSL", "XSLS/INDEX.XSL"},
    {"INDEX2.XSL", "INDEX2.XSL", "XSLS/INDEX2.XSL"},
};

} // namespace

QString FileListPath(const QString& kojiFolder)
{
    QString folder = kojiFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QStringLiteral("/xmlFileList.log");
}

bool WriteFileList(const QString& kojiFolder, const CFiles& files)
{
    return WriteFileListBytes(kojiFolder, FileListBytes(files));
}

QByteArray FileListBytes(const CFiles& files)
{
    QString text = QString::number(files.Count()) + QStringLiteral("\r\n");
    for (const auto& file : files) {
        text += FileListLine(FileListEntry{file->Category, file->SerialNo, file->FileName, file->SrcFileName});
        text += QStringLiteral("\r\n");
    }
    // CP932 has no shift states: the text encodes as its lines would.
    return Cp932::encode(text);
}

bool WriteFileListBytes(const QString& kojiFolder, const QByteArray& bytes)
{
    const QString path = FileListPath(kojiFolder);
    QFile::remove(path);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QString ExportLogPath()
{
    return UserDataFile(QStringLiteral("ExportLog.log"));
}

QStringList ReadExportLog(const QString& path)
{
    QStringList lines;
    if (!ReadCp932Lines(path, lines) || lines.isEmpty())
        return {};
    bool ok = false;
    const int count = lines.front().trimmed().toInt(&ok);
    if (!ok || count <= 0)
        return {};
    return lines.mid(1, count);
}

bool WriteExportLog(const QString& saveFolder, const QDate& date, const QString& path)
{
    QStringList entries = ReadExportLog(path);
    entries << date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') + saveFolder;
    if (entries.size() > 10)
        entries = entries.mid(entries.size() - 10);
    QStringList lines;
    lines << QString::number(entries.size());
    lines += entries;

    int errnum = 0;
    if (!QDir().mkpath(QFileInfo(path).path()))
        errnum = errPathNotFound;
    else if (writeCp932Lines(path, lines, &errnum))
        return true;
    RuntimeError error;
    error.number = errnum ? errnum : errPathFileAccess;
    error.description = ErrorText(error.number);
    error.source = Title();
    ShowRuntimeError(error);
    return false;
}

qint64 StyleSheetExtrasSize(int indexC, const QString& xslFolder)
{
    if (indexC != 6 && indexC != 7)
        return 0;
    qint64 total = 0;
    for (const Extra& extra : kExtras) {
        const QFileInfo info(xslFolder + QLatin1Char('/')
                             + QString::fromLatin1(indexC == 7 ? extra.source7 : extra.source6));
        if (info.isFile())
            total += info.size();
    }
    return total;
}

QStringList StyleSheetExtrasRootNames()
{
    QStringList names;
    for (const Extra& extra : kExtras) {
        const QString first = QString::fromLatin1(extra.target).section(QLatin1Char('/'), 0, 0);
        if (!names.contains(first))
            names << first;
    }
    return names;
}

bool CopyStyleSheetExtras(int indexC, const QString& folder, const QString& xslFolder,
                          QStringList* written, TargetFolders* folders, QStringList* refused, bool overwrite,
                          QStringList* standing)
{
    if (indexC != 6 && indexC != 7)
        return true;
    QString root = folder;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    for (const Extra& extra : kExtras) {
        const QString source = xslFolder + QLatin1Char('/')
            + QString::fromLatin1(indexC == 7 ? extra.source7 : extra.source6);
        if (!QFileInfo(source).isFile())
            continue;
        const QString target = root + QLatin1Char('/') + QString::fromLatin1(extra.target);
        if (folders) {
            const TargetFolders::Result ready = folders->PrepareFile(target);
            if (ready == TargetFolders::Result::Link && refused)
                *refused << target;
            if (ready != TargetFolders::Result::Ready)
                continue;
        } else if (!QDir().mkpath(QFileInfo(target).path())) {
            continue;
        }
        // Through the folders held, a file is made new and never written
        // over; else by path.
        const auto into = folders ? folders->FolderOf(target) : nullptr;
        const CopyResult copied = folders ? (into ? CopyFileInto(source, *into, QFileInfo(target).fileName()) : CopyResult{})
                                          : CopyFileSafely(source, target, overwrite);
        if (copied.ok && written)
            *written << target;
        else if (!copied.ok && copied.errnum == EEXIST && standing)
            *standing << target;
    }
    return true;
}

} // namespace ob
