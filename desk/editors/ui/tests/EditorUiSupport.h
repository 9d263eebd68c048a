#pragma once
// Shared helpers of the editor window tests: a fixture project, modal
// dialogs answered from a timer, and renders to PNG for a look.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "PromptService.h"
#include "basRegCtrl2.h"
#include "master/MasterDatabase.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"
#include "text/mdlStringConv.h"

namespace ob::test {

// Runs action on the next modal dialog that shows, polled until it does or
// the bound has passed; then the test fails instead of waiting for ever.
inline void whenModal(std::function<void(QWidget*)> action, int boundMs = 30000)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, clock, boundMs] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool shown = modal && modal->isVisible();
        if (!shown && clock->elapsed() <= boundMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (shown)
            action(modal);
        else
            ADD_FAILURE() << "no modal dialog showed";
    });
    timer->start();
}

// Ends a modal dialog that its action should have closed and did not, so
// that the test fails instead of waiting for ever.
inline void closeIfStillShown(QDialog* dialog, const char* what)
{
    if (!dialog->isVisible())
        return;
    ADD_FAILURE() << what << " left the dialog open";
    dialog->reject();
}

// Makes w the active window and waits until it is (focus checks need it,
// and a loaded machine can be slow to deliver the activation).
inline void activate(QWidget* w)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w, 2000);
}

// Saves the widget's picture where the build keeps test output.
inline void render(QWidget* w, const QString& name)
{
    const QString folder = QDir::currentPath() + QStringLiteral("/editor-renders");
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct ProjectFixture {
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();

    ProjectFixture(int drawingS = 5, int drawingF = 6)
    {
        SetPromptService(prompts);
        // A per-user data folder of its own: the histories the dialogs write
        // stay in the test's folder.
        setenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit().constData(), 1);
        WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QString::fromLocal8Bit(std::getenv("OB_APP_DIR")));
        ResetAppCommonCache();
        mdlDBAccess::InitDatabaseEngine(false);
        mdlStringConv::CreateStringConverter();
        const QString folder = dir.path() + QStringLiteral("/p");
        mdlDBAccess::CreateProjectFolders(folder);
        mdlDBAccess::OpenProject(folder);
        GuidelineSettings g = mdlDBAccess::GetGuidelineSettings();
        g.DrawingS = drawingS;
        g.DrawingF = drawingF;
        mdlDBAccess::SetGuidelineSettings(g);
    }
    ~ProjectFixture()
    {
        mdlDBAccess::CloseProject();
        mdlDBAccess::ResetDatabaseState();
        SetPromptService(nullptr);
    }
    sql::Database& db() { return *mdlDBAccess::ProjectDatabase(); }
};

} // namespace ob::test
