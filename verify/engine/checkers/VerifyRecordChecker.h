#pragma once
// What the checking program's meeting, plan, facility and others checkers add
// to the data check's record-file classes: the DTD version "03" whatever the
// guideline, the serial-number findings of a record left unchecked, and the
// original files taken by name from the medium instead of source-path
// comments, looked for in a pass that asks for another disc when one is
// missing. VerifyRecordChecker adds the switches of "obverify" to the classes
// built on one record list (meeting records, plans, facility documents).

#include <QFileInfo>

#include <map>
#include <memory>

#include "VerifyCheckers.h"
#include "VerifySettings.h"
#include "basChildFolder.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "check/checkers/CCheckXMLRecordList.h"
#include "checkers/MediaOriginalPass.h"

namespace ob::verify {

// The parts of the file pass that differ by file.
struct RecordPassLabels {
    int fileTag;       // ErrTagID of a file's date and content findings
    int ignoredSubTag; // ErrSubTagID of a file missing after "skip all"
    OriginalWording foundWording;     // a file found at once or through the question
    OriginalWording ignoreAllWording; // a file met after "skip all"
};

template <class Base>
class VerifyOriginalFiles : public Base, public IStandaloneChecker {
public:
    VerifyOriginalFiles() { this->queueByName_ = true; }

protected:
    virtual RecordPassLabels passLabels() const = 0;
    // The queued files with the folder each is looked for in (empty: where
    // the last one was found, starting in the management folder's ORG).
    virtual std::vector<MediaPassFile> passFiles() const
    {
        std::vector<MediaPassFile> files;
        size_t index = 0;
        for (const check::CFiles::Ptr& f : this->queuedOriginals())
            files.push_back({f->FileName, {}, f->FileID, this->queuedSubId(index++)});
        return files;
    }

    QString expectedDtdVersion() const override { return QStringLiteral("03"); }
    bool checkSymbols() const override { return false; }

    void judgeRefusedSerial(const QString&, bool repeated, bool required, int itemNo, const QString&) override
    {
        if (repeated)
            return;
        const QString serial = QStringLiteral("シリアル番号");
        if (required)
            this->AddErrorLog(CErrorLog::kCustomType, this->missingText(serial), itemNo);
        this->AddErrorLog(CErrorLog::kCustomType,
                          serial + QStringLiteral("が記入されていないため、関連するオリジナルファイル情報のチェックは行えませんでした。"),
                          itemNo);
    }

    QString managementFolder() const { return QFileInfo(this->FileName()).absolutePath(); }
    QString originalFolder() const override
    {
        const QString org = MediaChildFolder(managementFolder(), QStringLiteral("ORG"));
        return org.isEmpty() ? managementFolder() + QStringLiteral("/ORG") : org;
    }

    // Named by its place on the medium, as every other original that is not
    // there.
    QString outwardOriginalNamed(const QString& name) const override
    {
        return QString::fromUtf8(this->passSpec().label) + u'['
               + MediaRelativeName(QFileInfo(managementFolder()).absolutePath(), originalFolder(), name) + u']';
    }

    // The files whose folder is known only once the whole file was read (the
    // other documents' sub-folders): one missing from its folder is the walk's
    // finding "ファイル '…' が見つかりません。" (item 0), as a record list's is,
    // and the pass never asks for a disc for it.
    std::vector<MediaPassFile> presentInTheirFolders(std::vector<MediaPassFile> files)
    {
        std::map<QString, std::unique_ptr<ChildFolder>> folders;
        std::vector<MediaPassFile> present;
        for (MediaPassFile& file : files) {
            if (file.folder.isEmpty() || file.unreachable) {
                present.push_back(std::move(file));
                continue;
            }
            std::unique_ptr<ChildFolder>& folder = folders[file.folder];
            if (!folder)
                folder = std::make_unique<ChildFolder>(file.folder);
            const ChildEntry entry = folder->entryNoCase(file.name);
            if (entry.path.isEmpty() || entry.exists) {
                present.push_back(std::move(file));
                continue;
            }
            const QString message =
                NotThereText(QStringLiteral("ファイル '") + file.name + QStringLiteral("' "), entry.path);
            const CErrorLogs::Ptr log =
                this->ErrorLogs()->Add(this->CategoryCode(), 0, file.infoId, CErrorLog::kCustomType, message);
            log->ErrMessage = message;
            log->ErrSubInfoID = file.subInfoId;
        }
        return present;
    }

    bool checkOriginalFiles() override
    {
        const std::vector<MediaPassFile> files = presentInTheirFolders(passFiles());
        RunBeforeOriginalPass();
        if (files.empty())
            return true;
        const OriginalPass base = this->passSpec();
        const RecordPassLabels labels = passLabels();
        MediaPassSpec pass;
        pass.label = QString::fromUtf8(base.label);
        pass.categoryTag = this->CategoryCode();
        pass.fileTag = labels.fileTag;
        pass.ignoredSubTag = labels.ignoredSubTag;
        pass.foundWording = labels.foundWording;
        pass.ignoreAllWording = labels.ignoreAllWording;
        pass.dateCheck = this->on(base.dateSwitch);
        pass.characterCheck = this->on(base.characterSwitch);
        MediaOriginalPass run(pass, originalFolder(), QFileInfo(managementFolder()).absolutePath(), this->DateMin(),
                              this->DateMax());
        bool ignoreAll = this->IgnoreAll();
        const MediaPassResult result =
            run.Run(files, ignoreAll, *this->ErrorLogs(), this->LocateOwner(), &this->checkPoints());
        this->SetIgnoreAll(ignoreAll);
        if (result.stopped)
            return false;
        if (!result.cancelled)
            return true;
        const QString message =
            pass.label + u'[' + result.cancelledPath + QStringLiteral("]が見つかりません。読み込みを中止しました。");
        this->ErrorLogs()->Add(pass.categoryTag, 0, 0, CErrorLog::kCustomType, message)->ErrMessage = message;
        return false;
    }
};

template <class Base>
class VerifyRecordChecker : public VerifyOriginalFiles<Base> {
protected:
    // The base's table as this program has it: its switch spellings, its
    // category.
    virtual void adapt(RecordListSpec& spec) const = 0;

    const RecordListSpec& spec() const override
    {
        // One table per class: a function-local static of a template is one
        // per instantiation.
        static const RecordListSpec patched = [this] {
            RecordListSpec s = Base::spec();
            adapt(s);
            return s;
        }();
        return patched;
    }
    void LoadCheckSetting() override
    {
        this->switches_ = CheckSwitches::Load(VerifyList(spec().switches), this->overlay());
        this->contents_ = this->switches_.On(spec().swContents);
    }
};

} // namespace ob::verify
