#include "mdlSaveFolderCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>

#include "CExportXML.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "basFileIO.h"
#include "basGetSpecialFolder.h"
#include "mdlExportLists.h"
#include "mdlExportNames.h"
#include "mdlExportWizard.h"
#include "mdlMediumOwnEntries.h"
#include "mdlNotAFolder.h"
#include "mdlRunLeftovers.h"
#include "staging/RunFolderHandle.h"

namespace ob {

namespace {

using import::EntryKind;
using import::FolderHandle;

const QString kNotReady = QStringLiteral("ドライブの準備ができていません。");

// Names folded once: what stands at a medium's root.
struct RootNames {
    QSet<QString> files; // written by the export: nothing may stand there
    // Filled by the export, by the name it writes: may stand there only
    // empty, and only under that very name, since the run makes its own
    // beside one named in another case.
    QHash<QString, QString> folders;
};

const RootNames& rootNames()
{
    static const RootNames names = [] {
        RootNames n;
        for (const QString& name : IndexRootFileNames())
            n.files.insert(name.toCaseFolded());
        const QString xsls = QStringLiteral("XSLS");
        for (const QString& name : StyleSheetExtrasRootNames()) {
            if (name == xsls)
                n.folders.insert(name.toCaseFolded(), name);
            else
                n.files.insert(name.toCaseFolded());
        }
        for (const QString& folder : CExportXML::CategoryFolders())
            n.folders.insert(folder.toCaseFolded(), folder);
        return n;
    }();
    return names;
}

// A divided export onto a hard disk writes medium n into "DISK<n>".
bool isMediumFolderName(const QString& name)
{
    static const QRegularExpression kMedium(QStringLiteral("\\ADISK[0-9]+\\z"),
                                            QRegularExpression::CaseInsensitiveOption);
    return kMedium.match(name).hasMatch();
}

QString holdsText(const QString& path)
{
    return path + QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。");
}

QString standsText(const QString& path)
{
    return path + QStringLiteral(" が存在しています。\r\n保存先には提出データと同じ名前のファイル/フォルダがあってはいけません。");
}

void refuse(bool quiet, const QString& text)
{
    if (!quiet)
        MsgBox(text, vbOKOnly | vbExclamation, ExportWizardCaption());
}

// The path with every existing part resolved, so that a link or "..", cannot
// hide that one folder lies inside another.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? existing : real) + rest);
}

bool isSameOrInside(const QString& path, const QString& folder)
{
    const QString p = resolved(path);
    const QString f = resolved(folder);
    if (p == f)
        return true;
    return p.startsWith(f == QLatin1String("/") ? f : f + QLatin1Char('/'));
}

// The entry of an earlier deliverable that save holds, named by its real name
// (the first in sorted order), as its own sentence; "not ready" when such a
// folder cannot be listed; empty when it holds none.
QString deliverableEntryRefusal(const FolderHandle& save, const QStringList& entries, const QString& prefix)
{
    const RootNames& names = rootNames();
    for (const QString& name : entries) {
        const QString folded = name.toCaseFolded();
        const bool medium = isMediumFolderName(name);
        const bool filled = names.folders.contains(folded);
        if (!medium && !filled && !names.files.contains(folded))
            continue;
        const QString path = prefix + QLatin1Char('/') + name;
        if ((medium || filled) && save.KindOf(name) == EntryKind::Folder) {
            const FolderHandle inner = save.Child(name);
            const std::optional<QStringList> held = inner.Entries();
            if (!held)
                return kNotReady;
            if (!held->isEmpty())
                return holdsText(path);
            // An empty category folder named as the run writes it is no
            // earlier deliverable (the folder is still refused as not
            // empty); an empty medium folder would still look like a disc.
            if (filled && names.folders.value(folded) == name)
                continue;
        }
        return standsText(path);
    }
    return {};
}

// Whether folder is the root of a deliverable: it holds an index file, or a
// medium folder that holds one. A folder that cannot be listed is not known
// to be one.
bool isDeliverableRoot(const QString& folder)
{
    static const QSet<QString> indexNames = [] {
        QSet<QString> n;
        for (int code = 0; code <= 9; ++code)
            if (IsExportableIndexCode(code))
                n.insert(IndexFileName(code).toCaseFolded());
        return n;
    }();
    const FolderHandle dir = FolderHandle::OpenFollowing(folder);
    const std::optional<QStringList> entries = dir.Entries();
    if (!entries)
        return false;
    for (const QString& name : *entries) {
        if (indexNames.contains(name.toCaseFolded()))
            return true;
        if (isMediumFolderName(name) && dir.KindOf(name) == EntryKind::Folder) {
            const std::optional<QStringList> held = dir.Child(name).Entries();
            for (const QString& inner : held.value_or(QStringList()))
                if (indexNames.contains(inner.toCaseFolded()))
                    return true;
        }
    }
    return false;
}

// The nearest folder above path that is a deliverable's root; empty when none.
QString deliverableAbove(const QString& path)
{
    QString folder = resolved(path);
    while (folder != QLatin1String("/") && !folder.isEmpty()) {
        const int slash = folder.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        folder = slash == 0 ? QStringLiteral("/") : folder.left(slash);
        if (isDeliverableRoot(folder))
            return folder;
    }
    return {};
}

// Whether folder holds anything of a deliverable, or cannot be listed.
bool holdsDeliverable(const QString& folder)
{
    const FolderHandle save = FolderHandle::OpenFollowing(folder);
    const std::optional<QStringList> entries = save.Entries();
    return !entries || !deliverableEntryRefusal(save, *entries, folder).isEmpty();
}

// OccupiedSaveFolderRefusal; stayed, when given, has the partial copies of a
// folder not refused cleared through the same held folder and listing.
SaveFolderCheckedSeam savedFolderChecked;

QString occupiedRefusal(const QString& folder, QStringList* stayed, FolderHandle* heldOpen)
{
    // The save folder as the user chose it, a link to it included.
    FolderHandle save = FolderHandle::OpenFollowing(folder);
    if (!save.IsOpen()) {
        // A file, FIFO or device at the path or above it is named; a folder
        // not made yet is the run's to make.
        if (const QString notFolder = NotAFolderRefusal(folder); !notFolder.isEmpty())
            return notFolder;
        return !QFileInfo::exists(folder) ? QString() : kNotReady;
    }
    const QString prefix = folder == QLatin1String("/") ? QString() : folder;
    // A listing that fails is never an empty folder.
    const std::optional<QStringList> entries = save.Entries();
    if (!entries)
        return kNotReady;
    // An earlier deliverable is named by what of it stands there.
    if (const QString earlier = deliverableEntryRefusal(save, *entries, prefix); !earlier.isEmpty())
        return earlier;
    // Anything else would be delivered too, listed by nothing: only the
    // partial copies a killed run left at the root go, since the run clears
    // them before it writes.
    // At the root of a mounted file system, the folders the file system
    // or another operating system keeps there are no files of the user's.
    const bool mountRoot = IsMountRoot(save);
    QStringList held;
    for (const QString& name : *entries) {
        if (IsPartialCopyName(name) && save.KindOf(name) == EntryKind::File)
            continue;
        if (mountRoot && IsFileSystemOwnName(name) && save.KindOf(name) == EntryKind::Folder)
            continue;
        held << name;
    }
    if (held.isEmpty()) {
        if (stayed)
            *stayed = ClearStaleCopies(save, *entries);
        if (heldOpen)
            *heldOpen = std::move(save);
        if (savedFolderChecked)
            savedFolderChecked(folder);
        return {};
    }
    // The first entry that refuses the folder is named, so that the user
    // knows what to move away; one a file manager does not show is said to
    // be hidden, or the user would find the folder empty.
    const QString& first = held.first();
    return holdsText(folder)
        + (first.startsWith(QLatin1Char('.')) ? QStringLiteral("\r\n隠しファイル/フォルダ ")
                                              : QStringLiteral("\r\nファイル/フォルダ "))
        + prefix + QLatin1Char('/') + first + QStringLiteral(" があります。");
}

} // namespace

