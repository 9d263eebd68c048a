#pragma once
// The deliverable import: a deliverable (a folder, a disc, or DISK1, DISK2,
// ... side by side) becomes a new project in SaveFolder. The project is built
// in a hidden staging folder inside SaveFolder and moved into it only when
// every step ran to the end, so a failed, cancelled or killed run leaves
// SaveFolder as the user chose it.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "ProgressPace.h"
#include "CFiles.h"
#include "mdlFileCopy.h"
#include "IImportOwner.h"
#include "OrgFolders.h"
#include "project/SettingsRecords.h"
#include "rules/CErrorLogs.h"
#include "sql/Sqlite.h"
#include "staging/StagingRun.h"
#include "text/ValueIntake.h"
#include "xml/XmlReader.h"

namespace ob {
class ChildFolder;
}

namespace ob::import {

class CImportReader;
class RunTargets;
class CImportXMLPHOTO_Base;

// Management files larger than this are not read.
constexpr qint64 kMaxManagementFileBytes = 256LL * 1024 * 1024;
// DISK folders looked for at most.
constexpr int kMaxMedia = 99;

class CImportXML {
public:
    CImportXML();
    ~CImportXML();

    IImportOwner* Owner = nullptr;
    QString INDEXCFileName; // INDEX_C.XML or INDEX_EC.XML
    QString SaveFolder;     // the new project folder
    QString MediaNo;        // number of the medium last accepted
    QString KojiName;       // when set, a medium must carry this construction name

    // The folder of the chosen index file; setting it appends it to the
    // media-folder list.
    void SetMediaDir(const QString& folder);
    const QString& MediaDir() const { return mediaDir_; }

    // Runs the whole import; True when every step ran to the end and the
    // project stands in SaveFolder.
    bool ImportXML();

    CErrorLogs& ErrorLogs() { return errorLogs_; }
    bool CutString() const { return cutString_; }
    // The characters the run took out of the files' values, by element.
    const ValueIntake& Taken() const { return taken_; }
    // A management file was found but not read (too large, not parsed, or
    // of a version no reader reads).
    bool UnreadFile() const { return unreadFile_; }
    const GuidelineSettings& Guideline() const { return guideline_; }

    // The media-folder list (1-based; empty text outside it).
    void AddMediaFolder(const QString& folder);
    int MediaFolderCount() const { return int(mediaFolders_.size()); }
    QString MediaFolder(int index) const;

    // 1 found (MediaDir is then the medium holding it, and *path, when
    // given, where it stands there), 2 skipped by the user, 0 cancelled.
    int LocateManagementFile(const QString& relativePath, QString* path = nullptr);
    // Copies a reader's registered files; False when the user cancelled.
    bool CopyRegisteredFiles(CFiles& files, float from, float to);
    // Copies photo files medium by medium (an existing target is replaced);
    // False when the user cancelled.
    bool CopyPhotoFilesByMedia(const CFiles& files, int start, int end, float from, float to);
    // A folder holding the index file whose medium number is 1 or more (and
    // whose construction name is KojiName when that is set); *mediaNo takes
    // the number. unread, when given, gets what the user is told when the
    // index file was not found because folder could not be listed.
    bool CheckMedium(const QString& folder, int* mediaNo, QString* unread = nullptr);

