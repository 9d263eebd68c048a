#pragma once
// "提出データ作成ウィザード": eight pages from the choice of the project to the
// finished deliverable. The pages bind widgets to CExportWizard and the
// wizard rules; the run itself is CExportXML, with this form's wizard as its
// owner.

#include "CExportWizard.h"
#include "WizardForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ob {

class frmExportXML : public WizardForm {
public:
    explicit frmExportXML(QWidget* parent = nullptr);
    ~frmExportXML() override;

    QString CurrentEditOBFile() const { return wizard_.CurrentEditOBFile; }
    void SetCurrentEditOBFile(const QString& path) { wizard_.CurrentEditOBFile = path; }
    QString CurrentEditGXFile() const { return wizard_.CurrentEditGXFile; }
    void SetCurrentEditGXFile(const QString& path) { wizard_.CurrentEditGXFile = path; }
    qint32 Portal() const { return wizard_.Portal; }
    void SetPortal(qint32 value) { wizard_.Portal = value; }

    // Sets up the project page; false only when, with Portal, the open
    // project cannot be exported.
    bool Initialize();

    CExportWizard& Wizard() { return wizard_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPage(int page);
    QWidget* pageStart();
    QWidget* pageProject();
    QWidget* pageFiles();
    QWidget* pageSave();
    QWidget* pageDivide();
    QWidget* pageConfirm();
    QWidget* pageProgress();
    QWidget* pageFinish();

    void showPage(int page) override;
    void nextClicked() override;
    void backClicked() override;
    void cancelRun() override { wizard_.SetCanceled(true); }
    QString closeQuestion() const override { return CloseQuestionText(); }
    // 完了 keeps the open-folder choice and opens the deliverable's folder.
    void finishChosen() override;
    bool lastPageClosesQuietly() const override { return true; }
    void kojiOptionClicked(int index);
    void chooseProject();
    bool loadProject(const QString& file);
    void chooseSaveFolder();
    void saveToChanged();
    void showMediaInfo(const QString& path);
    void showNeededSpace();
    void takeMediaInfoText();
    void divideOptionClicked(int index);
    void divideMethodChosen(int index);
    void advancedDivide();
    void focusNext();
    IncludeChoice include() const;
    bool fixedDisk() const;

    CExportWizard wizard_;
    QString chosenFile_; // the file the project chooser gave
    bool initializing_ = false;

    QRadioButton* optKoji_[2];
    QLineEdit* txtKojiFile_;
    QPushButton* cmdKojiSel_;
    QLabel* lblKojiExplain_[2];
    QLabel* lblKojiNameValue_;
    QLabel* lblKojiPlaceValue_;
    QLabel* lblKokiBeginValue_;
    QLabel* lblKokiEndValue_;
    QLabel* lblKojiNote_;

    QCheckBox* chkInclude_[8];
    QCheckBox* chkStyleSheet_;
    QCheckBox* chkStyleSheetEx_;
    QLabel* lblStyleSheetInfo_;

    QLineEdit* txtSaveTo_;
    QPushButton* cmdSaveTo_;
    QLabel* lblMediaTypeValue_;
    QLabel* lblMediaFreeValue_;
    QLabel* lblMediaNeedValue_;
    QLabel* lblMediaInfo_;
    QLineEdit* txtMediaInfo_;

    QRadioButton* optDivide_[2];
    QLabel* lblDivide_;
    QComboBox* cboDivide_;
    QPushButton* cmdDivide_;

    QPlainTextEdit* txtConfirm_;
    QPlainTextEdit* txtFinish_;
    QCheckBox* chkFolderOpen_;
};

} // namespace ob
