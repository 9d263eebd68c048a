#pragma once
// The merge of the photo program's data file into a project's photo database
// (the "add" of the photo import): construction companions, survey-point
// settings, the folder tree by folder names, and every photo with new
// identifiers and file names, its figure, control-value table, reference
// drawings and note lines.
//
// The merge writes on the caller's target connection inside the caller's
// transaction (its own steps are savepoints) and copies files only into a
// staging folder: the caller moves them into the project after its commit
// (MoveStagedPhotoFiles), so that a failed or cancelled run leaves nothing.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

#include "IImportOwner.h"
#include "PhotoSourceTree.h"
#include "RuntimeErrors.h"
#include "basChildFolder.h"
#include "sql/Sqlite.h"

namespace ob::photo {

// Photo, figure and drawing folders below PHOTO.
struct MergePaths {
    QString sourcePhoto;   // the data file's PHOTO folder
    QString projectPhoto;  // the project's PHOTO folder (names already taken)
    QString stagingPhoto;  // where this run's copies wait for the commit
};

// A folder of the data file's PHOTO, listed once: names are found without
// regard to letter case (the photo program ran on Windows) and only when they
// stay inside the folder.
class PictureFolder {
public:
    PictureFolder(const QString& folder, const QString& root);
    // What stands under name as the folder spells it; an empty path when the
    // name is refused, leads outside or is absent.
    ChildEntry Find(const QString& name) const;

private:
    ChildFolder folder_;
    QHash<QString, QString> names_; // case-folded -> spelling
};

// Copies every picture variant of sourceName found in source (the base name
// with one of the extensions JPG, JPEG, TIF, TIFF, EMF, WMF, BMP, PNG, DIG,
// P21, SFC, any letter case; files of other extensions never) to targetFolder
// + "/" + targetBase + "." + the extension upper-cased. Gives the extensions
// copied, in that order; a copy that fails is left out and counted in
// *failures.
QStringList CopyPictureVariants(const PictureFolder& source, const QString& sourceName, const QString& targetFolder,
                                const QString& targetBase, int* failures = nullptr);

// The name a merged picture file takes: targetBase + ".JPG" when a JPG
// variant was copied, else the source's extension upper-cased when that was
// copied, else the first extension copied; empty when none was.
QString MergedFileName(const QString& targetBase, const QString& sourceName, const QStringList& copied);

// Moves every file below stagingPhoto into the same place below projectPhoto
// (replacing what stands there); gives the paths that could not be moved.
QStringList MoveStagedPhotoFiles(const QString& stagingPhoto, const QString& projectPhoto);

class PhotoMerge {
public:
    PhotoMerge(sql::Database& target, sql::Database& source, IImportOwner& owner, QStringList& log, MergePaths paths);
    ~PhotoMerge();

    bool MergeConstructionTables();
    bool MergeSurveyPointSettings();
    // Folders and photos of the tree, then the photos in no folder (0, -1).
    // False when a confirmed cancel ended it (Cancelled()) or on a failure.
    bool MergeFolders(const SourceFolderTree& tree);
    bool Cancelled() const { return cancelled_; }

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
    struct PhotoCopy;

    bool CancelAsked();
    void Report(const RuntimeError& error);
    QList<qint32> FindChainLevel(int level, const QString& name, const QList<qint32>& parents);
    qint32 AddFolder(int level, qint32 parentId, const QString& name);
    qint32 NewPhotoRow();
    QString CopyPhotoFile(const QString& kind, const QString& sourceName, QString newBase, qint32 sourceId,
                          QStringList& staged);
    const PictureFolder& SourceFolder(const QString& kind);
    qint32 CopyControlTable(qint32 sourceTableId);
    void CopyDrawings(qint32 sourcePhoto, qint32 picId, QStringList& staged);
    void CopyNotes(qint32 sourcePhoto, qint32 picId);
    void LogRowFailure(qint32 sourceId, const std::function<void()>& step);
    QString NextFreeName(const QString& kind);

    sql::Database& target_;
    sql::Database& source_;
    IImportOwner& owner_;
    QStringList& log_;
    MergePaths paths_;
    bool cancelled_ = false;
    QHash<QString, ChainStep> chains_;       // key: the names' chain, case-folded
    QHash<QString, std::shared_ptr<PictureFolder>> sourceFolders_;
    QHash<QString, QSet<QString>> takenBases_; // kind ("FIG", "DRA") -> upper-cased base names in use
    QHash<QString, qint32> nextNumber_;
    QStringList photoColumns_;                // columns of tPicInfo copied from the source
    QStringList drawingColumns_;              // columns of tPicInfoDra copied from the source
    QList<QVariantList> tableFonts_;          // the three print fonts of a new control-value table
};

} // namespace ob::photo
