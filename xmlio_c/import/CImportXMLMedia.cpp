// The media of a deliverable: the list of known medium folders, the search
// for a management file and the check that a folder is a medium of this
// deliverable.
#include "CImportXML.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "CImportXMLINDEX_C.h"
#include "FolderListing.h"
#include "basChildFolder.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "media/DiskChangeQuestion.h"
#include "mdlXMLExport.h"
#include "xml/XmlPeek.h"

namespace ob::import {

QString CImportXML::FindInPass(const QString& medium, const QString& relative, bool* isFile, QString* unread)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || !IsDeliverablePath(relative)) {
        const QString found = FindInMedium(medium, relative, unread);
        if (isFile)
            *isFile = !found.isEmpty() && RegularFileFault(found) == FileOpenFault::None;
        return found;
    }
    // The folder of a file is looked up once per pass; its files cost one
    // look each.
    const QString key = medium + QLatin1Char('\n') + relative.left(slash);
    auto it = passFolders_.find(key);
    if (it == passFolders_.end()) {
        QString unlisted;
        const QString folder = FindInMedium(medium, relative.left(slash), &unlisted);
        if (!unlisted.isEmpty())
            passUnread_.insert(key, unlisted);
        std::shared_ptr<ChildFolder> child;
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            child = std::make_shared<ChildFolder>(folder, medium);
        it = passFolders_.insert(key, child);
    }
    if (isFile)
        *isFile = false;
    if (!it.value()) {
        if (unread && passUnread_.contains(key))
            *unread = passUnread_.value(key);
        return {};
    }
    // The name as written first; another case only when it is not there,
    // from the folder's one listing of this pass. Its status call gives the
    // type too.
    const ChildEntry entry = it.value()->entryNoCase(relative.mid(slash + 1));
    if (isFile)
        *isFile = entry.exists && entry.isFile;
    if (!entry.exists && unread && it.value()->unlisted() != 0) {
        QString folder = it.value()->folder();
        folder.chop(1); // its trailing '/'
        *unread = UnlistedFolderText(folder, it.value()->unlisted());
    }
    return entry.exists ? entry.path : QString();
}

QString CImportXML::FindInMedium(const QString& medium, const QString& relative, QString* unread)
{
    if (medium.isEmpty() || !IsDeliverablePath(relative))
        return {};
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = medium;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        int unlisted = 0;
        const QString found = FindNameNoCase(folder, parts.at(i), &unlisted);
        if (found.isEmpty() && unlisted != 0 && unread)
            *unread = UnlistedFolderText(folder, unlisted);
        if (found.isEmpty())
            return {};
        // Every step stays inside the medium, links included.
        const ChildEntry entry = ChildFolder(folder, medium).entry(found);
        if (entry.path.isEmpty() || !entry.exists)
            return {};
        folder = entry.path;
    }
    return folder;
}

QString CImportXML::NoFileBehindLink(const QString& medium, const QString& relative, QString* unread)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash <= 0 ? medium : FindInMedium(medium, relative.left(slash), unread);
    int unlisted = 0;
    const QString name = folder.isEmpty() ? QString() : FindNameNoCase(folder, relative.mid(slash + 1), &unlisted);
    if (name.isEmpty() && unlisted != 0 && unread)
        *unread = UnlistedFolderText(folder, unlisted);
    if (name.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(path).isSymLink())
        return {};
    // A link whose target's status cannot be read (a loop, a failing
    // medium) is there as well: the read says why it could not be looked at.
    const FileOpenFault fault = RegularFileFault(path);
    return fault == FileOpenFault::NotRegular || fault == FileOpenFault::Folder || fault == FileOpenFault::Unreadable
               ? path
               : QString();
}

bool CImportXML::CheckMedium(const QString& folder, int* mediaNo, QString* unread)
{
    const QString path = FindInMedium(folder, QLatin1Char('/') + INDEXCFileName, unread);
    if (path.isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).size() > kMaxManagementFileBytes)
        return false;
    // Only the media information is read here; the import reads the index
    // file whole once, after this.
    QStringList paths = CImportXMLINDEX_C02().MediaInfoPaths();
    for (const QString& p : CImportXMLINDEX_C03().MediaInfoPaths())
        if (!paths.contains(p))
            paths << p;
    xml::ParseResult parsed = xml::LoadXmlElements(path, paths);
    if (!parsed.ok())
        return false;
    const xml::Node* root = parsed.document->documentElement();
    std::unique_ptr<CImportXMLINDEX_C> reader;
    if (root && CImportReader::RootVersionOf(*root) == QLatin1String("03"))
        reader = std::make_unique<CImportXMLINDEX_C03>();
    else
        reader = std::make_unique<CImportXMLINDEX_C02>();
    reader->Document = parsed.document.get();
    if (!reader->GetMediaInfo() || reader->MediaNo < 1)
        return false;
    if (!KojiName.isEmpty() && reader->KojiName != KojiName)
        return false;
    if (mediaNo)
        *mediaNo = reader->MediaNo;
    return true;
}

