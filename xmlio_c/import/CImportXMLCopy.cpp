// Copying the files the readers registered, from the medium that holds each
// of them into the staging folder, never over an existing file.
#include "CImportXML.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <map>
#include <optional>

#include "CImportReader.h"
#include "ExportDialogs.h"
#include "ExportDisk.h"
#include "FolderListing.h"
#include "NotCopiedTexts.h"
#include "PhotoSourceSearch.h"
#include "PromptService.h"
#include "basChildFolder.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "media/DiskChangeQuestion.h"
#include "mdlFileCopy.h"
#include "mdlParallelCopy.h"
#include "staging/RunTargets.h"
#include "mdlXMLExport.h"

namespace ob::import {

namespace {

QString RecordOf(const CFile& file) { return CImportReader::RowName(file.RowTable, file.RowKeyColumn, file.RowKey); }

// A medium's photo folder, found without regard to case (a disc mounted with
// lower-case names); as written when there is none, or when the medium could
// not be listed: unread then gets what the user is told of it.
QString PhotoFolderOf(const QString& medium, QString* unread)
{
    int unlisted = 0;
    const QString found = FindNameNoCase(medium, QStringLiteral("PHOTO"), &unlisted);
    if (found.isEmpty() && unlisted != 0)
        *unread = UnlistedFolderText(medium, unlisted);
    return medium + QLatin1Char('/') + (found.isEmpty() ? QStringLiteral("PHOTO") : found);
}

// The name stands in folder (of the medium) as a link whose target lies
// outside the medium, which the search refuses as it refuses a missing file.
// A folder that could not be listed is not known to hold no such link:
// unread gets what the user is told of it.
bool LeadsOutsideMedium(const QString& medium, const QString& folder, const QString& fileName, QString* unread)
{
    int unlisted = 0;
    const QString name = folder.isEmpty() || medium.isEmpty() ? QString() : FindNameNoCase(folder, fileName, &unlisted);
    if (name.isEmpty() && unlisted != 0)
        *unread = UnlistedFolderText(folder, unlisted);
    if (name.isEmpty() || !QFileInfo(folder + QLatin1Char('/') + name).isSymLink())
        return false;
    return ChildFolder(folder, medium).entry(name).path.isEmpty();
}

} // namespace

bool CImportXML::AskAbort(const QString& title)
{
    // Nobody to answer the retry loop: the run ends instead of retrying for ever.
    if (!ExportDialogs()->LastConfirmAnswered())
        return true;
    Prompt p;
    p.title = title;
    p.text = QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。\n")
        + QStringLiteral("データの読み込みを中断しますか?");
    p.style = vbYesNo | vbQuestion | vbDefaultButton2;
    return PromptService()->Show(p) == vbYes;
}

QString CImportXML::ClaimTarget(const CFile& file, RunTargets& targets, QSet<QString>& claimed, bool lookOnDisk)
{
    // A name taken by this call's copies is not used again; the staging
    // folder holds nothing else of the same folder unless lookOnDisk says
    // so (a copy refused for an existing target), looked at in the folder
    // as the run holds it.
    auto taken = [&](const QString& path) {
        return claimed.contains(path) || (lookOnDisk && targets.KindOf(path) != EntryKind::Missing);
    };
    QString target = file.FileName;
    if (taken(target)) {
        const QString folder = ParentOf(target);
        const QString name = FileNameOf(target);
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        const QString base = dot > 0 ? name.left(dot) : name;
        const QString ext = dot > 0 ? name.mid(dot) : QString();
        target.clear();
        for (int n = 1; n <= 10000 && target.isEmpty(); ++n) {
            const QString candidate = folder + QLatin1Char('/') + base + QLatin1Char('-') + QString::number(n);
            if (!taken(candidate + ext) && !taken(candidate))
                target = candidate + ext;
        }
    }
    if (target.isEmpty() || !targets.FolderOf(target))
        return {};
    claimed.insert(target);
    return target;
}

CopyResult CImportXML::CopyToStaging(const QString& source, const QString& target)
{
    const std::shared_ptr<const FolderHandle> folder = StagingTargets().FolderOf(target);
    if (!folder) {
        CopyResult refused;
        refused.errnum = ENOTDIR;
        return refused;
    }
    return CopyFileInto(source, *folder, FileNameOf(target), OwnerWritableMode());
}

void CImportXML::Placed(CFile& file, const QString& target)
{
    if (target == file.FileName)
        return;
    const QString written = FileNameOf(target);
    if (!file.RowTable.isEmpty())
        db_.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(file.RowTable, file.RowColumn, file.RowKeyColumn),
                 {written, file.RowKey});
    AddFinding(QStringLiteral("ファイル '%1' は同じ名前のファイルがあるため '%2' として保存しました (%3)。")
                   .arg(file.SrcFileName, written, RecordOf(file)));
    file.FileName = target;
}

