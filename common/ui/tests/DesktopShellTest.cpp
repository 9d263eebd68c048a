// Opening a file through the desktop: the opener's answer decides, so a
// desktop with no program for the file is told apart from one that opened it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtDesktopShell.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (permissions)
        f.setPermissions(permissions);
}

} // namespace

TEST(QtDesktopShell, OpeningAFileAnswersWhatTheOpenerFound)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    const QString file = dir.filePath("工事納品書.xlsx");
    writeFile(file, "x");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);

    // xdg-open ends with 3 when no tool for the file type is found and with 4
    // when the action failed.
    const struct {
        int exitCode;
        bool opened;
    } cases[] = {{0, true}, {3, false}, {4, false}};
    ob::QtDesktopShell shell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        const QString record = dir.filePath(QStringLiteral("args%1").arg(c.exitCode));
        writeFile(bin + "/xdg-open",
                  QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(record).arg(c.exitCode).toUtf8(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(shell.OpenPath(file), c.opened);
        QFile args(record);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(args.readAll()), file);
    }
    EXPECT_FALSE(shell.OpenPath(dir.filePath("missing.xlsx")));
    qputenv("PATH", path);
}