void SetSaveFolderCheckedSeam(SaveFolderCheckedSeam seam) { savedFolderChecked = std::move(seam); }

QString OccupiedSaveFolderRefusal(const QString& folder, FolderHandle* held)
{
    return occupiedRefusal(folder, nullptr, held);
}

QString ClaimSaveFolder(const QString& folder, QStringList* stayed, FolderHandle* held)
{
    stayed->clear();
    return occupiedRefusal(folder, stayed, held);
}

QString StandingEntryRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        const std::optional<QStringList> held = FolderHandle::Open(path).Entries();
        if (!held || !held->isEmpty())
            return holdsText(path);
    }
    return standsText(path);
}

bool CheckSaveFolder(const QString& typed, bool quiet, bool userDivide, const QString& projectFolder)
{
    const QString refusal = SaveFolderSyntaxRefusal(typed);
    if (!refusal.isEmpty()) {
        refuse(quiet, refusal);
        return false;
    }
    QString path = NormalizedSaveFolder(typed);
    if (!userDivide) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0 && path.mid(slash + 1).compare(QLatin1String("PHOTO"), Qt::CaseInsensitive) == 0)
            path = slash == 0 ? QStringLiteral("/") : path.left(slash);
    }
    // Deliverable names such as MEET/ORG/M0001_01.DOC would land on the
    // project's own registered files.
    if (!projectFolder.trimmed().isEmpty() && isSameOrInside(path, projectFolder)) {
        refuse(quiet, QStringLiteral("工事データのフォルダの中には提出データを作成できません。別の保存先を選択してください。"));
        return false;
    }
    // The new deliverable would be part of the earlier one, listed by none
    // of its management files.
    if (const QString earlier = deliverableAbove(path); !earlier.isEmpty()) {
        refuse(quiet, earlier
                   + QStringLiteral(" は提出データのフォルダです。\r\n提出データのフォルダの中には提出データを作成できません。"
                                    "別の保存先を選択してください。"));
        return false;
    }
    const QString occupied = OccupiedSaveFolderRefusal(path);
    if (!occupied.isEmpty()) {
        refuse(quiet, occupied);
        return false;
    }
    if (QFileInfo::exists(path) || IsRootPath(path))
        return true;
    if (quiet)
        return true;
    const int answer = MsgBox(QStringLiteral("'") + path + QStringLiteral("' は存在しません。\r\n\r\n新しくフォルダを作成しますか?"),
                              vbYesNo | vbInformation, ExportWizardCaption());
    if (answer != vbYes)
        return false;
    QString whyNot;
    if (CreateFolderTree(path, &whyNot))
        return true;
    refuse(false, QStringLiteral("フォルダを作成できませんでした。\r\n") + whyNot);
    return false;
}

