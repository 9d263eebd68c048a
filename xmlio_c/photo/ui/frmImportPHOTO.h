#pragma once
// "写真提出データ読み込みウィザード" and "Lumetra データ読み込みウィザード":
// six pages from the choice of a PHOTO.XML or Photo.gxd to the log of the
// run. The pages bind widgets to CImportPhotoWizard and the wizard rules; the
// run reports to the form's wizard as its owner.

#include <array>

#include "CImportPhotoWizard.h"
#include "ImportWizardForm.h"
#include "ImportWizardSteps.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace ob {

class frmImportPHOTO : public ImportWizardForm {
public:
    explicit frmImportPHOTO(int readType = 0, QWidget* parent = nullptr);
    ~frmImportPHOTO() override;

    // The open project's index.dt: when it exists the photos may replace or
    // join the project's own, else only a new project can be made.
    void SetCurrentKojiFile(const QString& path);
    QString CurrentKojiFile() const { return currentKojiFile_; }
    // Applies the captions of the kind when it changes.
    void SetReadType(int readType);
    int ReadType() const { return wizard_.ReadType(); }

    CImportPhotoWizard& Wizard() { return wizard_; }
    bool Canceled() const { return wizard_.Canceled(); }
    QString FolderSaveTo() const { return wizard_.FolderSaveTo; }
    QString MediaDir() const { return wizard_.MediaDir; }
    // The project a run wrote to, for the main window to open: the open
    // project after any run into it (so that it is read again), a new
    // project only when it was made; empty when no run started or a cancel
    // request was left unanswered.
    QString ResultFolder() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* pageStart();
    QWidget* pageSource();
    QWidget* pageSave();
    QWidget* pageConfirm();
    void applyCaptions();

    void showPage(int page) override;
    void nextClicked() override;
    void cancelRun() override { wizard_.SetCanceled(true); }
    QString closeQuestion() const override { return PhotoCloseQuestionText(wizard_.ReadType()); }
    void selectFile();
    bool checkSourceFile(const QString& path);
    void chooseSaveFolder();
    void saveToChanged();
    void optionChosen(int index);
    void updateMediaInfo(const QString& path);
    PhotoDestination destination() const;
    QString destinationFolder() const;

    CImportPhotoWizard wizard_;
    QString currentKojiFile_;
    PhotoInfoValues values_;
    bool ran_ = false;

    std::array<QLabel*, 6> titles_{};

    QLabel* lblWelcome_;
    QLabel* lblSourceSub_;
    QLabel* lblSourceText_;
    QLabel* lblFile_;
    QLineEdit* txtFileName_;
    QPushButton* cmdSelect_;
    QGroupBox* fraInfo_;
    std::array<QLabel*, 4> lblInfo_{};
    std::array<QLabel*, 4> lblInfoValue_{};
    std::array<QRadioButton*, 3> optKoji_{};
    QLabel* lblSaveSub_;
    QLabel* lblSaveText_;
    QLineEdit* txtSaveTo_;
    QPushButton* cmdSaveTo_;
    QLabel* lblMediaTypeValue_;
    QLabel* lblMediaNeedValue_;
    QCheckBox* chkImportKoji_;
    QLabel* lblConfirm_;
    QLabel* lblProgress_;
};

} // namespace ob
