// The folder tree of the data file rebuilt in the project by folder names:
// each chain of names is looked up once and kept, so a data file of many
// folders costs one query per folder.
#include "PhotoMerge.h"


#include "NotCopiedTexts.h"
#include "PrintFonts.h"
#include "photo/PhotoFolders.h"
#include "project/DbErrors.h"
#include "project/ProjectTables.h"

namespace ob::photo {

namespace {

// Folder names compare as the template's text columns do: ASCII letters
// without case, everything else exactly.
QString ChainKey(const QStringList& names, int count)
{
    // The separator closes every name, the last one too, so chains cannot run together: "A", "BC"
    // gives a, U+001F, bc, U+001F, while "AB", "C" gives ab, U+001F, c, U+001F. With count below
    // the size, the key is that of the chain down to that level.
    QString key;
    for (int i = 0; i < count; ++i) {
        for (const QChar ch : names.at(i))
            key += (ch.unicode() < 0x80) ? ch.toLower() : ch;
        key += QChar(0x1F);
    }
    return key;
}

// Keeps the order of wanted, because the INSERT statements bind the copied columns by their
// position in this list. A column the data file lacks is left out of the INSERT altogether.
QStringList SourceColumns(sql::Database& source, const char* table, std::initializer_list<const char*> wanted)
{
    QStringList present;
    for (const char* name : wanted) {
        if (source.columnExists(QString::fromLatin1(table), QString::fromLatin1(name)))
            present << QString::fromLatin1(name);
    }
    return present;
}

} // namespace

PhotoMerge::PhotoMerge(sql::Database& target, sql::Database& source, IImportOwner& owner, QStringList& log,
                       MergePaths paths, import::RunTargets& staged)
    : target_(target), source_(source), owner_(owner), log_(log), paths_(std::move(paths)), staged_(staged),
      copier_(std::make_unique<ParallelCopier>(ParallelCopier::DefaultWorkers()))
{
    // A table without rows counts as missing: the photos' drawings and
    // notes are then not asked for photo by photo.
    sql::Statement tables = source_.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (tables.step()) {
        const QString name = tables.text(0);
        // A table name comes from the data file and cannot be bound as a parameter, so it is
        // quoted and its own quotes are doubled: a"b becomes "a""b".
        const QString quoted = QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        if (source_.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted)).isValid())
            sourceTables_.insert(name.toLower());
    }
    // The columns the merge fills itself (identifiers, file names, folder columns, ManagedTableID)
    // must stay out of this list, or the INSERT of MergeFolderPhotos would name them twice.
    photoColumns_ = SourceColumns(source_, "tPicInfo",
                                  {"PicFileNameJP", "PicFileOrg", "PicFileSize", "PicFileWidth", "PicFileHeight",
                                   "PicFileRotate", "MediaNo", "PicFileNote", "PicFileTitle", "PicFileTitleRTF", "Place",
                                   "PlaceRTF", "ShootDate", "ManagedVal", "ManagedValRTF", "StateNote", "ContractorNote",
                                   "OldFlag", "OldFilmNo", "OldKomaNo", "OldOrderNote", "FlagsInputChk", "FlagsPrint1",
                                   "FlagsPrint2", "FlagsPrint3", "FlagsXMLExport"});
    drawingColumns_ = SourceColumns(source_, "tPicInfoDra",
                                    {"DraFileNameJP", "DraFileTitle", "DraFileTitleRTF", "DraFileMIME", "DraFileNote",
                                     "DraFilePrint1", "DraFilePrint2", "DraFilePrint3"});
}

// Copies may still be queued when MergeFolderPhotos was called outside MergeFolders. Their
// failures go to log_, a reference, so the caller's list must outlive this object.
PhotoMerge::~PhotoMerge() { FinishCopies(); }

ColumnMap::ColumnMap(const sql::Statement& st)
{
    for (int i = 0; i < st.columnCount(); ++i) {
        const QByteArray name = st.columnName(i).toLower().toUtf8();
        // When a result has two columns of one name, the first keeps the place.
        if (!index_.contains(name))
            index_.insert(name, i);
    }
}

// The fallback stands in only for a column the result lacks; a NULL in a column that is there
// comes back as the statement gives it.
QVariant ColumnMap::value(const sql::Statement& st, const char* column, const QVariant& fallback) const
{
    const int i = index_.value(QByteArray(column).toLower(), -1);
    return i < 0 ? fallback : st.value(i);
}

