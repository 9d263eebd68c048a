#pragma once
// What the checkers of the record files (meeting records, construction plans,
// other and facility documents) share: their rule switches, the serial-number
// set with its repeat finding, the repeatable rule, the queueing of an original
// file through its source-path comment and the pass over the queued files with
// the label, group and wording each class gives.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "check/CCheckXMLBase.h"
#include "check/CheckSettingsStore.h"
#include "check/files/CFiles.h"
#include "CString.h"
#include "basChildFolder.h"

namespace ob {

// How a forbidden character of an original file is worded.
enum class OriginalWording { Forbidden, MachineDependent, MachineDependentSpaced };

// The pass over a class's original files: its label ("打合せ簿オリジナルファイル"),
// the ErrTagID of its date and content findings, its wording and switches.
struct OriginalPass {
    const char* label;
    int tag;
    OriginalWording wording;
    const char* dateSwitch;
    const char* characterSwitch;
};

class CCheckXMLRecordFile : public CCheckXMLBase {
public:
    Shape shape() const override { return Shape::Record; }

    // What the content check of one original file answered: its result (0 not
    // examined, 1 read, 2 failed, 3 could not run), its two texts and, when it
    // failed, why.
    struct ContentResult {
        int result = -1;
        QString returnMsg;
        QString typeMsg;
        QString failure;
    };
    using ContentCheck = std::function<ContentResult(const QString& path)>;
    // Replaces the content check of every record-file checker (tests); an
    // empty function restores the built-in one.
    static void SetContentCheck(ContentCheck check);
    // The content check in force (the replacement, else the built-in one,
    // which passes points between the lines it reads).
    static ContentResult RunContentCheck(const QString& path, CheckPoint* points = nullptr);

    // The reading of a serial-number text: Val of its leading number, halves
    // rounded to even; 0 when it is no number or out of range.
    static int SerialOf(const QString& text);

protected:
    void loadSwitches(SwitchCategory category, bool newer, const char* contentsName);
    bool on(const char* name) const { return switches_.On(name); }
    bool contentsOn() const override { return contents_; }

    // Takes a serial-number text: its number when positive and new in the
    // file (added to the set), else 0; a repeat is reported (item 0, under the
    // repeated number). *repeated tells the two zeros apart.
    int acceptSerial(const QString& text, bool* repeated = nullptr);
    void judgeLeadingZero(const QString& name, const QString& text);
    // The serial number of a record (recordName) that acceptSerial refused:
    // a text that is no positive number is named, whatever the switches,
    // since the record goes unchecked; a missing one is reported when
    // required; a repeat was reported already.
    virtual void judgeRefusedSerial(const QString& text, bool repeated, bool required, int itemNo,
                                    const QString& recordName);
    // A repeatable element: missing only when none is present (and required);
    // every value tested under the content switch.
    void judgeRepeat(const QStringList* texts, const QString& name, int itemNo, bool required, int charType,
                     int maxBytes);
    // Queues the original file the comment names (when it exists) under the
    // record numbers; else "ファイル '…' が見つかりません。" (item 0). With
    // queueByName_ the comment plays no part: the name as written is queued
    // when it is a single name that stands in originalFolder() (in any letter
    // case), for a pass that looks at it on the media; a name missing there is
    // "ファイル '…' が見つかりません。" (item 0) at once, and so is one that is
    // no single name or whose entry leads out of its folder.
    void queueOriginal(const QString& sourcePath, const QString& name, int fileId, int fileSubId = 0);
    // Where a queued name is expected (queueByName_).
    virtual QString originalFolder() const { return {}; }
    // The finding of a single name whose entry in originalFolder() leads out
    // of it (queueByName_): missing, or not looked at (a link to itself) with
    // why.
    QString outwardOriginalText(const QString& name) const;
    // How such a name is named in that finding, before "が見つかりません。".
    virtual QString outwardOriginalNamed(const QString& name) const;
    bool queueByName_ = false;
    const check::CFiles& queuedOriginals() const { return originals_; }
    // The second number of the queued file at 0-based position index.
    int queuedSubId(size_t index) const { return index < originalSubIds_.size() ? originalSubIds_[index] : 0; }

    virtual OriginalPass passSpec() const = 0;
    bool checkOriginalFiles() override;

    CheckSwitches switches_;
    bool contents_ = true;
    // The serial numbers accepted so far in the file, as decimal texts.
    CString serials_;

private:
    enum class OriginalLook { There, Missing, LeadsOut };
    // What stands under name in originalFolder(); with no folder (one the
    // pass finds per file), taken as there.
    ChildEntry originalEntry(const QString& name) const;
    static OriginalLook lookOf(const ChildEntry& entry);
    // originalFolder() of the file being checked, found on the first queued
    // name, with the folder's entries looked at one lstat each.
    mutable std::unique_ptr<ChildFolder> originalEntries_;
    mutable bool originalFolderFound_ = false;
    void addPassFinding(const QString& message, int tag, int info, int subInfo);

    // The original files met in the walk, in their order (a file named twice
    // is there twice), FileID the record's number; and the second number of
    // each (the newer other documents' document ordinal).
    check::CFiles originals_;
    std::vector<int> originalSubIds_;
};

} // namespace ob
