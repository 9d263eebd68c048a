#pragma once
// A run folder and the folders below it, opened without following a link,
// and every listing, rename and removal of a run's files made relative to
// them. A project folder may come from elsewhere with a link planted where
// a run's PHOTO or PIC stands, and another program may swap the run folder
// itself for a link while a run goes: a path through either would carry
// outside files into the project, or remove them. A run therefore holds its
// own folder open from the moment it makes it, and a dead run's folder is
// opened once by whoever finishes it.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

#include "Descriptor.h"

namespace ob::import {

enum class EntryKind {
    Missing,
    File,   // a regular file
    Folder, // a folder itself, no link to one
    Other,  // a link, FIFO, device or anything else no run makes
    // Could not be told: the folder is not open, or the look at the entry
    // failed (an I/O error, no memory). Never taken for missing, nor for
    // anything that stands: whoever meets it stops and keeps what it has.
    Unknown,
};

class RunLock;

class FolderHandle {
public:
    FolderHandle() = default;

    // The folder at path, refused when its last part is a link; the parts
    // above are the user's choice of place.
    static FolderHandle Open(const QString& path);
    // The folder the path leads to, links followed: the project or save
    // folder as the user chose it.
    static FolderHandle OpenFollowing(const QString& path);

    // The folder name of this one, never through a link; made first when
    // make and missing.
    FolderHandle Child(const QString& name, bool make = false) const;
    // The folder at relative ("PHOTO/PIC") below this one, part by part as
    // Child does.
    FolderHandle Below(const QString& relative, bool make = false) const;
    // A second handle on the same folder.
    FolderHandle Duplicate() const;

    bool IsOpen() const { return fd_.ok(); }
    int Fd() const { return fd_.get(); }
    // Why the folder could not be opened (errno): ELOOP or ENOTDIR for a link
    // or a file where the folder should stand.
    int Error() const { return error_; }
    // Where the folder was opened, for what the user is told.
    const QString& Path() const { return path_; }
    QString PathOf(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // The names it holds, sorted, without "." and "..". nullopt when the
    // folder is not open or could not be listed (out of descriptors, an I/O
    // error): a folder that cannot be read is never an empty one. error,
    // when given, gets why (errno).
    std::optional<QStringList> Entries(int* error = nullptr) const;
    EntryKind KindOf(const QString& name, int* error = nullptr) const;
    // Device and inode of the entry name, no link followed; empty when
    // nothing stands there.
    QByteArray IdentityOf(const QString& name) const;
    // Where the folder stands now, no link in it: the engine opens the
    // databases below it from there and refuses any link.
    QString RealPath() const;
    // True while the entry at path (its last part not followed) is this
    // folder.
    bool StandsAt(const QString& path) const;

private:
    friend FolderHandle OpenRunFolder(const QString& staging);
    friend FolderHandle OpenSaveFolder(const QString& staging, const QString& save);
    FolderHandle(int fd, int error, QString path);

    Descriptor fd_;
    int error_ = 0;
    QString path_;
};

// Renames name of from to toName of to unless something stands there
// (RenameNoReplace, on every file system); false with errno set else.
bool RenameBetween(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName);

// Renames the folder held, opened as name of from, to toName of to (as
// RenameBetween), and makes sure it is what stands at toName then (device and
// inode, no link followed): a rename moves whatever stands at the name by the
// time it runs, a link or another folder swapped in since the look too. Else
// that is moved back, *displaced is set and the result is false. When it
// could not be moved back (it stands at toName still), *movedBack, when
// given, is set false.
bool RenameHeld(const FolderHandle& from, const QString& name, const FolderHandle& held, const FolderHandle& to,
                const QString& toName, bool* displaced, bool* movedBack = nullptr);

// The same for a regular file: the file that stands at name when it is
// looked at is the one that must stand at toName after the rename. Anything
// else there (a link, a FIFO, a folder) is not renamed at all, and a file
// swapped in since the look goes back; either sets *displaced.
bool RenameHeldFile(const FolderHandle& from, const QString& name, const FolderHandle& to, const QString& toName,
                    bool* displaced, bool* movedBack = nullptr);

// Renames name of from to toName of to as the entry of kind it must be (a
// folder, else a regular file), held before the rename and found at toName
// after it: a
// link or another entry raced in since the last look goes back, and an
// entry of another kind is never renamed. A folder, when clean, must still
// hold nothing that no run builds once it stands at toName (a link raced in
// below it); else it goes back. findings tell what stood in its way, and
// what could not be put back stands where they say; a rename that failed
// for the file system adds nothing (errno tells why).
// *stuck, when given, is set once something stands at toName that could not
// go back.
bool MoveLookedAt(const FolderHandle& from, const QString& name, EntryKind kind, const FolderHandle& to,
                  const QString& toName, bool clean, QStringList& findings, bool* stuck = nullptr);

// "… could not be put back": what a move raced into toPath could not return
// to fromPath, and stands in toPath.
QString NotMovedBackText(const QString& fromPath, const QString& toPath);

// Flushes the regular file name of folder to the disk, opened without
// following a link; false for anything else (a FIFO is never waited on).
bool FlushFileAt(const FolderHandle& folder, const QString& name);

// Removes the entry name of parent: a file or link is unlinked (a link
// never followed), a folder is emptied so first. False when anything of it
// stays.
bool RemoveEntry(const FolderHandle& parent, const QString& name);

// Every entry below folder, at any depth, that is neither a folder itself
// nor a regular file (a link, a FIFO, a device), each by its path. What
// could not be opened or looked at is not known to hold nothing: unread
// gets a sentence for each (NotOpenedText). A folder renamed whole into the
// project carries all of it in: it moves only when both stay empty.
QStringList ForeignEntriesBelow(const FolderHandle& folder, QStringList& unread);

// The project's own folders a run moves its copies into ("/PHOTO/PIC"),
// opened from the project folder down without following a link and made
// where missing. A link or anything else standing where one of them should
// takes no copy, whichever run moves it: the user is told once per folder.
class ProjectFolders {
public:
    explicit ProjectFolders(const FolderHandle& project) : project_(project) {}
    const FolderHandle& Project() const { return project_; }
    // The folder at relative, or nullptr when it cannot be had; findings get
    // why the first time.
    const FolderHandle* Folder(const QString& relative, QStringList& findings);
    // Whether the folder at relative can take copies, made nowhere: each
    // part that stands is a folder of its own (and stays open for Folder),
    // one missing is made when Folder asks for it. False, findings getting
    // why the first time, for a link, a file or a folder that could not be
    // opened.
    bool Check(const QString& relative, QStringList& findings);

private:
    void Tell(const QString& text, const QString& path, QStringList& findings);

