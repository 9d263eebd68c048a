#include "DrawingAsideMark.h"

#include "basShell.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunLock.h"
#include "staging/RunMarks.h"

#include <algorithm>

namespace ob {

namespace {

const QByteArray kHead = QByteArrayLiteral("drawing-aside\t1");
// No mark of ours comes near this; anything larger is not one.
constexpr qint64 kMaxBytes = 64 * 1024;

// A name directly in a folder: never a path, never "." or "..".
bool PlainName(const QString& name)
{
    return !name.isEmpty() && name != u'.' && name != QStringLiteral("..") && !name.contains(u'/')
        && !name.contains(u'\t') && !name.contains(u'\n') && !name.contains(QChar(0));
}

// The name a mark is written under before it takes its own (WriteMark).
const QString kMarkPart = kDrawingAsideMark + QStringLiteral(".~new");

QByteArray Line(const char* key, const QString& value)
{
    return QByteArray(key) + '\t' + value.toUtf8() + '\n';
}

} // namespace

bool WriteDrawingAsideMark(const QString& aside, const DrawingAsideMark& mark)
{
    QByteArray text = kHead + '\n';
    text += Line("table", mark.table);
    text += Line("id", QString::number(mark.id));
    text += Line("current", mark.current);
    text += Line("temp", mark.temp);
    for (const QString& name : mark.old)
        text += Line("old", name);
    text += Line("target", mark.target);
    for (const auto& [piece, name] : mark.placed)
        text += Line("placed", piece + u'\t' + name);
    if (mark.committed)
        text += QByteArrayLiteral("committed\t1\n");
    return import::WriteMark(aside, kDrawingAsideMark, text);
}

AsideMarkRead ReadDrawingAsideMark(const QString& aside, DrawingAsideMark* mark, int* error)
{
    const import::Mark read = import::ReadMark(aside, kDrawingAsideMark, kMaxBytes);
    if (read.state == import::MarkState::Unread) {
        if (error)
            *error = read.error;
        return AsideMarkRead::Unreadable;
    }
    if (read.state != import::MarkState::Regular || !read.whole)
        return AsideMarkRead::Missing;
    const QList<QByteArray> lines = read.head.split('\n');
    if (lines.isEmpty() || lines.first() != kHead || !read.head.endsWith('\n'))
        return AsideMarkRead::Missing;
    DrawingAsideMark m;
    bool sawTable = false, sawId = false, sawTemp = false, sawTarget = false, sawCurrent = false, sawCommitted = false;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> parts = lines.at(i).split('\t');
        const QByteArray key = parts.first();
        const QString value = parts.size() > 1 ? QString::fromUtf8(parts.at(1)) : QString();
        if (key == "placed" && parts.size() == 3 && PlainName(value) && PlainName(QString::fromUtf8(parts.at(2)))) {
            m.placed.append({value, QString::fromUtf8(parts.at(2))});
            continue;
        }
        if (parts.size() != 2)
            return AsideMarkRead::Missing;
        if (key == "table" && !sawTable) {
            m.table = value;
            sawTable = true;
        } else if (key == "id" && !sawId) {
            bool ok = false;
            m.id = value.toInt(&ok);
            sawId = ok && m.id > 0;
            if (!sawId)
                return AsideMarkRead::Missing;
        } else if (key == "current" && !sawCurrent && (value.isEmpty() || PlainName(value))) {
            m.current = value;
            sawCurrent = true;
        } else if (key == "temp" && !sawTemp && PlainName(value)) {
            m.temp = value;
            sawTemp = true;
        } else if (key == "old" && PlainName(value)) {
            m.old.append(value);
        } else if (key == "committed" && !sawCommitted && value == u'1') {
            m.committed = true;
            sawCommitted = true;
        } else if (key == "target" && !sawTarget && (value.isEmpty() || PlainName(value))) {
            m.target = value;
            sawTarget = true;
        } else {
            return AsideMarkRead::Missing;
        }
    }
    // The mark's own name and the copy's are never what the finishing moves out.
    if (!sawTable || !sawId || !sawTemp || !sawTarget || !sawCurrent || m.old.contains(kDrawingAsideMark)
        || m.old.contains(import::kRunLockName) || m.temp == import::kRunLockName)
        return AsideMarkRead::Missing;
    if (mark)
        *mark = m;
    return AsideMarkRead::Read;
}

bool IsNameBeforeTheMark(const QString& name)
{
    if (name == import::kRunLockName || name == kMarkPart)
        return true;
    // QTemporaryFile's pattern "~tmXXXXXX": six letters or digits.
    if (name.size() != 9 || !name.startsWith(QStringLiteral("~tm")))
        return false;
    return std::all_of(name.cbegin() + 3, name.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

bool RemoveAsideFolder(const import::FolderHandle& drawings, const QString& name, const import::FolderHandle& aside,
                       import::RunLock& lock, bool beforeTheMark)
{
    if (!drawings.IsOpen() || !aside.IsOpen())
        return false;
    const std::optional<QStringList> names = aside.Entries();
    if (!names)
        return false;
    // Only the run's own names, regular files each: anything else (the
    // files it waits for, a link or a folder put there) keeps the folder.
    // A copy's temporary is the run's too, its copy into the folder cut off:
    // nothing but the run writes there, and its lock is held here.
    for (const QString& entry : *names) {
        const bool own = entry == kDrawingAsideMark || entry == kMarkPart || entry == import::kRunLockName
                      || IsCopyTemporaryName(entry) || (beforeTheMark && IsNameBeforeTheMark(entry));
        if (!own || aside.KindOf(entry) != import::EntryKind::File)
            return false;
    }
    // The rest goes under the lock, then the lock ends, and only then its
    // file and the folder go; the folder's name only while it names the
    // folder held (rmdir never follows a link: a link swapped in stays).
    return import::RemoveHeldRunFolder(drawings, name, aside, lock);
}

} // namespace ob