bool CImportXML::CopyRegisteredFiles(CFiles& files, float from, float to)
{
    const int n = files.Count();
    if (n == 0)
        return true;
    QString copyFolder = mediaDir_;
    bool search = ExportDisk()->DriveType(copyFolder) == kDriveFixed;
    RunTargets& targets = StagingTargets();
    QSet<QString> claimed;
    std::vector<int> pending;
    for (int i = 1; i <= n; ++i) {
        CFile& file = files.Item(i);
        // Names from the file must stay single names below the medium and
        // below the project folder.
        const QString relativeTarget = file.FileName.startsWith(staging_ + QLatin1Char('/'))
            ? file.FileName.mid(staging_.size())
            : QString();
        if (!IsDeliverablePath(file.SrcFileName) || !IsDeliverablePath(relativeTarget)) {
            AddFinding(QStringLiteral("%1 のファイル名 '%2' はフォルダ名またはファイル名として使えないため、ファイルをコピーしませんでした。")
                           .arg(RecordOf(file), file.SrcFileName));
            continue;
        }
        pending.push_back(i);
    }
    int copied = 0;
    for (;;) {
        // One pass over the pending files. The copies run ahead on a few
        // threads; each file is still reported, and is a cancel point and
        // a question, in its own order on this thread.
        struct Placement {
            int index;
            QString source;
            QString target;
            std::uint64_t ticket = 0;
            bool isFile = false;
            QString unread; // a folder on the source's way that could not be listed
        };
        std::vector<Placement> placements;
        passFolders_.clear();
        ParallelCopier copier(ExportDisk()->DriveType(staging_) == kDriveFixed ? ParallelCopier::DefaultWorkers() : 1);
        {
            ParallelCopier::Batch batch(copier);
            for (const int index : pending) {
                const CFile& file = files.Item(index);
                Placement p{index, {}, {}, 0, false, {}};
                p.source = FindInPass(copyFolder, file.SrcFileName, &p.isFile, &p.unread);
                if (p.source.isEmpty() && search) {
                    for (int j = 1; j <= MediaFolderCount() && p.source.isEmpty(); ++j)
                        p.source = FindInPass(MediaFolder(j), file.SrcFileName, &p.isFile);
                }
                if (p.source.isEmpty()) {
                    search = false;
                } else if (p.isFile) {
                    // Only a regular file reaches the copier, whose open
                    // would act on a device standing under the name.
                    p.target = ClaimTarget(file, targets, claimed, false);
                    if (!p.target.isEmpty())
                        p.ticket = copier.submitInto(p.source, targets.FolderOf(p.target), FileNameOf(p.target), OwnerWritableMode());
                }
                placements.push_back(p);
            }
        }
        std::vector<int> stillPending;
        for (const Placement& p : placements) {
            CFile& file = files.Item(p.index);
            LetEventsRun(eventsPace_);
            if (Owner && Owner->QuestionCancel()) {
                copier.cancel();
                return false;
            }
            if (Owner) {
                Owner->UpdateStatus(QStringLiteral("ファイルをコピーしています..."), FileNameOf(file.SrcFileName));
                Owner->UpdateProgress(from + float(copied) / float(n) * (to - from));
            }
            if (p.source.isEmpty()) {
                const qsizetype slash = file.SrcFileName.lastIndexOf(QLatin1Char('/'));
                QString unread = p.unread;
                const QString folder = slash <= 0 ? copyFolder : FindInMedium(copyFolder, file.SrcFileName.left(slash), &unread);
                if (LeadsOutsideMedium(copyFolder, folder, file.SrcFileName.mid(slash + 1), &unread)) {
                    AddFinding(LinkOutText(copyFolder + file.SrcFileName, LinkBound::Medium));
                    continue;
                }
                // A folder that could not be read is not known to lack the
                // file: told as it is, never asked for as a missing file.
                if (!unread.isEmpty()) {
                    AddFinding(unread + QStringLiteral("ファイル '%1' があるかどうか確かめられませんでした。")
                                              .arg(copyFolder + file.SrcFileName));
                    continue;
                }
                stillPending.push_back(p.index);
                continue;
            }
            if (!p.isFile) {
                AddFinding(NotCopiedText(p.source, QFileInfo(p.source).isDir() ? FileOpenFault::Folder : FileOpenFault::NotRegular));
                continue;
            }
            QString target = p.target;
            bool ok = false;
            CopyResult failed; // the last try's, worded when it is asked about
            if (!target.isEmpty()) {
                const CopyResult result = copier.wait(p.ticket);
                if (result.notRegular) {
                    claimed.remove(target);
                    AddFinding(NotCopiedText(p.source, FileOpenFault::NotRegular));
                    continue;
                }
                ok = result.ok;
                failed = result;
                // A folder under the name is told once, as what it is: no
                // question and no other disc would bring the file.
                if (!ok && QFileInfo(p.source).isDir()) {
                    claimed.remove(target);
                    AddFinding(NotCopiedText(p.source, FileOpenFault::Folder));
                    continue;
                }
                if (!ok && result.errnum == EEXIST) {
                    target = ClaimTarget(file, targets, claimed, true);
                    const CopyResult again = target.isEmpty() ? CopyResult{} : CopyToStaging(p.source, target);
                    ok = again.ok;
                    failed = again;
                }
            }
            // The file is there but would not copy: one question and one
            // finding with the reason. Ignored, it is not asked for again as
            // a missing file, since no other disc would change what failed.
            while (!ok) {
                const QString failure = target.isEmpty()
                    ? TargetNotReadyText(p.source)
                    : CopyFailedText(p.source, failed);
                if (ignoreAll_) {
                    AddFinding(failure);
                    break;
                }
                const int answer = ExportDialogs()->Confirm(kConfirmIgnoreAllIgnoreRetryAbort, kConfirmExclamation, failure);
                if (answer == 0 || answer == 1) {
                    ignoreAll_ = ignoreAll_ || answer == 0;
                    AddFinding(failure);
                    break;
                }
                if (answer != 2 && AskAbort(QStringLiteral("提出データの読み込み"))) {
                    copier.cancel();
                    if (Owner)
                        Owner->SetCanceled(true);
                    return false;
                }
                claimed.remove(target);
                target = ClaimTarget(file, targets, claimed, true);
                const CopyResult again = target.isEmpty() ? CopyResult{} : CopyToStaging(p.source, target);
                ok = again.ok;
                failed = again;
            }
            if (!ok) {
                claimed.remove(target);
                continue;
            }
            Placed(file, target);
            ++copied;
        }
        pending = std::move(stillPending);
        if (pending.empty())
            return true;
        // Ask for the medium of the first pending file.
        bool newPass = false;
        QString unread; // the folder the user named, when it could not be listed
        while (!newPass && !pending.empty()) {
            const CFile& file = files.Item(pending.front());
            const QString told = unread;
            unread.clear();
            const media::DiskChangeReply reply =
                media::DiskChangeQuestion()->Ask(MissingMessage(file.SrcFileName, told), mediaDir_, false);
            if (reply.answer == media::DiskChangeAnswer::Cancel) {
                if (Owner)
                    Owner->SetCanceled(true);
                QCoreApplication::processEvents();
                if (!Owner || Owner->QuestionCancel() || !media::DiskChangeQuestion()->LastAnswered())
                    return false;
                continue;
            }
            if (reply.answer != media::DiskChangeAnswer::Resume) {
                AddFinding(told.isEmpty() ? CopyFailedText(mediaDir_ + file.SrcFileName, ENOENT)
                                          : told + QStringLiteral("ファイル '%1' があるかどうか確かめられませんでした。")
                                                       .arg(file.SrcFileName));
                pending.erase(pending.begin());
                continue;
            }
            QString chosen = StripTrailingBackslash(reply.path);
            if (!QFileInfo(FindInMedium(chosen, file.SrcFileName)).isFile()) {
                const QString folderPart = ParentOf(file.SrcFileName);
                if (chosen.endsWith(folderPart, Qt::CaseInsensitive))
                    chosen.chop(folderPart.size());
                else if (chosen.endsWith(ParentOf(folderPart), Qt::CaseInsensitive) && ParentOf(folderPart) != QLatin1String("/"))
                    chosen.chop(ParentOf(folderPart).size());
            }
            // What the chosen folder could not show is told by the next
            // question, never taken for a medium lacking the file.
            unread.clear();
            if (FindInMedium(chosen, QLatin1Char('/') + INDEXCFileName, &unread).isEmpty()
                || !QFileInfo(FindInMedium(chosen, file.SrcFileName, &unread)).isFile())
                continue;
            int number = 0;
            if (!CheckMedium(chosen, &number, &unread)) {
                if (!unread.isEmpty())
                    continue;
                Prompt p;
                p.title = QStringLiteral("インデックス ファイル エラー");
                p.text = QStringLiteral("インデックス ファイル '") + INDEXCFileName
                    + QStringLiteral("' の内容が現在読み込み中のデータと一致していません。\n")
                    + QStringLiteral("このままファイルの読み込みを続けますか?");
                p.style = vbYesNo | vbExclamation | vbDefaultButton2;
                if (PromptService()->Show(p) != vbYes)
                    continue;
            } else {
                MediaNo = QString::number(number);
            }
            copyFolder = chosen;
            SetMediaDir(chosen);
            newPass = true;
        }
        if (pending.empty())
            return true;
    }
}

