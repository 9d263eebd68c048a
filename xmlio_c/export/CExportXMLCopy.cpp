// The copy phase of the export run: medium after medium, the index file with
// its DTD and stylesheet, the extension files, then every entry placed on the
// medium.
#include "CExportXML.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>

#include "CExportXMLRun.h"
#include "ExportDialogs.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "mdlExportLists.h"
#include "mdlExportNames.h"
#include "mdlFileCopy.h"
#include "mdlParallelCopy.h"
#include "mdlRunLeftovers.h"
#include "mdlSaveFolderCheck.h"
#include "staging/mdlTargetFolders.h"
#include "mdlXMLExport.h"

namespace ob {

namespace {

const QString kInsertTitle = QStringLiteral("メディアの挿入");
const QString kRunTitle = QStringLiteral("提出データ作成");

QString copyFailed(const QString& target)
{
    return exporttext::kCopyFailedHead + target + exporttext::kCopyFailedTail;
}

// The run never writes over a file it did not make: whatever stands at a
// target now came from elsewhere after the save folder was looked at.
QString standing(const QString& target)
{
    return exporttext::kCopyFailedHead + target + QStringLiteral("は保存先に既にあるため、上書きしませんでした。");
}

QString throughLink(const QString& target)
{
    return exporttext::kCopyFailedHead + target
        + QStringLiteral("の保存先にシンボリックリンクがあるため、リンク先には書き込みませんでした。");
}

// The medium's folder no longer stands where the run opened it.
QString mediumGone(const QString& folder)
{
    return QStringLiteral("保存先 '") + folder
        + QStringLiteral("' のメディアが取り外されたか、フォルダが移動されたため、提出データを作成できませんでした。");
}

// The folder chosen for a medium lies on no medium.
QString noMediumMounted(const QString& folder)
{
    return QStringLiteral("'") + folder
        + QStringLiteral("' にはメディアがマウントされていません。\nメディアを挿入し、そのメディアのフォルダを選択してください。");
}

// The folder chosen for a medium lies on an earlier medium of the run.
QString onEarlierMedium(const QString& folder, int earlier)
{
    return QStringLiteral("'") + folder + QStringLiteral("' は ") + QString::number(earlier)
        + QStringLiteral(" 枚目のメディアにあります。\n別のメディアを挿入し、そのメディアのフォルダを選択してください。");
}

// The partial copies a killed run left at a medium's root go before the
// medium is written; what stops that is told, with the next disc asked for.
QString StaleCopiesProblem(const QString& folder)
{
    QString unread;
    const QStringList stayed = ClearStaleCopies(folder, &unread);
    if (!unread.isEmpty())
        return unread + QStringLiteral("\n別のディスクを挿入してください。");
    if (!stayed.isEmpty())
        return stayed.first() + QStringLiteral(" を削除できません。別のディスクを挿入してください。");
    return {};
}

} // namespace

bool CExportXML::writeMedia(Run& run)
{
    for (int m = 1; m <= mediaCount_; ++m) {
        QString folder = run.mediumFolder(m);
        run.mediumHeld.reset();
        if (run.removable) {
            if (!acceptRemovableMedium(run, m, &folder))
                return false;
            run.mediaTaken.emplace_back(folder, FolderIdentityAt(folder));
            if (m == 1 && folder == run.saveFolder)
                run.mediumHeld = run.saveHeld;
        } else if (!prepareFixedMedium(run, m, folder)) {
            return false;
        }
        if (!copyMedium(run, m, folder))
            return false;
    }
    return true;
}

// The number of the earlier medium of the run, still mounted, that folder
// lies on (a new folder on the first medium's stick is no second medium);
// 0 for none.
int CExportXML::earlierMediumOf(const Run& run, const QString& folder)
{
    for (std::size_t m = 0; m < run.mediaTaken.size(); ++m) {
        const auto& [earlier, seen] = run.mediaTaken[m];
        if (ExportDisk()->IsOnMediumOf(folder, earlier, seen))
            return int(m) + 1;
    }
    return 0;
}

// A removable medium is mounted at its own folder: the first one at the save
// folder, every further one where the user says it is mounted.
bool CExportXML::acceptRemovableMedium(Run& run, int medium, QString* folder)
{
    const QString indexName = IndexFileName(run.codes.IndexC);
    bool ask = medium > 1;
    QString start = medium > 1 ? QFileInfo(run.saveFolder).path() : run.saveFolder;
    for (;;) {
        if (ask) {
            const QString text = medium > 1
                ? QStringLiteral("新しいメディアを挿入して [OK] をクリックしてください。\n\nメディアは '")
                    + QString::number(medium) + QStringLiteral(" 枚目' ") + QStringLiteral(" になります。")
                : QStringLiteral("'1 枚目' のディスクを挿入して下さい。\n準備ができたら [OK] をクリックしてください。");
            if (MsgBox(text, vbInformation | vbOKCancel, kInsertTitle) != vbOK) {
                if (cancelledByUser())
                    return false;
                continue;
            }
            const QString chosen = ExportDialogs()->ChooseMediumFolder(
                QString::number(medium) + QStringLiteral(" 枚目のメディアの保存先を選択してください"), start);
            if (chosen.isEmpty()) {
                if (cancelledByUser())
                    return false;
                continue;
            }
            *folder = StripTrailingSlash(QDir::cleanPath(chosen));
            start = QFileInfo(*folder).path();
        }
        if (cancelPoint())
            return false;
        // A first medium asked for again is the one inserted now, not the
        // one the run looked at before.
        if (ask && medium == 1)
            run.saveHeld.reset();
        const bool chosen = ask;
        ask = true; // whatever follows, the next round asks for the medium again
        if (!ExportDisk()->IsReady(*folder))
            continue;
        const qint64 free = ExportDisk()->FreeBytes(*folder);
        QString problem;
        const QString occupied = OccupiedSaveFolderRefusal(*folder);
        // A folder the user names for an inserted medium is on that medium:
        // where none is mounted it is a plain folder of the computer's own
        // disk, which is never written in a medium's place.
        if (chosen && !ExportDisk()->IsOnMedium(*folder, run.kojiFolder))
            problem = noMediumMounted(*folder);
        else if (QFileInfo::exists(*folder + QLatin1Char('/') + indexName))
            problem = QStringLiteral("ディスクには既にインデックスファイルが存在しています。別のディスクを挿入してください。");
        else if (const int earlier = earlierMediumOf(run, *folder); earlier > 0)
            problem = onEarlierMedium(*folder, earlier);
        else if (!occupied.isEmpty())
            problem = occupied + QStringLiteral("\n別のディスクを挿入してください。");
        else if (run.used[medium] > free)
            problem = QStringLiteral("ディスクの空き容量が足りません。別のディスクを挿入してください。");
        else if (!QDir().mkpath(*folder))
            problem = QStringLiteral("ディスクに書き込みできません。\n\n書き込み保護されている場合は、書き込み可能な状態にしてディスクを挿入し直してください。");
        // The partial copies a killed run left at the root, which the
        // folder's test passes over, go before this medium is written.
        else
            problem = StaleCopiesProblem(*folder);
        if (problem.isEmpty())
            return true;
        if (MsgBox(problem, vbInformation | vbOKCancel, kInsertTitle) != vbOK && cancelledByUser())
            return false;
    }
}

bool CExportXML::prepareFixedMedium(Run& run, int medium, const QString& folder)
{
    qint64 need = 0;
    for (int m = medium; m <= mediaCount_; ++m)
        need += run.used[m];
    if (ExportDisk()->FreeBytes(folder) < need) {
        for (;;) {
            const int button = ExportDialogs()->Confirm(kConfirmIgnoreAbort, kConfirmExclamation,
                                                        QStringLiteral("ディスクの空き容量が足りません。"));
            if (button == 0)
                break;
            if (MsgBox(QStringLiteral("提出データのコピーを中断しますか?"), vbYesNo | vbQuestion | vbDefaultButton2,
                       kRunTitle)
                == vbYes) {
                if (Owner)
                    Owner->SetCanceled(true);
                return false;
            }
        }
    }
    const auto notWritable = [] {
        MsgBox(QStringLiteral("ディスクに書き込みできません。提出データ作成を中断します。"), vbCritical, kRunTitle);
        return false;
    };
    // The save folder as the run last looked at it, made first when missing:
    // a disk pulled since is told, and a medium folder is made in that very
    // folder, never by path in whatever stands at its name now.
    if (!run.saveHeld) {
        if (!QDir().mkpath(run.saveFolder))
            return notWritable();
        run.saveHeld = std::make_shared<import::FolderHandle>(import::FolderHandle::OpenFollowing(run.saveFolder));
    }
    if (!run.saveHeld->IsOpen())
        return notWritable();
    if (!TargetFolders::HeldStandsAt(*run.saveHeld, run.saveFolder)) {
        finding(mediumGone(run.saveFolder));
        run.copyFailed = true;
        return false;
    }
    if (!run.perDisk) {
        run.mediumHeld = run.saveHeld;
        return true;
    }
    // A medium folder of a divided export is made by this run or not at all:
    // one that stands there now came from elsewhere, and its files would be
    // delivered as this medium's.
    const QString name = QFileInfo(folder).fileName();
    if (::mkdirat(run.saveHeld->Fd(), QFile::encodeName(name).constData(), 0777) != 0) {
        if (errno != EEXIST)
            return notWritable();
        finding(StandingEntryRefusal(folder));
        return false;
    }
    run.mediumHeld = std::make_shared<import::FolderHandle>(run.saveHeld->Child(name));
    return true;
}

bool CExportXML::copyMedium(Run& run, int medium, const QString& folder)
{
    if (cancelPoint())
        return false;
    const GuidelineSettings& c = run.codes;
    QStringList written;
    bool ok = true;
    // Every folder and file of the medium is made without following a link,
    // in the save folder as the run looked at it when that is this medium's.
    TargetFolders folders(folder, run.mediumHeld);
    if (!folders.RootStillStands()) {
        finding(mediumGone(folder));
        run.copyFailed = true;
        return false;
    }
    // A file that could not be written leaves the deliverable incomplete: the
    // other copies still run, and the run answers False at its end.
    auto failed = [&](const QString& text) {
        finding(text);
        run.copyFailed = true;
    };
    auto prepared = [&](const QString& target) {
        switch (folders.PrepareFile(target)) {
        case TargetFolders::Result::Ready: return true;
        case TargetFolders::Result::Link: failed(throughLink(target)); return false;
        case TargetFolders::Result::Failed: failed(copyFailed(target)); return false;
        }
        return false;
    };

    // The index file of this medium with its DTD and stylesheet; a missing
    // DTD or stylesheet of the installation is left out without a word.
    auto copyOne = [&](const QString& source, const QString& target) {
        const auto into = folders.FolderOf(target);
        const CopyResult copied = into ? CopyFileInto(source, *into, QFileInfo(target).fileName()) : CopyResult{};
        if (copied.ok)
            written << target;
        else
            failed(copied.errnum == EEXIST ? standing(target) : copyFailed(target));
    };
    if (medium <= run.mediumIndexTemps.size()) {
        const QString target = folder + QLatin1Char('/') + IndexFileName(c.IndexC);
        if (prepared(target))
            copyOne(run.mediumIndexTemps.at(medium - 1), target);
    }
    auto copyResource = [&](const QString& source, const QString& target) {
        if (QFileInfo(source).isFile() && prepared(target))
            copyOne(source, target);
    };
    copyResource(DtdFolder() + QLatin1Char('/') + IndexDTDName(c.IndexC),
                 folder + QLatin1Char('/') + IndexDTDName(c.IndexC));
    if (ExportStyleSheet && !IndexXSLSource(c.IndexC).isEmpty())
        copyResource(XslFolder() + QLatin1Char('/') + IndexXSLSource(c.IndexC),
                     folder + QLatin1Char('/') + IndexXSLName(c.IndexC));
    if (ExportStyleSheetEx) {
        QStringList refused;
        QStringList taken;
        CopyStyleSheetExtras(c.IndexC, folder, XslFolder(), &written, &folders, &refused, false, &taken);
        for (const QString& target : refused)
            failed(throughLink(target));
        for (const QString& target : taken)
            failed(standing(target));
    }

    // The entries of this medium. On a removable drive every medium holds the
    // entries at its own mount folder.
    const QString placedRoot = run.mediumFolder(medium);
    const QString defineFolder = DtdFolder().isEmpty() ? QString() : QFileInfo(DtdFolder()).path();
    // The copies run ahead on worker threads; every entry is still reported,
    // and is a cancel point, in its own order. A removable medium is written
    // by one worker, since parallel writes only slow such media down.
    enum class Action { Refuse, Folder, Copy };
    struct Pending {
        CFile* entry;
        Action action;
        TargetFolders::Result prepared; // of the folder (Folder) or target (Copy)
        std::uint64_t ticket;
        int handled;   // entries handled once this one is
    };
    constexpr size_t kAhead = 256;
    // Once the oldest copy is not done, the run waits for this many more at
    // once.
    constexpr size_t kBatch = 64;
    const int total = output_.Count();
    ParallelCopier copier(run.removable ? 1 : ParallelCopier::DefaultWorkers());
    std::deque<Pending> pending;

    // Reports the oldest pending entry; false when the user cancelled.
    auto reportOldest = [&]() {
        if (pending.front().action == Action::Copy && pending.front().prepared == TargetFolders::Result::Ready
            && !copier.done(pending.front().ticket)) {
            for (size_t i = std::min(kBatch, pending.size() - 1);; --i) {
                const Pending& ahead = pending[i];
                if (ahead.action == Action::Copy && ahead.prepared == TargetFolders::Result::Ready) {
                    copier.settle(ahead.ticket);
                    break;
                }
            }
        }
        const Pending p = pending.front();
        pending.pop_front();
        if (cancelPoint()) {
            copier.cancel();
            return false;
        }
        const QString& target = p.entry->FileName;
        status(QStringLiteral("ファイルをコピーしています..."), QStringLiteral(" "));
        status(QString(), QFileInfo(p.entry->SrcFileName.isEmpty() ? target : p.entry->SrcFileName).fileName());
        progress(20.0f + static_cast<float>(p.handled) / static_cast<float>(total) * 80.0f);
        if (p.prepared == TargetFolders::Result::Link) {
            failed(throughLink(target));
            return true;
        }
        switch (p.action) {
        case Action::Refuse:
            failed(copyFailed(target));
            break;
        case Action::Folder:
            if (p.prepared != TargetFolders::Result::Ready)
                failed(copyFailed(target));
            break;
        case Action::Copy: {
            const CopyResult copied = p.prepared == TargetFolders::Result::Ready ? copier.wait(p.ticket) : CopyResult{};
            if (copied.errnum == EEXIST) {
                failed(standing(target));
                break;
            }
            if (!copied.ok) {
                // A DTD or stylesheet the installation lacks is left out quietly.
                if (!defineFolder.isEmpty() && IsInsideFolder(p.entry->SrcFileName, defineFolder)
                    && !QFileInfo::exists(p.entry->SrcFileName))
                    break;
                failed(copyFailed(target));
                break;
            }
            // Only a removable medium is flushed file by file.
            if (run.removable)
                written << target;
            break;
        }
        }
        return true;
    };

    int handled = 0;
    for (int i = 1; i <= total; ++i) {
        CFile& entry = output_.Item(i);
        if (entry.MediaNo < medium)
            ++handled;
        if (entry.MediaNo != medium)
            continue;
        ++handled;
        if (folder != placedRoot && entry.FileName.startsWith(placedRoot + QLatin1Char('/')))
            entry.FileName = folder + entry.FileName.mid(placedRoot.size());
        const QString& target = entry.FileName;

        Pending p{&entry, Action::Refuse, TargetFolders::Result::Failed, 0, handled};
        if (!IsInsideFolder(target, folder)) {
            p.action = Action::Refuse;
        } else if (entry.SrcFileName.isEmpty()) {
            p.action = Action::Folder;
            p.prepared = folders.MakeFolder(target);
        } else {
            p.action = Action::Copy;
            p.prepared = folders.PrepareFile(target);
            if (p.prepared == TargetFolders::Result::Ready)
                p.ticket = copier.submitInto(entry.SrcFileName, folders.FolderOf(target), QFileInfo(target).fileName());
        }
        pending.push_back(p);
        if (pending.size() > kAhead && !reportOldest())
            return false;
    }
    while (!pending.empty())
        if (!reportOldest())
            return false;

    // A removable medium is flushed first.
    const bool flushed = !run.removable || ExportDisk()->Flush(written, folder);
    // Every file went into the folders held open: once the medium is
    // pulled they went with it, and nothing was written to the computer's
    // disk in its place; the run says so instead of reporting success. The
    // look comes after the flush, so that a medium pulled while it is
    // flushed is told too.
    const bool stands = folders.RootStillStands();
    if (!stands || (run.perDisk && !TargetFolders::HeldStandsAt(*run.saveHeld, run.saveFolder))) {
        finding(mediumGone(stands ? run.saveFolder : folder));
        run.copyFailed = true;
        return false;
    }
    if (!flushed) {
        finding(QString::number(medium) + QStringLiteral(" 枚目のメディアへの書き込みを完了できませんでした。"));
        ok = false;
    }
    return ok;
}

} // namespace ob
