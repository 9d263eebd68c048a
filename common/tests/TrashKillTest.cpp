#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "basShell.h"

using namespace ob;

namespace {

constexpr int kFiles = 200;
constexpr int kTrials = 25;
const char* const kDirVariable = "OB_TRASH_KILL_DIR";

QString Name(int i) { return QStringLiteral("plan%1.dwg").arg(i); }

// Where the trash entry of name says the file came from; empty without one.
QString EntryPlace(const QString& trash, const QString& name)
{
    QFile f(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Path="))
            return QUrl::fromPercentEncoding(line.mid(5));
    return {};
}

} // namespace

// The child: files set aside in a hidden folder go to the trash one by one,
// each recorded as coming from the drawings folder.
TEST(TrashKillChild, TrashAll)
{
    const QString dir = qEnvironmentVariable(kDirVariable);
    if (dir.isEmpty())
        GTEST_SKIP() << "started by TrashKill only";
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir + QStringLiteral("/data")));
    for (int i = 0; i < kFiles; ++i)
        EXPECT_TRUE(MoveToTrashFrom(dir + QStringLiteral("/.~tm/") + Name(i), dir + QStringLiteral("/DRAWINGS/") + Name(i)));
}

// Killed at random points, the trash never holds a file whose entry names
// anything but the drawings folder, and no file is lost: each is either still
// set aside or in the trash under its entry.
TEST(TrashKill, AKillAnywhereLeavesEachFileWhereItWasOrTrashedWithItsOrigin)
{
    auto run = [](const QString& dir, qint64 killAfterUs, qint64* took) {
        QDir().mkpath(dir + QStringLiteral("/.~tm"));
        QDir().mkpath(dir + QStringLiteral("/DRAWINGS"));
        for (int i = 0; i < kFiles; ++i) {
            QFile f(dir + QStringLiteral("/.~tm/") + Name(i));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::number(i));
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDirVariable), dir);
        child.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TrashKillChild.TrashAll")});
        EXPECT_TRUE(child.waitForStarted(30000));
        if (killAfterUs >= 0) {
            QThread::usleep(quint64(killAfterUs));
            child.kill();
        }
        EXPECT_TRUE(child.waitForFinished(60000));
        if (took)
            *took = clock.nsecsElapsed() / 1000;
    };
    QTemporaryDir root;
    qint64 whole = 0;
    run(root.filePath(QStringLiteral("measure")), -1, &whole);
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        const QString dir = root.filePath(QStringLiteral("t%1").arg(trial));
        run(dir, qint64(random.bounded(quint32(qMax<qint64>(whole, 1)))), nullptr);
        const QString trash = dir + QStringLiteral("/data/Trash");
        for (int i = 0; i < kFiles; ++i) {
            const bool setAside = QFile::exists(dir + QStringLiteral("/.~tm/") + Name(i));
            const bool trashed = QFile::exists(trash + QStringLiteral("/files/") + Name(i));
            EXPECT_NE(setAside, trashed) << Name(i).toStdString();
            if (trashed) {
                EXPECT_EQ(EntryPlace(trash, Name(i)).toStdString(), (dir + QStringLiteral("/DRAWINGS/") + Name(i)).toStdString());
            }
        }
    }
}
