// Opening a file through the desktop: nothing waits for the opener, and its
// answer decides, whenever it comes, so a desktop with no program for the
// file is told apart from one that opened it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include "DesktopShell.h"
#include "PromptService.h"
#include "QtDesktopShell.h"
#include "QtPromptService.h"
#include "basShell.h"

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

// Lets events run until done() holds or a bound far beyond a loaded machine's
// needs has passed; whether it holds.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 30000)
            return done();
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool openersRunning()
{
    return !QCoreApplication::instance()->findChildren<QProcess*>().isEmpty();
}

// A fake xdg-open first on PATH: it writes its argument to record, waits for
// the file gate to appear (when given) and ends with exitCode.
struct FakeOpener {
    QTemporaryDir dir;
    QString bin = dir.filePath("bin");
    QByteArray path = qgetenv("PATH");

    FakeOpener()
    {
        QDir().mkpath(bin);
        qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    }
    ~FakeOpener() { qputenv("PATH", path); }
    void answer(const QString& record, int exitCode, const QString& beforeTheEnd = {})
    {
        writeFile(bin + "/xdg-open",
                  QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2exit %3\n")
                      .arg(record, beforeTheEnd, QString::number(exitCode))
                      .toUtf8(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

} // namespace

TEST(QtDesktopShell, OpeningAFileAnswersWhatTheOpenerFound)
{
    FakeOpener opener;
    const QString file = opener.dir.filePath("工事納品書.xlsx");
    writeFile(file, "x");

    // xdg-open ends with 3 when no tool for the file type is found and with 4
    // when the action failed.
    const struct {
        int exitCode;
        bool noProgram;
    } cases[] = {{0, false}, {3, true}, {4, true}};
    ob::QtDesktopShell shell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        const QString record = opener.dir.filePath(QStringLiteral("args%1").arg(c.exitCode));
        opener.answer(record, c.exitCode);
        int told = 0;
        EXPECT_TRUE(shell.OpenPath(file, [&] { ++told; }));
        ASSERT_TRUE(waitFor([] { return !openersRunning(); }));
        EXPECT_EQ(told, c.noProgram ? 1 : 0);
        QFile args(record);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(args.readAll()), file);
    }
    EXPECT_FALSE(shell.OpenPath(opener.dir.filePath("missing.xlsx")));
    // No opener at all: refused at once.
    qputenv("PATH", QFile::encodeName(opener.dir.filePath("empty")));
    EXPECT_FALSE(shell.OpenPath(file));
}

// A loaded desktop's opener takes seconds to find that it has no program:
// the caller goes on at once, and the user still hears where the file was
// saved when the answer comes.
TEST(QtDesktopShell, ASavedFileTheOpenerRefusesLateIsToldWhereItIs)
{
    FakeOpener opener;
    const QString file = opener.dir.filePath("工事納品書.xlsx");
    writeFile(file, "x");
    const QString ended = opener.dir.filePath("ended");
    opener.answer(opener.dir.filePath("args"), 3, QStringLiteral("sleep 5\ntouch '%1'\n").arg(ended));
    auto prompts = std::make_shared<ob::ScriptedPromptService>();
    ob::SetPromptService(prompts);
    ob::InstallQtDesktopShell();

    EXPECT_TRUE(ob::OpenSavedFile(file));
    EXPECT_FALSE(QFile::exists(ended)) << "the call waited for the opener";
    EXPECT_TRUE(prompts->shown.empty());
    EXPECT_TRUE(waitFor([&] { return !prompts->shown.empty(); }));
    EXPECT_TRUE(QFile::exists(ended));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, "次の場所に保存しました。\r\n\r\n" + file
                                          + "\r\n\r\nこれを開くプログラムが見つからないため、開くことができませんでした。");
    EXPECT_EQ(prompts->shown[0].icon(), ob::vbInformation);
    // It goes over the main window, whatever the user turned to meanwhile.
    EXPECT_TRUE(prompts->shown[0].late);

    ob::SetDesktopShell(nullptr);
    ob::SetPromptService(nullptr);
}

// The late "no program" answer reaches the user whatever was done while the
// opener searched: its box stands over the main window, never over a menu
// that has closed or over nothing, where it would hold the program hidden.
TEST(QtDesktopShell, ALateNoProgramStandsOverTheMainWindow)
{
    FakeOpener opener;
    const QString file = opener.dir.filePath("平面図.sfc");
    writeFile(file, "x");
    ob::InstallQtPromptService();
    ob::InstallQtDesktopShell();
    QMainWindow main;
    main.setWindowTitle("main");
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(waitFor([&] { return main.isActiveWindow(); }));

    // A window of the program the user turned to while the opener searched,
    // still open and active when the answer comes.
    std::unique_ptr<QWidget> tool;
    const struct {
        const char* what;
        std::function<void()> meanwhile;
    } cases[] = {
        {"a menu opened and closed",
         [&] {
             QMenu menu(&main);
             menu.addAction("データ");
             menu.popup(main.mapToGlobal(QPoint(20, 20)));
             ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }));
             menu.close();
         }},
        {"another window active, then closed",
         [&] {
             QWidget other;
             other.setWindowTitle("other");
             other.show();
             other.activateWindow();
             ASSERT_TRUE(waitFor([&] { return other.isActiveWindow(); }));
             other.close();
         }},
        {"another window active and still open",
         [&] {
             tool = std::make_unique<QWidget>();
             tool->setWindowTitle("tool");
             tool->show();
             tool->activateWindow();
             ASSERT_TRUE(waitFor([&] { return tool->isActiveWindow(); }));
         }},
        {"the main window maximised, then minimised",
         [&] {
             main.showMaximized();
             main.showMinimized();
             ASSERT_TRUE(waitFor([&] { return main.isMinimized(); }));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString gate = opener.dir.filePath(QStringLiteral("gate%1").arg(++n));
        // The opener gives up waiting after the test's own bound, so that it
        // never outlives a test that failed before it wrote the gate.
        opener.answer(opener.dir.filePath("args"), 3,
                      QStringLiteral("end=$(($(date +%s) + 30))\n"
                                     "while [ ! -e '%1' ] && [ $(date +%s) -lt $end ]; do sleep 0.05; done\n")
                          .arg(gate));
        EXPECT_GT(ob::OpenFile(file, {}, {}, true), 32);
        c.meanwhile();

        bool seen = false;
        QPointer<QWidget> owner;
        bool shown = false;
        QString text;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            seen = true;
            owner = box->parentWidget();
            shown = box->isVisible();
            text = box->text();
            box->accept();
        });
        poll.start();
        writeFile(gate, "");
        ASSERT_TRUE(waitFor([&] { return seen; }));
        EXPECT_EQ(owner.data(), &main) << (owner ? owner->metaObject()->className() : "no owner");
        EXPECT_TRUE(shown);
        EXPECT_EQ(text, "指定されたファイル拡張子に関連付けられたアプリケーションがありません。");
        // The main window came up as it was before it went down.
        EXPECT_FALSE(main.isMinimized());
        EXPECT_EQ(main.isMaximized(), n == 4);
        ASSERT_TRUE(waitFor([] { return !openersRunning(); }));
        tool.reset();
    }
    ob::SetDesktopShell(nullptr);
    ob::SetPromptService(nullptr);
}
