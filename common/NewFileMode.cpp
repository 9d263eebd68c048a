/*
 * Reads the process's umask afresh on each call and derives the database mode from it.
 */
#include "NewFileMode.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/stat.h>

namespace ob {

mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // Octal text: "0027" parses to 23, which makes ProjectDatabaseMode() 0640.
                const uint m = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok && m <= 0777)
                    return static_cast<mode_t>(m);
            }
        }
    }
    // umask() tells the old mask only by setting a new one.
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

unsigned ProjectDatabaseMode() { return 0666u & ~unsigned(CurrentUmask()); }

} // namespace ob
