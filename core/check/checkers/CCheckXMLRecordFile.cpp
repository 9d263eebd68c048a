#include "check/checkers/CCheckXMLRecordFile.h"

#include <QFileInfo>

#include <cmath>

#include "VbSemantics.h"
#include "basFileExist.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "check/files/CCheckFile.h"
#include "rules/basXMLString.h"

namespace ob {

namespace {

CCheckXMLRecordFile::ContentCheck& contentCheckOverride()
{
    static CCheckXMLRecordFile::ContentCheck check;
    return check;
}

CCheckXMLRecordFile::ContentResult builtInContentCheck(const QString& path, CheckPoint* points)
{
    CCheckFile file;
    file.FilePath = path;
    file.Points = points;
    const int result = file.CheckFile();
    return {result, file.ReturnMsg(), file.TypeMsg(), file.FailureMsg()};
}

} // namespace

void CCheckXMLRecordFile::SetContentCheck(ContentCheck check) { contentCheckOverride() = std::move(check); }

CCheckXMLRecordFile::ContentResult CCheckXMLRecordFile::RunContentCheck(const QString& path, CheckPoint* points)
{
    const ContentCheck& check = contentCheckOverride();
    return check ? check(path) : builtInContentCheck(path, points);
}

int CCheckXMLRecordFile::SerialOf(const QString& text)
{
    const double v = Val(text);
    if (!std::isfinite(v))
        return 0;
    bool ok = false;
    const qint32 n = CLng(v, &ok);
    return ok ? n : 0;
}

void CCheckXMLRecordFile::loadSwitches(SwitchCategory category, bool newer, const char* contentsName)
{
    switches_ = CheckSwitches::Load(category, newer, overlay());
    contents_ = switches_.On(contentsName);
}

int CCheckXMLRecordFile::acceptSerial(const QString& text, bool* repeated)
{
    if (repeated)
        *repeated = false;
    const int serial = SerialOf(text);
    if (serial <= 0)
        return 0;
    const QString key = QString::number(serial);
    if (serials_.FindKey(key)) {
        if (repeated)
            *repeated = true;
        const int keep = recordNo_;
        recordNo_ = serial;
        AddErrorLog(CErrorLog::kCustomType,
                    QStringLiteral("シリアル番号 '") + key + QStringLiteral("' が重複しています。"), 0);
        recordNo_ = keep;
        return 0;
    }
    serials_.Add(key);
    return serial;
}

void CCheckXMLRecordFile::judgeLeadingZero(const QString& name, const QString& text)
{
    if (contentsOn() && text.startsWith(u'0'))
        AddErrorLog(CErrorLog::kCustomType, name + QStringLiteral("の先頭に '0' を付けてはいけません。"), 0);
}

void CCheckXMLRecordFile::judgeRefusedSerial(const QString& text, bool repeated, bool required, int itemNo,
                                             const QString& recordName)
{
    if (repeated)
        return;
    if (!text.isEmpty())
        AddErrorLog(CErrorLog::kCustomType,
                    QStringLiteral("シリアル番号 '") + text + QStringLiteral("' は 1 以上の半角数字ではないため、この")
                        + recordName + QStringLiteral("はチェックしませんでした。"),
                    itemNo);
    else if (required)
        AddErrorLog(CErrorLog::kCustomType, missingText(QStringLiteral("シリアル番号")), itemNo);
}

void CCheckXMLRecordFile::judgeRepeat(const QStringList* texts, const QString& name, int itemNo, bool required,
                                      int charType, int maxBytes)
{
    if (required && (!texts || texts->isEmpty())) {
        AddErrorLog(CErrorLog::kCustomType, missingText(name), itemNo);
        return;
    }
    if (texts)
        for (const QString& t : *texts)
            valueTest(t, itemNo, charType, maxBytes);
}

void CCheckXMLRecordFile::queueOriginal(const QString& sourcePath, const QString& name, int fileId, int fileSubId)
{
    const auto notThere = [&](const QString& path) {
        AddErrorLog(CErrorLog::kCustomType, NotThereText(QStringLiteral("ファイル '") + name + QStringLiteral("' "), path),
                    0);
    };
    QString queuedName;
    if (!queueByName_) {
        if (sourcePath.isEmpty() || !FileExists(sourcePath))
            return notThere(sourcePath);
        queuedName = sourcePath;
    } else {
        if (!IsSingleFileName(name))
            return notThere(sourcePath);
        switch (const ChildEntry entry = originalEntry(name); lookOf(entry)) {
        case OriginalLook::There:
            break;
        case OriginalLook::Missing:
            // Not in its folder of the medium: a finding of the walk. The
            // pass asks for another disc only for a file that was there
            // now and is gone by then (a medium changed meanwhile).
            return notThere(entry.path);
        case OriginalLook::LeadsOut:
            AddErrorLog(CErrorLog::kCustomType, outwardOriginalText(name), 0);
            return;
        }
        queuedName = name;
    }
    // Added without key: two elements may name one file, and both are checked.
    const check::CFiles::Ptr file = originals_.Add({}, 0, 0);
    file->FileName = queuedName;
    file->SrcFileName = file->FileName;
    file->FileID = fileId;
    originalSubIds_.push_back(fileSubId);
}

QString CCheckXMLRecordFile::outwardOriginalText(const QString& name) const
{
    return NotThereText(outwardOriginalNamed(name), originalFolder() + u'/' + name);
}

QString CCheckXMLRecordFile::outwardOriginalNamed(const QString& name) const
{
    return QStringLiteral("ファイル '") + name + QStringLiteral("' ");
}

ChildEntry CCheckXMLRecordFile::originalEntry(const QString& name) const
{
    // The folder is found once per file (finding it lists the management
    // file's folder, which every record would list again).
    if (!originalFolderFound_) {
        originalFolderFound_ = true;
        if (const QString folder = originalFolder(); !folder.isEmpty())
            originalEntries_ = std::make_unique<ChildFolder>(folder);
    }
    // A folder not known at the walk (the newer other documents' sub-folders,
    // whose names may follow their documents) is looked at by the pass.
    if (!originalEntries_) {
        ChildEntry unknown;
        unknown.path = name;
        unknown.exists = true;
        return unknown;
    }
    // The look-up's own status call tells both whether the name is there in
    // some spelling and where its entry leads; the folder is listed once,
    // and only when a name is missing as written.
    return originalEntries_->entryNoCase(name);
}

CCheckXMLRecordFile::OriginalLook CCheckXMLRecordFile::lookOf(const ChildEntry& entry)
{
    // An entry that is there but leads out of its folder is never looked at.
    if (entry.path.isEmpty())
        return OriginalLook::LeadsOut;
    return entry.exists ? OriginalLook::There : OriginalLook::Missing;
}

void CCheckXMLRecordFile::addPassFinding(const QString& message, int tag, int info, int subInfo)
{
    ErrorLogs()->Add(tag, 0, info, CErrorLog::kCustomType, message)->ErrSubInfoID = subInfo;
}

bool CCheckXMLRecordFile::checkOriginalFiles()
{
    const OriginalPass spec = passSpec();
    const bool dateCheck = on(spec.dateSwitch);
    const bool characterCheck = on(spec.characterSwitch);
    size_t index = 0;
    for (const check::CFiles::Ptr& file : originals_) {
        if (!passCheckPoint())
            return false;
        const struct {
            QString path;
            int fileId, fileSubId;
        } q{file->FileName, file->FileID, originalSubIds_[index++]};
        const QString named = QString::fromUtf8(spec.label) + u'[' + q.path + u']';
        const QFileInfo info(q.path);
        // A regular file (itself or through a link) exists; one look at it serves the date too.
        if (!info.isFile()) {
            // Gone after the walk, or no longer to be looked at: no record
            // can be named any more.
            addPassFinding(NotThereText(named, q.path), CategoryCode(), 0, 0);
            continue;
        }
        if (dateCheck) {
            const QDate d = info.lastModified().date();
            const int day = d.year() * 10000 + d.month() * 100 + d.day();
            if (day < DateMin() || day > DateMax())
                addPassFinding(named + QStringLiteral("の最終更新日が工期内に収まっていません。"), spec.tag, q.fileId,
                               q.fileSubId);
        }
        if (!characterCheck)
            continue;
        const ContentResult r = RunContentCheck(q.path, &checkPoints());
        QString message;
        switch (r.result) {
        case 1:
            if (r.returnMsg.isEmpty())
                break;
            switch (spec.wording) {
            case OriginalWording::Forbidden:
                message = named + QStringLiteral("内で利用禁止文字") + r.returnMsg + QStringLiteral("が使用されています。");
                break;
            case OriginalWording::MachineDependent:
                message = named + QStringLiteral("内で機種依存文字") + r.returnMsg
                          + QStringLiteral("が使用されています。オリジナルファイル内でも可能な限り機種依存文字は使用しないことが望ましいです。");
                break;
            case OriginalWording::MachineDependentSpaced:
                message = named + QStringLiteral("内で機種依存文字 ") + r.returnMsg
                          + QStringLiteral(" が使用されています。オリジナルファイル内でも可能な限り機種依存文字は使用しないことが望ましいです。");
                break;
            }
            break;
        case 2:
            message = named + QStringLiteral("のチェックに失敗しました。") + r.failure;
            break;
        case 3:
            message = r.typeMsg + named + QStringLiteral("のチェックができません。");
            break;
        case 0:
            message = named + r.typeMsg;
            break;
        default:
            break;
        }
        if (!message.isEmpty())
            addPassFinding(message, spec.tag, q.fileId, q.fileSubId);
    }
    return true;
}

} // namespace ob
