#pragma once
// What both import wizards (the deliverable's and the photos') do alike
// around their pages: the confirmation and finish pages, the cancel button
// by page, the close box, and the Enter key and focus of their two text boxes.

#include <QString>

#include <functional>

class QCheckBox;
class QCloseEvent;
class QDialog;
class QEvent;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace ob {

class IImportOwner;

// Page 4: the introduction, the read-only summary and the closing line.
QWidget* ImportConfirmPage(const QString& intro, QWidget* parent, QPlainTextEdit** summary);
// The last page: "詳細(&D):", the read-only log and the open-the-result box.
QWidget* ImportFinishPage(QWidget* parent, QPlainTextEdit** log, QCheckBox** openThisFile);

// The state of a wizard that the cancel button and the close box look at.
struct ImportWizardState {
    bool finished = false; // the form may close without a question
    bool running = false;  // the run is on the progress page
};

// キャンセル / 完了 by page: on the last page the open-the-result choice is
// stored and the form closes; on the progress page the run's cancel request
// is raised; on any other page the form is closed (the close box asks).
void ImportWizardCancel(QDialog* form, int page, int lastPage, ImportWizardState& state, QCheckBox* openThisFile,
                        IImportOwner& owner);
// The close box: during a run it raises the run's cancel request, before a
// run it asks question (No keeps the form); a confirmed close cancels the owner
// when cancelOwner is set, so that the wizard names no project.
void ImportWizardCloseEvent(QDialog* form, QCloseEvent* event, ImportWizardState& state, IImportOwner& owner,
                            const QString& question, bool cancelOwner);

// The Enter key in the file box or the save-folder box runs its action
// without a beep; the file box selects its whole text on focus. True when the
// event was taken.
bool ImportWizardBoxKeys(QObject* watched, QEvent* event, QLineEdit* fileBox, const std::function<void()>& fileEnter,
                         QLineEdit* saveBox, const std::function<void()>& saveEnter);

// The folder browser over form for the save-folder box; a chosen folder goes
// into the box and is answered (empty when cancelled).
QString ChooseImportSaveFolder(QWidget* form, QLineEdit* saveBox);

} // namespace ob
