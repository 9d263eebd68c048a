#pragma once
// The window of a deliverable wizard around its pages: the page stack, the
// button row, Back, キャンセル / 完了 and Esc by page, the close box, the run on
// the progress page and the finish page's log. The export and both import
// wizards derive from it and add their pages and the steps between them.

#include <QDialog>

#include <functional>

#include "WizardFrame.h"

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace ob {

struct WizardProgressView;

class WizardForm : public QDialog {
public:
    // The page shown, 1 to the last.
    int CurrentPage() const;

    // キャンセル / 完了 and Esc are one: each page decides.
    void reject() override;

protected:
    // The progress page is the one before the last.
    WizardForm(const char* objectName, int lastPage, QWidget* parent);

    int lastPage() const { return lastPage_; }
    // Appends a page with its heading to the stack.
    void addPage(int page, const QString& heading, QWidget* content);
    // The progress page's content, bound to the run's view.
    QWidget* progressContent(const QString& text, WizardProgressView* view);
    // Lays out the button row below the pages and binds its buttons.
    void addButtonRow();
    // Sizes the form to its client size in twips once the texts are set.
    void sizeForm(int widthTwips, int heightTwips);

    virtual void showPage(int page) = 0;
    virtual void nextClicked() = 0;
    virtual void backClicked() { goBack(); }
    // Asks the run to stop (its own question follows).
    virtual void cancelRun() = 0;
    // The question of the close box before a run.
    virtual QString closeQuestion() const = 0;
    // 完了 on the last page, before the form closes: the finish page's choices.
    virtual void finishChosen() {}
    // A close the user confirmed, before the form closes.
    virtual void closeConfirmed() {}
    // The close box on the last page closes without a question.
    virtual bool lastPageClosesQuietly() const { return false; }

    // Back from a page before the run; true when the page changed.
    bool goBack();
    // Next is live: enabled, shown and no run going.
    bool nextLive() const;
    // Clears the progress page, runs run with the form counted as running
    // (the wait cursor over it when asked) and turns to the last page.
    void runOnProgressPage(const std::function<void()>& run, bool waitCursor);
    // The last page: 完了 for キャンセル and the run's log.
    void showFinish(QPlainTextEdit* log, const QString& text);

    void closeEvent(QCloseEvent* event) override;
    // Return that no control of the page took: on a button it presses that
    // button, elsewhere it moves on as 次へ does (the wizard has no default
    // button, so QDialog alone would drop it).
    void keyPressEvent(QKeyEvent* event) override;

    QStackedWidget* pages_;
    QPushButton* cmdBack_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    WizardProgress progress_;
    bool running_ = false;  // the run is on the progress page
    bool finished_ = false; // the form may close without a question

private:
    void cancelClicked();

    int lastPage_;
    WizardButtons buttons_;
};

} // namespace ob
