#pragma once
// One check of a delivered medium: the chosen management files in a fixed
// order, each found on the medium (asking for another disc when it is
// missing), checked by the checker of its edition, their findings in one
// collection. Progress and status go to the owner, who is asked after every
// file whether to stop; the checkers ask at the check points of their long
// loops, and a stop confirmed anywhere is the owner's for the rest of the run.

#include <QString>

#include <array>
#include <map>
#include <memory>

#include "check/CheckSettingsStore.h"
#include "check/ICheckOwner.h"
#include "rules/CErrorLogs.h"

namespace ob::verify {

// The management files in the order a run takes them.
enum class MediaFile { IndexC, DrawingS, Meet, Plan, DrawingF, Othrs, Facility, Photo };

struct MediaFileInfo {
    MediaFile file;
    const char16_t* folder; // empty: the medium's root
    const char16_t* name;   // the index file: INDEX_C.XML (INDEX_EC.XML with IsELCxml)
    const char16_t* label;  // the findings' label
    int category;           // the findings' ErrTagID
    const char16_t* status; // status line 2 while it is checked
    float progressAfter;
};
const std::array<MediaFileInfo, 8>& MediaFiles();

class CCheckXML {
public:
    CCheckXML();

    ICheckOwner* Owner() const { return owner_; }
    void SetOwner(ICheckOwner* owner) { owner_ = owner; }
    const std::shared_ptr<CErrorLogs>& ErrorLogs() const { return errorLogs_; }
    void SetErrorLogs(std::shared_ptr<CErrorLogs> logs) { errorLogs_ = std::move(logs); }
    // The medium's root (one trailing separator removed).
    QString MediaDir() const;
    void SetMediaDir(const QString& folder) { mediaDir_ = folder; }
    QString SaveFolder;
    bool XMLFileOnly = false;
    bool IsELCxml = false;
    // The construction period (yyyymmdd); 0 is no bound.
    int KojiBeginDate = 0;
    int KojiEndDate = 0;
    void SetIsCheck(MediaFile file, bool on) { isCheck_[size_t(file)] = on; }
    bool IsCheck(MediaFile file) const { return isCheck_[size_t(file)]; }
    // The last run came to the file (chosen, and not stopped before it).
    bool Begun(MediaFile file) const { return begun_[size_t(file)]; }
    // The guideline's settings of this run (null: the user's switches alone).
    void SetSwitchOverlay(const CheckSwitchOverlay* overlay) { overlay_ = overlay; }

    // The records a checker read, by file; null when it was not checked.
    std::shared_ptr<void> Records(MediaFile file) const;

    // True when every chosen file was checked or skipped and the run was not
    // stopped.
    bool CheckXML();
    // Why the last run stopped, when it stopped on a finding (a management
    // file that cannot be checked, a file not found and the question
    // cancelled): that finding's text. Empty when it ran to its end or the
    // user stopped it.
    QString StopReason() const { return stopReason_; }
    // The last run went to its end, but a checker stopped before the end of
    // its file or of the files it names: something was left unexamined.
    bool LeftUnchecked() const { return leftUnchecked_; }

    // The DTD_version attribute of the file's root element (the name compared
    // ignoring case); empty when there is none or the file cannot be read as
    // far as that tag. Nothing after the tag is read.
    static QString GetDTDVersionString(const QString& xmlFile);
    // The checker class of a file and its edition.
    static QString CheckerClassFor(MediaFile file, const QString& dtdVersion);

private:
    enum class Step { Next, Stop };
    Step checkFile(const MediaFileInfo& info);
    // Where the bar stands when info's file begins.
    static float progressBefore(const MediaFileInfo& info);
    QString fileNameOf(const MediaFileInfo& info) const;
    bool userStopped() const { return owner_ && owner_->Stopped(); }

    ICheckOwner* owner_ = nullptr;
    std::shared_ptr<CErrorLogs> errorLogs_;
    QString mediaDir_;
    std::array<bool, 8> isCheck_{};
    std::array<bool, 8> begun_{};
    const CheckSwitchOverlay* overlay_ = nullptr;
    std::map<MediaFile, std::shared_ptr<void>> records_;
    QString stopReason_;
    bool leftUnchecked_ = false;
};

} // namespace ob::verify