bool CImportXML::CopyPhotoFilesByMedia(const CFiles& files, int start, int end, float from, float to)
{
    const int n = files.Count();
    if (n == 0)
        return true;
    const QString staging = StagingFolder();
    // A folder on the way to a medium's photo folder that could not be
    // listed: the next question, and an ignore, tell it.
    QString unread;
    QString photoFolder = PhotoFolderOf(mediaDir_, &unread);
    bool disk = ExportDisk()->DriveType(photoFolder) == kDriveFixed;
    // Only the media the entries carry are visited: a number read from the
    // file never drives a loop by itself.
    std::map<int, const CFile*> media;
    std::map<int, int> perMedium;
    const bool anyMedium = start != 0 || end != 0;
    for (const auto& file : files) {
        if (anyMedium && file->MediaNo >= start && file->MediaNo <= end) {
            media.emplace(file->MediaNo, file.get());
            ++perMedium[file->MediaNo];
        } else {
            AddFinding(QStringLiteral("ファイル '%1' はメディア番号 %2 が読み込んだメディアにないため、コピーしませんでした。")
                           .arg(file->SrcFileName)
                           .arg(file->MediaNo));
        }
    }
    PhotoSourceSearch search;
    RunTargets& targets = StagingTargets();
    int count = 0;
    for (const auto& entry : media) {
        const int m = entry.first;
        bool skip = false;
        QString told; // what the last question said of a folder that could not be listed
        // A folder is the medium's when it holds any of the medium's files:
        // a missing file is its own finding, and only a medium of which
        // nothing is found is asked for.
        auto holdsMedium = [&](const QString& folder) {
            for (const auto& file : files)
                if (file->MediaNo == m && !search.Find(folder, file->SrcFileName).isEmpty())
                    return true;
            return false;
        };
        for (;;) {
            QCoreApplication::processEvents();
            if (Owner && Owner->QuestionCancel())
                return false;
            if (disk) {
                if (holdsMedium(photoFolder))
                    break;
                const QString sibling =
                    PhotoFolderOf(ParentOf(ParentOf(photoFolder)) + QStringLiteral("/DISK") + QString::number(m), &unread);
                if (holdsMedium(sibling)) {
                    photoFolder = sibling;
                    break;
                }
                disk = false;
                continue;
            }
            if (holdsMedium(photoFolder))
                break;
            if (const QString inner = PhotoFolderOf(photoFolder, &unread); holdsMedium(inner)) {
                photoFolder = inner;
                break;
            }
            told = unread;
            unread.clear();
            const media::DiskChangeReply reply = media::DiskChangeQuestion()->Ask(
                (told.isEmpty() ? QString() : told + QLatin1Char('\n'))
                    + QStringLiteral("'%1 枚目' のディスクを挿入し [続行] をクリックしてください。\n").arg(m)
                    + QStringLiteral("読み込み元が異なる場合は場所を指定してください。"),
                ParentOf(photoFolder), false);
            search.Forget();
            if (Owner)
                Owner->SetCanceled(reply.answer == media::DiskChangeAnswer::Cancel);
            if (reply.answer == media::DiskChangeAnswer::Cancel) {
                // As for every other missing file: without an owner to ask,
                // or with nobody left to answer the question, Cancel ends
                // the run instead of asking for the medium again.
                QCoreApplication::processEvents();
                if (!Owner || Owner->QuestionCancel() || !media::DiskChangeQuestion()->LastAnswered())
                    return false;
                continue;
            }
            if (reply.answer == media::DiskChangeAnswer::Resume)
                photoFolder = PhotoFolderOf(StripTrailingBackslash(reply.path), &unread);
            if (reply.answer == media::DiskChangeAnswer::Ignore || reply.answer == media::DiskChangeAnswer::IgnoreAll) {
                skip = true;
                break;
            }
            QCoreApplication::processEvents();
            if (Owner && Owner->QuestionCancel())
                return false;
        }
        unread.clear(); // told by now, or the medium was found
        if (skip) {
            AddFinding(told + QStringLiteral("'%1 枚目' のディスクは無視されたため、そのファイル %2 件を読み込みませんでした。")
                           .arg(m)
                           .arg(perMedium[m]));
            continue;
        }
        // The medium's copies run ahead on a few threads; each file is still
        // reported, and is a cancel point and a question, in its own order
        // on this thread.
        auto inStaging = [&](const CFile& file) {
            return file.FileName.startsWith(staging + QLatin1Char('/')) && IsDeliverablePath(file.FileName.mid(staging.size()));
        };
        struct Queued {
            const CFile* file;
            QString source;
            std::optional<std::uint64_t> ticket;
        };
        std::vector<Queued> queued;
        ParallelCopier copier(ExportDisk()->DriveType(staging) == kDriveFixed ? ParallelCopier::DefaultWorkers() : 1);
        QStringList relatives;
        for (const auto& entry : files)
            if (entry->MediaNo == m)
                relatives.append(entry->SrcFileName);
        const QStringList sources = search.FindAll(photoFolder, relatives);
        {
            ParallelCopier::Batch batch(copier);
            qsizetype next = 0;
            for (const auto& entry : files) {
                if (entry->MediaNo != m)
                    continue;
                Queued q{entry.get(), sources.at(next++), {}};
                if (!q.source.isEmpty() && inStaging(*entry))
                    if (auto folder = targets.FolderOf(entry->FileName))
                        q.ticket = copier.submitInto(q.source, std::move(folder), FileNameOf(entry->FileName), OwnerWritableMode());
                queued.push_back(q);
            }
        }
        for (const Queued& q : queued) {
            const CFile& file = *q.file;
            LetEventsRun(eventsPace_);
            if (Owner && Owner->QuestionCancel()) {
                copier.cancel();
                return false;
            }
            ++count;
            if (Owner) {
                Owner->UpdateStatus(QStringLiteral("ファイルをコピーしています..."), FileNameOf(file.SrcFileName));
                Owner->UpdateProgress(from + float(count) / float(n) * (to - from));
            }
            const QString shown = photoFolder + file.SrcFileName;
            QString source = q.source;
            const std::optional<CopyResult> copied = q.ticket ? std::optional<CopyResult>(copier.wait(*q.ticket)) : std::nullopt;
            if (copied && copied->notRegular) {
                AddFinding(NotCopiedText(source, FileOpenFault::NotRegular));
                continue;
            }
            // One more try of the copy, worded with its own reason when it fails.
            QString failure;
            auto copyAgain = [&] {
                if (source.isEmpty()) {
                    failure = CopyFailedText(shown, ENOENT);
                    return false;
                }
                if (!inStaging(file) || !targets.FolderOf(file.FileName)) {
                    failure = TargetNotReadyText(shown);
                    return false;
                }
                const CopyResult again = CopyToStaging(source, file.FileName);
                if (!again.ok)
                    failure = CopyFailedText(shown, again);
                return again.ok;
            };
            bool ok = copied && copied->ok;
            if (copied && !ok)
                failure = CopyFailedText(shown, *copied);
            else if (!copied && !source.isEmpty())
                failure = TargetNotReadyText(shown);
            if (!ok && source.isEmpty()) {
                // A link out of the medium, a folder or a FIFO is refused,
                // not missing: no question would bring a picture there.
                const auto refusal = search.WhyNotFound(photoFolder, file.SrcFileName);
                if (refusal != PhotoSourceSearch::Refusal::Missing && refusal != PhotoSourceSearch::Refusal::Unread) {
                    AddFinding(search.RefusalText(refusal, shown));
                    continue;
                }
                // A folder that could not be read is told as such, never as
                // a file not there; the question lets the user mend it.
                const bool unread = refusal == PhotoSourceSearch::Refusal::Unread;
                const QString missing = unread ? search.UnreadText(shown)
                                               : QStringLiteral("ファイル '") + shown + QStringLiteral("' は見つかりませんでした。");
                if (ignoreAll_) {
                    AddFinding(missing);
                    continue;
                }
                const int answer = ExportDialogs()->Confirm(
                    kConfirmIgnoreAllIgnoreRetryAbort, kConfirmExclamation,
                    unread ? missing : QStringLiteral("ファイル '") + shown + QStringLiteral("' が見つかりません。"));
                if (answer == 0 || answer == 1) {
                    ignoreAll_ = ignoreAll_ || answer == 0;
                    AddFinding(missing);
                    continue;
                }
                if (answer != 2 && AskAbort(QStringLiteral("データの読み込み"))) {
                    copier.cancel();
                    if (Owner)
                        Owner->SetCanceled(true);
                    return false;
                }
                search.Forget();
                source = search.Find(photoFolder, file.SrcFileName);
                ok = copyAgain();
            }
            while (!ok) {
                if (ignoreAll_) {
                    AddFinding(failure);
                    break;
                }
                const int answer = ExportDialogs()->Confirm(kConfirmIgnoreAllIgnoreRetryAbort, kConfirmExclamation, failure);
                if (answer == 0 || answer == 1) {
                    ignoreAll_ = ignoreAll_ || answer == 0;
                    AddFinding(failure);
                    break;
                }
                if (answer != 2 && AskAbort(QStringLiteral("データの読み込み"))) {
                    copier.cancel();
                    if (Owner)
                        Owner->SetCanceled(true);
                    return false;
                }
                ok = copyAgain();
            }
        }
    }
    return true;
}

} // namespace ob::import
