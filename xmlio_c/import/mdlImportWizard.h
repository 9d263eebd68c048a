#pragma once
// The import wizard's rules that need no window: the index-file check and its
// labels, the save-folder test and proposal, and the texts of the pages and
// the report.

#include <QString>

namespace ob {

// Caption of the wizard, also the title of its messages.
QString ImportWizardCaption();

constexpr int kImportWizardPages = 6;

// Back and Next as a page shows them when it becomes active (pages 1 to 6).
struct ImportPageButtons {
    bool backVisible = true;
    bool nextVisible = true;
};
ImportPageButtons ImportButtonsOfPage(int page);

// The labels of the index-file page.
struct IndexLabels {
    QString number;
    QString name;
    QString orderer;
    QString contractor;
    QString software;
};

// Tests the chosen index file and reads its labels (each only when its
// elements are present, in the older vocabulary for both editions). Refusals
// are shown (exclamation icon, the wizard's caption).
bool CheckIndexFile(const QString& path, IndexLabels* labels);

// Tests the typed save folder of a new project: dead runs' staging folders
// are cleared first; refusals are shown, a missing folder is offered for
// creation, each in a box titled caption; a folder that cannot be made is
// told with the reason. Shared by both import wizards.
bool CheckSaveFolder(const QString& typed, const QString& caption = ImportWizardCaption());

// The proposal for a new project named name ("工事" when empty): the stored
// last folder when it exists, else the data folder's "工事データ"; then the
// first of base/name, base/name1, base/name2 ... that does not exist, the
// name cut between characters so that each stays within a folder name's
// 255 bytes.
QString ProposeImportFolder(const QString& name);
// The same below a given base folder.
QString ProposeImportFolderIn(const QString& base, const QString& name);

// The file dialog's first folder: the removable-media folder of the user
// (/media/<user> or /run/media/<user>) when there is one, else home.
QString IndexFileStartFolder();
// The file dialog's two filters.
QString IndexFileFilter();

// Page 4's text.
QString ImportConfirmationText(const IndexLabels& labels, const QString& indexFile, const QString& saveTo);

// The run's cancel question and its answer line.
QString ImportCancelQuestionText();
QString ImportUserCancelledText();
QString ImportCloseQuestionText();

// What the last page tells after a run.
struct ImportOutcome {
    bool ran = false;         // false: cancelled before the run started
    bool ok = false;          // the driver returned True
    bool cutString = false;   // a text over 255 characters was cut
    bool unreadFile = false;  // a management file could not be read
    QString log;              // the findings, each after a line break
    QString taken;            // what the values lost to the character rule (ValueIntake::notice)
};
QString ImportReportText(const ImportOutcome& outcome);

} // namespace ob