    const FolderHandle& project_;
    std::map<QString, FolderHandle> open_;
    QSet<QString> refused_;
    QSet<QString> told_; // paths the user was told of
};

// What the user is told of a project folder that is not one.
QString NotAFolderText(const QString& path);

// What the user is told of a folder or entry at path that could not be
// opened or read, with why (errno).
QString NotOpenedText(const QString& path, int error);

// What the user is told of an entry of a run folder that no run makes (a
// link that could lead out of the folder, a FIFO), which stays as it is.
QString ForeignEntryText(const QString& path);

// A run's own staging folder, made and held open while its run goes, so
// that a link swapped in for it later is never taken for it. The save folder
// that holds it is opened once for the run, as the user chose it, and the
// run folder made below that handle. False when it cannot be made, error,
// when given, getting why (errno).
bool MakeRunFolder(const QString& staging, int* error = nullptr);
// The save folder the run of staging opened when it made its folder, shown
// as save; where no run of this process holds staging, save as it stands
// now, links followed.
FolderHandle OpenSaveFolder(const QString& staging, const QString& save);
// The run folder at staging: the one this process's run holds, else the
// one standing there now, opened without following a link.
FolderHandle OpenRunFolder(const QString& staging);
// Removes the run folder at staging: emptied through its handle but for
// its lock file, its lock ended (this process's run's, and lock, a
// finisher's, when given), then the lock file removed, and its name removed
// only while it still names that folder. A link that stands in its place is
// left alone. False when anything of it stays.
bool RemoveRunFolder(const QString& staging, RunLock* lock = nullptr);
// The same for the folder held open as folder, name of parent, locked by
// lock: its name removed through parent while it names that folder.
bool RemoveHeldRunFolder(const FolderHandle& parent, const QString& name, const FolderHandle& folder, RunLock& lock);
// What the user is told of a run folder RemoveRunFolder left.
QString RunFolderLeftText(const QString& staging);
// Ends the hold on the folders of the run runId (its claim ended).
void ReleaseRunFolders(const QString& runId);

// The closing steps of a run, each begun with RunStepBegins: a test meets
// them there (with the process out of descriptors, say). None by default.
enum class RunStep {
    Clearing, // the clearing of what runs that are over left in a folder
    Move,     // the noted copies' move into the project
    Swap,     // a replace's swap of the photo data
    Removal,  // the removal of a run folder
};
using RunStepSeam = std::function<void(RunStep step, const QString& folder)>;
void SetRunStepSeam(RunStepSeam seam);
void RunStepBegins(RunStep step, const QString& folder);

// Called with the folder and the mark's name once a mark stands written: a
// test swaps the run folder for a link there. None by default.
using MarkWrittenSeam = std::function<void(const QString& folder, const QString& name)>;
void SetMarkWrittenSeam(MarkWrittenSeam seam);
void MarkWritten(const QString& folder, const QString& name);

// Called with the held folder's path and the name before a file is copied
// into a folder a run holds: a test swaps the run folder, or a folder of it,
// there. None by default. Called on the copying threads.
using RunCopySeam = std::function<void(const QString& folder, const QString& name)>;
void SetRunCopySeam(RunCopySeam seam);
void RunCopyBegins(const QString& folder, const QString& name);

// Called with the folder's path and the name before RenameHeld renames a
// folder it holds, or RenameHeldFile a file: a test swaps that entry, or one
// below it, there. None by default.
using HeldRenameSeam = std::function<void(const QString& folder, const QString& name)>;
void SetHeldRenameSeam(HeldRenameSeam seam);

} // namespace ob::import
