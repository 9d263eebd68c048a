#include "DrawingAsideMark.h"

#include "staging/RunLock.h"
#include "staging/RunMarks.h"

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

} // namespace ob
