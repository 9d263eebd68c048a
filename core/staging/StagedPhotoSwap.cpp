#include "staging/StagedPhotoSwap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sys/stat.h>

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

// Which file or folder stands at path (device and inode, not following a
// link); empty when nothing does.
QByteArray Identity(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

// The aside folder names a swap makes: the process id and a random part
// (older versions: the process id alone).
bool IsAsideName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.~tmold-[0-9]+(-[0-9a-f]+)?$"));
    return pattern.match(name).hasMatch();
}

bool IsRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

const QByteArray kNone = QByteArrayLiteral("-");

struct SwapPlan {
    QString staging;
    QString project;
    QString aside;          // the folder the old data steps into
    bool withIndex = false;
    bool undo = false;      // the run gave the swap up: the old data goes back
    import::CommitToken commit;
    // What stood where before the first rename, by name: the staged entries
    // and the project's own ("-" where the project had none). A mark of an
    // older version notes none (known false).
    bool known = false;
    QMap<QString, QByteArray> newIds, oldIds;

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
    for (auto it = plan.newIds.begin(); it != plan.newIds.end(); ++it)
        text += "new\t" + it.key().toUtf8() + '\t' + it.value() + '\n';
    for (auto it = plan.oldIds.begin(); it != plan.oldIds.end(); ++it)
        text += "old\t" + it.key().toUtf8() + '\t' + it.value() + '\n';
    if (plan.undo)
        text += "undo\n";
    return import::WriteMarkFile(plan.Staged(kSwapMark), text);
}

std::optional<SwapPlan> ReadSwapMark(const QString& staging, const QString& project)
{
    QFile file;
    if (!OpenRegularFile(file, staging + QLatin1Char('/') + kSwapMark))
        return std::nullopt;
    SwapPlan plan{staging, project, {}, false, false, {}, false, {}, {}};
    const QStringList names = {kSwapped[0], kSwapped[1], kIndex};
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 2 && parts.at(0) == "aside") {
            const QString name = QString::fromUtf8(parts.at(1));
            // The mark is read back as any file: the folder is one a swap
            // names, a child of the project and no link.
            if (!IsSingleFileName(name) || !IsAsideName(name))
                return std::nullopt;
            plan.aside = project + QLatin1Char('/') + name;
            if (Exists(plan.aside) && !IsRealFolder(plan.aside))
                return std::nullopt;
        } else if (parts.size() == 2 && parts.at(0) == "index") {
            plan.withIndex = parts.at(1) == "1";
        } else if (parts.size() == 3 && parts.at(0) == "#commit") {
            plan.commit = import::CommitToken{parts.at(1).toInt(), QString::fromUtf8(parts.at(2))};
        } else if (parts.size() == 3 && (parts.at(0) == "new" || parts.at(0) == "old")) {
            const QString name = QString::fromUtf8(parts.at(1));
            if (!names.contains(name) || parts.at(2).isEmpty())
                return std::nullopt;
            (parts.at(0) == "new" ? plan.newIds : plan.oldIds).insert(name, parts.at(2));
            plan.known = true;
        } else if (parts.size() == 1 && parts.at(0) == "undo") {
            plan.undo = true;
        }
    }
    if (plan.aside.isEmpty())
        return std::nullopt;
    return plan;
}

// Whether the entry at path is the one of name the swap noted in ids; a
// mark that notes none leaves it to fallback.
bool IsNoted(const SwapPlan& plan, const QMap<QString, QByteArray>& ids, const QString& name, const QString& path,
             bool fallback)
{
    if (!plan.known)
        return fallback;
    const QByteArray id = ids.value(name);
    return !id.isEmpty() && id != kNone && Identity(path) == id;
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
            // Only the project's own entry steps aside.
            if (plan.known && !IsNoted(plan, plan.oldIds, name, plan.Placed(name), false))
                return false;
            if (!IsRealFolder(plan.aside) && !QDir().mkdir(plan.aside))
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
// entries back into staging, the old ones back into the project. Only what
// the swap moved goes back; anything else stays where it is (a mark of an
// older version: a new entry leaves the project only for an old one that
// waits aside). Findings name what could not be put back.
bool PutOldBack(const SwapPlan& plan, QStringList& findings)
{
    bool ok = true;
    auto back = [&](const QString& from, const QString& to) {
        if (RenameNoReplace(from, to))
            return;
        ok = false;
        findings << QStringLiteral("'%1' を '%2' へ戻せませんでした。").arg(from, to);
    };
    if (plan.withIndex && !Exists(plan.Staged(kIndex)) && Exists(plan.Placed(kIndex))
        && IsNoted(plan, plan.newIds, kIndex, plan.Placed(kIndex), false))
        back(plan.Placed(kIndex), plan.Staged(kIndex));
    for (int i = int(std::size(kSwapped)) - 1; i >= 0; --i) {
        const QString& name = kSwapped[i];
        const bool oldAside = Exists(plan.Aside(name)) && IsNoted(plan, plan.oldIds, name, plan.Aside(name), true);
        const bool newPlaced = !Exists(plan.Staged(name)) && Exists(plan.Placed(name))
            && IsNoted(plan, plan.newIds, name, plan.Placed(name), oldAside);
        // The new entry leaves the project only where the old one comes
        // back, or where the project had none.
        if (newPlaced && !oldAside && !(plan.known && plan.oldIds.value(name) == kNone)) {
            ok = false;
            findings << QStringLiteral("'%1' を元に戻せませんでした。").arg(plan.Placed(name));
            continue;
        }
        if (newPlaced)
            back(plan.Placed(name), plan.Staged(name));
        if (oldAside)
            back(plan.Aside(name), plan.Placed(name));
        else if (Exists(plan.Aside(name)))
            ok = false; // not the swap's: it stays, and so does the mark
    }
    // Emptied, the aside folder goes; whatever else it holds stays with it.
    if (ok && IsRealFolder(plan.aside))
        QDir().rmdir(plan.aside);
    return ok;
}

// The old data set aside goes to the trash; what the trash refuses stays,
// visible, in the project folder.
void DiscardOld(const SwapPlan& plan, QStringList& findings)
{
    if (!IsRealFolder(plan.aside))
        return;
    QStringList old;
    for (const QString& name : kSwapped)
        if (Exists(plan.Aside(name)) && IsNoted(plan, plan.oldIds, name, plan.Aside(name), true))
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
                  withIndex, false, commit, true, {}, {}};
    // A dead swap is judged by what its staging folder no longer holds: it
    // begins only with every new entry there.
    bool ok = std::all_of(std::begin(kSwapped), std::end(kSwapped), [&plan](const QString& name) { return Exists(plan.Staged(name)); });
    QStringList moved(std::begin(kSwapped), std::end(kSwapped));
    if (withIndex)
        moved << kIndex;
    for (const QString& name : std::as_const(moved)) {
        plan.newIds.insert(name, Identity(plan.Staged(name)));
        plan.oldIds.insert(name, Exists(plan.Placed(name)) ? Identity(plan.Placed(name)) : kNone);
        ok = ok && !plan.newIds.value(name).isEmpty() && !plan.oldIds.value(name).isEmpty();
    }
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
    if (!MoveNewIn(*plan)) {
        // Its commit happened: a later commit that no longer carries the
        // token must not turn the swap back.
        if (plan->commit.token != 0) {
            SwapPlan known = *plan;
            known.commit = {};
            WriteSwapMark(known);
        }
        return false;
    }
    DiscardOld(*plan, findings);
    return true;
}

} // namespace ob::photoimport
