#include "staging/StagedPhotoSwap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <iterator>
#include <optional>

#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "basShell.h"

namespace ob::photoimport {

namespace {

const QString kAsidePrefix = QStringLiteral(".~tmold-");
const QString kIndex = QStringLiteral("index.dt");
// What a swap renames, old data first aside and new data in.
const QString kSwapped[] = {QStringLiteral("photo.dt"), QStringLiteral("PHOTO")};

bool Exists(const QString& path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

struct SwapPlan {
    QString staging;
    QString project;
    QString aside;          // the folder the old data steps into
    bool withIndex = false;
    bool undo = false;      // the run gave the swap up: the old data goes back
    import::CommitToken commit;

    QString Staged(const QString& name) const { return staging + QLatin1Char('/') + name; }
    QString Placed(const QString& name) const { return project + QLatin1Char('/') + name; }
    QString Aside(const QString& name) const { return aside + QLatin1Char('/') + name; }
};

bool WriteSwapMark(const SwapPlan& plan)
{
    QByteArray text = "aside\t" + QFileInfo(plan.aside).fileName().toUtf8() + "\nindex\t"
        + (plan.withIndex ? "1" : "0") + '\n';
    if (plan.commit.token != 0)
        text += "#commit\t" + QByteArray::number(plan.commit.token) + '\t' + plan.commit.database.toUtf8() + '\n';
    if (plan.undo)
        text += "undo\n";
    return import::WriteMarkFile(plan.Staged(kSwapMark), text);
}

std::optional<SwapPlan> ReadSwapMark(const QString& staging, const QString& project)
{
    QFile file;
    if (!OpenRegularFile(file, staging + QLatin1Char('/') + kSwapMark))
        return std::nullopt;
    SwapPlan plan{staging, project, {}, false, false, {}};
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 2 && parts.at(0) == "aside") {
            const QString name = QString::fromUtf8(parts.at(1));
            // The mark is read back as any file: the folder stays a child of the project.
            if (!IsSingleFileName(name) || !name.startsWith(kAsidePrefix))
                return std::nullopt;
            plan.aside = project + QLatin1Char('/') + name;
        } else if (parts.size() == 2 && parts.at(0) == "index") {
            plan.withIndex = parts.at(1) == "1";
        } else if (parts.size() == 3 && parts.at(0) == "#commit") {
            plan.commit = import::CommitToken{parts.at(1).toInt(), QString::fromUtf8(parts.at(2))};
        } else if (parts.size() == 1 && parts.at(0) == "undo") {
            plan.undo = true;
        }
    }
    if (plan.aside.isEmpty())
        return std::nullopt;
    return plan;
}

// Every rename of the swap still to make, in order: each old entry aside
// and its new one in. Each step looks at what stands where, so that a swap
// a run left half done goes on from where it stopped.
bool MoveNewIn(const SwapPlan& plan)
{
    for (const QString& name : kSwapped) {
        if (!Exists(plan.Staged(name)))
            continue; // in place already
        if (Exists(plan.Placed(name))) {
            if (!QFileInfo(plan.aside).isDir() && !QDir().mkdir(plan.aside))
                return false;
            if (!RenameNoReplace(plan.Placed(name), plan.Aside(name)))
                return false;
        }
        if (!RenameNoReplace(plan.Staged(name), plan.Placed(name)))
            return false;
    }
    if (plan.withIndex && Exists(plan.Staged(kIndex)) && !RenameNoReplace(plan.Staged(kIndex), plan.Placed(kIndex)))
        return false;
    return true;
}

// The reverse of MoveNewIn from wherever it stopped, newest first: the new
// entries back into staging, the old ones back into the project. Findings
// name what could not be put back.
bool PutOldBack(const SwapPlan& plan, QStringList& findings)
{
    bool ok = true;
    auto back = [&](const QString& from, const QString& to) {
        if (RenameNoReplace(from, to))
            return;
        ok = false;
        findings << QStringLiteral("'%1' を '%2' へ戻せませんでした。").arg(from, to);
    };
    if (plan.withIndex && !Exists(plan.Staged(kIndex)) && Exists(plan.Placed(kIndex)))
        back(plan.Placed(kIndex), plan.Staged(kIndex));
    for (int i = int(std::size(kSwapped)) - 1; i >= 0; --i) {
        const QString& name = kSwapped[i];
        if (!Exists(plan.Staged(name)) && Exists(plan.Placed(name)))
            back(plan.Placed(name), plan.Staged(name));
        if (Exists(plan.Aside(name)))
            back(plan.Aside(name), plan.Placed(name));
    }
    if (ok)
        QDir(plan.aside).removeRecursively();
    return ok;
}

// The old data set aside goes to the trash; what the trash refuses stays,
// visible, in the project folder.
void DiscardOld(const SwapPlan& plan, QStringList& findings)
{
    if (!QFileInfo(plan.aside).isDir())
        return;
    QStringList old;
    for (const QString& name : kSwapped)
        if (Exists(plan.Aside(name)))
            old << plan.Aside(name);
    if (!old.isEmpty() && DeleteFiles(JoinFileList(old), FOF_NOCONFIRMATION | FOF_ALLOWUNDO) != 0) {
        for (const QString& path : std::as_const(old)) {
            if (!Exists(path))
                continue;
            const QString kept = GetUniqueFileName(plan.Placed(FileNameOf(path)));
            if (kept != plan.Placed(FileNameOf(path)) && RenameNoReplace(path, kept))
                findings << QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。'%1' として残しました。").arg(kept);
            else
                findings << QStringLiteral("既存ファイルまたはフォルダの削除に失敗しました。'%1' に残っています。").arg(path);
        }
    }
    QDir().rmdir(plan.aside);
}

} // namespace

