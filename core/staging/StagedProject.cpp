// The last step of an import that builds a new project in a staging folder:
// its entries move into the save folder by renames, index.dt last, so the
// save folder never shows a project that is not whole.
#include "staging/StagedProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "FolderListing.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "Trash.h"
#include "sql/DatabaseNeighbours.h"
#include "sql/GuardedVfs.h"
#include "sql/Sqlite.h"
#include "staging/DataIdentity.h"
#include "staging/NotedCopies.h"
#include "staging/ReservedNames.h"
#include "staging/RunFolderName.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunTargets.h"

namespace ob::import {

namespace {

const QByteArray kCommittedLine = QByteArrayLiteral("#committed");
const QString kIndex = QStringLiteral("index.dt");
const QString kPhotoDt = QStringLiteral("/photo.dt");
const QString kIndexDt = QStringLiteral("/index.dt");
// A note names the files of one run: far less than this.
constexpr qint64 kMaxNoteBytes = 64 * 1024 * 1024;
// A mark's commit line comes before what it lists; a void names a few.
constexpr qint64 kMarkHeadBytes = 64 * 1024;

// Device numbers as another mount shows them (ShiftDeviceNumbers).
quint64 deviceShift = 0;

// The entries of folder, marks aside; nullopt when it could not be listed,
// error then getting why.
std::optional<QStringList> EntriesOf(const FolderHandle& folder, int* error = nullptr)
{
    const std::optional<QStringList> all = folder.Entries(error);
    if (!all)
        return std::nullopt;
    QStringList names;
    for (const QString& name : *all)
        if (!IsMarkName(name))
            names << name;
    return names;
}

// The files of save that entries of from would land on. False when a
// folder of either could not be read: what stands in the way is not known
// then, and failures tell what could not be read, and why.
bool CollectInTheWay(const FolderHandle& from, const FolderHandle& to, const QString& skip, QStringList& inTheWay,
                     QStringList& failures)
{
    int error = 0;
    const std::optional<QStringList> names = EntriesOf(from, &error);
    if (!names) {
        failures << EntryNotMovedText(from.Path(), error);
        return false;
    }
    bool known = true;
    for (const QString& name : *names) {
        if (name == skip)
            continue;
        const EntryKind target = to.KindOf(name, &error);
        if (target == EntryKind::Missing)
            continue;
        if (target == EntryKind::Unknown) {
            failures << EntryNotMovedText(from.PathOf(name), error);
            known = false;
        } else if (target == EntryKind::Folder && from.KindOf(name) == EntryKind::Folder) {
            known = CollectInTheWay(from.Child(name), to.Child(name), QString(), inTheWay, failures) && known;
        } else {
            inTheWay << to.PathOf(name);
        }
    }
    return known;
}

// What stays for what it is: into foreign when given, else told in
// failures.
void TellForeign(const QStringList& paths, QStringList& failures, QStringList* foreign)
{
    for (const QString& path : paths)
        (foreign ? *foreign : failures) << (foreign ? path : ForeignEntryText(path));
}

// Moves every entry of from into to; a folder that stands in both is merged
// into, a file whose place is taken stays, and so does anything a run never
// builds (a link, a FIFO): it is never followed nor moved in. failures tell
// what could not be moved, one sentence each with why (a folder that could
// not be read: why it could not), foreign what stays for what it is.
bool MoveEntries(const FolderHandle& from, const FolderHandle& to, const QString& skip, QStringList& failures,
                 const std::function<void(const QString&)>& step, QStringList* foreign = nullptr)
{
    int error = 0;
    const std::optional<QStringList> names = EntriesOf(from, &error);
    if (!names) {
        failures << EntryNotMovedText(from.Path(), error);
        return false;
    }
    bool ok = true;
    for (const QString& name : *names) {
        if (name == skip)
            continue;
        if (step)
            step(name);
        const EntryKind kind = from.KindOf(name, &error);
        if (kind == EntryKind::Other) {
            TellForeign({from.PathOf(name)}, failures, foreign);
            ok = false;
            continue;
        }
        if (kind == EntryKind::Folder && to.KindOf(name) == EntryKind::Folder) {
            ok = MoveEntries(from.Child(name), to.Child(name), QString(), failures, {}, foreign) && ok;
            continue;
        }
        if (kind == EntryKind::Unknown) {
            failures << EntryNotMovedText(from.PathOf(name), error);
            ok = false;
            continue;
        }
        // A folder renamed whole brings everything below it in: only while
        // it holds nothing but folders and regular files, all of it read.
        if (kind == EntryKind::Folder) {
            QStringList unread;
            const QStringList below = ForeignEntriesBelow(from.Child(name), unread);
            if (!below.isEmpty() || !unread.isEmpty()) {
                TellForeign(below, failures, foreign);
                // What could not be read, and why, then the folder it keeps.
                if (!unread.isEmpty())
                    failures << unread << EntryNotMovedText(from.PathOf(name));
                ok = false;
                continue;
            }
        }
        // Renamed as the entry looked at: a link swapped in for it since
        // (the staged PHOTO for one to elsewhere) never goes into the
        // project, nor one raced in below a folder.
        const qsizetype told = failures.size();
        if (!MoveLookedAt(from, name, kind, to, name, true, failures)) {
            if (failures.size() == told)
                failures << EntryNotMovedText(from.PathOf(name), errno);
            ok = false;
        }
    }
    return ok;
}

bool MoveIndexLast(const FolderHandle& staging, const FolderHandle& save, QStringList& failures,
                   const std::function<void(const QString&)>& step)
{
    int error = 0;
    const EntryKind kind = staging.KindOf(kIndex, &error);
    if (kind == EntryKind::Missing)
        return true; // moved already by the run that began the move
    if (step)
        step(kIndex);
    // The project exists once index.dt stands in the save folder. Only the
    // file a run built is flushed and moved: the flush opens it, and a FIFO
    // would hold the opening for good.
    // It is renamed as the file flushed: a link swapped in for it since is
    // never moved into the save folder.
    const qsizetype told = failures.size();
    if (kind == EntryKind::File && FlushFileAt(staging, kIndex)
        && MoveLookedAt(staging, kIndex, EntryKind::File, save, kIndex, false, failures))
        return true;
    if (failures.size() > told)
        return false;
    if (kind == EntryKind::File || kind == EntryKind::Unknown)
        failures << EntryNotMovedText(staging.PathOf(kIndex), kind == EntryKind::File ? errno : error);
    else
        failures << ForeignEntryText(staging.PathOf(kIndex));
    return false;
}

QString LeftAloneText(const QString& staging)
{
    return QStringLiteral("作業フォルダ '%1' の記録は読み込みが残すものと合わないため、そのまま残しました。").arg(staging);
}

// One pair of a note: a copy waiting in a photo folder of staging for its
// place in the same folder of the project, or a database that waits whole.
bool IsNotedMove(const QString& from, const QString& to)
{
    if (from == to && (from == kPhotoDt || from == kIndexDt))
        return true;
    const QStringList a = from.split(QLatin1Char('/'));
    const QStringList b = to.split(QLatin1Char('/'));
    static const QStringList kinds = {QStringLiteral("PIC"), QStringLiteral("DRA"), QStringLiteral("FIG")};
    return a.size() == 4 && b.size() == 4 && a.at(0).isEmpty() && b.at(0).isEmpty() && a.at(1) == QLatin1String("PHOTO")
        && b.at(1) == QLatin1String("PHOTO") && kinds.contains(a.at(2)) && a.at(2) == b.at(2) && IsSingleFileName(a.at(3))
        && IsSingleFileName(b.at(3));
}

struct PendingNote {
    bool committed = false; // "#committed" of an older version
    CommitToken commit;
    QList<QPair<QString, QString>> moves;
};

// The note is read back as outside input: it is taken only whole, a
// regular file, with every pair one an add makes. A note that could not be
// read is none of these: unread gets why (errno), else stays 0.
std::optional<PendingNote> ReadPendingNote(const QString& staging, int& unread)
{
    const Mark mark = ReadMark(staging, kPendingMoves, kMaxNoteBytes);
    unread = mark.state == MarkState::Unread ? mark.error : 0;
    if (mark.state != MarkState::Regular || !mark.whole)
        return std::nullopt;
    QList<QByteArray> lines = mark.head.split('\n');
    if (lines.size() < 2 || !lines.takeLast().isEmpty())
        return std::nullopt;
    PendingNote note;
    const QList<QByteArray> head = lines.takeFirst().split('\t');
    if (head.size() == 1 && head.at(0) == kCommittedLine) {
        note.committed = true;
    } else if (head.size() == 3 && head.at(0) == kCommittedLine) {
        // Tied to the database it went into, so that a replace since does
        // not take it for the new data's.
        note.committed = true;
        note.commit = CommitToken{0, QString::fromUtf8(head.at(1)), head.at(2)};
        if ((note.commit.database != kPhotoDt && note.commit.database != kIndexDt) || note.commit.data.isEmpty())
            return std::nullopt;
    } else if (const std::optional<CommitToken> commit = ReadCommitLine(head)) {
        note.commit = *commit;
    } else {
        return std::nullopt;
    }
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> pair = line.split('\t');
        if (pair.size() != 2)
            return std::nullopt;
        const QString from = QString::fromUtf8(pair.at(0));
        const QString to = QString::fromUtf8(pair.at(1));
        if (!IsNotedMove(from, to))
            return std::nullopt;
        note.moves.append({from, to});
    }
    return note;
}

QByteArray NoteHead(const CommitToken& commit, bool committed)
{
    if (committed)
        return kCommittedLine + '\t' + commit.database.toUtf8() + '\t' + commit.data;
    return CommitLine(commit);
}

bool WriteNote(const QString& staging, const QByteArray& head, const QList<QPair<QString, QString>>& moves)
{
    QByteArray text = head + '\n';
    for (const auto& [from, to] : moves)
        text += from.toUtf8() + '\t' + to.toUtf8() + '\n';
    return WriteMark(staging, kPendingMoves, text);
}

QByteArray VoidLine(const CommitToken& commit)
{
    return QByteArray::number(commit.token) + '\t' + commit.database.toUtf8() + '\t' + commit.data;
}

// The commits of staging's marks that a later run found rolled back, one
// line each (VoidLine); nullopt while the void could not be read, when
// which they are is not known.
std::optional<QList<QByteArray>> VoidedCommits(const QString& staging, int* error = nullptr)
{
    const Mark mark = ReadMark(staging, kVoided, kMarkHeadBytes);
    if (mark.state == MarkState::Unread) {
        if (error)
            *error = mark.error;
        return std::nullopt;
    }
    if (mark.state != MarkState::Regular || !mark.whole)
        return QList<QByteArray>();
    QList<QByteArray> lines = mark.head.split('\n');
    if (!lines.takeLast().isEmpty())
        return QList<QByteArray>(); // written whole or not at all: no void of ours
    return lines;
}

// The commit a move note or a swap mark waits for, when it is tied to its
// database file; unread gets why the mark could not be read (errno), else 0.
std::optional<CommitToken> MarkedCommit(const QString& staging, const QString& name, int& unread)
{
    const Mark mark = ReadMark(staging, name, kMarkHeadBytes);
    unread = mark.state == MarkState::Unread ? mark.error : 0;
    if (mark.state != MarkState::Regular)
        return std::nullopt;
    for (const QByteArray& line : mark.head.split('\n')) {
        const std::optional<CommitToken> commit = ReadCommitLine(line.split('\t'));
        if (commit && commit->token > 0 && !commit->data.isEmpty())
            return commit;
    }
    return std::nullopt;
}

// Tokens only grow, so a run that died before its commit leaves a token the
// next commit writes again, and "that token or a later one" would then read
// as its commit. The caller holds the database's write lock: every other
// run's transaction on it is over, and a mark waiting for a token the
// database has not reached will never see its commit. Such a mark gets a
// void beside it before this commit can carry its token. False when a void
// could not be written for a mark that still stands. A folder with
// something else under a mark's name is left alone only while that stands
// (the user told may take it out), so its note still gets its void; only
// where the void's own name is taken can none be written, and that folder
// is never finished while it is. file: where the database stands, whose
// device and inode the marks of older versions tie to.
bool VoidRolledBackCommits(const QString& folder, const QString& file, const CommitToken& commit, QString& why)
{
    const QByteArray entry = EntryIdentity(file);
    const QString unwritten = QStringLiteral("作業フォルダ '%1' への書き込みに失敗しました。");
    // A folder whose run folders cannot be listed may hold a mark that waits
    // for this very token: no commit until it can be read.
    int error = 0;
    const std::optional<QStringList> folders = RunFoldersIn(folder, kStagingPrefix, [](const RunFolder&) { return true; }, &error);
    if (!folders) {
        why = NotOpenedText(folder, error);
        return false;
    }
    for (const QString& staging : *folders) {
        const Mark void_ = ReadMark(staging, kVoided, 0);
        if (void_.state == MarkState::Unread) {
            why = NotOpenedText(staging + QLatin1Char('/') + kVoided, void_.error);
            return false;
        }
        if (void_.state == MarkState::Foreign)
            continue;
        for (const QString& mark : {kPendingMoves, kSwapMark}) {
            const QString path = staging + QLatin1Char('/') + mark;
            int unread = 0;
            const std::optional<CommitToken> noted = MarkedCommit(staging, mark, unread);
            if (unread != 0) {
                why = NotOpenedText(path, unread);
                return false;
            }
            if (!noted || noted->database != commit.database || noted->token < commit.token
                || (noted->data != commit.data && (IsCarriedIdentity(noted->data) || noted->data != entry)))
                continue;
            std::optional<QList<QByteArray>> voided = VoidedCommits(staging, &unread);
            if (!voided) {
                why = NotOpenedText(staging + QLatin1Char('/') + kVoided, unread);
                return false;
            }
            if (voided->contains(VoidLine(*noted)))
                continue;
            *voided << VoidLine(*noted);
            // A folder cleared away meanwhile takes its mark with it.
            if (!WriteMark(staging, kVoided, voided->join('\n') + '\n') && EntryStands(path)) {
                why = unwritten.arg(staging);
                return false;
            }
        }
    }
    return true;
}

// Which database file a commit went into: the project's, or while the
// project has none, the one waiting in the run folder, reached through the
// folder's own handle with no link in the path (inRun: the engine then
// refuses a link, so no file outside is ever opened for writing).
struct DataPlace {
    QString path;
    bool inRun = false;
};
DataPlace DataFile(const FolderHandle& run, const QString& save, const QString& database)
{
    if (EntryStands(save + database))
        return {save + database, false};
    const QString real = run.RealPath();
    return {real.isEmpty() ? QString() : real + database, true};
}

// What keeps the database at place from being read: in a run folder, only
// a regular file standing under its name is one.
FileOpenFault DataFault(const DataPlace& place)
{
    if (place.path.isEmpty())
        return FileOpenFault::Missing;
    if (!place.inRun)
        return RegularFileFault(place.path);
    struct stat st {};
    if (::lstat(QFile::encodeName(place.path).constData(), &st) != 0)
        return errno == ENOENT ? FileOpenFault::Missing : FileOpenFault::Unreadable;
    return S_ISREG(st.st_mode) ? FileOpenFault::None : FileOpenFault::NotRegular;
}

void OpenData(sql::Database& db, const DataPlace& place)
{
    db.open(place.path, sql::Database::Mode::ReadWrite, place.inRun ? sql::Database::Links::Refuse : sql::Database::Links::Follow);
}

// The identity a note of an older version is tied to: the one the data
// carries, or where it carries none, the file's device and inode.
QByteArray TieTo(const DataPlace& place)
{
    if (DataFault(place) != FileOpenFault::None)
        return {};
    const QByteArray carried = StoredDataIdentity(place.path, place.inRun);
    return carried.isEmpty() ? EntryIdentity(place.path) : carried;
}

// Whether the data at place is the data noted: by the identity it carries,
// or for a mark of an older version, by the file's device and inode;
// nullopt while the data cannot be read (another program holds it), when
// that cannot be told.
std::optional<bool> IsNotedData(const QByteArray& noted, const DataPlace& place)
{
    if (!IsCarriedIdentity(noted))
        return EntryIdentity(place.path) == noted;
    const FileOpenFault fault = DataFault(place);
    if (fault == FileOpenFault::Unreadable)
        return std::nullopt;
    if (fault != FileOpenFault::None)
        return false;
    try {
        // The first read rolls back a journal a dead run left hot.
        sql::Database db;
        OpenData(db, place);
        return DataIdentity(db, QStringLiteral("main")) == noted;
    } catch (const sql::SqlError& e) {
        qWarning("Staging: %s could not be read: %s (%d)", qPrintable(place.path), qPrintable(e.message()), e.code());
        return std::nullopt;
    }
}

// The entries below the run folder that no run builds (links, FIFOs), its
// own marks aside, each by its path; unread gets what could not be read,
// whose entries are then not known.
QStringList ForeignEntriesIn(const FolderHandle& folder, QStringList& unread)
{
    QStringList foreign = ForeignEntriesBelow(folder, unread);
    const QString inside = folder.Path() + QLatin1Char('/');
    foreign.removeIf([&inside](const QString& path) { return path.startsWith(inside) && IsMarkName(path.mid(inside.size())); });
    return foreign;
}

// The first file of the run folder's databases that the engine would open
// and that is no regular file (a neighbour, or the super-journal a hot
// journal names), or the journal that names a file elsewhere: a file in the
// run folder as the user knows the folder, one elsewhere where it stands;
// empty when none. The run folder is looked at where it stands, never
// through a link. Opening a database rolls back a journal a dead run left
// hot, as the reads below would.
QString ForeignNeighbourInRun(const FolderHandle& run, const QString& staging)
{
    const QString real = run.RealPath();
    if (real.isEmpty())
        return {};
    const auto asTheUserKnowsIt = [&](const QString& file) {
        return file.startsWith(real + QLatin1Char('/')) ? staging + file.mid(real.size()) : file;
    };
    for (const QString& database : {kPhotoDt, kIndexDt}) {
        if (const QString neighbour = sql::ForeignNeighbour(real + database); !neighbour.isEmpty())
            return asTheUserKnowsIt(neighbour);
        if (run.KindOf(database.mid(1)) != EntryKind::File)
            continue;
        try {
            sql::Database db;
            db.open(real + database, sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
        } catch (const sql::SqlError& e) {
            if (e.isForeignNeighbour())
                return asTheUserKnowsIt(e.file());
            // Any other failure is met by the reads that follow.
        }
    }
    return {};
}

} // namespace

bool MoveStagedProject(const QString& staging, const QString& save, QStringList& failures, QStringList& inTheWay,
                       QStringList& foreign, const std::function<void(const QString&)>& step, const RunTargets* made)
{
    // The run's own folder, held since the run made it, and the save folder
    // the run opened then: every move below goes between the two, whatever
    // stands under their names by then.
    const FolderHandle from = OpenRunFolder(staging);
    const FolderHandle to = OpenSaveFolder(staging, save);
    for (const FolderHandle* folder : {&from, &to}) {
        if (!folder->IsOpen()) {
            failures << NotOpenedText(folder->Path(), folder->Error());
            return false;
        }
    }
    // Nothing moves while a link or a FIFO stands anywhere in what would,
    // nor while a folder of it could not be read: what could not is told,
    // with why.
    QStringList unread;
    foreign = ForeignEntriesIn(from, unread);
    failures << unread;
    if (!foreign.isEmpty() || !unread.isEmpty())
        return false;
    if (!CollectInTheWay(from, to, QString(), inTheWay, failures) || !inTheWay.isEmpty())
        return false;
    if (!WriteMark(staging, kMoveBegun, QByteArray())) {
        failures << EntryNotMovedText(staging + QLatin1Char('/') + kMoveBegun);
        return false;
    }
    // Looked at once the move is marked: a folder of the run taken away by
    // then leaves the project whole without it, so nothing moves, and
    // without its mark the folder goes with the run.
    if (made) {
        if (const QString displaced = made->Displaced(); !displaced.isEmpty()) {
            failures << FolderDisplacedText(displaced);
            if (!RemoveEntry(from, kMoveBegun))
                failures << EntryNotMovedText(staging + QLatin1Char('/') + kMoveBegun);
            return false;
        }
    }
    const bool moved = MoveEntries(from, to, kIndex, failures, step, &foreign);
    return moved && MoveIndexLast(from, to, failures, step);
}

QByteArray EntryIdentity(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev) + deviceShift) + ':' + QByteArray::number(quint64(st.st_ino));
}

