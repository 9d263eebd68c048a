// Opening a document with the registered program, else the desktop's handler.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "DesktopShell.h"
#include "DocFileFixture.h"
#include "master/MasterPaths.h"
#include "master/SoftInfo.h"
#include "mdlOpenFile.h"

using namespace ob;
using namespace ob::testing;

namespace {

// Checks which way a document is opened: by a program registered for its extension or, failing
// that, by the desktop. A recording shell stands in for the desktop and keeps the paths it was
// given, while a small script plays the registered program and writes down how it was called. Each
// test sets the registrations first, then calls OpenFile and looks at the script's output, the
// shell's paths and the prompts.
class OpenFileTest : public DocFileFixture {
protected:
    void SetUp() override
    {
        DocFileFixture::SetUp();
        shell = std::make_shared<RecordingDesktopShell>();
        SetDesktopShell(shell);
    }
    void TearDown() override
    {
        SetDesktopShell(nullptr);
        CloseSoftInfoDatabase();
        DocFileFixture::TearDown();
    }

    // Replaces the TXT registrations with the given programs, numbered from 9000 in list order.
    // The shared connection is closed before a second one edits the same file.
    void Programs(const QStringList& programs)
    {
        CloseSoftInfoDatabase();
        ASSERT_TRUE(QFileInfo(SoftInfoDatabasePath()).isFile()) << SoftInfoDatabasePath().toStdString();
        sql::Database db;
        db.open(SoftInfoDatabasePath());
        db.exec("DELETE FROM tSoftwareInfo WHERE FileExt = 'TXT'");
        int id = 9000;
        for (const QString& p : programs)
            db.exec("INSERT INTO tSoftwareInfo (ID, Enabled, FileExt, SoftwareMaker, SoftwareName, SoftwareVersion, "
                    "FileName) VALUES (?, 1, 'TXT', '', 'rec', '', ?)",
                    {id++, p});
    }

    // A script that writes its argument count, its arguments and its folder.
    QString Recorder(const QString& out)
    {
        // The blank in the script's name also tests that the program path itself is not split.
        const QString path = tmp.path() + "/bin/record er.sh";
        QDir().mkpath(tmp.path() + "/bin");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes one line each for the argument count, the first argument and the working folder.
        // The output path stands in single quotes, so it must not contain one.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > '%1'\n").arg(out).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // The program runs on its own, so its output is polled for up to five seconds. Fewer than
    // three lines means it is still writing; on timeout the empty list fails the caller's size
    // check.
    static QStringList WaitForLines(const QString& path)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) {
                const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
                if (lines.size() >= 3)
                    return lines;
            }
            QThread::msleep(20);
        }
        return {};
    }

    std::shared_ptr<RecordingDesktopShell> shell;
};

} // namespace

TEST_F(OpenFileTest, RegisteredProgramGetsThePathAsOneArgumentInTheDocumentsFolder)
{
    const QString doc = folder + "/MEET/ORG/a b; c.txt";
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString out = tmp.path() + "/args.txt";
    // The first program does not exist and must be passed over for the second.
    Programs({tmp.path() + "/deleted.sh", Recorder(out)});
    EXPECT_TRUE(mdlOpenFile::OpenFile(doc));
    const QStringList lines = WaitForLines(out);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], QFileInfo(doc).absoluteFilePath());
    // Both sides are resolved, as the script may report the temporary folder through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(lines[2]).canonicalFilePath(), QFileInfo(folder + "/MEET/ORG").canonicalFilePath());
    EXPECT_TRUE(shell->openedPaths.empty());
}

TEST_F(OpenFileTest, WithoutAUsableProgramTheDesktopOpensTheFile)
{
    const QString doc = folder + "/MEET/ORG/x.txt";
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A registered entry that is no executable is not run.
    const QString plain = tmp.path() + "/not-a-program.txt";
    QFile p(plain);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.close();
    Programs({plain});
    shell->answer = true;
    EXPECT_TRUE(mdlOpenFile::OpenFile(doc));
    ASSERT_EQ(shell->openedPaths.size(), 1u);
    EXPECT_EQ(shell->openedPaths[0], QFileInfo(doc).absoluteFilePath());
    EXPECT_TRUE(prompts->shown.empty());

    // The desktop refusing is shown as the shell's error.
    shell->answer = false;
    EXPECT_FALSE(mdlOpenFile::OpenFile(doc));
    ASSERT_EQ(prompts->shown.size(), 1u);

    // A folder or a missing file opens nothing, silently.
    EXPECT_FALSE(mdlOpenFile::OpenFile(folder + "/MEET"));
    EXPECT_FALSE(mdlOpenFile::OpenFile(folder + "/MEET/none.txt"));
    EXPECT_EQ(prompts->shown.size(), 1u);
    // Two paths come from the granted and the refused attempt; the folder and the missing file add
    // none.
    EXPECT_EQ(shell->openedPaths.size(), 2u);
}
