/*
 * Runs a paged dialog whose derived class supplies the pages and the steps between them. Pages
 * count from 1 while the stack counts from 0, and the last two are the run and its finish page.
 * addButtonRow must come before sizeForm and runOnProgressPage, which use the layout and buttons
 * it makes, and the run also needs the widgets from progressContent. Cancel and Escape meet in
 * cancelClicked, which before the run leads on to closeEvent; running_ and finished_ tell that
 * handler whether to stop the run, ask or simply close.
 */
#include "WizardForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

#include "PacedStatusLines.h"

namespace ob {

WizardForm::WizardForm(const char* objectName, int lastPage, QWidget* parent) : QDialog(parent), lastPage_(lastPage)
{
    setObjectName(QString::fromLatin1(objectName));
    setModal(true);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("tabWizard"));
}

int WizardForm::CurrentPage() const { return pages_->currentIndex() + 1; }

void WizardForm::addPage(int page, const QString& heading, QWidget* content)
{
    pages_->addWidget(WizardPagePanel(page, lastPage_, heading, content, this));
}

QWidget* WizardForm::progressContent(const QString& text, WizardProgressView* view)
{
    return WizardProgressPage(text, this, view, &progress_);
}

void WizardForm::addButtonRow()
{
    buttons_ = AddWizardButtons(this, pages_);
    cmdBack_ = buttons_.back;
    cmdNext_ = buttons_.next;
    cmdCancel_ = buttons_.cancel;
    connect(cmdNext_, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(cmdBack_, &QPushButton::clicked, this, [this] { backClicked(); });
    connect(cmdCancel_, &QPushButton::clicked, this, &WizardForm::cancelClicked);
}

void WizardForm::sizeForm(int widthTwips, int heightTwips) { SizeWizard(this, buttons_, widthTwips, heightTwips); }

bool WizardForm::goBack()
{
    // With lastPage_ 6 the Back step works from pages 2 to 4: page 5 is the run and page 6 its
    // report.
    const int page = CurrentPage();
    // The run and its report cannot be undone.
    if (page <= 1 || page >= lastPage_ - 1 || running_)
        return false;
    showPage(page - 1);
    return true;
}

bool WizardForm::nextLive() const { return cmdNext_->isEnabled() && cmdNext_->isVisible() && !running_; }

void WizardForm::runOnProgressPage(const std::function<void()>& run, bool waitCursor)
{
    progress_.lines->Clear();
    progress_.bar->setValue(progress_.bar->minimum());
    cmdCancel_->setFocus();
    // Paints the cleared page at once, since run starts before control returns to the event loop.
    repaint();
    running_ = true;
    if (waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    run();
    // The lines tell where the run ended, and nothing of it comes later.
    progress_.lines->Flush();
    if (waitCursor)
        QApplication::restoreOverrideCursor();
    // Dropped before the page turns, so showPage already finds a form with no run going.
    running_ = false;
    showPage(lastPage_);
}

void WizardForm::showFinish(QPlainTextEdit* log, const QString& text)
{
    cmdCancel_->setText(QStringLiteral("完了(&F)"));
    log->setPlainText(text);
    cmdCancel_->setFocus();
}

void WizardForm::cancelClicked()
{
    // With lastPage_ 6, page 6 finishes, page 5 asks the run to stop, and pages 1 to 4 close
    // through closeEvent, which may ask first.
    const int page = CurrentPage();
    if (page == lastPage_) {
        finishChosen();
        finished_ = true;
        done(QDialog::Accepted);
    } else if (page == lastPage_ - 1) {
        cancelRun();
    } else {
        close();
    }
}

void WizardForm::reject() { cancelClicked(); }

void WizardForm::keyPressEvent(QKeyEvent* event)
{
    // Both Return and the keypad's Enter count, and the keypad modifier is masked out; with Shift,
    // Ctrl or Alt held the key goes to QDialog.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (button && isAncestorOf(button) && button->isEnabled() && button->isVisible())
        button->click();
    else if (nextLive())
        nextClicked();
}

void WizardForm::closeEvent(QCloseEvent* event)
{
    if (finished_ || (lastPageClosesQuietly() && CurrentPage() == lastPage_) || !isVisible()) {
        event->accept();
        // Ends through done with the result already set. QDialog's own closeEvent would call
        // reject, which here is cancelClicked and could call close again.
        QDialog::done(result());
        return;
    }
    // During the run the close box raises the run's own cancel request, as
    // キャンセル does.
    if (!WizardMayClose(this, running_, closeQuestion(), [this] { cancelRun(); })) {
        event->ignore();
        return;
    }
    event->accept();
    closeConfirmed();
    finished_ = true;
    QDialog::done(QDialog::Rejected);
}

} // namespace ob
