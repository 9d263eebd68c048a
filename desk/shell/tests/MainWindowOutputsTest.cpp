// The delivery note, the software table and the mail from the running main
// window, each reached through its tool command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "DesktopShell.h"
#include "DocumentList.h"
#include "IProjectDatabase.h"
#include "PromptService.h"
#include "basMSComctlLib.h"
#include "basRegCtrl2.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "master/MasterPaths.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"

namespace {

using namespace ob;

QString makeProject(const QString& parent)
{
    const QString folder = parent + QStringLiteral("/護岸工事");
    for (const QString& sub : mdlDBAccess::ProjectSubFolders())
        QDir().mkpath(folder + QLatin1Char('/') + sub);
    const QString index = folder + QStringLiteral("/index.dt");
    QFile::copy(AppPath() + QStringLiteral("/index.tpl"), index);
    QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), folder + QStringLiteral("/photo.dt"));
    QFile::setPermissions(index, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(folder + QStringLiteral("/photo.dt"), QFile::ReadOwner | QFile::WriteOwner);
    GuidelineSettings codes;
    codes.IndexC = 7;
    codes.Photo = 5;
    codes.Drawing = codes.DrawingS = codes.DrawingF = 6;
    sql::Database db;
    db.open(index, sql::Database::Mode::ReadWrite);
    db.exec(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
    db.exec(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?)"), {codes.toBytes()});
    db.exec(QStringLiteral("DELETE FROM tKOJI"));
    db.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiName, KojiRosen, CompName, OrderChargeEmail) VALUES"
                           " (1, '護岸工事', '一級河川', '山田建設', 'tanto@example.jp')"));
    db.exec(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, ZumenNo, ZumenName, ZumenFileName, vno)"
                           " VALUES (1, '1', '平面図', 'a.p21', 1)"));
    QFile f(folder + QStringLiteral("/DRAWINGS/a.p21"));
    f.open(QIODevice::WriteOnly);
    f.write("p21");
    return folder;
}

struct MainWindowOutputs : ::testing::Test {
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<RecordingDesktopShell> shell = std::make_shared<RecordingDesktopShell>();
    std::unique_ptr<frmMain> window;
    QString project;

    void SetUp() override
    {
        SetPromptService(prompts);
        shell->answer = true;
        SetDesktopShell(shell);
        WriteSetting(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), 0);
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->show();
        project = makeProject(dir.path());
        window->OpenProjectFolder(project);
        ASSERT_EQ(window->ProjectOpen(), 1);
    }
    void TearDown() override
    {
        window->close();
        window.reset();
        SetDesktopShell(nullptr);
        SetPromptService(nullptr);
    }
    void run(const QString& key)
    {
        QAction* tool = window->Tool(key);
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isEnabled()) << key.toStdString();
        window->Dispatcher().ToolClick(key);
        window->Dispatcher().DispatchToolKey();
    }
};

} // namespace

TEST_F(MainWindowOutputs, DeliveryNoteIsWrittenAndOpened)
{
    run(QStringLiteral("TOOL_STATEMENT"));
    const QString note = project + QStringLiteral("/工事納品書.xlsx");
    EXPECT_TRUE(QFileInfo(note).isFile());
    ASSERT_EQ(shell->openedPaths.size(), 1u);
    EXPECT_EQ(shell->openedPaths[0], note);
}

TEST_F(MainWindowOutputs, SoftwareTableAddsARow)
{
    int step = 0;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (step == 0 && modal->objectName() == QLatin1String("frmAppLinkList")) {
            step = 1;
            // Clicked from a fresh timer: the entry dialog's loop runs outside this slot.
            QTimer::singleShot(0, modal->findChild<QPushButton*>(QStringLiteral("cmdAdd")), &QPushButton::click);
        } else if (step == 1 && modal->objectName() == QLatin1String("frmAppLinkEdit")) {
            step = 2;
            modal->findChild<QLineEdit*>(QStringLiteral("txtFileExt"))->setText(QStringLiteral("JWW"));
            modal->findChild<QLineEdit*>(QStringLiteral("txtSoftwareName"))->setText(QStringLiteral("JW_CAD"));
            modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        } else if (step == 2 && modal->objectName() == QLatin1String("frmAppLinkList")) {
            step = 3;
            modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }
    });
    user.start();
    run(QStringLiteral("TOOL_SOFTINFO"));
    user.stop();
    EXPECT_EQ(step, 3);
    sql::Database db;
    db.open(SoftInfoDatabasePath(), sql::Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SoftwareName FROM tSoftwareInfo WHERE FileExt = 'JWW'")).toString(),
              QStringLiteral("JW_CAD"));
}

TEST_F(MainWindowOutputs, MailOfTheSelectedDrawingGoesToTheMailProgram)
{
    const QString bin = dir.path() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    const QString record = dir.path() + QStringLiteral("/args");
    {
        QFile f(bin + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\n").arg(record).toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    ASSERT_TRUE(window->SelectTreeNode(QStringLiteral("drawings")));
    DocumentList* list = window->DocumentView();
    // The tree click is processed from a short timer.
    for (int i = 0; i < 100 && list->topLevelItemCount() == 0; ++i)
        QTest::qWait(5);
    ASSERT_GE(list->topLevelItemCount(), 1);
    list->topLevelItem(0)->setSelected(true);
    run(QStringLiteral("FILE_SENDMAIL"));
    qputenv("PATH", oldPath);
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0), Qt::SkipEmptyParts);
    ASSERT_GE(args.size(), 6);
    EXPECT_EQ(args[1], QStringLiteral("発注図情報を送ります"));
    EXPECT_TRUE(args.contains(project + QStringLiteral("/DRAWINGS/a.p21")));
    EXPECT_EQ(args.back(), QStringLiteral("tanto@example.jp"));
}