QByteArray EntryIdentityAt(const FolderHandle& folder, const QString& name)
{
    struct stat st {};
    if (!folder.IsOpen() || ::fstatat(folder.Fd(), QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return QByteArray::number(quint64(st.st_dev) + deviceShift) + ':' + QByteArray::number(quint64(st.st_ino));
}

void ShiftDeviceNumbers(quint64 by) { deviceShift = by; }

CommitToken WriteCommitToken(sql::Database& db, const QString& schema, const QString& file, const QString& database,
                             QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return CommitToken{};
    };
    // The header's number may come from outside (a data file taken over as
    // photo.dt): a negative one counts as none, and the largest has no next.
    const qint64 carried = db.scalar(QStringLiteral("PRAGMA \"%1\".user_version").arg(schema)).toLongLong();
    if (carried >= std::numeric_limits<qint32>::max() || EntryIdentity(file).isEmpty())
        return refuse(QStringLiteral("'%1' に読み込みの記録を書き込めませんでした。").arg(file));
    EnsureDataIdentity(db, schema);
    CommitToken commit{qint32(std::max<qint64>(carried, 0) + 1), database, DataIdentity(db, schema)};
    db.exec(QStringLiteral("PRAGMA \"%1\".user_version = %2").arg(schema).arg(commit.token));
    QString unwritten;
    if (!VoidRolledBackCommits(QFileInfo(file).path(), file, commit, unwritten))
        return refuse(unwritten);
    return commit;
}

bool NotePendingMoves(const QString& staging, const CommitToken& commit, const QList<QPair<QString, QString>>& moves)
{
    return commit.token != 0 && WriteNote(staging, NoteHead(commit, false), moves);
}

CommitState TokenCommitted(const QString& staging, const QString& save, const CommitToken& commit)
{
    const FolderHandle run = OpenRunFolder(staging);
    if (commit.token == 0 || (commit.database != kPhotoDt && commit.database != kIndexDt))
        return CommitState::Unknown;
    const bool tied = !commit.data.isEmpty();
    bool read = false;
    bool seen = false;
    // A database that stands but cannot be read (another program holds it)
    // may be the one the commit went into: nothing is decided then.
    bool unread = false;
    // A database read that carries no identity: not the data committed
    // into as far as can be told, but not known to be other data either.
    bool unmarked = false;
    for (const bool inRun : {true, false}) {
        // The run folder's database is reached only through the folder's
        // handle and never through a link: one planted there would have
        // the engine write the file it leads to.
        const QString real = run.RealPath();
        const DataPlace place{inRun ? (real.isEmpty() ? QString() : real + commit.database) : save + commit.database, inRun};
        const QString& path = place.path;
        if (const FileOpenFault fault = DataFault(place); fault != FileOpenFault::None) {
            unread = unread || fault == FileOpenFault::Unreadable;
            continue;
        }
        if (tied && !IsCarriedIdentity(commit.data) && EntryIdentity(path) != commit.data)
            continue;
        try {
            // The first read rolls back a journal the dead run left hot.
            sql::Database db;
            OpenData(db, place);
            if (tied && IsCarriedIdentity(commit.data)) {
                const QByteArray carried = DataIdentity(db, QStringLiteral("main"));
                if (carried != commit.data) {
                    unmarked = unmarked || carried.isEmpty();
                    continue;
                }
            }
            seen = true;
            // A database committed into that still waits in staging is the
            // project's photo data only while the project has none in its
            // place.
            if (tied && inRun && EntryStands(save + commit.database))
                return CommitState::OtherData;
            const qint64 carried = db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
            read = true;
            // A note of an older version holds a random number: only that
            // number itself tells its commit happened.
            if (tied ? carried < commit.token : carried != commit.token)
                continue;
            const std::optional<QList<QByteArray>> voided = tied ? VoidedCommits(staging) : QList<QByteArray>();
            if (!voided)
                return CommitState::Unknown; // whether a later run voided it is not known
            if (voided->contains(VoidLine(commit)))
                return CommitState::Voided;
            return CommitState::Happened;
        } catch (const sql::SqlError& e) {
            // Undecided: the dead run's folder stays as it is.
            unread = true;
            qWarning("Staging: %s could not be read: %s (%d)", qPrintable(path), qPrintable(e.message()), e.code());
        }
    }
    if (tied && !seen)
        return unread ? CommitState::Unknown : unmarked ? CommitState::Unmarked : CommitState::OtherData;
    return read ? CommitState::NotHappened : CommitState::Unknown;
}

QString SettleDeadTransactions(const QString& save)
{
    const QDir dir(save);
    for (const QString& name : {kIndex, QStringLiteral("photo.dt")}) {
        const QString path = dir.filePath(name);
        if (RegularFileFault(path) != FileOpenFault::None)
            continue;
        try {
            // The first read rolls back a journal the dead run left hot; one
            // that is not (its commit had happened) would stay beside the
            // file until the next write, so an empty write takes its place.
            sql::Database db;
            db.open(path, sql::Database::Mode::ReadWrite);
            db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const qint64 version = db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
            db.exec(QStringLiteral("COMMIT"));
        } catch (const sql::SqlError& e) {
            // Whoever opens it next meets the same fault and says so.
            qWarning("Staging: %s could not be read: %s (%d)", qPrintable(path), qPrintable(e.message()), e.code());
        }
    }
    // A super-journal is named only by the journals of an unfinished
    // commit; with none left, it is the trace of a commit that never began
    // to write (the engine removes those it rolled back from).
    // A folder that cannot be listed may hold either: nothing is removed.
    // Each is removed from the folder as it was listed, held open: a link
    // swapped in for the folder meanwhile, and what it leads to, stay.
    const FolderHandle folder = FolderHandle::OpenFollowing(save);
    int error = folder.IsOpen() ? 0 : folder.Error();
    const std::optional<QStringList> names = folder.IsOpen() ? folder.Entries(&error) : std::nullopt;
    if (!names)
        return UnlistedFolderText(save, error);
    const auto isJournal = [](const QString& name) { return name.endsWith(QLatin1String(".dt-journal")); };
    if (std::any_of(names->cbegin(), names->cend(), isJournal))
        return {};
    for (const QString& name : *names)
        if (IsProjectSuperJournal(name) && folder.KindOf(name) == EntryKind::File)
            ::unlinkat(folder.Fd(), QFile::encodeName(name).constData(), 0);
    return {};
}

bool IsProjectSuperJournal(const QString& name)
{
    return (name.startsWith(kIndex + QLatin1String("-mj")) || name.startsWith(QLatin1String("photo.dt-mj")))
           && sql::IsSuperJournalName(QFile::encodeName(name).toStdString());
}

QString EntryNotMovedText(const QString& path, int error)
{
    return QStringLiteral("'%1' を保存先フォルダへ移せませんでした。").arg(path) + FileErrorReason(error);
}

QString NotMovedText(const QString& waitingIn)
{
    const QString text = QStringLiteral("読み込んだデータを保存先フォルダへ移せませんでした。");
    return waitingIn.isEmpty() ? text : text + QStringLiteral("作業フォルダ '%1' に残っています。").arg(waitingIn);
}

bool StagedMovesPending(const QString& staging)
{
    // A folder that cannot be looked at may hold either: it is kept.
    const FolderHandle run = OpenRunFolder(staging);
    if (!run.IsOpen() && run.Error() == ENOENT)
        return false;
    return run.KindOf(kMoveBegun) != EntryKind::Missing || run.KindOf(kPendingMoves) != EntryKind::Missing;
}

bool TrashLeftover(const QString& folder, QStringList& findings)
{
    const int error = SendToTrash(folder, folder);
    if (error == 0)
        return true;
    findings << QStringLiteral("作業フォルダ '%1' をごみ箱に移せませんでした。").arg(folder) + FileErrorReason(error)
                + QStringLiteral("そのまま残しています。");
    return false;
}

namespace {

// The files at the top of a run folder whose move began that no run moves
// in (by their paths): anything but its two databases, and either of those
// when it has a second name elsewhere. error gets why the folder could not
// be read.
QStringList TopFilesNoRunMoves(const FolderHandle& run, int& error)
{
    QStringList strangers;
    error = 0;
    const std::optional<QStringList> names = EntriesOf(run, &error);
    if (!names)
        return strangers;
    for (const QString& name : *names) {
        struct stat st {};
        if (::fstatat(run.Fd(), QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                error = errno;
            continue;
        }
        if (!S_ISREG(st.st_mode))
            continue; // a folder moves; anything else is met by ForeignEntriesIn
        const bool database = name == kIndex || name == QLatin1String("photo.dt");
        if (!database || st.st_nlink != 1)
            strangers << run.PathOf(name);
    }
    return strangers;
}

} // namespace

bool FinishStagedMoves(const QString& staging, const QString& save, QStringList& findings, bool dataReplaced)
{
    // The folder is opened once, no link followed; every listing and rename
    // of it below goes through that handle and those of its sub-folders. A
    // folder that cannot be opened is not known to wait for nothing: it
    // stays, and the user is told.
    const FolderHandle run = OpenRunFolder(staging);
    if (!run.IsOpen() && run.Error() == ENOENT)
        return true;
    if (!run.IsOpen() && run.Error() != ELOOP && run.Error() != ENOTDIR) {
        findings << NotOpenedText(staging, run.Error());
        return false;
    }
    // A run writes its marks as regular files only: a link or anything
    // else under a mark's name makes the folder no run's as it left it.
    int unread = 0;
    if (!run.IsOpen() || HoldsForeignMark(staging, &unread)) {
        findings << LeftAloneText(staging);
        return false;
    }
    if (unread != 0) {
        findings << NotOpenedText(staging, unread);
        return false;
    }
    // Whether its commit happened is read from its databases: a FIFO or a
    // link beside one, where the engine looks for a journal, would hold
    // that read for good or have it follow the link.
    if (const QString neighbour = ForeignNeighbourInRun(run, staging); !neighbour.isEmpty()) {
        findings << ForeignEntryText(neighbour);
        return false;
    }
    if (run.KindOf(kSwapMark) != EntryKind::Missing)
        return photoimport::FinishDeadSwap(staging, save, findings);
    if (run.KindOf(kMoveBegun) != EntryKind::Missing) {
        // index.dt, moved last, is the file the run built: anything else
        // there (a link, a FIFO of a folder copied in) makes the folder no
        // run's as it left it, before anything of it moves.
        int error = 0;
        const EntryKind index = run.KindOf(kIndex, &error);
        if (index == EntryKind::Unknown) {
            findings << NotOpenedText(run.PathOf(kIndex), error);
            return false;
        }
        if (index != EntryKind::Missing && index != EntryKind::File) {
            findings << LeftAloneText(staging);
            return false;
        }
        // Only what a run builds moves in, as its run would have moved it:
        // its databases, each a file of no second name (one with a name
        // elsewhere is another's, which its run refused too), and its
        // folders. Any other file at the top ("index.dt.real") was put
        // there by someone else: nothing of the folder moves, told.
        if (const QStringList strangers = TopFilesNoRunMoves(run, unread); !strangers.isEmpty() || unread != 0) {
            for (const QString& path : strangers)
                findings << ForeignEntryText(path);
            if (unread != 0)
                findings << NotOpenedText(staging, unread);
            return false;
        }
        // So does a link anywhere in what it would move in; and what could
        // not be read holds what is not known.
        QStringList unreadEntries;
        const QStringList foreign = ForeignEntriesIn(run, unreadEntries);
        for (const QString& path : foreign)
            findings << ForeignEntryText(path);
        findings << unreadEntries;
        if (!foreign.isEmpty() || !unreadEntries.isEmpty())
            return false;
        const FolderHandle target = FolderHandle::OpenFollowing(save);
        if (!target.IsOpen()) {
            findings << NotOpenedText(save, target.Error());
            return false;
        }
        const bool moved = MoveEntries(run, target, kIndex, findings, {}) && MoveIndexLast(run, target, findings, {});
        return moved;
    }
    // A run that died before its note, or before the commit its note waits
    // for, may have taken its copies' names in the project already
    // (ReserveNotedCopies): the links to its own copies go, and nothing that
    // no row names is left.
    if (run.KindOf(kPendingMoves) == EntryKind::Missing) {
        ReleaseDeadRunCopies(run, FolderHandle::OpenFollowing(save));
        return true;
    }
    const std::optional<PendingNote> note = ReadPendingNote(staging, unread);
    if (unread != 0) {
        findings << NotOpenedText(run.PathOf(kPendingMoves), unread);
        return false;
    }
    if (!note) {
        findings << LeftAloneText(staging);
        return false;
    }
    CommitState state = CommitState::Happened;
    if (!note->committed)
        state = TokenCommitted(staging, save, note->commit);
    else if (!note->commit.data.isEmpty()) {
        const std::optional<bool> noted = IsNotedData(note->commit.data, DataFile(run, save, note->commit.database));
        state = !noted ? CommitState::Unknown : *noted ? CommitState::Happened : CommitState::OtherData;
    }
    // Right after a replace, only a note tied to the photo data that now
    // stands may finish: the others belong to the data swapped out.
    if (dataReplaced && note->commit.data.isEmpty())
        state = CommitState::OtherData;
    switch (state) {
    case CommitState::Unknown:
        return false;
    case CommitState::NotHappened:
        // A run that died before its commit wrote nothing that names its
        // copies: they go with its folder, and so do the names it took.
        ReleaseDeadRunCopies(run, FolderHandle::OpenFollowing(save));
        return true;
    case CommitState::OtherData:
        // The rows that name the copies went with the photo data a replace
        // swapped out: the copies follow them to the trash, never into the
        // new data's free names.
        if (!TrashLeftover(staging, findings))
            return false;
        findings << QStringLiteral("作業フォルダ '%1' は入れ替える前の写真データのものであるため、ごみ箱に移しました。").arg(staging);
        return true;
    case CommitState::Unmarked:
        // The rows may be in the data, but it no longer carries the identity
        // the run committed into: the copies are kept in the trash, and the
        // user told where they are and what is known.
        if (!TrashLeftover(staging, findings))
            return false;
        findings << QStringLiteral("作業フォルダ '%1' の写真は、読み込んだときの写真データの識別情報が今の写真データにないため、"
                                   "ごみ箱に移しました。写真データにはこれらの写真を指す行が残っていることがあります。"
                                   "写真はごみ箱にあり、元に戻せます。")
                        .arg(staging);
        return true;
    case CommitState::Voided:
        // Only the void says the commit the data carries is not this run's:
        // its copies may be what committed rows name.
        if (!TrashLeftover(staging, findings))
            return false;
        findings << QStringLiteral("作業フォルダ '%1' は取り消された読み込みのものと記録されているため、ごみ箱に移しました。").arg(staging);
        return true;
    case CommitState::Happened:
        break;
    }
    // The rows that name the copies are committed: each moves in from its
    // folder of the run by the one loop the runs use themselves.
    const FolderHandle project = FolderHandle::OpenFollowing(save);
    ProjectFolders targets(project);
    const bool done = MoveNotedCopies(run, targets, note->moves, NotedBy::DeadRun, findings);
    // A note of an older version that still waits is tied to the photo data
    // its commit went into, so that neither a later commit's token nor a
    // replace of the data takes it for another's. The photo runs clear
    // before they replace, so a note is tied while its data stands.
    if (!done && note->commit.data.isEmpty()) {
        CommitToken tied = note->commit;
        if (note->committed)
            tied.database = kPhotoDt; // the rows that name photo files
        tied.data = TieTo(DataFile(run, save, tied.database));
        if (tied.data.isEmpty() || !WriteNote(staging, NoteHead(tied, note->committed), note->moves))
            findings << QStringLiteral("作業フォルダ '%1' に読み込みが完了したことを書き込めませんでした。").arg(staging);
    }
    return done;
}

} // namespace ob::import
