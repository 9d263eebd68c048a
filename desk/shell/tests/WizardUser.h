// Plays the user at a wizard of the main program's components, page by page:
// the export wizard's steps by default.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

namespace obtest {

inline QWidget* wizard(const QString& form = QStringLiteral("frmExportXML"))
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == form ? modal : nullptr;
}

inline int pageOf(QWidget* w)
{
    auto* stack = w->findChild<QStackedWidget*>(QStringLiteral("tabWizard"));
    return stack ? stack->currentIndex() + 1 : 0;
}

inline void press(QWidget* w, const char* name)
{
    if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->click();
}

// Plays the user at the wizard: each page's action once, from a timer, so
// that the modal wizard of the component runs as it does for a user.
class WizardUser {
public:
    // form: the wizard's object name; runningPage: the page of its run, left
    // to the run.
    explicit WizardUser(QString form = QStringLiteral("frmExportXML"), int runningPage = 7)
        : form_(std::move(form)), runningPage_(runningPage)
    {
    }
    virtual ~WizardUser() = default;
    std::function<void(QWidget*, int)> onPage; // extra actions before a page's button
    // On the run's page whenever the run lets events through.
    std::function<void(QWidget*)> duringRun;
    // The page timer's interval in milliseconds and how many of its ticks a
    // page may stay before the user gives up.
    int interval = 5;
    int patience = 400;
    QString saveFolder;
    QString finishText;
    QList<int> pagesSeen;
    int stuckAt = 0;

    void start()
    {
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
        if (!duringRun)
            return;
        // The run starts inside the page timer's own call, which Qt does not
        // enter again: a second timer, run at every pass of the event loop,
        // plays the user during the run.
        runTimer_.setInterval(0);
        QObject::connect(&runTimer_, &QTimer::timeout, [this] {
            QWidget* w = wizard(form_);
            if (w && pageOf(w) == runningPage_)
                duringRun(w);
        });
        runTimer_.start();
    }

protected:
    // The page's own step, after onPage: the export's.
    virtual void step(QWidget* w, int page)
    {
        if (page == 4)
            w->findChild<QLineEdit*>(QStringLiteral("txtSaveTo"))->setText(saveFolder);
        if (page == 5)
            press(w, "optDivide0");
        if (page == 8) {
            finishText = w->findChild<QPlainTextEdit*>(QStringLiteral("txtFinish"))->toPlainText();
            press(w, "cmdCancel");
        } else {
            press(w, "cmdNext");
        }
    }

private:
    void tick()
    {
        QWidget* w = wizard(form_);
        if (!w || busy_)
            return;
        const int page = pageOf(w);
        if (page == runningPage_)
            return;
        if (page == last_) {
            // A page that does not move on: give up rather than hang.
            if (++stuck_ > patience) {
                stuckAt = page;
                static_cast<QDialog*>(w)->done(0);
                timer_.stop();
            }
            return;
        }
        stuck_ = 0;
        last_ = page;
        pagesSeen << page;
        busy_ = true;
        if (onPage)
            onPage(w, page);
        if (wizard(form_) == w && pageOf(w) == page)
            step(w, page);
        busy_ = false;
    }

    QString form_;
    int runningPage_;
    QTimer timer_;
    QTimer runTimer_;
    bool busy_ = false;
    int last_ = 0;
    int stuck_ = 0;
};

} // namespace obtest
