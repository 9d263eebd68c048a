#pragma once
// The merge of the photo program's data file into a project's photo database
// (the "add" of the photo import): construction companions, survey-point
// settings, the folder tree by folder names, and every photo with new
// identifiers and file names, its figure, control-value table, reference
// drawings and note lines.
//
// The merge writes on the caller's target connection inside the caller's
// transaction (its own steps are savepoints) and copies files only into a
// staging folder: the caller notes and moves them into the project after its
// commit (StagedPhotoCopies, MoveNotedCopies of core/staging), so that a
// failed or cancelled run leaves nothing.

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "IImportOwner.h"
#include "PhotoSourceTree.h"
#include "ProgressPace.h"
#include "RuntimeErrors.h"
#include "basChildFolder.h"
#include "mdlParallelCopy.h"
#include "photo/PhotoNames.h"
#include "sql/Sqlite.h"
#include "staging/RunTargets.h"

namespace ob::photo {

// Photo, figure and drawing folders below PHOTO.
struct MergePaths {
    QString sourcePhoto;   // the data file's PHOTO folder
    QString projectPhoto;  // the project's PHOTO folder (names already taken)
    QString stagingPhoto;  // where this run's copies wait for the commit
};

// A picture file found beside the name a row gives.
struct PictureVariant {
    QString extension;  // upper case, as the copy is named
    QString path;
    QString refusal;    // why it is not copied (a link out, no regular file); empty when it is
};

// A folder of the data file's PHOTO, listed once: names are found without
// regard to letter case (the photo program ran on Windows) and only when they
// stay inside the folder.
class PictureFolder {
public:
    PictureFolder(const QString& folder, const QString& root);
    // The entries whose base name is sourceName's (without case): each with
    // the extension upper-cased and its path; a link that leads out of the
    // folder, and what is no regular file (also behind a link), carry their
    // refusal. A link to nothing is left out.
    QList<PictureVariant> FilesOfBase(const QString& sourceName) const;
    // What the user is told when the folder could not be listed; empty when
    // it was, or is not there.
    const QString& Unlisted() const { return unlisted_; }

private:
    enum class Kind {
        File,   // a regular file, no link
        Folder,
        Other,  // a FIFO, device or socket
        Look,   // a link, or a kind the listing did not tell
    };
    struct Entry {
        QString name;
        Kind kind = Kind::Look;
    };
    ChildFolder folder_;
    QHash<QString, QList<Entry>> byBase_; // case-folded base name -> entries in name order
    QString unlisted_;
};

// The variants of sourceName in source: the base name with one of the
// extensions JPG, JPEG, TIF, TIFF, EMF, WMF, BMP, PNG, DIG, P21, SFC (any
// letter case), in that order; files of other extensions never. None for a
// name that is not a single name. An extension whose only entries are refused
// adds the first one's refusal to *refusals.
QList<PictureVariant> PictureVariants(const PictureFolder& source, const QString& sourceName,
                                      QStringList* refusals = nullptr);

// The name a merged picture file takes: targetBase + ".JPG" when a JPG
// variant is copied, else the source's extension upper-cased when that one
// is, else the first extension copied; empty when none is.
QString MergedFileName(const QString& targetBase, const QString& sourceName, const QStringList& copied);

using PhotoNames::NoPhotoNameLeftText;

// Column positions of a statement's result by name (without case), looked up
// once: the merge reads every source row by column name.
class ColumnMap {
public:
    explicit ColumnMap(const sql::Statement& st);
    QVariant value(const sql::Statement& st, const char* column, const QVariant& fallback = {}) const;
    // The position of column; -1 when the result has none.
    int position(const QString& column) const { return index_.value(column.toLower().toUtf8(), -1); }

private:
    QHash<QByteArray, int> index_; // lower-case name -> position
};

class PhotoMerge {
public:
    // staged: the run's folders, stagingPhoto among them, into which every
    // copy is made as the run holds them.
    PhotoMerge(sql::Database& target, sql::Database& source, IImportOwner& owner, QStringList& log, MergePaths paths,
               import::RunTargets& staged);
    ~PhotoMerge();

    bool MergeConstructionTables();
    bool MergeSurveyPointSettings();
    // Folders and photos of the tree, then the photos in no folder (0, -1).
    // False when a confirmed cancel ended it (Cancelled()) or on a failure.
    // Every file copy it queued is done when it returns.
    bool MergeFolders(const SourceFolderTree& tree);
    bool Cancelled() const { return cancelled_; }
    // A step met the project's database itself failing (it or its journal
    // could not be opened, the disk is full, it is read-only or damaged):
    // what the merge wrote cannot be trusted to be there, so the run stops.
    bool DatabaseFailed() const { return databaseFailed_; }
    // Why the merge stopped before its first photo (a folder of the data or
    // of the project that could not be listed): the run stops and says so,
    // and commits nothing. Empty otherwise.
    const QString& StopText() const { return stopText_; }

