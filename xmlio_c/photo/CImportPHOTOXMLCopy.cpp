// The copy of the photo and drawing files a reader registered, medium by
// medium, from the deliverable into the run's staging folder. Names read
// from the file are single names below the medium's PIC or DRA folder, and
// every target lies inside the staging folder.
#include "CImportPHOTOXML.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <map>
#include <optional>
#include <vector>

#include "ExportDialogs.h"
#include "ExportDisk.h"
#include "FolderListing.h"
#include "NotCopiedTexts.h"
#include "PromptService.h"
#include "PhotoSourceSearch.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "media/DiskChangeQuestion.h"
#include "mdlFileCopy.h"
#include "mdlParallelCopy.h"
#include "staging/RunTargets.h"
#include "mdlXMLExport.h"

namespace ob::photoimport {

namespace {

QString DiskMessage(qint32 n)
{
    return QStringLiteral("'%1 枚目' のディスクを挿入し [続行] をクリックしてください。\n").arg(n)
        + QStringLiteral("読み込み元が異なる場合は場所を指定してください。");
}

} // namespace

bool CImportPHOTOXML::AskAbort()
{
    // Nobody to answer the retry loop: the run ends instead of retrying for ever.
    bool stop = !ExportDialogs()->LastConfirmAnswered();
    if (!stop) {
        Prompt p;
        p.title = QStringLiteral("データの読み込み");
        p.text = QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。\n")
            + QStringLiteral("データの読み込みを中断しますか?");
        p.style = vbYesNo | vbQuestion | vbDefaultButton2;
        stop = PromptService()->Show(p) == vbYes;
    }
    if (stop) {
        canceled_ = true;
        if (Owner) {
            Owner->SetCreateLog(QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"));
            Owner->SetCanceled(true);
        }
    }
    return stop;
}

bool CImportPHOTOXML::InStaging(const QString& target) const
{
    return target.startsWith(staging_ + QLatin1Char('/')) && IsDeliverablePath(target.mid(staging_.size()));
}

bool CImportPHOTOXML::Placed(const CFile& file, const QString&)
{
    // The copy was made writable by its owner as it was made.
    *copied_.Add(QString(), 0, 0, 0, QString(), 0) = file;
    return true;
}

bool CImportPHOTOXML::CopyPhotoFilesByMedia(const CFiles& files, qint32 start, qint32 end, float from, float to)
{
    const int total = files.Count();
    if (total == 0)
        return true;
    QString folder = mediaDir_;
    bool located = ExportDisk()->DriveType(folder) == kDriveFixed;
    // Only the media the entries carry are visited: a number read from the
    // file never drives a loop by itself.
    std::map<qint32, int> media; // medium → its files
    const bool anyMedium = start != 0 || end != 0;
    for (const auto& file : files) {
        if (anyMedium && file->MediaNo >= start && file->MediaNo <= end)
            ++media[file->MediaNo];
        else
            AddFinding(QStringLiteral("ファイル '%1' はメディア番号 %2 が読み込んだメディアにないため、コピーしませんでした。")
                           .arg(file->SrcFileName)
                           .arg(file->MediaNo));
    }
    import::PhotoSourceSearch search;
    int handled = 0;
    for (const auto& [n, perMedium] : media) {
        bool ignored = false;
        QString unread; // the last folder asked about that could not be listed
        // A folder is the medium's when it holds any of the medium's files:
        // a missing file is its own finding, and only a medium of which
        // nothing is found is asked for.
        auto holdsMedium = [&, n = n](const QString& at) {
            if (!DirectoryExists(at))
                return false;
            for (const auto& file : files)
                if (file->MediaNo == n && !search.Find(at, file->SrcFileName).isEmpty())
                    return true;
            return false;
        };
        for (;;) {
            if (CancelCheck())
                return false;
            if (located) {
                if (holdsMedium(folder))
                    break;
                const QString sibling =
                    ParentOf(ParentOf(folder)) + QStringLiteral("/DISK") + QString::number(n) + QStringLiteral("/PHOTO");
                if (holdsMedium(sibling)) {
                    folder = sibling;
                    break;
                }
                located = false;
                continue;
            }
            if (holdsMedium(folder))
                break;
            int unlisted = 0;
            const QString photo = FindNameNoCase(folder, QStringLiteral("PHOTO"), &unlisted);
            if (!photo.isEmpty() && holdsMedium(folder + QLatin1Char('/') + photo)) {
                folder += QLatin1Char('/') + photo;
                break;
            }
            // A folder that could not be listed is not known to lack the
            // medium: the question and an ignore say so, not only that the
            // disc is wanted.
            unread = unlisted != 0 ? UnlistedFolderText(folder, unlisted) : QString();
            const media::DiskChangeReply reply = media::DiskChangeQuestion()->Ask(
                unread.isEmpty() ? DiskMessage(n) : unread + QLatin1Char('\n') + DiskMessage(n), folder, false);
            search.Forget();
            if (Owner)
                Owner->SetCanceled(reply.answer == media::DiskChangeAnswer::Cancel);
            if (reply.answer == media::DiskChangeAnswer::Ignore || reply.answer == media::DiskChangeAnswer::IgnoreAll) {
                ignored = true;
                break;
            }
            if (reply.answer == media::DiskChangeAnswer::Resume && !reply.path.trimmed().isEmpty())
                folder = StripTrailingBackslash(reply.path.trimmed());
            if (CancelCheck())
                return false;
            // A cancel that nobody can confirm or refuse would ask for ever.
            if (reply.answer == media::DiskChangeAnswer::Cancel && (!Owner || !media::DiskChangeQuestion()->LastAnswered())) {
                canceled_ = true;
                return false;
            }
        }
        if (ignored) {
            AddFinding(unread + QStringLiteral("'%1 枚目' のディスクは無視されたため、そのファイル %2 件を読み込みませんでした。").arg(n).arg(perMedium));
            continue;
        }
        // The medium's copies run ahead on a few threads; each file is still
        // reported, and is a cancel point and a question, in its own order
        // on this thread.
        struct Queued {
            const CFile* file;
            std::optional<std::uint64_t> ticket;
        };
        std::vector<Queued> queued;
        ParallelCopier copier(ExportDisk()->DriveType(staging_) == kDriveFixed ? ParallelCopier::DefaultWorkers() : 1);
        for (const auto& entry : files) {
            if (entry->MediaNo != n)
                continue;
            Queued q{entry.get(), {}};
            const QString source = search.Find(folder, entry->SrcFileName);
            // Into the staging folder's folders as the run holds them, each
            // copy made new, writable by its owner.
            if (!source.isEmpty() && InStaging(entry->FileName))
                if (auto target = targets_->FolderOf(entry->FileName))
                    q.ticket = copier.submitInto(source, std::move(target), FileNameOf(entry->FileName), OwnerWritableMode());
            queued.push_back(q);
        }
        for (const Queued& q : queued) {
            const CFile& file = *q.file;
            if (CancelCheck()) {
                copier.cancel();
                return false;
            }
            ++handled;
            if (Owner) {
                Owner->UpdateStatus(QStringLiteral("ファイルをコピーしています..."), FileNameOf(file.SrcFileName));
                Owner->UpdateProgress(from + float(handled) / float(total) * (to - from));
            }
            if (!InStaging(file.FileName)) {
                AddFinding(QStringLiteral("ファイル '%1' の保存先 '%2' は写真フォルダの外を指すため、コピーしませんでした。")
                               .arg(file.SrcFileName, file.FileName));
                continue;
            }
            const bool copied = q.ticket && copier.wait(*q.ticket).ok;
            if (!CopyOne(folder, file, search, copied)) {
                copier.cancel();
                return false;
            }
        }
    }
    return true;
}

bool CImportPHOTOXML::CopyOne(const QString& folder, const CFile& file, import::PhotoSourceSearch& search, bool copied)
{
    const QString shown = folder + file.SrcFileName;
    if (copied)
        return Placed(file, shown);
    QString source = search.Find(folder, file.SrcFileName);
    if (source.isEmpty()) {
        // A link out of the medium, a folder or a FIFO is refused, not
        // missing: no question would bring a picture there.
        const auto refusal = search.WhyNotFound(folder, file.SrcFileName);
        if (refusal != import::PhotoSourceSearch::Refusal::Missing && refusal != import::PhotoSourceSearch::Refusal::Unread) {
            AddFinding(search.RefusalText(refusal, shown));
            return true;
        }
        // A folder that could not be read is told as such, never as a
        // file not there; the question lets the user mend it and retry.
        const bool unread = refusal == import::PhotoSourceSearch::Refusal::Unread;
        const QString missing = unread ? search.UnreadText(shown)
                                       : QStringLiteral("ファイル '") + shown + QStringLiteral("' は見つかりませんでした。");
        if (ignoreAll_) {
            AddFinding(missing);
            return true;
        }
        const int answer = ExportDialogs()->Confirm(kConfirmIgnoreAllIgnoreRetryAbort, kConfirmExclamation,
                                                    unread ? missing : QStringLiteral("ファイル '") + shown + QStringLiteral("' が見つかりません。"));
        if (answer == 0 || answer == 1) {
            ignoreAll_ = ignoreAll_ || answer == 0;
            AddFinding(missing);
            return true;
        }
        if (answer != 2 && AskAbort())
            return false;
    }
    for (;;) {
        if (source.isEmpty()) {
            // A retry looks again: the user may have put the file back.
            search.Forget();
            source = search.Find(folder, file.SrcFileName);
        }
        // The sentence of a failure gives the reason of this very try: a
        // folder that could not be made or opened, why.
        QString failure;
        int unmade = 0;
        const auto target = source.isEmpty() ? nullptr : targets_->FolderOf(file.FileName, &unmade);
        if (source.isEmpty()) {
            failure = CopyFailedText(shown, ENOENT);
        } else if (!target) {
            failure = TargetNotReadyText(shown, unmade);
        } else {
            const CopyResult result = CopyFileInto(source, *target, FileNameOf(file.FileName), OwnerWritableMode());
            if (result.ok)
                return Placed(file, shown);
            failure = CopyFailedText(shown, result);
        }
        if (ignoreAll_) {
            AddFinding(failure);
            return true;
        }
        const int answer = ExportDialogs()->Confirm(kConfirmIgnoreAllIgnoreRetryAbort, kConfirmExclamation, failure);
        if (answer == 0 || answer == 1) {
            ignoreAll_ = ignoreAll_ || answer == 0;
            AddFinding(failure);
            return true;
        }
        if (answer != 2 && AskAbort())
            return false;
        source.clear();
    }
}

} // namespace ob::photoimport
