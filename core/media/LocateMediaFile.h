#pragma once
// Finding a file of a deliverable that may lie on another disc: when it is not
// where it is looked for, the disk-change question asks for the medium or
// another place, and the caller gets the user's decision.
//
// A disc is a mounted folder. Names below the medium's root are found without
// regard to letter case (a disc may be mounted with lower-case names), each
// folder listed once until the next question; a name whose link leads out of
// its folder counts as missing. Names may be looked up on several threads at
// once; each thread keeps listings of its own.

#include <QString>

namespace ob::media {

enum LocateResult : int {
    kLocateCancelled = 0,
    kLocateFound = 1,
    kLocateIgnored = 2,
    kLocateIgnoredAll = 3,
    // Something stands under the name but its status could not be read (a
    // link to itself, a failing medium, no right to search its folder): no
    // other disc is asked for, the caller tells why. Given only to a caller
    // that asks for the reason.
    kLocateUnreadable = 4,
};

// The window a search runs under (the check wizard): Cancel in the question
// presses the owner's own Cancel and asks the owner's cancel question.
class ILocateOwner {
public:
    virtual ~ILocateOwner() = default;
    virtual void PressCancel() = 0;
    // True when the run is to stop.
    virtual bool QuestionCancel() = 0;
};

// The path of the existing file or folder that path names, with the spelling
// found on disc below root (root itself taken as given; empty root: the path's
// own folder); empty when there is none or it leads outside its folder.
QString ResolveMediaPath(const QString& path, const QString& root = {});
// The same with what stands there, as the search's own status call saw it.
struct MediaEntry {
    QString path;        // empty when there is none
    bool isFile = false; // a regular file, itself or through a link
};
MediaEntry ResolveMediaEntry(const QString& path, const QString& root = {});

// The message of the question for a missing path.
QString MissingMediaMessage(const QString& path);

// path: in, where to look; out on kLocateFound, where the file is. owner: may
// be null (Cancel then ends the search at once). useIgnoreAll: offer
// "全て無視(&A)". root: the medium's root folder below which names are found
// ignoring case. unreadable: when given, a name that stands but cannot be
// looked at ends the search with kLocateUnreadable and its errno here (path
// left as it was); without it such a name is asked for as a missing one.
int LocateMediaFile(QString& path, ILocateOwner* owner, bool useIgnoreAll, const QString& root = {},
                    int* unreadable = nullptr);

// Drops the folder listings this thread kept since the last question. Every
// reading of a medium calls it first (a run as it starts, the check wizard's
// reading of the editions outside a run): another disc may stand in the
// drive since the listings were made.
void ForgetMediaListings();

} // namespace ob::media
