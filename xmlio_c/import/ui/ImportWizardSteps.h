#pragma once
// What both import wizards (the deliverable's and the photos') do alike
// around their pages: the confirmation and finish pages, and the Enter key and
// focus of their two text boxes. Their window is ImportWizardForm.

#include <QString>

#include <functional>

class QCheckBox;
class QEvent;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace ob {

// Page 4: the introduction, the read-only summary and the closing line.
QWidget* ImportConfirmPage(const QString& intro, QWidget* parent, QPlainTextEdit** summary);
// The last page: "詳細(&D):", the read-only log and the open-the-result box.
QWidget* ImportFinishPage(QWidget* parent, QPlainTextEdit** log, QCheckBox** openThisFile);

// The Enter key in the file box or the save-folder box runs its action
// without a beep; the file box selects its whole text on focus. True when the
// event was taken.
bool ImportWizardBoxKeys(QObject* watched, QEvent* event, QLineEdit* fileBox, const std::function<void()>& fileEnter,
                         QLineEdit* saveBox, const std::function<void()>& saveEnter);

// The folder browser over form for the save-folder box; a chosen folder goes
// into the box and is answered (empty when cancelled).
QString ChooseImportSaveFolder(QWidget* form, QLineEdit* saveBox);

} // namespace ob
