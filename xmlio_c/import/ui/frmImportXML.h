#pragma once
// "提出データ読み込みウィザード": six pages from the choice of a deliverable's
// index file to the report of the new project. The pages bind widgets to
// CImportWizard and the wizard rules; the run itself is CImportXML, with
// this form's wizard as its owner.

#include <QDialog>

#include "CImportWizard.h"
#include "ImportWizardSteps.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace ob {

class frmImportXML : public QDialog {
public:
    explicit frmImportXML(QWidget* parent = nullptr);
    ~frmImportXML() override;

    CImportWizard& Wizard() { return wizard_; }
    bool Canceled() const { return wizard_.Canceled(); }
    QString FolderSaveTo() const { return wizard_.FolderSaveTo; }
    // True when the run made the project (its index.dt stands in FolderSaveTo).
    bool Imported() const { return !wizard_.FileName.isEmpty(); }
    // The page shown, 1 to 6.
    int CurrentPage() const;

    // キャンセル / 完了 and Esc.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pageStart();
    QWidget* pageIndex();
    QWidget* pageSave();
    QWidget* pageConfirm();
    QWidget* pageFinish();

    void showPage(int page);
    void nextClicked();
    void backClicked();
    void cancelClicked();
    void selectIndexFile();
    bool checkIndexFile(const QString& path);
    void chooseSaveFolder();
    void saveToChanged();
    void showDriveInfo(const QString& path);

    CImportWizard wizard_;
    IndexLabels labels_;
    QString lastFolder_; // of the previous file choice
    ImportWizardState state_;

    QStackedWidget* pages_;
    QPushButton* cmdBack_;
    QPushButton* cmdNext_;
    QPushButton* cmdCancel_;

    QLineEdit* txtIndexCXML_;
    QPushButton* cmdSelect_;
    QLabel* lblValue_[5];
    QLineEdit* txtSaveTo_;
    QPushButton* cmdSaveTo_;
    QLabel* lblMediaTypeValue_;
    QLabel* lblMediaFreeValue_;
    QPlainTextEdit* txtConfirm_;
    QLabel* lblStatus1_;
    QLabel* lblStatus2_;
    QProgressBar* pbrStatus_;
    QPlainTextEdit* txtFinish_;
    QCheckBox* chkOpenThisFile_;
};

} // namespace ob
