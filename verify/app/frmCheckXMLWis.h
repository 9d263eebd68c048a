#pragma once
// "提出データ チェック ウィザード": the checking program's one window. The user
// picks the index file of a delivered medium, chooses the management files
// and, for each, the guideline's rules or their own, and runs the check with
// progress and Cancel; the last page tells the outcome. The wizard is the
// run's owner: progress, status and the cancel question go through it.

#include <QWidget>

#include <array>
#include <memory>

#include "CCheckXML.h"
#include "check/ICheckOwner.h"
#include "check/files/ImageHeaderReader.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace ob {
class PacedStatusLines;
}

namespace ob::report {
class frmDataCheckReportTree;
}

namespace ob::verify {

// The construction name of the last index file read, for the result window.
QString& gstrKojiName();

// The finish page's text of a run: finished (or stopped), its findings, a
// file left unexamined, the finding the run stopped on.
QString FinishText(bool finished, int findings, bool leftUnchecked, const QString& stopReason);

class frmCheckXMLWis : public QWidget, public ICheckOwner {
    Q_OBJECT
public:
    // commandLine: the path of an index file, or empty.
    explicit frmCheckXMLWis(const QString& commandLine = {}, QWidget* parent = nullptr);
    ~frmCheckXMLWis() override;

    enum Page { kStart = 1, kSource, kTargets, kMethod, kConfirm, kProgress, kFinish };
    int ActivePage() const;
    void SelectPage(int page);

    QString DTDVersion() const { return {}; }
    QString DTDVersionPH() const { return dtdVersionPH_; }
    QString DTDVersionDS() const { return dtdVersionDS_; }
    QString DTDVersionDF() const { return dtdVersionDF_; }
    QString MediaDir() const { return mMediaDir_; }
    bool IsELCxml() const { return mIsELCxml_; }
    int KojiBeginDate() const { return mKojiBeginDate_; }
    int KojiEndDate() const { return mKojiEndDate_; }
    const CCheckXML* LastRun() const { return mCheckXML_.get(); }

    bool ReadIndexFile(const QString& path);
    // The result window of the last run, modal over the wizard; nothing while
    // one is open.
    void ShowReport();
    report::frmDataCheckReportTree* ReportWindow() const { return reportWindow_; }

    // ICheckOwner
    void UpdateProgress(float percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    // Cancel pressed, or the close box while the run ran: the run asks.
    bool Canceled() const override { return pblnUserCancel_ || closeAsked_; }
    void SetCanceled(bool value) override { pblnUserCancel_ = value; }
    void Refresh() override;
    IImageProbe* ldLoad() override { return &imageProbe_; }

    QStackedWidget* tabWizard = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLineEdit* txtIndexCXML = nullptr;
    QPushButton* cmdKoji = nullptr;
    QLabel* lblKojiNumberValue = nullptr;
    QLabel* lblKojiNameValue = nullptr;
    QLabel* lblOrderNameValue = nullptr;
    QLabel* lblCompNameValue = nullptr;
    std::array<QCheckBox*, 8> chkXMLFile{};
    std::array<QPushButton*, 2> cmdSelectAll{};
    QCheckBox* chkAllFileCheck = nullptr;
    std::array<QCheckBox*, 8> chkFileSetting{};
    std::array<QPushButton*, 8> cmdSetting{};
    QPlainTextEdit* txtConfirm = nullptr;
    QLabel* lblStatus1 = nullptr;
    QLabel* lblStatus2 = nullptr;
    QProgressBar* pbrStatus = nullptr;
    QLabel* lblCheck = nullptr;
    QPushButton* cmdReport = nullptr;

protected:
    // The cancel question (QuestionCancel): asked only after Cancel was pressed.
    bool askCancel() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPage(int page);
    void enterPage(int page);
    bool mayEnter(int page);
    void UpdateNextButton();
    void ChooseIndexFile();
    void SelectAllTargets();
    void SelectAllMethods();
    void UpdateSettingButton(int row);
    void ConfirmMenu(const QPoint& at);
    QString ConfirmText() const;
    void ReadDTDVersions();
    void RunCheck();
    // The close question; true on Yes.
    bool closingConfirmed();
    void next();
    void back();
    void cancel();

    QString mMediaDir_;
    bool mIsELCxml_ = false;
    int mKojiBeginDate_ = 0;
    int mKojiEndDate_ = 0;
    QString dtdVersionPH_, dtdVersionDS_, dtdVersionDF_;
    bool pblnUserCancel_ = false;
    bool mFinished_ = false;
    bool running_ = false;
    bool reportReady_ = false; // the last run's findings may be shown
    bool closeAfterRun_ = false;
    // The close box was pressed while the run ran: the run asks whether to
    // close at its next check point, as for the Cancel button.
    bool closeAsked_ = false;
    bool gblnCommandLine_ = false;
    std::unique_ptr<CCheckXML> mCheckXML_;
    report::frmDataCheckReportTree* reportWindow_ = nullptr;
    PacedStatusLines* statusLines_ = nullptr;
    ImageHeaderReader imageProbe_;
};

} // namespace ob::verify
