#include "checkers/MediaOriginalPass.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <memory>

#include "FolderListing.h"
#include "basFileTime.h"
#include "basChildFolder.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "media/LocateMediaFile.h"

namespace ob::verify {

namespace {
std::function<void()>& beforeOriginalPass()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SetBeforeOriginalPass(std::function<void()> hook) { beforeOriginalPass() = std::move(hook); }

void RunBeforeOriginalPass()
{
    if (beforeOriginalPass())
        beforeOriginalPass()();
}

namespace {

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

void add(CErrorLogs& logs, int tag, int subTag, int info, int subInfo, const QString& message)
{
    const CErrorLogs::Ptr log = logs.Add(tag, subTag, info, CErrorLog::kCustomType, message);
    log->ErrMessage = message;
    log->ErrSubInfoID = subInfo;
}

// An entry that is there but whose link leads out of its folder: never
// opened, and no other disc is asked for in its place. The files of a pass
// mostly share one folder, which is then resolved once.
class OutwardLinks {
public:
    bool leadsOut(const QString& folder, const QString& name)
    {
        if (folder.isEmpty()) {
            const QString entry = FindNameNoCase(folder, name);
            return !entry.isEmpty() && ChildFolder(folder).entry(entry).path.isEmpty();
        }
        if (!entries_ || folder_ != folder) {
            folder_ = folder;
            entries_ = std::make_unique<ChildFolder>(folder);
        }
        // One status call per name; the folder is listed once, and only
        // when a name is missing as written. A name that is nowhere does
        // not lead out: it may be on another disc.
        return entries_->entryNoCase(name).path.isEmpty();
    }
    // After the user was asked for a disc, nothing known may still hold.
    void Forget() { entries_.reset(); }

private:
    QString folder_;
    std::unique_ptr<ChildFolder> entries_;
};

} // namespace

QString MediaChildFolder(const QString& folder, const QString& name)
{
    if (!IsSingleFileName(name))
        return {};
    const QString entry = FindNameNoCase(folder, name);
    return entry.isEmpty() ? folder + u'/' + name : ChildPath(folder, entry);
}

QString MediaRelativeName(const QString& mediaRoot, const QString& folder, const QString& name)
{
    const QString root = QDir::cleanPath(mediaRoot);
    const QString inside = QDir::cleanPath(folder);
    if (inside == root)
        return name;
    const QString prefix = root == u"/" ? root : root + u'/';
    return inside.startsWith(prefix) ? inside.mid(prefix.size()) + u'/' + name : name;
}

bool MediumShowsLowerCaseNames(const QString& mediaRoot, const QString& folder, int* unlisted)
{
    int error = 0;
    std::optional<QStringList> listed = ListFolderNames(mediaRoot, &error);
    if (!listed) {
        // Not known either way: the caller says it could not look.
        if (unlisted)
            *unlisted = error;
        return false;
    }
    QStringList names = std::move(*listed);
    const QString below = MediaRelativeName(mediaRoot, folder, QString());
    if (!folder.isEmpty() && below != folder)
        names += below.split(u'/', Qt::SkipEmptyParts);
    bool lower = false;
    for (const QString& name : names) {
        if (name != name.toLower())
            return false;
        lower = lower || name != name.toUpper();
    }
    return lower;
}

MediaOriginalPass::MediaOriginalPass(MediaPassSpec spec, QString startFolder, QString mediaRoot, int dateMin,
                                     int dateMax)
    : spec_(std::move(spec)), startFolder_(startFolder), searchFolder_(std::move(startFolder)),
      mediaRoot_(std::move(mediaRoot)),
      dateMin_(dateMin), dateMax_(dateMax)
{
}

MediaPassResult MediaOriginalPass::Run(const std::vector<MediaPassFile>& files, bool& ignoreAll, CErrorLogs& logs,
                                       media::ILocateOwner* owner, CheckPoint* points)
{
    OutwardLinks links;
    for (const MediaPassFile& file : files) {
        if (points && !points->Pass()) {
            MediaPassResult stopped;
            stopped.stopped = true;
            return stopped;
        }
        // A name that could lead elsewhere is refused again here, so that
        // nothing outside the medium is ever opened.
        const QString folder = file.folder.isEmpty() ? searchFolder_ : file.folder;
        if (file.unreachable || !IsSingleFileName(file.name)) {
            add(logs, spec_.categoryTag, 0, file.infoId, file.subInfoId,
                QStringLiteral("ファイル '") + file.name + QStringLiteral("' が見つかりません。"));
            continue;
        }
        QString path = folder + u'/' + file.name;
        // Where it belongs on the medium, even when found on another disc.
        const QString shown =
            MediaRelativeName(mediaRoot_, file.folder.isEmpty() ? startFolder_ : file.folder, file.name);
        const QString named = spec_.label + u'[' + shown + u']';
        if (links.leadsOut(folder, file.name)) {
            // Its place on the medium is known: named as every other file
            // that is not there, unless the link's own look failed (a loop).
            // The look follows the link without opening what it leads to.
            add(logs, spec_.categoryTag, 0, file.infoId, file.subInfoId, NotThereText(named, path));
            continue;
        }
        if (ignoreAll) {
            const QString found = media::ResolveMediaPath(path, mediaRoot_);
            if (found.isEmpty() || !QFileInfo(found).isFile()) {
                add(logs, spec_.fileTag, spec_.ignoredSubTag, file.infoId, file.subInfoId,
                    NotThereText(spec_.label + QStringLiteral(" '") + file.name + QStringLiteral("' "),
                                found.isEmpty() ? path : found));
                continue;
            }
            examine(found, shown, file, spec_.ignoreAllWording, logs, points);
            continue;
        }
        // Found where it is looked for, the entry's type is known from the
        // search's own status call; the disc question only when it is not.
        const media::MediaEntry seen = media::ResolveMediaEntry(path, mediaRoot_);
        if (!seen.path.isEmpty())
            path = seen.path;
        int unlooked = 0;
        const int located = seen.path.isEmpty() ? media::LocateMediaFile(path, owner, true, mediaRoot_, &unlooked)
                                                : media::kLocateFound;
        if (located != media::kLocateFound)
            links.Forget();
        switch (located) {
        case media::kLocateUnreadable:
            add(logs, spec_.categoryTag, 0, file.infoId, file.subInfoId, NotLookedAtText(named, unlooked));
            break;
        case media::kLocateFound:
            // The search takes any entry; a folder (or a FIFO, a device)
            // where the file is listed is not the file, and is never opened.
            if (seen.path.isEmpty() ? RegularFileFault(path) != FileOpenFault::None : !seen.isFile) {
                add(logs, spec_.categoryTag, 0, 0, 0, NotThereText(named, path));
                break;
            }
            if (file.folder.isEmpty())
                searchFolder_ = folderOf(path);
            examine(path, shown, file, spec_.foundWording, logs, points);
            break;
        case media::kLocateIgnoredAll:
            ignoreAll = true;
            [[fallthrough]];
        case media::kLocateIgnored:
            add(logs, spec_.categoryTag, 0, 0, 0, named + QStringLiteral("が見つかりません。"));
            break;
        default:
            return {true, shown};
        }
    }
    return {};
}

void MediaOriginalPass::examine(const QString& path, const QString& shown, const MediaPassFile& file,
                                OriginalWording wording, CErrorLogs& logs, CheckPoint* points) const
{
    const QString named = spec_.label + u'[' + shown + u']';
    auto finding = [&](const QString& message) {
        add(logs, spec_.fileTag, 0, file.infoId, file.subInfoId, message);
    };
    if (spec_.dateCheck) {
        QDateTime written;
        if (GetFileTimes(path, nullptr, nullptr, &written)) {
            const QDate d = written.toLocalTime().date();
            const int day = d.year() * 10000 + d.month() * 100 + d.day();
            if (day < dateMin_ || day > dateMax_)
                finding(named + QStringLiteral("の最終更新日が工期内に収まっていません。"));
        }
    }
    if (!spec_.characterCheck)
        return;
    const CCheckXMLRecordFile::ContentResult r = CCheckXMLRecordFile::RunContentCheck(path, points);
    switch (r.result) {
    case 1:
        if (r.returnMsg.isEmpty())
            return;
        switch (wording) {
        case OriginalWording::Forbidden:
            finding(named + QStringLiteral("内で利用禁止文字") + r.returnMsg + QStringLiteral("が使用されています。"));
            return;
        case OriginalWording::MachineDependent:
            finding(named + QStringLiteral("内で機種依存文字") + r.returnMsg
                    + QStringLiteral("が使用されています。オリジナルファイル内でも可能な限り機種依存文字は使用しないことが望ましいです。"));
            return;
        case OriginalWording::MachineDependentSpaced:
            finding(named + QStringLiteral("内で機種依存文字 ") + r.returnMsg
                    + QStringLiteral(" が使用されています。オリジナルファイル内でも可能な限り機種依存文字は使用しないことが望ましいです。"));
            return;
        }
        return;
    case 2: finding(named + QStringLiteral("のチェックに失敗しました。") + r.failure); return;
    case 3: finding(r.typeMsg + named + QStringLiteral("のチェックができません。")); return;
    case 0: finding(named + r.typeMsg); return;
    default: return;
    }
}

} // namespace ob::verify
