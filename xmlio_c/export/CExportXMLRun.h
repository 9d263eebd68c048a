#pragma once
// State of one export run, shared by the phases of CExportXML. Private to the
// driver.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "CExportXML.h"
#include "mdlManagementFileCheck.h"
#include "mdlRunLeftovers.h"
#include "staging/RunFolderHandle.h"

namespace ob {

// One management file of the run.
struct CExportXML::Category {
    int number = 0;          // output category (1..7)
    QString folder;          // category folder in the deliverable
    QString xmlName;         // management file name
    QString dtdName;
    QString xslName;         // empty: no stylesheet placed
    QString xslSource;
    QString noDataText;
    QString label;           // in the status text
    QString olderFolder;     // folder the older guidelines require; empty: none
    bool olderFolderAlways = false;
    float placedProgress = 0; // progress once its files are placed
    std::unique_ptr<CExportWriter> writer;
    QString tempFile;        // the saved document, when there is one
    // A document built beside the run's thread (CreateXMLDoc and, with data,
    // SaveXMLDoc into builtTemp); its answers are read once it is done.
    // Declared after the writer, so that it is waited for first.
    std::future<void> building;
    bool built = false;
    bool builtSaved = false;
    QString builtTemp;
    // The check of builtTemp against the DTD, begun as soon as it was saved.
    std::shared_future<QString> builtCheck;
};

struct CExportXML::Run {
    GuidelineSettings codes;
    bool removable = false;
    bool divided = false;
    bool perDisk = false;
    bool older = false;
    std::unique_ptr<RunTempFolder> temp;
    int tempCounter = 0;

    std::unique_ptr<CExportIndexWriter> indexWriter;
    QString indexTemp;
    QStringList mediumIndexTemps; // per medium, from medium 1

    // In the order of building and placement: order drawings, meeting
    // records, plans, completion drawings, photos, other documents, facility
    // documents. The special specifications follow the order drawings.
    std::array<Category, 7> categories;
    std::unique_ptr<CExportSPECFilesBase> spec;

    qint64 mediaSize = 0;
    qint64 baseSize = 0;
    int current = 1;
    std::map<int, qint64> used;
    bool categoryPlaced = false;
    QString saveFolder; // without trailing '/'
    // The save folder as the run last looked at it (a removable medium's
    // write test, a fixed disk's last look before the copies): the copies
    // go into this very folder, and a medium pulled or exchanged since then
    // is told, never written in its place.
    std::shared_ptr<import::FolderHandle> saveHeld;
    // The folder of the medium being written, held since the run made or
    // last looked at it; none: opened as the medium's copy begins.
    std::shared_ptr<import::FolderHandle> mediumHeld;
    // The folder of each removable medium taken so far, from medium 1, as
    // the run took it: a later medium is never one of these still mounted.
    std::vector<std::pair<QString, FolderIdentity>> mediaTaken;
    QString kojiFolder;
    // A file of the deliverable could not be written: the run goes on with
    // the others and answers False.
    bool copyFailed = false;
    // Every target placed in this run, case folded (the media are read by
    // Windows), with the source it receives: no file is written twice.
    QHash<QString, QString> claimed;

    QString newTempName(const QString& stem)
    {
        return temp->path() + QLatin1Char('/') + stem + QString::number(++tempCounter) + QStringLiteral(".xml");
    }
    QString mediumFolder(int medium) const
    {
        return perDisk ? saveFolder + QStringLiteral("/DISK") + QString::number(medium) : saveFolder;
    }
};

// Texts of the run.
namespace exporttext {
inline const QString kNoFit = QStringLiteral("保存先にデータが収まらないため、提出データの作成を中断します。");
inline const QString kTooLarge = QStringLiteral("のファイルサイズが分割メディアサイズを超えています。");
inline const QString kCopyFailedHead = QStringLiteral("ファイル");
inline const QString kCopyFailedTail = QStringLiteral("のコピーに失敗しました。");
} // namespace exporttext

} // namespace ob
