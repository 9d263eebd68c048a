#include "staging/StagedPhotoSwap.h"

#include "ProjectLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "Trash.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"
#include "staging/DataIdentity.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunFolderName.h"
#include "staging/RunTargets.h"
#include "staging/StagingFolders.h"

namespace ob::photoimport {

namespace {

using import::EntryIdentity;
using import::EntryStands;
using import::IsRealFolder;

const QString kIndex = QStringLiteral("index.dt");
// What a swap renames, old data first aside and new data in.
const QString kSwapped[] = {QStringLiteral("photo.dt"), QStringLiteral("PHOTO")};
// A mark notes a few lines: far less than this.
constexpr qint64 kMaxMarkBytes = 64 * 1024;

// What a swap moves in is what a run builds: the databases as files and
// PHOTO as a folder, never a link.
bool IsOfItsKind(const QString& name, const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return name == QLatin1String("PHOTO") ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

const QByteArray kNone = QByteArrayLiteral("-");

QString LeftAloneText(const QString& staging)
{
    return QStringLiteral("作業フォルダ '%1' の記録は写真データの入れ替えと合わないため、そのまま残しました。").arg(staging);
}

struct SwapPlan {
    QString staging{};
    QString project{};
    QString aside{};        // the folder the old data steps into
    bool withIndex = false;
    bool undo = false;      // the run gave the swap up: the old data goes back
    import::CommitToken commit{};
    // What stood where before the first rename, by name: the staged entries
    // and the project's own ("-" where the project had none). A mark of an
    // older version notes none (known false).
    bool known = false;
    QMap<QString, QByteArray> newIds{}, oldIds{};
    // The identities the databases among them carry (DataIdentity), where
    // they carry one, and the project folder's own device and inode: a
    // project copied, moved or on another mount since shows other devices
    // and inodes (relocated), and its entries are then told by those
    // identities and their kinds. Marks of older versions note neither.
    QMap<QString, QByteArray> newData{}, oldData{};
    QByteArray place{};
    bool relocated = false;
    // Something raced in could not be moved back: it stands in the project.
    mutable bool stuck = false;

    // The run folder, opened once without following a link (the run's own
    // holds it since it made it), and the project folder: every rename of
    // a staged entry goes between the two, never through a path a link
    // swapped in for the run folder would lead elsewhere.
    std::shared_ptr<const import::FolderHandle> run{};
    std::shared_ptr<const import::FolderHandle> home{};

    QString Staged(const QString& name) const { return staging + QLatin1Char('/') + name; }
    bool StagedStands(const QString& name) const { return run->KindOf(name) != import::EntryKind::Missing; }
    bool StagedOfItsKind(const QString& name) const
    {
        return run->KindOf(name) == (name == QLatin1String("PHOTO") ? import::EntryKind::Folder : import::EntryKind::File);
    }
    QString Placed(const QString& name) const { return project + QLatin1Char('/') + name; }
    QString Aside(const QString& name) const { return aside + QLatin1Char('/') + name; }
    QStringList Moved() const
    {
        QStringList names(std::begin(kSwapped), std::end(kSwapped));
        if (withIndex)
            names << kIndex;
        return names;
    }
};

bool WriteSwapMark(const SwapPlan& plan)
{
    QByteArray text = "aside\t" + QFileInfo(plan.aside).fileName().toUtf8() + "\nindex\t"
        + (plan.withIndex ? "1" : "0") + '\n';
    if (plan.commit.token != 0)
        text += import::CommitLine(plan.commit) + '\n';
    if (!plan.place.isEmpty())
        text += "place\t" + plan.place + '\n';
    const std::pair<const char*, const QMap<QString, QByteArray>*> lists[] = {
        {"new", &plan.newIds}, {"old", &plan.oldIds}, {"newdata", &plan.newData}, {"olddata", &plan.oldData}};
    for (const auto& [key, ids] : lists)
        for (auto it = ids->begin(); it != ids->end(); ++it)
            text += key + QByteArray("\t") + it.key().toUtf8() + '\t' + it.value() + '\n';
    if (plan.undo)
        text += "undo\n";
    return import::WriteMark(plan.staging, kSwapMark, text);
}

// The mark is read back as outside input: it is taken only whole and a
// regular file, every line one a swap writes and each once, its aside
// folder one of the staging folder's own process, a child of the project
// and no link, and, where it notes what stood where, every entry the swap
// moves noted both ways.
// A mark or folder that could not be read or opened is none of these:
// unread then gets the sentence that tells it.
std::optional<SwapPlan> ReadSwapMark(const QString& staging, const QString& project, QString& unread)
{
    const std::optional<RunFolder> run = ReadRunFolderName(kStagingPrefix, FileNameOf(staging));
    const import::Mark mark = import::ReadMark(staging, kSwapMark, kMaxMarkBytes);
    if (mark.state == import::MarkState::Unread)
        unread = import::NotOpenedText(staging + QLatin1Char('/') + kSwapMark, mark.error);
    if (!run || mark.state != import::MarkState::Regular || !mark.whole)
        return std::nullopt;
    SwapPlan plan{.staging = staging,
                  .project = project,
                  .run = std::make_shared<const import::FolderHandle>(import::OpenRunFolder(staging)),
                  .home = std::make_shared<const import::FolderHandle>(import::FolderHandle::OpenFollowing(project))};
    for (const auto& folder : {plan.run, plan.home})
        if (!folder->IsOpen() && folder->Error() != ELOOP && folder->Error() != ENOTDIR && unread.isEmpty())
            unread = import::NotOpenedText(folder->Path(), folder->Error());
    if (!plan.run->IsOpen() || !plan.home->IsOpen())
        return std::nullopt;
    const QStringList names = {kSwapped[0], kSwapped[1], kIndex};
    const QStringList databases = {kSwapped[0], kIndex};
    QSet<QByteArray> seen;
    QList<QByteArray> lines = mark.head.split('\n');
    if (!lines.takeLast().isEmpty())
        return std::nullopt; // cut
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> parts = line.split('\t');
        static const QList<QByteArray> perName = {"new", "old", "newdata", "olddata"};
        const QByteArray key = perName.contains(parts.at(0)) ? parts.value(0) + '\t' + parts.value(1) : parts.at(0);
        if (seen.contains(key))
            return std::nullopt;
        seen.insert(key);
        if (parts.size() == 2 && parts.at(0) == "aside") {
            const QString name = QString::fromUtf8(parts.at(1));
            const std::optional<RunFolder> aside = ReadRunFolderName(kAsidePrefix, name);
            if (!IsSingleFileName(name) || !aside || aside->pid != run->pid)
                return std::nullopt;
            plan.aside = project + QLatin1Char('/') + name;
            if (EntryStands(plan.aside) && !IsRealFolder(plan.aside))
                return std::nullopt;
        } else if (parts.size() == 2 && parts.at(0) == "index" && (parts.at(1) == "0" || parts.at(1) == "1")) {
            plan.withIndex = parts.at(1) == "1";
        } else if (parts.at(0) == "#commit") {
            const std::optional<import::CommitToken> commit = import::ReadCommitLine(parts);
            if (!commit)
                return std::nullopt;
            plan.commit = *commit;
        } else if (parts.size() == 2 && parts.at(0) == "place" && !parts.at(1).isEmpty()) {
            plan.place = parts.at(1);
        } else if (parts.size() == 3 && (parts.at(0) == "newdata" || parts.at(0) == "olddata")) {
            if (!databases.contains(QString::fromUtf8(parts.at(1))) || !import::IsCarriedIdentity(parts.at(2)))
                return std::nullopt;
            (parts.at(0) == "newdata" ? plan.newData : plan.oldData).insert(QString::fromUtf8(parts.at(1)), parts.at(2));
        } else if (parts.size() == 3 && (parts.at(0) == "new" || parts.at(0) == "old")) {
            const QString name = QString::fromUtf8(parts.at(1));
            if (!names.contains(name) || parts.at(2).isEmpty() || (parts.at(0) == "new" && parts.at(2) == kNone))
                return std::nullopt;
            (parts.at(0) == "new" ? plan.newIds : plan.oldIds).insert(name, parts.at(2));
            plan.known = true;
        } else if (parts.size() == 1 && parts.at(0) == "undo") {
            plan.undo = true;
        } else {
            return std::nullopt;
        }
    }
    if (plan.aside.isEmpty() || !seen.contains("index"))
        return std::nullopt;
    if (plan.known) {
        const QStringList moved = plan.Moved();
        for (const QString& name : moved)
            if (!plan.newIds.contains(name) || !plan.oldIds.contains(name))
                return std::nullopt;
        if (plan.newIds.size() != moved.size() || plan.oldIds.size() != moved.size())
            return std::nullopt;
    }
    plan.relocated = !plan.place.isEmpty() && EntryIdentity(project) != plan.place;
    return plan;
}

// Whether the entry at path is the one of name the swap noted, new
// (fresh) or old: by its device and inode, or for a database, by the
// identity it carries (our optimise gives it another inode). Once the
// project is relocated, an entry noted without such an identity is told by
// its kind: the renames of the swap decide where each stands.
bool IsEntry(const SwapPlan& plan, bool fresh, const QString& name, const QString& path)
{
    const QByteArray id = (fresh ? plan.newIds : plan.oldIds).value(name);
    if (id.isEmpty() || id == kNone)
        return false;
    if (EntryIdentity(path) == id)
        return true;
    const QByteArray data = (fresh ? plan.newData : plan.oldData).value(name);
    if (!data.isEmpty())
        return IsOfItsKind(name, path) && import::HeaderDataIdentity(path) == data;
    return plan.relocated && IsOfItsKind(name, path);
}

// Whether the entry name waiting in the run folder is the new one the swap
// noted, as IsEntry tells it, read through the run folder's handle.
bool IsStagedNew(const SwapPlan& plan, const QString& name)
{
    const QByteArray id = plan.newIds.value(name);
    if (id.isEmpty() || id == kNone)
        return false;
    if (import::EntryIdentityAt(*plan.run, name) == id)
        return true;
    const QByteArray data = plan.newData.value(name);
    if (!data.isEmpty())
        return plan.StagedOfItsKind(name) && import::HeaderDataIdentityAt(plan.run->Fd(), name) == data;
    return plan.relocated && plan.StagedOfItsKind(name);
}

// How far the swap of each entry went, from what stands where: 0 nothing
// moved, 1 the old entry aside (or, going back, the new one gone to the
// trash), 2 the new one in. The swap moves one entry after the other, so
// an entry has begun only once the one before it is in. False when what
// stands is no point of this swap.
bool ConsistentWithTheMark(const SwapPlan& plan, bool back)
{
    int before = 2;
    for (const QString& name : plan.Moved()) {
        const bool hadNone = plan.oldIds[name] == kNone;
        const bool stagedNone = !plan.StagedStands(name);
        const bool stagedNew = IsStagedNew(plan, name);
        const bool placedNone = !EntryStands(plan.Placed(name));
        const bool placedNew = IsEntry(plan, true, name, plan.Placed(name));
        const bool placedOld = hadNone ? placedNone : IsEntry(plan, false, name, plan.Placed(name));
        const bool asideNone = name == kIndex || !EntryStands(plan.Aside(name));
        const bool asideOld = name != kIndex && !hadNone && IsEntry(plan, false, name, plan.Aside(name));
        int stage = -1;
        if (stagedNew && placedOld && asideNone)
            stage = 0;
        else if (stagedNew && placedNone && asideOld)
            stage = 1;
        else if (back && stagedNone && placedNone && asideOld)
            stage = 1;
        else if (stagedNone && placedNew && (asideNone || asideOld))
            stage = 2;
        if (stage < 0 || (stage > 0 && before != 2))
            return false;
        before = stage;
    }
    return true;
}

// Whether the entry at path is the one of name the swap noted, new
// (fresh) or old; a mark that notes none leaves it to fallback.
bool IsNoted(const SwapPlan& plan, bool fresh, const QString& name, const QString& path, bool fallback)
{
    return plan.known ? IsEntry(plan, fresh, name, path) : fallback;
}

// The new entries that still wait in staging are of the kinds a run builds.
bool StagedOfTheirKind(const SwapPlan& plan)
{
    const QStringList moved = plan.Moved();
    return std::all_of(moved.begin(), moved.end(),
                       [&plan](const QString& name) { return !plan.StagedStands(name) || plan.StagedOfItsKind(name); });
}

// What of the folder name of from a rename into the project would carry in
// that no run builds (a link planted or raced in at PHOTO/PIC): told, one
// line each, and the folder left where it is. An entry that cannot be
// looked at, or a folder below it that cannot be read, is not known to hold
// nothing: it stays too, told. True when it may move.
bool NothingForeignBelow(const import::FolderHandle& from, const QString& name, QStringList& findings)
{
    int error = 0;
    switch (from.KindOf(name, &error)) {
    case import::EntryKind::Folder:
        break;
    case import::EntryKind::Unknown:
        findings << import::NotOpenedText(from.PathOf(name), error);
        return false;
    default:
        return true;
    }
    QStringList unread;
    const QStringList foreign = import::ForeignEntriesBelow(from.Child(name), unread);
    for (const QString& path : foreign)
        findings << import::ForeignEntryText(path);
    findings << unread;
    return foreign.isEmpty() && unread.isEmpty();
}

// Renames name of from to toName of to, as the entry of its kind looked at:
// PHOTO a folder, the databases files (import::MoveLookedAt).
// What raced in and could not go back is noted in the plan: the project's
// data is then not as it was.
bool MoveLookedAt(const SwapPlan& plan, const import::FolderHandle& from, const QString& name,
                  const import::FolderHandle& to, const QString& toName, bool clean, QStringList& findings)
{
    const import::EntryKind kind = name == kSwapped[1] ? import::EntryKind::Folder : import::EntryKind::File;
    return import::MoveLookedAt(from, name, kind, to, toName, clean, findings, &plan.stuck);
}

// The aside folder, opened below the project folder without following a
// link; made first when make.
import::FolderHandle AsideFolder(const SwapPlan& plan, bool make = false)
{
    return plan.home->Child(FileNameOf(plan.aside), make);
}

// Every rename of the swap still to make, in order: each old entry aside
// and its new one in. Each step looks at what stands where, so that a swap
// a run left half done goes on from where it stopped. Nothing moves while
// the staged PHOTO holds something no run builds: findings tell it.
bool MoveNewIn(const SwapPlan& plan, QStringList& findings)
{
    if (!StagedOfTheirKind(plan) || !NothingForeignBelow(*plan.run, kSwapped[1], findings))
        return false;
    for (const QString& name : kSwapped) {
        if (!plan.StagedStands(name)) {
            // In place already only where the project holds the new entry
            // the mark notes: one renamed away from the run folder never
            // leaves the old in place beside new data.
            if (plan.known && !IsNoted(plan, true, name, plan.Placed(name), false))
                return false;
            continue;
        }
        if (EntryStands(plan.Placed(name))) {
            // Only the project's own entry steps aside.
            if (plan.known && !IsNoted(plan, false, name, plan.Placed(name), false))
                return false;
            const import::FolderHandle aside = AsideFolder(plan, true);
            if (!MoveLookedAt(plan, *plan.home, name, aside, name, false, findings))
                return false;
        }
        if (!MoveLookedAt(plan, *plan.run, name, *plan.home, name, true, findings))
            return false;
    }
    if (plan.withIndex && plan.StagedStands(kIndex) && !MoveLookedAt(plan, *plan.run, kIndex, *plan.home, kIndex, true, findings))
        return false;
    return true;
}

// The reverse of MoveNewIn from wherever it stopped, newest first: the new
// entries leave the project, the old ones come back. A run undoing its own
// swap takes its new entries back into staging; the undoing of a dead run's
// swap sends what it takes out of the project to the trash (toTrash), so
// that no clearing ever removes it. Only what the swap moved goes back;
// anything else stays where it is (a mark of an older version: a new entry
// leaves the project only for an old one that waits aside). Findings name
// what could not be put back.
bool PutOldBack(const SwapPlan& plan, QStringList& findings, bool toTrash)
{
    bool ok = true;
    const import::FolderHandle aside = AsideFolder(plan);
    // An old entry comes back from the aside folder only with nothing
    // inside it that no run builds (a link raced in while it waited there):
    // else nothing goes back, the new data stays whole in its place and the
    // old one aside, told.
    // Nor does anything aside that is not of its kind (a link where PHOTO
    // was set aside), as the forward way holds: the project's own stays.
    for (const QString& name : kSwapped) {
        if (!EntryStands(plan.Aside(name)))
            continue;
        const bool ofItsKind = aside.KindOf(name) == (name == kSwapped[1] ? import::EntryKind::Folder : import::EntryKind::File);
        if (!ofItsKind)
            findings << import::ForeignEntryText(plan.Aside(name));
        if (!ofItsKind || !NothingForeignBelow(aside, name, findings)) {
            findings << QStringLiteral("'%1' を '%2' へ戻せませんでした。").arg(plan.Aside(name), plan.Placed(name));
            return false;
        }
    }
    auto back = [&](const QString& name) {
        if (MoveLookedAt(plan, aside, name, *plan.home, name, true, findings))
            return true;
        ok = false;
        findings << QStringLiteral("'%1' を '%2' へ戻せませんでした。").arg(plan.Aside(name), plan.Placed(name));
        return false;
    };
    auto takeOut = [&](const QString& name) {
        if (!toTrash) {
            if (MoveLookedAt(plan, *plan.home, name, *plan.run, name, false, findings))
                return true;
            ok = false;
            findings << QStringLiteral("'%1' を '%2' へ戻せませんでした。").arg(plan.Placed(name), plan.Staged(name));
            return false;
        }
        const int error = SendToTrash(plan.Placed(name), plan.Placed(name));
        if (error == 0)
            return true;
        ok = false;
        findings << QStringLiteral("'%1' をごみ箱に移せなかったため、元の写真データに戻せませんでした。").arg(plan.Placed(name))
                        + FileErrorReason(error);
        return false;
    };
    if (plan.withIndex && !plan.StagedStands(kIndex) && EntryStands(plan.Placed(kIndex))
        && IsNoted(plan, true, kIndex, plan.Placed(kIndex), false) && !takeOut(kIndex))
        return false;
    for (int i = int(std::size(kSwapped)) - 1; i >= 0; --i) {
        const QString& name = kSwapped[i];
        const bool oldAside = EntryStands(plan.Aside(name)) && IsNoted(plan, false, name, plan.Aside(name), true);
        const bool newPlaced = !plan.StagedStands(name) && EntryStands(plan.Placed(name))
            && IsNoted(plan, true, name, plan.Placed(name), oldAside);
        // The new entry leaves the project only where the old one comes
        // back, or where the project had none.
        if (newPlaced && !oldAside && !(plan.known && plan.oldIds.value(name) == kNone)) {
            ok = false;
            findings << QStringLiteral("'%1' を元に戻せませんでした。").arg(plan.Placed(name));
            continue;
        }
        if (newPlaced && !takeOut(name))
            return false;
        if (oldAside)
            back(name);
        else if (EntryStands(plan.Aside(name)))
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
    const import::FolderHandle aside = AsideFolder(plan);
    for (const QString& name : kSwapped) {
        const QString path = plan.Aside(name);
        if (!EntryStands(path) || !IsNoted(plan, false, name, path, true))
            continue;
        // Each is told once, with why; the run goes on to its end.
        // Recorded at its place in the project, where a restore puts it back,
        // never at the hidden aside folder it was moved to.
        const int error = SendToTrash(path, plan.Placed(name));
        if (error == 0)
            continue;
        // Back into the project under a free name only with nothing
        // inside that no run builds.
        const QString kept = GetUniqueFileName(plan.Placed(name));
        if (kept != plan.Placed(name) && NothingForeignBelow(aside, name, findings)
            && MoveLookedAt(plan, aside, name, *plan.home, FileNameOf(kept), true, findings))
            findings << NotTrashedText(path, error) + QStringLiteral("'%1' として残しました。").arg(kept);
        else
            findings << NotTrashedText(path, error) + QStringLiteral("そのまま残しています。");
    }
    QDir().rmdir(plan.aside);
}

// Takes the writer's lock of the project's photo data at path, held in db
// until it is closed. False only while another holds it: data that stands
// but cannot be opened otherwise (damaged, none there) is the swap's to
// replace.
bool HoldOldData(const QString& path, sql::Database& db)
{
    if (RegularFileFault(path) != FileOpenFault::None)
        return true;
    try {
        db.open(path, sql::Database::Mode::ReadWrite);
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        return true;
    } catch (const sql::SqlError& e) {
        db.close();
        qWarning("Staging: %s could not be locked: %s (%d)", qPrintable(path), qPrintable(e.message()), e.code());
        return !e.isBusy();
    }
}

// The aside folder of the run whose staging folder this is.
QString AsideOf(const QString& staging, const QString& project)
{
    const std::optional<RunFolder> run = ReadRunFolderName(kStagingPrefix, FileNameOf(staging));
    return project + QLatin1Char('/') + RunFolderName(kAsidePrefix, run ? run->runId : FileNameOf(staging));
}

} // namespace

QString ProjectInUseText()
{
    return QStringLiteral("プロジェクトは他のプログラムが使用中のため、写真の読み込みを中止しました。");
}

PhotoSwapOutcome SwapInStagedPhotoData(const QString& staging, const QString& project, bool withIndex,
                                       const std::function<bool()>& afterSwap, const import::CommitToken& commit,
                                       const import::RunTargets* made)
{
    PhotoSwapOutcome out;
    import::RunStepBegins(import::RunStep::Swap, staging);
    SwapPlan plan{.staging = staging,
                  .project = project,
                  .aside = AsideOf(staging, project),
                  .withIndex = withIndex,
                  .commit = commit,
                  .known = true,
                  .place = EntryIdentity(project),
                  .run = std::make_shared<const import::FolderHandle>(import::OpenRunFolder(staging)),
                  .home = std::make_shared<const import::FolderHandle>(import::OpenSaveFolder(staging, project))};
    // Neither folder is taken for one that holds nothing when it could not
    // be opened: nothing is swapped, and the user is told why.
    for (const auto& folder : {plan.run, plan.home})
        if (!folder->IsOpen())
            out.findings << import::NotOpenedText(folder->Path(), folder->Error());
    if (!out.findings.isEmpty())
        return out;
    // The photo data is replaced as a whole file: another program that has
    // the project open would go on committing into the file renamed away.
    // The swap goes only while no other program holds the project, and holds
    // it until the new data stands.
    ProjectHold alone = ProjectHold::Exclusive(project);
    if (alone.InUse()) {
        out.inUse = true;
        return out;
    }
    if (!alone.IsHeld())
        qWarning("Staging: the project lock of %s cannot be had: %s", qPrintable(project), std::strerror(alone.Error()));
    sql::Database oldData;
    if (!HoldOldData(project + QStringLiteral("/photo.dt"), oldData)) {
        out.inUse = true;
        return out;
    }
    // A dead swap is judged by what its staging folder no longer holds: it
    // begins only with every new entry there, and an aside folder of its
    // own that nothing else made.
    bool ok = !EntryStands(plan.aside)
        && std::all_of(std::begin(kSwapped), std::end(kSwapped), [&plan](const QString& name) { return plan.StagedStands(name); });
    for (const QString& name : plan.Moved()) {
        plan.newIds.insert(name, import::EntryIdentityAt(*plan.run, name));
        plan.oldIds.insert(name, EntryStands(plan.Placed(name)) ? EntryIdentity(plan.Placed(name)) : kNone);
        ok = ok && !plan.newIds.value(name).isEmpty() && !plan.oldIds.value(name).isEmpty();
        if (name == kSwapped[1])
            continue;
        if (const QByteArray data = import::HeaderDataIdentityAt(plan.run->Fd(), name); !data.isEmpty())
            plan.newData.insert(name, data);
        if (const QByteArray data = import::HeaderDataIdentity(plan.Placed(name)); !data.isEmpty())
            plan.oldData.insert(name, data);
    }
    ok = ok && StagedOfTheirKind(plan) && import::FlushFileAt(*plan.run, QStringLiteral("photo.dt")) && WriteSwapMark(plan);
    const bool marked = ok;
    // Looked at once the swap is marked: a folder of the run taken away by
    // then would leave the new data without what it holds.
    if (ok && made) {
        if (const QString displaced = made->Displaced(); !displaced.isEmpty()) {
            out.findings << import::FolderDisplacedText(displaced);
            ok = false;
        }
    }
    ok = ok && MoveNewIn(plan, out.findings);
    if (ok && afterSwap && !afterSwap())
        ok = false;
    // The old data's lock ends before it goes anywhere; the project's once
    // the new data stands, or with the return once the old is back.
    oldData.close();
    if (!ok) {
        plan.undo = true;
        // A run that dies while it puts the old data back leaves the rest
        // to the next run, which goes the same way.
        if (marked)
            WriteSwapMark(plan);
        out.keepStaging = !PutOldBack(plan, out.findings, false);
        out.restored = !out.keepStaging && !plan.stuck;
        if (!out.keepStaging)
            import::RemoveEntry(*plan.run, kSwapMark);
        return out;
    }
    alone.Release();
    out.swapped = true;
    DiscardOld(plan, out.findings);
    import::RemoveEntry(*plan.run, kSwapMark);
    // Copies an add kept for the old data are named by its rows only.
    out.findings << ClearStaleStagingFolders(project, true);
    return out;
}

PhotoSwapOutcome SwapInCommitting(const QString& staging, const QString& project, bool withIndex, sql::Database& db,
                                  const QString& schema, const import::RunTargets* made)
{
    // The token tells a later run which of the two a run that died between
    // the renames and the commit meant.
    QString why;
    const import::CommitToken commit =
        import::WriteCommitToken(db, schema, project + QStringLiteral("/index.dt"), QStringLiteral("/index.dt"), &why);
    if (commit.token == 0) {
        PhotoSwapOutcome out;
        out.findings << why;
        return out;
    }
    QString commitError;
    PhotoSwapOutcome out = SwapInStagedPhotoData(
        staging, project, withIndex,
        [&db, &commitError] {
            try {
                db.exec(QStringLiteral("COMMIT"));
                return true;
            } catch (const sql::SqlError& e) {
                commitError = DatabaseErrorText(e);
                return false;
            }
        },
        commit, made);
    if (!commitError.isEmpty())
        out.findings << commitError;
    return out;
}

bool FinishDeadSwap(const QString& staging, const QString& project, QStringList& findings)
{
    QString unread;
    const std::optional<SwapPlan> plan = ReadSwapMark(staging, project, unread);
    if (!plan) {
        findings << (unread.isEmpty() ? LeftAloneText(staging) : unread);
        return false;
    }
    bool forward = !plan->undo;
    bool voided = false;
    if (forward && plan->commit.token != 0) {
        switch (import::TokenCommitted(staging, project, plan->commit)) {
        case import::CommitState::Unknown:
            return false;
        case import::CommitState::OtherData:
        case import::CommitState::Unmarked:
            findings << LeftAloneText(staging);
            return false;
        case import::CommitState::Voided:
            voided = true;
            forward = false;
            break;
        case import::CommitState::NotHappened:
            forward = false;
            break;
        case import::CommitState::Happened:
            break;
        }
    }
    if (plan->known && !ConsistentWithTheMark(*plan, !forward)) {
        findings << LeftAloneText(staging);
        return false;
    }
    if (!forward) {
        if (!PutOldBack(*plan, findings, true))
            return false;
        if (!voided)
            return true;
        // Only the void says the commit the data carries is not this
        // swap's: what waits of its new data may be committed data.
        if (!import::TrashLeftover(staging, findings))
            return false;
        findings << QStringLiteral("作業フォルダ '%1' は取り消された読み込みのものと記録されているため、ごみ箱に移しました。").arg(staging);
        return true;
    }
    if (!StagedOfTheirKind(*plan)) {
        findings << LeftAloneText(staging);
        return false;
    }
    if (!MoveNewIn(*plan, findings)) {
        // Its commit happened: a later commit must not turn the swap back.
        // A token of this version is carried on by every later one; one of
        // an older version is dropped from the mark.
        if (plan->commit.token != 0 && plan->commit.data.isEmpty()) {
            SwapPlan known = *plan;
            known.commit = {};
            if (!WriteSwapMark(known))
                findings << QStringLiteral("作業フォルダ '%1' に入れ替えが完了したことを書き込めませんでした。").arg(staging);
        }
        return false;
    }
    DiscardOld(*plan, findings);
    return true;
}

} // namespace ob::photoimport
