// What the window tests of the shell share: letting queued events run, and a
// project made from the installed templates.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "sql/Sqlite.h"

#include "ProgressPace.h"
#include "WaitForState.h"
#include "mdlAppCommon.h"

namespace obtest {

// Lets timers and posted events run for ms milliseconds.
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs fn on the next visible modal window that matches as soon as it shows;
// seen, when given, records that it did. When none shows within the bound the
// test fails, and a modal window that stands then is closed, so that the test
// ends instead of waiting for ever.
inline void whenModalMatching(const QString& what, std::function<bool(QWidget*)> matches,
                              std::function<void(QWidget*)> fn, bool* seen = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, what, matches, fn, seen, clock] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !matches(modal)) {
            if (clock->elapsed() <= kStateBoundMs)
                return;
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window " << what.toStdString() << " showed; "
                          << (modal ? "closing '" + modal->windowTitle().toStdString() + "'" : std::string("none stands"));
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (modal)
                modal->close();
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (seen)
            *seen = true;
        fn(modal);
    });
    timer->start();
}

// The same for the modal window whose title is title.
inline void whenModal(const QString& title, std::function<void(QWidget*)> fn, bool* seen = nullptr)
{
    whenModalMatching(
        "'" + title + "'", [title](QWidget* w) { return w->windowTitle() == title; }, std::move(fn), seen);
}

// How long one modal window may stand before a guard closes it: longer than
// any wizard of these tests runs on a loaded machine, far below ctest's limit.
inline constexpr int kModalStandsMs = 120000;

// While it lives, a modal window that stands unanswered beyond the bound is
// closed and the test fails: a dialog that no step of the test answers ends
// the test instead of holding it until ctest's limit.
class ModalGuard {
public:
    explicit ModalGuard(int boundMs = kModalStandsMs)
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this, boundMs] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != standing_.data()) {
                standing_ = modal;
                clock_.start();
                return;
            }
            if (!modal || clock_.elapsed() <= boundMs)
                return;
            ADD_FAILURE() << "the modal window '" << modal->windowTitle().toStdString()
                          << "' stood unanswered; closing it";
            standing_ = nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        clock_.start();
        timer_.start();
    }

private:
    QTimer timer_;
    QPointer<QWidget> standing_;
    QElapsedTimer clock_;
};

// A project in parent/proj made from the installed templates, with its
// guideline codes (index code indexC) and one construction row.
// While it lives every check point of a run is a turn of the event loop, as
// on a slow machine: a user who acts in the middle of a short run is seen.
class EveryCheckPointATurn {
public:
    EveryCheckPointATurn()
    {
        ob::ProgressPace::SetClock([t = qint64(0)]() mutable { return t += ob::ProgressPace::kEventsMs; });
    }
    ~EveryCheckPointATurn() { ob::ProgressPace::SetClock({}); }
    EveryCheckPointATurn(const EveryCheckPointATurn&) = delete;
    EveryCheckPointATurn& operator=(const EveryCheckPointATurn&) = delete;
};

inline QString makeTemplateProject(const QString& parent, int indexC, const QStringList& subFolders)
{
    const QString folder = parent + "/proj";
    for (const QString& sub : subFolders)
        QDir().mkpath(folder + "/" + sub);
    QFile::copy(ob::AppPath() + "/index.tpl", folder + "/index.dt");
    QFile::copy(ob::AppPath() + "/photo.tpl", folder + "/photo.dt");
    QFile(folder + "/index.dt").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QFile(folder + "/photo.dt").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ob::sql::Database db;
    db.open(folder + "/index.dt");
    QByteArray record(32, '\0');
    const int codes[8] = {indexC, 0, 5, 0, 5, 5, 0, 0};
    for (int i = 0; i < 8; ++i)
        record[i * 4] = char(codes[i]);
    db.execScript("DELETE FROM tSYSOPTION WHERE DataType = 2");
    db.exec("INSERT INTO tSYSOPTION (ID, DataType, DataSource) VALUES (2, 2, ?1)", {record});
    db.execScript("DELETE FROM tKOJI; INSERT INTO tKOJI (ID, KojiName) VALUES (1, '河川改修工事')");
    return folder;
}

} // namespace obtest