    // The root element's DTD_version of a file; empty when it cannot be read.
    static QString GetDTDVersionString(const QString& path);
    // The same of a parsed file (null: empty).
    static QString VersionOf(const xml::Document* document);
    // Why a management file over kMaxManagementFileBytes is not read, as the
    // import's finding and the wizard's refusal say it.
    static QString TooLargeText(const QString& shownName, qint64 bytes);
    // The photo reader of a PHOTO.XML of that version: "03" and "01" have
    // their own, every other version the older edition's.
    static std::unique_ptr<CImportXMLPHOTO_Base> PhotoReaderFor(const QString& version);
    // The staging folder of this driver's run in SaveFolder.
    QString StagingFolder() const;

private:
    bool Run();
    bool ReadIndex();
    // One category: find, read and copy. False ends the import.
    bool ImportCategory(const QString& label, const QString& folder, const QString& file, int step,
                        float copyFrom, float copyTo);
    bool ImportPhoto();
    // Parses a management file below MediaDir; null with a finding when it
    // is too large or does not parse.
    std::unique_ptr<xml::Document> Parse(const QString& path, const QString& shownName);
    // Runs a reader on the parsed file in one transaction and takes its
    // findings and cut flag; False ends the import.
    bool RunReader(CImportReader& reader, std::unique_ptr<xml::Document> document, const QString& path,
                   const QString& shownName, bool copyFiles, float copyFrom, float copyTo);
    // The same with the copy of the reader's files given by the caller; it
    // runs inside the reader's transaction and False ends the run.
    bool RunReader(CImportReader& reader, std::unique_ptr<xml::Document> document, const QString& path,
                   const QString& shownName, const std::function<bool(CImportReader&)>& copy);
    bool CancelCheck();
    void AddFinding(const QString& message);
    void Warn(const QString& message);
    bool AskAbort(const QString& title);
    // The disk-change question's text for a file that is not found; with
    // unread (a folder that could not be listed, told as such) for a file
    // not known to be there or not.
    static QString MissingMessage(const QString& name, const QString& unread = {});
    // What a skipped or cancelled management file is told as: notFound, or,
    // when the last LocateManagementFile could not list a folder it looked
    // in, that folder and that the file's presence is not known.
    QString NotLocatedText(const QString& notFound) const;
    // The real path of relative ("/MEET/ORG/A.DOC") below medium, each part
    // found without regard to case and nothing outside medium; empty when
    // there is none. unread, when given, gets what the user is told of a
    // folder on the way that could not be listed (what it holds is not
    // known), and stays as it was otherwise.
    static QString FindInMedium(const QString& medium, const QString& relative, QString* unread = nullptr);
    // The path of relative's name in medium when FindInMedium refuses it as
    // a link leading out of the medium to no regular file (a device, a FIFO,
    // a folder) or to one whose status cannot be read (a loop, a failing
    // medium); empty otherwise.
    // unread as for FindInMedium.
    static QString NoFileBehindLink(const QString& medium, const QString& relative, QString* unread = nullptr);
    // The same, with the folders found during one copy pass kept; isFile:
    // whether a regular file stands there (itself or through a link), known
    // without opening it; unread as for FindInMedium, the file's own folder
    // included.
    QString FindInPass(const QString& medium, const QString& relative, bool* isFile = nullptr, QString* unread = nullptr);
    // Moves the staging folder's entries into SaveFolder, index.dt last.
    bool MoveIntoSaveFolder();
    // The target of a copy: the registered name, or the first free
    // "name-n.ext" beside it (free among claimed, and on the disk with
    // lookOnDisk); its folder
    // made inside the staging folder. Empty when none can be had.
    QString ClaimTarget(const CFile& file, RunTargets& targets, QSet<QString>& claimed, bool lookOnDisk);
    // After a copy to target: a name other than the registered one written
    // into the file's row, with a finding.
    void Placed(CFile& file, const QString& target);
    // The folders of the staging folder as the run holds them: one object
    // for the run, every copy and database made in them, never by a path.
    RunTargets& StagingTargets();
    // Copies source as target (a path below the staging folder), made new
    // in its held folder, writable by its owner.
    CopyResult CopyToStaging(const QString& source, const QString& target);

    QString mediaDir_;
    QStringList mediaFolders_;
    CErrorLogs errorLogs_;
    bool cutString_ = false;
    ValueIntake taken_;
    bool unreadFile_ = false;
    bool ignoreAll_ = false;
    bool facility_ = false;
    GuidelineSettings guideline_;
    OrgFolders indexFolders_;
    bool indexNewer_ = false;
    const StagingRun run_; // names the staging folder, which ImportXML claims while it runs
    QString staging_;
    sql::Database db_;
    QHash<QString, std::shared_ptr<ChildFolder>> passFolders_; // null: no such folder
    QHash<QString, QString> passUnread_; // key of passFolders_ -> a folder on its way that could not be listed
    QString locateUnread_; // the last LocateManagementFile's skip, when a folder could not be listed
    std::unique_ptr<RunTargets> targets_;
    // Window events a few times a second, not for every file or record.
    ProgressPace eventsPace_{ProgressPace::kEventsMs};
};

} // namespace ob::import