PhotoSwapOutcome SwapInStagedPhotoData(const QString& staging, const QString& project, bool withIndex,
                                       const std::function<bool()>& afterSwap, const import::CommitToken& commit)
{
    PhotoSwapOutcome out;
    // A name of its own: an aside folder a dead run could not empty is
    // never taken for this run's.
    SwapPlan plan{staging, project,
                  project + QLatin1Char('/') + kAsidePrefix + QString::number(QCoreApplication::applicationPid())
                      + QLatin1Char('-') + QString::number(QRandomGenerator::global()->generate(), 16),
                  withIndex, false, commit};
    // A dead swap is judged by what its staging folder no longer holds: it
    // begins only with every new entry there.
    bool ok = std::all_of(std::begin(kSwapped), std::end(kSwapped), [&plan](const QString& name) { return Exists(plan.Staged(name)); });
    ok = ok && FlushToDisk(plan.Staged(QStringLiteral("photo.dt"))) && WriteSwapMark(plan);
    const bool marked = ok;
    ok = ok && MoveNewIn(plan);
    if (ok && afterSwap && !afterSwap())
        ok = false;
    if (!ok) {
        plan.undo = true;
        // A run that dies while it puts the old data back leaves the rest
        // to the next run, which goes the same way.
        if (marked)
            WriteSwapMark(plan);
        out.keepStaging = !PutOldBack(plan, out.findings);
        if (!out.keepStaging)
            QFile::remove(plan.Staged(kSwapMark));
        return out;
    }
    out.swapped = true;
    DiscardOld(plan, out.findings);
    QFile::remove(plan.Staged(kSwapMark));
    return out;
}

bool FinishDeadSwap(const QString& staging, const QString& project)
{
    const std::optional<SwapPlan> plan = ReadSwapMark(staging, project);
    if (!plan)
        return false;
    QStringList findings;
    bool forward = !plan->undo;
    if (forward && plan->commit.token != 0) {
        const std::optional<bool> committed = import::TokenCommitted(staging, project, plan->commit);
        if (!committed)
            return false;
        forward = *committed;
    }
    if (!forward)
        return PutOldBack(*plan, findings);
    if (!MoveNewIn(*plan))
        return false;
    DiscardOld(*plan, findings);
    return true;
}

} // namespace ob::photoimport
