#pragma once
// The frame every management-file checker is built on: loading, the walk of an
// element group, the filing of findings through the class's item table, and the
// reading of its rule switches. One object checks one file of one run.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "basPathSafety.h"
#include "rules/CErrorLogs.h"
#include "check/CheckPoint.h"
#include "check/CheckSettingsStore.h"
#include "xml/XmlReasonText.h"

namespace ob::xml {
class Node;
class Document;
}

namespace ob {

class CCheckXMLBase {
public:
    // The three shapes of the twelve classes: what Check answers and whether
    // an interrupted check is reported.
    enum class Shape { Index, Drawing, Record };

    // Where an item number files its findings.
    struct ItemPos {
        int item, group, position;
    };

    static constexpr int kDateMinStart = -99999999;
    static constexpr int kDateMaxStart = 99999999;

    CCheckXMLBase();
    virtual ~CCheckXMLBase();
    CCheckXMLBase(const CCheckXMLBase&) = delete;
    CCheckXMLBase& operator=(const CCheckXMLBase&) = delete;

    int StandardType() const { return standardType_; }
    void SetStandardType(int value) { standardType_ = value; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& path);
    const std::shared_ptr<CErrorLogs>& ErrorLogs() const { return errorLogs_; }
    void SetErrorLogs(std::shared_ptr<CErrorLogs> logs);
    bool NoMessage() const { return noMessage_; }
    void SetNoMessage(bool value) { noMessage_ = value; }
    bool AbortFlag() const { return abortFlag_; }
    void Abort() { abortFlag_ = true; }
    bool IgnoreAll() const { return ignoreAll_; }
    void SetIgnoreAll(bool value) { ignoreAll_ = value; }
    int DateMin() const { return dateMin_; }
    void SetDateMin(int value) { dateMin_ = value; }
    int DateMax() const { return dateMax_; }
    void SetDateMax(int value) { dateMax_ = value; }
    QString StandardTypeName() const { return standardTypeName_; }
    // Drawing classes: order drawings (true) or completion drawings.
    virtual void SetIsS(bool) {}
    // The records read during Check, for the report (drawing and record-file
    // classes; the index classes have none).
    virtual std::shared_ptr<void> RecordCollection() const { return nullptr; }

    // The run's owner: the check's long loops stop at a Cancel its user
    // confirmed. None: they never stop to ask.
    void SetOwner(ICheckOwner* owner) { checkPoint_.SetOwner(owner); }
    ICheckOwner* Owner() const { return checkPoint_.Owner(); }

    // The guideline settings of this run, read before the settings file.
    void SetSwitchOverlay(const CheckSwitchOverlay* overlay) { overlay_ = overlay; }
    // The folder inside which the source-path comments may name files (the
    // project folder of a wrapper's data check); empty: no comment names a file.
    void SetSourceRoot(const QString& folder)
    {
        sourceRoot_ = folder;
        sourcePaths_.reset();
    }

    // Checks the file. Index classes: false when it could not be loaded (the
    // run must stop); the other classes always answer true.
    virtual bool Check();
    // False after a Check that stopped before its end: the file, or files it
    // names, were left unexamined (its interrupted-check finding says so).
    bool Completed() const { return completed_; }

    virtual Shape shape() const = 0;
    virtual int CategoryCode() const = 0;

protected:
    virtual QString rootName() const = 0;
    // The expected DTD_version, or empty when this class and code test none.
    virtual QString expectedDtdVersion() const = 0;
    virtual void LoadCheckSetting() = 0;
    virtual bool contentsOn() const = 0;
    virtual void CheckRootElement(const xml::Node& root) = 0;
    virtual const std::vector<ItemPos>& itemTable() const = 0;
    // ErrInfoID of a finding: the item (index classes) or the current record.
    virtual int infoIdFor(int itemNo) const;
    // Whether the value tests refuse the full-width symbols only the older
    // editions forbid (the checking program's 2004 checkers allow them).
    virtual bool checkSymbols() const { return true; }
    // ErrSubInfoID of a finding: 0 but for classes that place a finding by two
    // ordinals.
    virtual int subInfoIdFor(int) const { return 0; }
    // Record and drawing classes examine the originals met in the walk; false
    // when that pass stopped before its end.
    virtual bool checkOriginalFiles() { return true; }
    // The parse-failure finding's ErrSubTagID (the newer index class: the line).
    virtual int parseFailureSubTag(int line) const;
    // The document types (DTD file names, any letter case) a file of this
    // class may declare, of every edition; empty: any is taken. By default
    // those of the management file whose root this class checks.
    virtual QStringList knownDtdNames() const;

    void CheckDocument(const xml::Node& document);
    void CheckDTDVersion(const xml::Node& root);

