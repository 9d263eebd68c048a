#include "media/LocateMediaFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <memory>

#include "basChildFolder.h"
#include "basRegularFile.h"
#include "media/DiskChangeQuestion.h"

namespace ob::media {

namespace {

// One listing per folder, kept until the user is asked again: a disc may have
// been changed meanwhile. Each thread keeps its own (the photo check looks its
// pictures up on a few threads at once, each thread without waiting for the
// others); the question is asked on the run's thread, whose listings it
// drops, and the other threads end before it is asked.
QHash<QString, std::shared_ptr<ChildFolder>>& listings()
{
    thread_local QHash<QString, std::shared_ptr<ChildFolder>> folders;
    return folders;
}

const std::shared_ptr<ChildFolder>& folderOf(const QString& folder, const QString& root)
{
    auto& all = listings();
    const QString key = folder + u'\n' + root;
    auto it = all.find(key);
    if (it == all.end())
        it = all.insert(key, std::make_shared<ChildFolder>(folder, root));
    return *it;
}

// The folders met on the way to files, by the folder they were found in and
// the name asked for, kept as the listings are: a medium's thousands of files
// share the few folders above them.
QHash<QString, QString>& foldersOnTheWay()
{
    thread_local QHash<QString, QString> folders;
    return folders;
}

QString cleaned(const QString& path) { return path.isEmpty() ? path : QDir::cleanPath(path); }

// The folder a file's path leads to, by the path's folder part as the caller
// wrote it and the root, with its listing: the thousands of files of one
// folder are each found with one look-up of the name. Kept as the listings
// are.
QHash<QString, std::shared_ptr<ChildFolder>>& knownFolders()
{
    thread_local QHash<QString, std::shared_ptr<ChildFolder>> folders;
    return folders;
}

QString fileNameOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

MediaEntry resolveEntry(const QString& path, const QString& root);

} // namespace

MediaEntry ResolveMediaEntry(const QString& path, const QString& root) { return resolveEntry(path, root); }

namespace {

MediaEntry resolveEntry(const QString& path, const QString& root)
{
    // A plain name in a folder met before: cleaning the path would change
    // nothing in the name, and the folder part was found already.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = slash < 0 ? QStringView() : QStringView(path).mid(slash + 1);
    const bool plain = !name.isEmpty() && name != u"." && name != u".." && !path.front().isSpace()
                       && !path.back().isSpace();
    const QString folderKey = plain ? path.left(slash) + u'\n' + root : QString();
    if (plain) {
        if (const auto it = knownFolders().constFind(folderKey); it != knownFolders().constEnd()) {
            const ChildEntry e = (*it)->entryNoCase(name.toString());
            if (!e.exists || e.path.isEmpty())
                return {};
            return {e.path, e.isFile};
        }
    }
    const QString target = cleaned(path.trimmed());
    if (target.isEmpty())
        return {};
    QString base = cleaned(root);
    const QString prefix = base == u"/" ? base : base + u'/';
    if (base.isEmpty() || !target.startsWith(prefix))
        base = parentOf(target);
    if (base.isEmpty())
        return {};
    auto& known = foldersOnTheWay();
    const QString baseKey = u'\n' + base;
    if (!known.contains(baseKey)) {
        if (!QFileInfo(base).isDir())
            return {};
        known.insert(baseKey, base);
    }
    const QString rest = target.mid(base == u"/" ? 1 : base.size() + 1);
    if (rest.isEmpty())
        return {base, false};
    QString current = base;
    const QStringList parts = rest.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QString key = current + u'\n' + base + u'\n' + parts[i];
        if (!last) {
            if (const auto it = known.constFind(key); it != known.constEnd()) {
                current = *it;
                continue;
            }
        }
        const std::shared_ptr<ChildFolder>& folder = folderOf(current, base);
        const ChildEntry e = folder->entryNoCase(parts[i]);
        if (last && plain)
            knownFolders().insert(folderKey, folder);
        if (!e.exists || e.path.isEmpty())
            return {};
        current = e.path;
        if (last)
            return {current, e.isFile};
        if (e.isFile)
            return {};
        known.insert(key, current);
    }
    return {current, false};
}

} // namespace

QString ResolveMediaPath(const QString& path, const QString& root) { return ResolveMediaEntry(path, root).path; }

QString MissingMediaMessage(const QString& path)
{
    return path + QStringLiteral("が見つかりません。\r\n"
                                 "このファイルがあるメディアを挿入して「続行」を選択して下さい。\r\n"
                                 "読込み元が異なる場合は場所を指定してください。\r\n"
                                 "「無視」を選択するとこのファイルの読み込みを行いません。");
}

int LocateMediaFile(QString& path, ILocateOwner* owner, bool useIgnoreAll, const QString& root, int* unreadable)
{
    const QString name = fileNameOf(cleaned(path));
    QString base = cleaned(root);
    for (;;) {
        const QString found = ResolveMediaPath(path, base);
        if (!found.isEmpty()) {
            path = found;
            return kLocateFound;
        }
        // The case-blind search refuses what it cannot resolve; the name as
        // written tells whether that is because nothing is there.
        if (const int errnum = unreadable ? UnlookedErrno(path) : 0) {
            *unreadable = errnum;
            return kLocateUnreadable;
        }
        const DiskChangeReply reply = DiskChangeQuestion()->Ask(MissingMediaMessage(path), path, useIgnoreAll);
        ForgetMediaListings();
        switch (reply.answer) {
        case DiskChangeAnswer::Cancel:
            if (!owner)
                return kLocateCancelled;
            owner->PressCancel();
            QCoreApplication::processEvents();
            if (owner->QuestionCancel() || !DiskChangeQuestion()->LastAnswered())
                return kLocateCancelled;
            break; // asked again for the same path
        case DiskChangeAnswer::Ignore:
            return kLocateIgnored;
        case DiskChangeAnswer::IgnoreAll:
            // Offered only when asked for; otherwise the button is not there.
            return useIgnoreAll ? kLocateIgnoredAll : kLocateIgnored;
        case DiskChangeAnswer::Resume: {
            const QString typed = reply.path.trimmed();
            if (typed.isEmpty())
                break; // nothing named: the same path again
            // The typed path names the file (the same name, letter case
            // included) or the folder to look in.
            path = fileNameOf(cleaned(typed)) == name ? cleaned(typed) : cleaned(typed + u'/' + name);
            const QString prefix = base == u"/" ? base : base + u'/';
            if (base.isEmpty() || !path.startsWith(prefix))
                base = parentOf(path);
            break;
        }
        }
    }
}

void ForgetMediaListings()
{
    listings().clear();
    foldersOnTheWay().clear();
    knownFolders().clear();
}

} // namespace ob::media
