#pragma once
// Hot journals as a crash leaves them: a commit over two databases killed
// at its commit point, and a journal made to name another super-journal
// (as a folder received from elsewhere may carry one).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include "sql/GuardedVfs.h"
#include "sql/Sqlite.h"
#include "ChildEnd.h"

namespace ob::test {

namespace detail {
inline int g_writesLeft = 0;

// Runs sql over database a with b attached as "b" in one commit, in a child
// that first calls arm (which sets the hook it dies in, with EndChild(0)).
// False when the child did not die there.
inline bool DieInCommit(const QString& a, const QString& b, const char* sql, void (*arm)())
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        arm();
        try {
            ob::sql::Database db;
            db.open(a);
            db.attach(b, QStringLiteral("b"));
            db.execScript(QStringLiteral("BEGIN; %1; COMMIT;").arg(QLatin1String(sql)));
        } catch (const ob::sql::SqlError&) {
            ob::test::EndChild(4);
        }
        ob::test::EndChild(3); // the commit went through without reaching the hook
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace detail

// Runs sql over database a with b attached as "b" in one commit, in a child
// that dies as the commit reaches its commit point (the removal of its
// super-journal): both are left a hot journal naming the super-journal
// beside a. False when the child did not die there.
inline bool KillAtCommitPoint(const QString& a, const QString& b, const char* sql)
{
    return detail::DieInCommit(a, b, sql, [] { ob::sql::SetCommitPointHookForTests([] { ob::test::EndChild(0); }); });
}

// Runs the same commit in a child that dies just before its n-th write,
// sync, truncation or removal through the database file system (counted
// from the open). False when the commit went through before that.
inline bool KillAtWrite(const QString& a, const QString& b, const char* sql, int n)
{
    detail::g_writesLeft = n;
    return detail::DieInCommit(a, b, sql, [] {
        ob::sql::SetWriteHookForTests([] {
            if (--detail::g_writesLeft == 0)
                ob::test::EndChild(0);
        });
    });
}

namespace detail {
inline QByteArray BigEndianBytes(quint32 v)
{
    return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
}
} // namespace detail

// Has the hot journal name another super-journal, as the engine writes the
// name at its end: a page number, the name, its length, its sum, the mark.
// False when the journal names none.
inline bool NameSuperJournalIn(const QString& journal, const QByteArray& name)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();
    if (bytes.size() < 40)
        return false;
    const auto* end = reinterpret_cast<const unsigned char*>(bytes.constData() + bytes.size() - 16);
    const quint32 length = quint32(end[0]) << 24 | quint32(end[1]) << 16 | quint32(end[2]) << 8 | quint32(end[3]);
    if (length == 0 || length >= quint32(bytes.size() - 20))
        return false;
    const QByteArray mark = bytes.right(8);
    const QByteArray page = bytes.mid(bytes.size() - 20 - qsizetype(length), 4);
    bytes.truncate(bytes.size() - 20 - qsizetype(length));
    quint32 sum = 0;
    for (const char c : name)
        sum += quint32(c);
    bytes += page + name + detail::BigEndianBytes(quint32(name.size())) + detail::BigEndianBytes(sum) + mark;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace ob::test