    void AddCustomError(const QString& message, int errTagId, int errSubTagId);
    void AddUnknownTagError(const QString& name);
    void AddErrorLog(int errType, const QString& message, int itemNo);
    void AddValueErrors(int flags, int itemNo);
    static bool HasEmptyItem(const QStringList* items);
    // The path a data check's export put into the node's first comment child,
    // decoded; empty when there is none or it leads outside the source root.
    QString GetCommentText(const xml::Node* node) const;

    // The children of one element, as the walk of a group collects them.
    class Group {
    public:
        using Handler = std::function<void(const xml::Node&)>;
        Group& single(const QString& name);
        // A single value that its handler reads itself (a name and the path
        // comment beside it): counted and kept like any single value.
        Group& single(const QString& name, Handler handler);
        Group& repeat(const QString& name);
        Group& nested(const QString& name, Handler handler);
        // Walks the element's children: known names are counted and kept (a
        // nested group's procedure runs at once), any other element is an
        // unknown tag of checker.
        void walk(const xml::Node& element, CCheckXMLBase& checker);
        int count(const QString& name) const;
        QString text(const QString& name) const;
        const QStringList* texts(const QString& name) const;

    private:
        struct Entry {
            QString name;
            enum Kind { Single, Repeat, Nested } kind = Single;
            int count = 0;
            QString text;
            QStringList texts;
            Handler handler;
        };
        // A group names a handful of children and one is made per record:
        // a list searched in order costs one allocation where a hash costs
        // several, one of them kilobytes large.
        std::vector<Entry> entries_;
        Entry& entry(const QString& name);
        const Entry* find(const QString& name) const;
    };

    static QString missingText(const QString& name);
    static QString repeatedText(const QString& name);

    // One single-valued item: the missing test on the kept text (when
    // required), then the repeated test (when tested), then the value test
    // under the content switch. False when the missing or repeated finding was
    // filed.
    bool judgeOnce(const Group& g, const QString& name, int itemNo, bool required, int charType, int maxBytes,
                   bool testRepeat = true);
    // The same for a value counted elsewhere (an attribute): n occurrences,
    // the last with text.
    bool judgeText(const QString& name, int n, const QString& text, int itemNo, bool required, int charType,
                   int maxBytes, bool testRepeat = true);
    // A repeatable item: missing when none or one is empty (when required;
    // that finding has missingItemNo), else every occurrence value-tested.
    void judgeAny(const Group& g, const QString& name, int itemNo, bool required, int charType, int maxBytes,
                  int missingItemNo);
    // A group: absent while required, or more than one.
    void judgeGroup(const Group& g, const QString& name, bool required, int itemNo = 0);
    void valueTest(const QString& text, int itemNo, int charType, int maxBytes);
    // A text in a date form that names no calendar day (2004-02-30) gets
    // "'…' は日付として正しくありません。" under itemNo; false then.
    bool judgeCalendarDate(const QString& text, int itemNo);

    const CheckSwitchOverlay* overlay() const { return overlay_; }
    void SetCompleted(bool value) { completed_ = value; }

    // A check point of a long loop (every nested group of the walk passes
    // one): false, with the check aborted, when the user stopped the run.
    bool passCheckPoint();
    // For the passes a checker hands its loops to (the files it names, the
    // content of one file).
    CheckPoint& checkPoints() { return checkPoint_; }
    bool stoppedByUser() const { return Owner() && Owner()->Stopped(); }

    // True, with its finding, when a folder stands under the file's name
    // (a damaged copy): it is named, and nothing is read.
    bool refuseFolder();

    // False, with its finding, when the document is not one this class can
    // check: another root element, or a document type of no known edition.
    // A document without a declaration is checked, after a finding that says
    // it has none.
    bool acceptDocument(const xml::Document& document);

private:
    bool loadAndWalk();
    // Every element inside a value element is a tag the value cannot have.
    void AddUnknownTagsInside(const xml::Node& value);

    int standardType_ = 0;
    QString fileName_;
    QString folder_;
    std::shared_ptr<CErrorLogs> errorLogs_;
    bool noMessage_ = false;
    bool abortFlag_ = false;
    bool ignoreAll_ = false;
    bool completed_ = false;
    int dateMin_ = kDateMinStart;
    int dateMax_ = kDateMaxStart;
    const CheckSwitchOverlay* overlay_ = nullptr;
    CheckPoint checkPoint_;
    QString sourceRoot_;
    mutable std::unique_ptr<FolderPaths> sourcePaths_; // resolves the comments' paths inside sourceRoot_

protected:
    QString standardTypeName_;
    int recordNo_ = 0;
};

// The finding of a folder standing under a management file's name, in both
// programs and for every management file.
QString FolderUnderFileNameText(const QString& fileName);

} // namespace ob