    // The base the copies of base in the project's folder folder
    // ("/PHOTO/PIC") take instead, another having taken a name of base
    // there since the merge chose it, and the rows written that name base
    // renamed to it (ReserveNotedCopies asks). Empty, with findings, when no
    // name is left or the rows could not be renamed.
    QString RenameCopies(const QString& folder, const QString& base, const QStringList& extensions, QStringList& findings);

    // Copies the photos of source folder S into target folder T; names are the
    // folder names from level 1 (the first five are stored with the photo).
    void MergeFolderPhotos(qint32 targetFolder, qint32 sourceFolder, const QStringList& names, int progressBase);

    // The target folder of the names from level 1, found by its chain of names
    // or added level by level (-1 when a cancel came between levels).
    qint32 ResolveFolderChain(const QStringList& names);

private:
    struct ChainStep {
        QList<qint32> candidates; // every folder whose chain of names is this one's
    };
    // The variants of one file of a row, to be copied under a new base name
    // once the row naming them is stored.
    struct PlannedFile {
        QString kind;        // "PIC", "FIG", "DRA"
        QString sourceName;
        QList<PictureVariant> variants;
    };

    bool CancelAsked();
    bool HasSourceTable(const char* table) const;
    // The column map of a statement kept by the source connection.
    const ColumnMap& MapOf(const sql::Statement& st);
    bool MergeTree(const SourceFolderTree& tree);
    // One line for the photos whose folder the data file does not hold.
    void LogPhotosOfNoFolder(const SourceFolderTree& tree);
    // Waits for the queued copies; each that failed is logged.
    void FinishCopies();
    void Report(const RuntimeError& error);
    QList<qint32> FindChainLevel(int level, const QString& name, const QList<qint32>& parents);
    qint32 AddFolder(int level, qint32 parentId, const QString& name);
    // False, with a line in the log, when the name is refused or nothing of it is found.
    bool PlanFile(const QString& kind, const QString& sourceName, qint32 sourceId, PlannedFile& file);
    QString NameOf(const PlannedFile& file, const QString& base);
    // The base name the picture of photo picId takes; empty, StopText then
    // saying so, when no name up to P9999999 is free.
    QString PictureBase(const PlannedFile& file, qint32 picId);
    // Queues the copies of the file's variants into the staging folder as
    // base + "." + extension; a folder that cannot be had there is logged.
    void CopyPictureVariants(const PlannedFile& file, const QString& base);
    const PictureFolder& SourceFolder(const QString& kind);
    // The photo's new control-value table tableId: the source's table
    // sourceTableId with its rows, else one of the print fonts 30 to 32.
    void CopyControlTable(qint32 sourceTableId, qint32 tableId);
    void CopyDrawings(qint32 sourcePhoto, qint32 picId);
    void CopyNotes(qint32 sourcePhoto, qint32 picId);
    // Runs step; a failure is a line in the log and gives false.
    bool LogRowFailure(qint32 sourceId, const std::function<void()>& step);
    // Lets pending window messages run a few times a second: a large
    // folder's photos follow one another faster than anyone clicks.
    void PumpEvents();
    QString NextFreeName(const QString& kind);
    // Lists the data's and the project's picture folders, and makes the
    // photo namer; false, with stopText_, when one could not be listed.
    bool ListFolders();

    sql::Database& target_;
    sql::Database& source_;
    IImportOwner& owner_;
    QStringList& log_;
    MergePaths paths_;
    import::RunTargets& staged_;
    bool cancelled_ = false;
    bool databaseFailed_ = false;
    ProgressPace eventsPace_{ProgressPace::kEventsMs};
    QHash<QString, ChainStep> chains_;       // key: the names' chain, case-folded
    QHash<QString, std::shared_ptr<PictureFolder>> sourceFolders_;
    QHash<QString, QSet<QString>> takenBases_; // kind ("FIG", "DRA") -> upper-cased base names in use
    QHash<QString, qint32> nextNumber_;
    QSet<QString> namesRead_;                 // kinds whose rows' names joined takenBases_
    QString stopText_;
    bool listed_ = false;                     // ListFolders read every folder
    QSet<QString> sourceTables_;              // lower-case names of the data file's tables that hold rows
    std::map<const sql::Statement*, ColumnMap> columnMaps_;
    QStringList photoColumns_;                // columns of tPicInfo copied from the source
    QStringList drawingColumns_;              // columns of tPicInfoDra copied from the source
    QString insertDrawing_;
    std::unique_ptr<PhotoNames::PhotoFileNamer> photoNamer_; // made before the first photo
    QList<QVariantList> tableFonts_;          // the three print fonts of a new control-value table
    // The picture files are copied on a few threads while the rows are written.
    struct PendingCopy {
        std::uint64_t ticket;
        QString source;
    };
    std::unique_ptr<ParallelCopier> copier_;
    QList<PendingCopy> pending_;
};

} // namespace ob::photo
