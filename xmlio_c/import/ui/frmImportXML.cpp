#include "frmImportXML.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ImportWizardSteps.h"
#include "PromptService.h"
#include "WizardFrame.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"
#include "mdlExportWizard.h"

namespace ob {

namespace {

const char* const kPageHeadings[kImportWizardPages] = {
    "提出データの読み込みウィザードを始めます。",
    "メディアを挿入して、INDEX_C.XMLを選択してください。",
    "データの保存先を選択してください。",
    "提出データの読み込み開始",
    "提出データを読込んでいます",
    "提出データ読み込みウィザードを完了しました",
};

} // namespace

frmImportXML::frmImportXML(QWidget* parent) : ImportWizardForm("frmImportXML", parent)
{
    setWindowTitle(ImportWizardCaption());

    for (int page = 1; page <= kImportWizardPages; ++page) {
        QWidget* content = nullptr;
        switch (page) {
        case 1: content = pageStart(); break;
        case 2: content = pageIndex(); break;
        case 3: content = pageSave(); break;
        case 4: content = pageConfirm(); break;
        case 5:
            content = progressContent(QStringLiteral("提出データを読み込んでいます。作業が終わるまでしばらくお待ちください。\n\n"
                                                     "提出データを読み込んでいます。中断する場合は、[キャンセル] をクリックしてください。"),
                                      &wizard_);
            break;
        default: content = finishContent(); break;
        }
        addPage(page, QString::fromUtf8(kPageHeadings[page - 1]), content);
    }
    addButtonRow();
    connect(cmdSelect_, &QPushButton::clicked, this, &frmImportXML::selectIndexFile);
    connect(cmdSaveTo_, &QPushButton::clicked, this, &frmImportXML::chooseSaveFolder);
    connect(txtSaveTo_, &QLineEdit::textChanged, this, &frmImportXML::saveToChanged);
    connect(txtIndexCXML_, &QLineEdit::textChanged, this,
            [this] { cmdNext_->setEnabled(!txtIndexCXML_->text().isEmpty() || CurrentPage() != 2); });

    wizard_.LetEventsRun = [] { QCoreApplication::processEvents(); };

    chkOpenThisFile_->setChecked(true);
    // The form previews the keys of the two text boxes.
    txtIndexCXML_->installEventFilter(this);
    txtSaveTo_->installEventFilter(this);

    sizeForm(8670, 5025);
    showPage(1);
}

frmImportXML::~frmImportXML() = default;

QWidget* frmImportXML::pageStart()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(QStringLiteral("このウィザードに従って、工事完成図書電子納品要領（案）に準拠して作成、"
                                                  "提出されたXMLデータを読み込みましょう。\n\n"
                                                  "続行するには、[次へ] をクリックしてください。"),
                                   w));
    v->addStretch();
    return w;
}

QWidget* frmImportXML::pageIndex()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(QStringLiteral("提出メディアを挿入して、工事の情報が記録されたINDEX_C.XMLを選択してください。"), w));
    v->addWidget(WizardExplanation(
        QStringLiteral("提出されたメディアを挿入してください。メディアが複数ある場合は1枚目を挿入してください。"
                       "［選択(S)...]をクリックして、提出メディアの中のINDEX_C.XMLを選択して［開く］をクリックしてください。"),
        w));
    auto* label = new QLabel(QStringLiteral("選択されたINDEX_C.XML(&F):"), w);
    const WizardPathRow row = AddWizardPathRow(w, "txtIndexCXML", "cmdSelect");
    txtIndexCXML_ = row.box;
    txtIndexCXML_->setReadOnly(true);
    label->setBuddy(txtIndexCXML_);
    cmdSelect_ = row.choose;
    v->addWidget(label);
    v->addLayout(row.row);

    auto* info = new QGroupBox(QStringLiteral("XML情報"), w);
    auto* grid = new QGridLayout(info);
    const char* const names[5] = {"lblKojiNumberValue", "lblKojiNameValue", "lblOrdererValue", "lblContractorValue",
                                  "lblSoftwareValue"};
    const char* const captions[5] = {"工事番号:", "工事名称:", "発注者:", "請負者:", "ソフトウェア名:"};
    for (int i = 0; i < 5; ++i) {
        lblValue_[i] = WizardWrappedValueLabel(info, names[i]);
        grid->addWidget(WizardCaption(QString::fromUtf8(captions[i]), info), i, 0);
        grid->addWidget(lblValue_[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    v->addWidget(info);
    v->addStretch();
    return w;
}

QWidget* frmImportXML::pageSave()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(QStringLiteral("読み込んだデータをどこに保存するか選択してください。"), w));
    v->addWidget(WizardExplanation(QStringLiteral("読み込んできた電子納品データから作成されるデータをどこへ保存するか指定してください。"
                                                  "保存先にはすべてのデータを読み込むための十分な空き容量が必要です。"),
                                   w));
    auto* label = new QLabel(QStringLiteral("保存先(&T):"), w);
    const WizardPathRow row = AddWizardPathRow(w, "txtSaveTo", "cmdSaveTo");
    txtSaveTo_ = row.box;
    label->setBuddy(txtSaveTo_);
    cmdSaveTo_ = row.choose;
    v->addWidget(label);
    v->addLayout(row.row);
    auto* info = new QGroupBox(QStringLiteral("メディア情報"), w);
    auto* grid = new QGridLayout(info);
    lblMediaTypeValue_ = WizardValueLabel(info, "lblMediaTypeValue");
    lblMediaFreeValue_ = WizardValueLabel(info, "lblMediaFreeValue");
    grid->addWidget(WizardCaption(QStringLiteral("メディアの種類:"), info), 0, 0);
    grid->addWidget(lblMediaTypeValue_, 0, 1);
    grid->addWidget(WizardCaption(QStringLiteral("空き容量:"), info), 1, 0);
    grid->addWidget(lblMediaFreeValue_, 1, 1);
    grid->setColumnStretch(1, 1);
    v->addWidget(info);
    v->addStretch();
    return w;
}

