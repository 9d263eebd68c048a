#pragma once
// "提出データ読み込みウィザード": six pages from the choice of a deliverable's
// index file to the report of the new project. The pages bind widgets to
// CImportWizard and the wizard rules; the run itself is CImportXML, with
// this form's wizard as its owner.

#include "CImportWizard.h"
#include "ImportWizardForm.h"
#include "ImportWizardSteps.h"
#include "mdlImportWizard.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace ob {

class frmImportXML : public ImportWizardForm {
public:
    explicit frmImportXML(QWidget* parent = nullptr);
    ~frmImportXML() override;

    CImportWizard& Wizard() { return wizard_; }
    bool Canceled() const { return wizard_.Canceled(); }
    QString FolderSaveTo() const { return wizard_.FolderSaveTo; }
    // True when the run made the project (its index.dt stands in FolderSaveTo).
    bool Imported() const { return !wizard_.FileName.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pageStart();
    QWidget* pageIndex();
    QWidget* pageSave();
    QWidget* pageConfirm();

    void showPage(int page) override;
    void nextClicked() override;
    void cancelRun() override { wizard_.SetCanceled(true); }
    QString closeQuestion() const override { return ImportCloseQuestionText(); }
    // A cancelled wizard names no project.
    void closeConfirmed() override { wizard_.SetCanceled(true); }
    void selectIndexFile();
    bool checkIndexFile(const QString& path);
    void chooseSaveFolder();
    void saveToChanged();
    void showDriveInfo(const QString& path);

    CImportWizard wizard_;
    IndexLabels labels_;

    QLineEdit* txtIndexCXML_;
    QPushButton* cmdSelect_;
    QLabel* lblValue_[5];
    QLineEdit* txtSaveTo_;
    QPushButton* cmdSaveTo_;
    QLabel* lblMediaTypeValue_;
    QLabel* lblMediaFreeValue_;
};

} // namespace ob