QString ProposeSaveFolder(const QString& typed, const QString& projectFolder)
{
    // A base that holds a deliverable, lies inside one or inside the project
    // would give a proposal the save-folder test refuses, or one whose files
    // an earlier deliverable would hold, listed by none of its own.
    const auto usable = [&](const QString& p) {
        return !p.isEmpty() && QDir::isAbsolutePath(p) && QFileInfo(p).isDir()
            && !(!projectFolder.trimmed().isEmpty() && isSameOrInside(p, projectFolder)) && !holdsDeliverable(p)
            && deliverableAbove(p).isEmpty();
    };
    QString base;
    const QString candidates[] = {NormalizedSaveFolder(typed), GetSpecialFolder(CSIDL_PERSONAL), QDir::homePath(),
                                  QDir::tempPath()};
    for (const QString& c : candidates) {
        if (usable(c)) {
            base = StripTrailingBackslash(QDir::cleanPath(c));
            break;
        }
    }
    if (base.isEmpty())
        base = QDir::tempPath();
    if (ExportDisk()->DriveType(base) == kDriveRemovable)
        return base;
    const QString stem = (base == QLatin1String("/") ? QString() : base) + QStringLiteral("/提出データ");
    QStringList names{stem};
    for (int n = 1; n <= 100; ++n)
        names << stem + QString::number(n);
    for (const QString& name : names)
        if (!QFileInfo::exists(name))
            return name;
    // Every name is taken: one that the save-folder test would pass.
    for (const QString& name : names)
        if (QFileInfo(name).isDir() && OccupiedSaveFolderRefusal(name).isEmpty())
            return name;
    return names.last();
}

} // namespace ob