QString CImportXML::MissingMessage(const QString& name, const QString& unread)
{
    return (unread.isEmpty() ? QStringLiteral("ファイル '") + name + QStringLiteral("' が見つかりません。\n")
                             : unread + QStringLiteral("ファイル '") + name + QStringLiteral("' があるかどうか確かめられませんでした。\n"))
        + QStringLiteral("メディアを交換するかまたは場所を指定し [続行] を選択して下さい。\n")
        + QStringLiteral("このファイルを読み込まない場合は [無視] を選択してください。");
}

QString CImportXML::NotLocatedText(const QString& notFound) const
{
    return locateUnread_.isEmpty() ? notFound : locateUnread_;
}

int CImportXML::LocateManagementFile(const QString& relativePath, QString* path)
{
    const QString relative = relativePath.startsWith(QLatin1Char('/')) ? relativePath : QLatin1Char('/') + relativePath;
    const QString shown = relative.mid(1);
    locateUnread_.clear();
    // A folder looked in that could not be listed is not known to lack the
    // file: the next question, and a skip, tell it as it is.
    QString unread;
    for (;;) {
        const int count = MediaFolderCount();
        QString folderOnly;
        QString folderOnlyPath;
        for (int i = 1; i <= count; ++i) {
            const QString candidate = MediaFolder(i);
            const QString found = FindInMedium(candidate, relative, &unread);
            if (found.isEmpty()) {
                // A link out of the medium to a device is no missing file:
                // it is read as what it is, as a FIFO on the medium is.
                if (const QString odd = NoFileBehindLink(candidate, relative, &unread); !odd.isEmpty() && folderOnly.isEmpty()) {
                    folderOnly = candidate;
                    folderOnlyPath = odd;
                }
                continue;
            }
            if (QFileInfo(found).isFile()) {
                SetMediaDir(candidate);
                if (path)
                    *path = found;
                int number = 0;
                if (relative.compare(QLatin1Char('/') + INDEXCFileName, Qt::CaseInsensitive) == 0
                    && CheckMedium(candidate, &number))
                    MediaNo = QString::number(number);
                return 1;
            }
            folderOnly = candidate;
            folderOnlyPath = found;
        }
        if (!folderOnly.isEmpty()) {
            SetMediaDir(folderOnly);
            if (path)
                *path = folderOnlyPath;
            return 1;
        }
        for (;;) {
            const QString told = unread;
            unread.clear();
            const media::DiskChangeReply reply =
                media::DiskChangeQuestion()->Ask(MissingMessage(shown, told), mediaDir_, false);
            locateUnread_ = told.isEmpty() ? QString() : told + QStringLiteral("ファイル '%1' があるかどうか確かめられませんでした。").arg(shown);
            if (reply.answer == media::DiskChangeAnswer::Ignore || reply.answer == media::DiskChangeAnswer::IgnoreAll)
                return 2;
            if (reply.answer == media::DiskChangeAnswer::Cancel) {
                if (Owner)
                    Owner->PressCancel();
                QCoreApplication::processEvents();
                if (!Owner || Owner->QuestionCancel() || !media::DiskChangeQuestion()->LastAnswered())
                    return 0;
                break; // look through the list again
            }
            QString chosen = StripTrailingBackslash(reply.path);
            QString chosenUnread;
            if (FindInMedium(chosen, QLatin1Char('/') + INDEXCFileName, &chosenUnread).isEmpty()
                && !FindInMedium(ParentOf(chosen), QLatin1Char('/') + INDEXCFileName).isEmpty()) {
                chosen = ParentOf(chosen);
                chosenUnread.clear();
            }
            unread = chosenUnread;
            if (FindInMedium(chosen, QLatin1Char('/') + INDEXCFileName).isEmpty())
                break;
            int number = 0;
            if (CheckMedium(chosen, &number, &unread)) {
                MediaNo = QString::number(number);
                SetMediaDir(chosen);
                break;
            }
        }
    }
}

} // namespace ob::import