bool PhotoMerge::HasSourceTable(const char* table) const
{
    return sourceTables_.contains(QString::fromLatin1(table).toLower());
}

// The key is the statement's address, so only statements that the connection keeps may be passed:
// a local one could reuse an old address and get the wrong map. MergeFolderPhotos therefore builds
// its own ColumnMap. The reference stays valid while others are added, as std::map does not move
// its elements.
const ColumnMap& PhotoMerge::MapOf(const sql::Statement& st)
{
    auto it = columnMaps_.find(&st);
    if (it == columnMaps_.end())
        it = columnMaps_.emplace(&st, ColumnMap(st)).first;
    return it->second;
}

void PhotoMerge::FinishCopies()
{
    // A failed copy only adds a line to the log; the row that names the file stays.
    for (const PendingCopy& copy : std::as_const(pending_)) {
        if (const CopyResult copied = copier_->wait(copy.ticket); !copied.ok)
            log_ << CopyFailedText(copy.source, copied);
    }
    pending_.clear();
}

void PhotoMerge::PumpEvents() { LetEventsRun(eventsPace_); }

// Events run first so that a click can reach the owner before it is asked. Once confirmed, the
// cancel stays set for the rest of the merge.
bool PhotoMerge::CancelAsked()
{
    LetEventsRun(eventsPace_);
    if (owner_.QuestionCancel())
        cancelled_ = true;
    return cancelled_;
}

void PhotoMerge::Report(const RuntimeError& error)
{
    switch (error.number) {
    case errDatabaseFile:
    case errDiskFull:
    case errDatabaseReadOnly:
    case errDatabaseFormat:
        databaseFailed_ = true;
        break;
    default:
        break;
    }
    log_ << ErrorText(error.number, error.description);
    ShowRuntimeError(error);
}

// Names need not be unique among sister folders, so every match under every parent is returned, by
// parent and then by rowid. With two folders "A" (3 and 7) and "B" only below 7, searching just
// the first would miss "B".
QList<qint32> PhotoMerge::FindChainLevel(int level, const QString& name, const QList<qint32>& parents)
{
    QList<qint32> found;
    if (level == 1) {
        sql::Statement& st = target_.cached(
            QStringLiteral("SELECT FolderID FROM tPicInfoFolder WHERE Level = 1 AND Namae = ?1 ORDER BY rowid"));
        st.bind(1, name);
        while (st.step())
            found << st.int32(0);
        st.reset();
        return found;
    }
    for (const qint32 parent : parents) {
        sql::Statement& st = target_.cached(
            QStringLiteral("SELECT FolderID FROM tPicInfoFolder WHERE ParentID = ?1 AND Namae = ?2 ORDER BY rowid"));
        st.bind(1, qint64(parent)).bind(2, name);
        while (st.step())
            found << st.int32(0);
        // The same cached statement serves the next parent, and SQLite takes no new bindings until
        // it is reset.
        st.reset();
    }
    return found;
}

qint32 PhotoMerge::AddFolder(int level, qint32 parentId, const QString& name)
{
    sql::Savepoint sp(target_, "mergefolder");
    const qint32 id = ProjectTables::NextId(target_, QStringLiteral("tPicInfoFolder"), QStringLiteral("[FolderID]"));
    // The new folder goes last among its sisters: with three there already it gets 4.
    const int viewNo = PhotoFolders::CountChildFolders(target_, parentId) + 1;
    sql::Statement& add = target_.cached(QStringLiteral(
        "INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (?1, ?2, ?3, ?4, ?5)"));
    add.bind(1, qint64(id)).bind(2, qint64(parentId)).bind(3, name).bind(4, level).bind(5, viewNo);
    add.exec();
    sp.release();
    return id;
}

