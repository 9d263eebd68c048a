#pragma once
// The pass over the original files a record checker of the checking program
// met in its walk: each is looked for on the medium, and when it is not there
// the user is asked for the disc that holds it (or to skip it, or every later
// missing one). A file found is held against the construction period and
// its text examined for forbidden characters.

#include <QString>

#include <functional>
#include <vector>

#include "check/checkers/CCheckXMLRecordFile.h"
#include "rules/CErrorLogs.h"

namespace ob::media {
class ILocateOwner;
}

namespace ob::verify {

// The folder of a folder's child named name (any letter case), when name is
// a single name and the entry, if there, lies inside; else empty. An absent
// child gives the path it would have (it may be on another disc).
QString MediaChildFolder(const QString& folder, const QString& name);

// How findings name a file of the medium: its path below the medium's root
// ("MEET/ORG/M0001_01.PDF"), whichever disc it was found on. folder: where
// it belongs on the first medium; name: its name as the records write it.
QString MediaRelativeName(const QString& mediaRoot, const QString& folder, const QString& name);

// True when every name at the medium's root, and every folder from there to
// folder, shows in lower case (at least one letter among them): so Linux
// mounts an ISO 9660 disc without Joliet names, whose true names are upper
// case. Such a medium's names are judged without regard to letter case.
// A root whose names could not be read gives false, and unlisted, when
// given, gets why (errno); it stays as it was otherwise.
bool MediumShowsLowerCaseNames(const QString& mediaRoot, const QString& folder = {}, int* unlisted = nullptr);

// Called by a record checker between its walk, which found the original
// files in their folders, and the pass over them: a test takes files away
// there as a medium changed meanwhile would. Empty: nothing is called.
void SetBeforeOriginalPass(std::function<void()> hook);
void RunBeforeOriginalPass();

struct MediaPassSpec {
    QString label;      // "打合せ簿オリジナルファイル"
    int categoryTag;    // ErrTagID of a skipped or cancelled file
    int fileTag;        // ErrTagID of a file's date and content findings
    int ignoredSubTag;  // ErrSubTagID of a file missing after "skip all"
    OriginalWording foundWording;     // forbidden characters of a file found by the search
    OriginalWording ignoreAllWording; // … and of one met after "skip all"
    bool dateCheck = false;
    bool characterCheck = false;
};

struct MediaPassFile {
    QString name;   // a single name, as the management file writes it
    QString folder; // where to look; empty: where the last file was found
    int infoId = 0;
    int subInfoId = 0;
    // No folder can be named for it (a sub-folder name that is no single
    // name, or none at all): not found, and nobody is asked.
    bool unreachable = false;
};

struct MediaPassResult {
    bool cancelled = false;
    QString cancelledPath; // the file the user cancelled at, below the medium's root
    bool stopped = false;  // the user stopped the run at a check point
};

class MediaOriginalPass {
public:
    // startFolder: where the first file (without a folder of its own) is
    // looked for; mediaRoot: the medium's root, below which names are found
    // ignoring case.
    MediaOriginalPass(MediaPassSpec spec, QString startFolder, QString mediaRoot, int dateMin, int dateMax);

    // ignoreAll: the checker's state, in and out. owner: answers a Cancel in
    // the disc question (null: Cancel ends the pass at once). points: the
    // run's check points, passed before every file and between the lines of
    // its content (null: none).
    MediaPassResult Run(const std::vector<MediaPassFile>& files, bool& ignoreAll, CErrorLogs& logs,
                        media::ILocateOwner* owner = nullptr, CheckPoint* points = nullptr);

private:
    void examine(const QString& path, const QString& shown, const MediaPassFile& file, OriginalWording wording,
                 CErrorLogs& logs, CheckPoint* points) const;

    MediaPassSpec spec_;
    QString startFolder_;
    QString searchFolder_;
    QString mediaRoot_;
    int dateMin_, dateMax_;
};

} // namespace ob::verify