QWidget* frmImportXML::pageConfirm()
{
    return confirmContent(QStringLiteral("以下の内容の提出データを読み込みます。"));
}

void frmImportXML::showPage(int page)
{
    page = std::clamp(page, 1, kImportWizardPages);
    // The index file may have gone since it was chosen.
    if (page == 5 && !checkIndexFile(txtIndexCXML_->text()))
        return;
    turnTo(page);
    switch (page) {
    case 1:
        cmdNext_->setEnabled(true);
        break;
    case 2:
        cmdNext_->setEnabled(!txtIndexCXML_->text().isEmpty());
        break;
    case 3:
        cmdNext_->setEnabled(!txtSaveTo_->text().isEmpty());
        txtSaveTo_->setFocus();
        break;
    case 4:
        cmdNext_->setEnabled(true);
        txtConfirm_->setPlainText(ImportConfirmationText(labels_, txtIndexCXML_->text(), txtSaveTo_->text()));
        break;
    case 5:
        runOnProgressPage([this] { wizard_.RunImport(txtIndexCXML_->text(), txtSaveTo_->text()); }, true);
        break;
    case 6:
        showFinish(txtFinish_, wizard_.ReportText());
        break;
    default:
        break;
    }
}

void frmImportXML::nextClicked()
{
    if (!nextLive())
        return;
    const int page = CurrentPage();
    if (page == 2) {
        if (!checkIndexFile(txtIndexCXML_->text()))
            return;
        if (txtSaveTo_->text().isEmpty()) {
            txtSaveTo_->setText(ProposeImportFolder(labels_.name));
            showDriveInfo(txtSaveTo_->text());
        }
    } else if (page == 3) {
        if (!CheckSaveFolder(txtSaveTo_->text()))
            return;
        showDriveInfo(txtSaveTo_->text());
    }
    if (page < kImportWizardPages)
        showPage(page + 1);
}


bool frmImportXML::eventFilter(QObject* watched, QEvent* event)
{
    if (ImportWizardBoxKeys(
            watched, event, txtIndexCXML_, [this] { checkIndexFile(txtIndexCXML_->text()); }, txtSaveTo_,
            [this] { showDriveInfo(txtSaveTo_->text()); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmImportXML::selectIndexFile()
{
    chooseSourceFile(QStringLiteral("INDEX_C.XMLの選択"), IndexFileFilter(), txtIndexCXML_,
                     [this](const QString& path) { return checkIndexFile(path); });
}

bool frmImportXML::checkIndexFile(const QString& path)
{
    const bool ok = CheckIndexFile(path, &labels_);
    const QString values[5] = {labels_.number, labels_.name, labels_.orderer, labels_.contractor, labels_.software};
    for (int i = 0; i < 5; ++i)
        lblValue_[i]->setText(values[i]);
    return ok;
}

void frmImportXML::chooseSaveFolder()
{
    const QString chosen = ChooseImportSaveFolder(this, txtSaveTo_);
    if (!chosen.isEmpty())
        showDriveInfo(chosen);
}

void frmImportXML::saveToChanged()
{
    const bool empty = txtSaveTo_->text().isEmpty();
    if (CurrentPage() == 3)
        cmdNext_->setEnabled(!empty);
    if (empty) {
        lblMediaTypeValue_->clear();
        lblMediaFreeValue_->clear();
    }
}

void frmImportXML::showDriveInfo(const QString& path)
{
    // A path without a root shows nothing.
    const auto labels = MediaInfoOf(path);
    if (!labels)
        return;
    lblMediaTypeValue_->setText(labels->kind);
    lblMediaFreeValue_->setText(labels->free);
}

} // namespace ob