// Works down from level 1, taking known levels from chains_: after A\B, the chain A\B\C queries
// for C only. A missing level is added below the first candidate of the level above, and the first
// candidate of the last level is returned. An empty list gives 0.
qint32 PhotoMerge::ResolveFolderChain(const QStringList& names)
{
    qint32 parentId = 0;
    QList<qint32> parents;
    for (int level = 1; level <= names.size(); ++level) {
        if (CancelAsked())
            return -1;
        const QString key = ChainKey(names, level);
        auto it = chains_.find(key);
        if (it == chains_.end()) {
            ChainStep step;
            step.candidates = FindChainLevel(level, names.at(level - 1), parents);
            if (step.candidates.isEmpty())
                step.candidates << AddFolder(level, parentId, names.at(level - 1));
            // An added folder is kept like a found one, so the next chain through it does not add
            // it again.
            it = chains_.insert(key, step);
        }
        parents = it->candidates;
        parentId = parents.first();
    }
    return parentId;
}

void PhotoMerge::LogPhotosOfNoFolder(const SourceFolderTree& tree)
{
    // Photos of folders the tree has (merged, or logged as too deep) and of
    // folders logged as left out are accounted for; any other FolderID names
    // a folder the data file does not hold.
    QSet<qint32> known{0, -1};
    // Unchecked folders count as known too, so photos the user chose not to read are not reported
    // as lost.
    for (const SourceFolderNode& node : tree.nodes)
        known.insert(node.folderId);
    for (const qint32 id : tree.leftOutIds)
        known.insert(id);
    if (!HasSourceTable("tPicInfo"))
        return;
    qint64 lost = 0;
    sql::Statement st = source_.prepare(QStringLiteral("SELECT FolderID, COUNT(*) FROM tPicInfo GROUP BY FolderID"));
    while (st.step()) {
        if (!known.contains(st.int32(0)))
            lost += st.int64(1);
    }
    if (lost > 0)
        log_ << QStringLiteral("写真 %1 枚は、データファイルにないフォルダに属しているため読み込みませんでした。").arg(lost);
}

bool PhotoMerge::MergeFolders(const SourceFolderTree& tree)
{
    const bool merged = MergeTree(tree);
    // Waits after a cancel or failure as well, so no thread still writes into the staging folder
    // when the caller goes on to move or drop it.
    FinishCopies();
    return merged;
}

bool PhotoMerge::MergeTree(const SourceFolderTree& tree)
{
    try {
        if (!listed_ && !ListFolders())
            return false;
        const QList<int> order = tree.TreeOrder();
        const int count = int(order.size());
        for (int k = 1; k <= count; ++k) {
            const int node = order.at(k - 1);
            if (CancelAsked())
                return false;
            // The folders take 10 to 60 percent: with four of them 22.5, 35, 47.5 and 60. The two
            // calls for photos in no folder go on from 60 and 80.
            owner_.UpdateProgress(float(10.0 + 50.0 * k / count));
            const SourceFolderNode& folder = tree.nodes.at(node);
            // Only the folder itself is skipped: a checked one below it is still merged, and
            // ResolveFolderChain adds the unchecked parent by name if the project lacks it.
            if (node == 0 || !folder.checked)
                continue;
            owner_.UpdateStatus(QString(), QStringLiteral("'") + folder.tag + QStringLiteral("' のデータをコピーしています"));
            const QStringList names = tree.Names(node);
            // Our folder tree holds ten levels below the construction.
            if (tree.Depth(node) > 11) {
                log_ << QStringLiteral("フォルダ '%1' は10階層より深いため、その写真と共に読み込みませんでした。")
                            .arg(names.join(QLatin1Char('\\')));
                continue;
            }
            const qint32 targetFolder = ResolveFolderChain(names);
            if (targetFolder < 0 || CancelAsked())
                return false;
            // Base 0 keeps the photo loop from reporting progress of its own. Once stopText_ is
            // set, this and later calls return at once while MergeTree can still give true, so the
            // caller must look at StopText() too.
            MergeFolderPhotos(targetFolder, folder.folderId, names, 0);
        }
        for (const QString& name : tree.leftOut)
            log_ << QStringLiteral("フォルダ '%1' は親フォルダが見つからないため、その写真と共に読み込みませんでした。").arg(name);
        MergeFolderPhotos(0, 0, {}, 60);
        MergeFolderPhotos(-1, -1, {}, 80);
        LogPhotosOfNoFolder(tree);
        return true;
    } catch (const sql::SqlError& e) {
        // Converted to a numbered error first, since Report decides by the number whether the
        // database itself failed.
        Report(DatabaseError(e));
    } catch (const RuntimeErrorException& e) {
        Report(e.error());
    }
    return false;
}

} // namespace ob::photo
