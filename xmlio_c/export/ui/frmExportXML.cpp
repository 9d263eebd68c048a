/*
 * Builds and runs a wizard of numbered pages that turns a construction project into submission
 * data. The constructor creates the pages up front, Initialize loads the current project, and
 * afterwards nextClicked checks the page being left while showPage prepares the page being
 * entered. The user's choices live partly in the widgets and partly in wizard_, which carries the
 * project file, save folder and medium sizes to the run on page 7. loadProject decides which
 * options on later pages are available, so it has to succeed before the user moves past page 2.
 */
#include "frmExportXML.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "EvenLinesText.h"
#include "ExportDialogs.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "basFileIO.h"
#include "basMoveForm.h"
#include "basRegCtrl2.h"
#include "basShell.h"
#include "frmExportDivide.h"
#include "mdlAppCommon.h"
#include "mdlDividePresets.h"
#include "mdlExportWizard.h"
#include "mdlSaveFolderCheck.h"
#include "mdlProjectSummary.h"
#include "mdlRegistrationCheck.h"
#include "text/mdlStringConv.h"

namespace ob {

namespace {

const char* const kIncludeCaptions[8] = {
    "工事情報 < &INDEX_C.XML >", "打合せ簿 < &MEET.XML >",   "施工計画書 < P&LAN.XML >",
    "その他資料 < &OTHRS.XML >", "設備図書 < F&ACILITY.XML >", "発注図 < DRAWING&S.XML >",
    "完成図 < DRAWING&F.XML >",  "写真管理 < &PHOTO.XML >",
};

} // namespace

frmExportXML::frmExportXML(QWidget* parent) : WizardForm("frmExportXML", kWizardPages, parent)
{
    setWindowTitle(ExportWizardCaption());

    // All pages are built here and not on first showing, because handlers reach across pages:
    // loadProject, for instance, belongs to page 2 but sets check boxes on page 3 and the media
    // text box on page 4.
    for (int page = 1; page <= kWizardPages; ++page)
        addPage(page, PageHeading(page), buildPage(page));
    addButtonRow();

    // Defaults.
    for (int i = 0; i < kDividePresetCount; ++i)
        cboDivide_->addItem(DividePresetName(i));
    // setCurrentIndex does not emit activated, so divideMethodChosen is not run by this call and
    // the sizes of preset 0 are copied into wizard_ by hand. The list must be filled before
    // optDivide_[1] is checked below, since that handler reads the current index.
    cboDivide_->setCurrentIndex(0);
    wizard_.MediumSize = DividePresetAt(0).megabytes;
    wizard_.ChosenSectorSize = DividePresetAt(0).sector;
    optDivide_[1]->setChecked(true);
    chkFolderOpen_->setEnabled(true);
    // The setting written by finishChosen in an earlier run. With no stored value the default 1
    // leaves the box ticked.
    chkFolderOpen_->setChecked(
        ReadSetting(QStringLiteral("Common"), QStringLiteral("ExportFolderOpen"), 1).toInt() != 0);
    for (QCheckBox* box : chkInclude_)
        box->setChecked(true);
    chkStyleSheet_->setChecked(true);
    chkStyleSheetEx_->setEnabled(true);
    // These two labels were created empty by pageProject and get their text here, with Title()
    // inserted.
    lblKojiExplain_[0]->setText(QStringLiteral("どの ") + Title() + QStringLiteral(" データを提出するのか選んでください。"));
    lblKojiExplain_[1]->setText(QStringLiteral("提出する ") + Title()
                                + QStringLiteral(" データを選んでください。作成するデータが編集中でない場合は、[選択] "
                                                 "をクリックして工事データを選んでください。"));

    // The form previews the keys of every control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Page 1 is shown directly and not through showPage, so the visibility of Back and the state
    // of Next are set by hand here.
    pages_->setCurrentIndex(0);
    const PageButtons first = ButtonsOfPage(1);
    cmdBack_->setVisible(first.backVisible);
    cmdNext_->setEnabled(true);
    sizeForm(8670, 5040);
}

frmExportXML::~frmExportXML() = default;

// Pages are numbered from 1, while the stack behind them counts from 0. Any number without a case
// of its own gets the finish page, which is how page 8 is built.
QWidget* frmExportXML::buildPage(int page)
{
    QWidget* content = nullptr;
    switch (page) {
    case 1: content = pageStart(); break;
    case 2: content = pageProject(); break;
    case 3: content = pageFiles(); break;
    case 4: content = pageSave(); break;
    case 5: content = pageDivide(); break;
    case 6: content = pageConfirm(); break;
    case 7: content = pageProgress(); break;
    default: content = pageFinish(); break;
    }
    return content;
}

QWidget* frmExportXML::pageStart()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(QStringLiteral("このウィザードでは、工事データから電子納品用の提出データを作成します。\n\n"
                                            "提出する工事データ、提出データに含める管理項目の種類、保存先と分割の方法を"
                                            "順に選んでください。\n\n続行するには、[次へ] をクリックしてください。"),
                             w));
    v->addStretch();
    return w;
}

QWidget* frmExportXML::pageProject()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    lblKojiExplain_[0] = WizardExplanation(QString(), w);
    v->addWidget(lblKojiExplain_[0]);
    optKoji_[0] = new QRadioButton(QStringLiteral("現在、編集中の工事データを選択する(&T)"), w);
    optKoji_[1] = new QRadioButton(QStringLiteral("提出する工事データを選択する(&U)"), w);
    optKoji_[0]->setObjectName(QStringLiteral("optKoji0"));
    optKoji_[1]->setObjectName(QStringLiteral("optKoji1"));
    v->addWidget(optKoji_[0]);
    v->addWidget(optKoji_[1]);
    lblKojiExplain_[1] = WizardExplanation(QString(), w);
    const WizardPathRow chooser = AddWizardPathRow(w, "txtKojiFile", "cmdKojiSel");
    chooser.row->setContentsMargins(24, 0, 0, 0);
    txtKojiFile_ = chooser.box;
    // Read only, so the path changes only through loadProject and keeps naming the last project
    // that loaded.
    txtKojiFile_->setReadOnly(true);
    cmdKojiSel_ = chooser.choose;
    auto* explain = new QVBoxLayout;
    explain->setContentsMargins(24, 0, 0, 0);
    explain->addWidget(lblKojiExplain_[1]);
    v->addLayout(explain);
    v->addLayout(chooser.row);

    auto* info = new QGroupBox(QStringLiteral("工事情報"), w);
    auto* grid = new QGridLayout(info);
    lblKojiNameValue_ = WizardWrappedValueLabel(info, "lblKojiNameValue");
    lblKojiPlaceValue_ = WizardValueLabel(info, "lblKojiPlaceValue");
    lblKokiBeginValue_ = WizardValueLabel(info, "lblKokiBeginValue");
    lblKokiEndValue_ = WizardValueLabel(info, "lblKokiEndValue");
    grid->addWidget(new QLabel(QStringLiteral("工事名称:"), info), 0, 0);
    grid->addWidget(lblKojiNameValue_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("路線水系名:"), info), 1, 0);
    grid->addWidget(lblKojiPlaceValue_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("工期 開始日:"), info), 2, 0);
    grid->addWidget(lblKokiBeginValue_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("終了日:"), info), 2, 2);
    grid->addWidget(lblKokiEndValue_, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    v->addWidget(info);
    lblKojiNote_ = WizardExplanation(QString(), w);
    lblKojiNote_->setObjectName(QStringLiteral("lblKojiNote"));
    lblKojiNote_->setStyleSheet(QStringLiteral("color: #a00000;"));
    // Room for the two lines of the run's message, so that the summary above
    // keeps its size when it appears.
    lblKojiNote_->setMinimumHeight(lblKojiNote_->fontMetrics()
                                       .boundingRect(QRect(0, 0, 10000, 1000), Qt::AlignLeft, UnexportableGuidelineText())
                                       .height()
                                   + 2 * lblKojiNote_->margin() + 6);
    lblKojiNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->addWidget(lblKojiNote_);
    v->addStretch();

    // clicked is emitted for user action but not for setChecked, so Initialize can select an
    // option without loading the project a second time. The division options on page 5 use toggled
    // for the opposite reason.
    connect(optKoji_[0], &QRadioButton::clicked, this, [this] { kojiOptionClicked(0); });
    connect(optKoji_[1], &QRadioButton::clicked, this, [this] { kojiOptionClicked(1); });
    connect(cmdKojiSel_, &QPushButton::clicked, this, &frmExportXML::chooseProject);
    return w;
}

QWidget* frmExportXML::pageFiles()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(QStringLiteral("提出データに含める管理項目の種類を選んでください。"), w));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        chkInclude_[i] = new QCheckBox(QString::fromUtf8(kIncludeCaptions[i]), w);
        chkInclude_[i]->setObjectName(QStringLiteral("chkInclude%1").arg(i));
        // Fills two columns of four from top to bottom: index 3 lands in row 3 of column 0, index
        // 5 in row 1 of column 1.
        grid->addWidget(chkInclude_[i], i % 4, i / 4);
    }
    // This item is part of every submission. Its box is ticked by the constructor and disabled
    // here, so neither the user nor the two bulk buttons can clear it; include() sets the entry as
    // well.
    chkInclude_[kIncludeIndex]->setEnabled(false);
    auto* side = new QVBoxLayout;
    auto* all = new QPushButton(QStringLiteral("すべて選択(&E)"), w);
    all->setObjectName(QStringLiteral("cmdIncludeAll"));
    auto* none = new QPushButton(QStringLiteral("すべて解除(&R)"), w);
    none->setObjectName(QStringLiteral("cmdReleaseAll"));
    for (QPushButton* b : {all, none}) {
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(grid, 1);
    row->addLayout(side);
    v->addLayout(row);
    v->addSpacing(8);
    chkStyleSheet_ = new QCheckBox(QStringLiteral("提出データを見やすくするためのスタイルシートを含める(&Y)"), w);
    chkStyleSheet_->setObjectName(QStringLiteral("chkStyleSheet"));
    chkStyleSheetEx_ = new QCheckBox(QStringLiteral("スタイルシートをより便利にするための拡張機能を含める(&Z)"), w);
    chkStyleSheetEx_->setObjectName(QStringLiteral("chkStyleSheetEx"));
    lblStyleSheetInfo_ =
        WizardExplanation(QStringLiteral("※スタイルシートは平成16年6月以降の要領・基準(案)に含めることができます。"), w);
    lblStyleSheetInfo_->setObjectName(QStringLiteral("lblStyleSheetInfo"));
    v->addWidget(chkStyleSheet_);
    auto* ex = new QHBoxLayout;
    ex->setContentsMargins(24, 0, 0, 0);
    ex->addWidget(chkStyleSheetEx_);
    v->addLayout(ex);
    v->addWidget(lblStyleSheetInfo_);
    v->addStretch();

    // Skips disabled boxes, so the bulk buttons leave the compulsory index item alone and cannot
    // tick the facility item when the loaded project does not allow it.
    const auto setAll = [this](bool on) {
        for (QCheckBox* box : chkInclude_)
            if (box->isEnabled())
                box->setChecked(on);
    };
    connect(all, &QPushButton::clicked, this, [setAll] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [setAll] { setAll(false); });
    // The extension only makes sense together with the style sheet, so its box follows the tick.
    // The handler also asks whether the style sheet box itself is enabled, which is why
    // loadProject sets the enabled state before the tick.
    connect(chkStyleSheet_, &QCheckBox::toggled, this,
            [this](bool on) { chkStyleSheetEx_->setEnabled(on && chkStyleSheet_->isEnabled()); });
    return w;
}

QWidget* frmExportXML::pageSave()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(QStringLiteral("提出データを保存するフォルダを入力するか、[選択] をクリックして選んでください。"), w));
    const WizardPathRow row = AddWizardPathRow(w, "txtSaveTo", "cmdSaveTo");
    txtSaveTo_ = row.box;
    cmdSaveTo_ = row.choose;
    v->addLayout(row.row);

    auto* media = new QGroupBox(QStringLiteral("メディア情報"), w);
    auto* grid = new QGridLayout(media);
    lblMediaTypeValue_ = WizardValueLabel(media, "lblMediaTypeValue");
    lblMediaFreeValue_ = WizardValueLabel(media, "lblMediaFreeValue");
    lblMediaNeedValue_ = WizardValueLabel(media, "lblMediaNeedValue");
    grid->addWidget(new QLabel(QStringLiteral("メディアの種類:"), media), 0, 0);
    grid->addWidget(lblMediaTypeValue_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("空き容量:"), media), 1, 0);
    grid->addWidget(lblMediaFreeValue_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("必要な容量:"), media), 2, 0);
    grid->addWidget(lblMediaNeedValue_, 2, 1);
    lblMediaInfo_ = new QLabel(QStringLiteral("媒体情報予備(&R):"), media);
    lblMediaInfo_->setObjectName(QStringLiteral("lblMediaInfo"));
    txtMediaInfo_ = new QLineEdit(media);
    txtMediaInfo_->setObjectName(QStringLiteral("txtMediaInfo"));
    lblMediaInfo_->setBuddy(txtMediaInfo_);
    grid->addWidget(lblMediaInfo_, 3, 0);
    grid->addWidget(txtMediaInfo_, 3, 1);
    grid->setColumnStretch(1, 1);
    v->addWidget(media);
    v->addStretch();

    // Runs for each edit and for setText from code alike. It only looks at whether the box is
    // empty; the drive is queried at calmer moments by showMediaInfo.
    connect(txtSaveTo_, &QLineEdit::textChanged, this, &frmExportXML::saveToChanged);
    connect(cmdSaveTo_, &QPushButton::clicked, this, &frmExportXML::chooseSaveFolder);
    connect(txtMediaInfo_, &QLineEdit::editingFinished, this, &frmExportXML::takeMediaInfoText);
    return w;
}

QWidget* frmExportXML::pageDivide()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(QStringLiteral("提出データが 1 枚のメディアに収まらない場合は、データを分割して保存できます。"), w));
    optDivide_[0] = new QRadioButton(QStringLiteral("データを分割しない(&E)"), w);
    optDivide_[1] = new QRadioButton(QStringLiteral("データを分割して保存する(&Y)"), w);
    optDivide_[0]->setObjectName(QStringLiteral("optDivide0"));
    optDivide_[1]->setObjectName(QStringLiteral("optDivide1"));
    v->addWidget(optDivide_[0]);
    v->addWidget(optDivide_[1]);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(24, 0, 0, 0);
    lblDivide_ = new QLabel(QStringLiteral("分割方法(&D):"), w);
    cboDivide_ = new QComboBox(w);
    cboDivide_->setObjectName(QStringLiteral("cboDivide"));
    lblDivide_->setBuddy(cboDivide_);
    cmdDivide_ = new QPushButton(QStringLiteral("高度な設定(&S)..."), w);
    cmdDivide_->setObjectName(QStringLiteral("cmdDivide"));
    cmdDivide_->setAutoDefault(false);
    row->addWidget(lblDivide_);
    row->addWidget(cboDivide_, 1);
    row->addWidget(cmdDivide_);
    v->addLayout(row);
    v->addStretch();
    // toggled also fires when code changes the option, which showPage relies on when it switches
    // division off for page 5. One change makes both buttons emit, one going off and one coming
    // on, so only the button that came on is acted upon.
    connect(optDivide_[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            divideOptionClicked(0);
    });
    connect(optDivide_[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            divideOptionClicked(1);
    });
    // activated reports choices by the user only, even when the same entry is picked again.
    connect(cboDivide_, &QComboBox::activated, this, &frmExportXML::divideMethodChosen);
    connect(cmdDivide_, &QPushButton::clicked, this, &frmExportXML::advancedDivide);
    return w;
}

QWidget* frmExportXML::pageConfirm()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(WizardExplanation(QStringLiteral("次の内容で提出データを作成します。よろしければ [次へ] をクリックしてください。"), w));
    txtConfirm_ = new QPlainTextEdit(w);
    txtConfirm_->setObjectName(QStringLiteral("txtConfirm"));
    txtConfirm_->setReadOnly(true);
    KeepLinesEven(txtConfirm_, true);
    v->addWidget(txtConfirm_, 1);
    return w;
}

QWidget* frmExportXML::pageProgress()
{
    return progressContent(QStringLiteral("提出データを作成しています。しばらくお待ちください。"), &wizard_);
}

QWidget* frmExportXML::pageFinish()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    txtFinish_ = new QPlainTextEdit(w);
    txtFinish_->setObjectName(QStringLiteral("txtFinish"));
    txtFinish_->setReadOnly(true);
    // The findings name files and steps: no word of them is split.
    KeepLinesEven(txtFinish_, true);
    chkFolderOpen_ = new QCheckBox(QStringLiteral("ウィザードを閉じた後に提出データの作成先を開く(&O)"), w);
    chkFolderOpen_->setObjectName(QStringLiteral("chkFolderOpen"));
    v->addWidget(txtFinish_, 1);
    v->addWidget(chkFolderOpen_);
    v->addWidget(WizardExplanation(QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。"), w));
    return w;
}

// Reads Portal and CurrentEditOBFile from wizard_, so both must be set before the call. With
// Portal non-zero only the current project may be submitted and the result tells whether it
// loaded. Otherwise the result is true even when loading fails, because the user can still choose
// another file on page 2.
bool frmExportXML::Initialize()
{
    initializing_ = true;
    bool result = true;
    if (wizard_.Portal != 0) {
        optKoji_[0]->setEnabled(true);
        optKoji_[0]->setChecked(true);
        optKoji_[1]->setEnabled(false);
        cmdKojiSel_->setEnabled(false);
        result = loadProject(wizard_.CurrentEditOBFile);
    } else if (loadProject(wizard_.CurrentEditOBFile)) {
        optKoji_[0]->setEnabled(true);
        optKoji_[1]->setEnabled(true);
        optKoji_[0]->setChecked(true);
        cmdKojiSel_->setEnabled(false);
    } else {
        // The current project could not be loaded, so its option is closed and the other one
        // preselected. showPage then keeps Next disabled on page 2 until a file has been chosen.
        optKoji_[0]->setEnabled(false);
        optKoji_[1]->setEnabled(true);
        optKoji_[1]->setChecked(true);
        cmdKojiSel_->setEnabled(true);
    }
    initializing_ = false;
    return result;
}

// An item counts when its box is both ticked and enabled. isEnabledTo(this) ignores the state of
// the form itself: page 4 computes the needed space while the form is disabled, and plain
// isEnabled() would then report every box as off and leave only the index item.
IncludeChoice frmExportXML::include() const
{
    IncludeChoice c{};
    for (int i = 0; i < 8; ++i)
        c[i] = chkInclude_[i]->isChecked() && chkInclude_[i]->isEnabledTo(this);
    c[kIncludeIndex] = true;
    return c;
}

bool frmExportXML::fixedDisk() const
{
    const QString folder = NormalizedSaveFolder(txtSaveTo_->text());
    // Only an absolute path is passed on to the disk query; an empty or relative one counts as not
    // fixed, and division is then not offered.
    return folder.startsWith(QLatin1Char('/')) && ExportDisk()->DriveType(folder) == kDriveFixed;
}

void frmExportXML::focusNext()
{
    if (cmdNext_->isEnabled() && cmdNext_->isVisible())
        cmdNext_->setFocus();
}

// Does the entry work for a page, going forward as well as back. Numbers outside the range are
// pulled to the nearest page, so 0 shows page 1. ButtonsOfPage can switch Next on but not off
// here; pages that need it off, such as page 2, do so in their own case.
void frmExportXML::showPage(int page)
{
    page = std::clamp(page, 1, kWizardPages);
    pages_->setCurrentIndex(page - 1);
    const PageButtons b = ButtonsOfPage(page);
    cmdBack_->setVisible(b.backVisible);
    cmdNext_->setVisible(b.nextVisible);
    if (b.forceNextEnabled)
        cmdNext_->setEnabled(true);
    switch (page) {
    case 2:
        // Loads the selected project again each time the page is shown, which sets Next from the
        // result. A successful load also resets the facility and style sheet boxes on page 3 to
        // what the project allows.
        kojiOptionClicked(optKoji_[1]->isChecked() ? 1 : 0);
        break;
    case 4: {
        // Blocks input while the space is computed. showNeededSpace must therefore judge its boxes
        // relative to the form, as include() does.
        setEnabled(false);
        showNeededSpace();
        setEnabled(true);
        if (CheckSaveFolder(txtSaveTo_->text(), true, wizard_.Divide, ParentOf(wizard_.ProjectFile))) {
            saveToChanged();
        } else {
            // The present folder did not pass, so a proposal made from it and the project's parent
            // folder replaces it, selected so that typing overwrites it. setText emits nothing
            // when the proposal equals the old text, hence the explicit saveToChanged.
            const QString proposal = ProposeSaveFolder(txtSaveTo_->text(), ParentOf(wizard_.ProjectFile));
            txtSaveTo_->setText(proposal);
            txtSaveTo_->selectAll();
            showMediaInfo(proposal);
            saveToChanged();
        }
        txtSaveTo_->setFocus();
        break;
    }
    case 5: {
        // Division is offered only when the save folder is on a fixed disk. For any other drive
        // the choice moves to no division, and it stays there if the user later goes back and
        // picks a fixed disk; only the option becomes available again.
        const bool fixed = fixedDisk();
        optDivide_[1]->setEnabled(fixed);
        if (!fixed && optDivide_[1]->isChecked())
            optDivide_[0]->setChecked(true);
        break;
    }
    case 6:
        // The division choice becomes final here, after both the folder and the option are known.
        // The folder check made when leaving page 6 uses this value, whereas the check on page 4
        // ran with whatever Divide held before.
        wizard_.Divide = fixedDisk() && optDivide_[1]->isChecked();
        txtConfirm_->setPlainText(ConfirmationSummary(lblKojiNameValue_->text(), lblKojiPlaceValue_->text(),
                                                      txtSaveTo_->text(), optDivide_[1]->isChecked() && wizard_.Divide,
                                                      cboDivide_->currentText()));
        break;
    case 7:
        runOnProgressPage(
            [this] {
                // The choices are read from the widgets when the run starts, so those boxes must
                // keep their state until then.
                wizard_.RunExport(include(), chkStyleSheet_->isChecked() && chkStyleSheet_->isEnabledTo(this),
                                  chkStyleSheetEx_->isChecked() && chkStyleSheetEx_->isEnabledTo(this));
            },
            false);
        break;
    case 8:
        showFinish(txtFinish_, wizard_.FinishText());
        break;
    default:
        break;
    }
}

// Checks the page being left and moves on only if next was changed; a failed check leaves the user
// on the same page. The wait cursor is a stack: each case that restores it for a dialog must set
// it again before leaving, because the common exit below removes exactly one level.
void frmExportXML::nextClicked()
{
    if (!nextLive())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int page = CurrentPage();
    int next = page;
    switch (page) {
    case 3: {
        // The confirmation window needs the normal pointer.
        QApplication::restoreOverrideCursor();
        const bool ok = CheckRegistrations(wizard_.ProjectFile, include(), *ExportDialogs());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (ok)
            next = 4;
        break;
    }
    case 4:
        QApplication::restoreOverrideCursor();
        if (CheckSaveFolder(txtSaveTo_->text(), false, wizard_.Divide, ParentOf(wizard_.ProjectFile))) {
            wizard_.SaveFolder = NormalizedSaveFolder(txtSaveTo_->text());
            // What the user chose is the folder standing there now, on the
            // medium mounted now, held open until the run takes it (its
            // inode number stays while it is held, on a FUSE disk too); the
            // run writes there or nowhere.
            wizard_.SaveFolderSeen = HoldFolderAt(wizard_.SaveFolder);
            showMediaInfo(wizard_.SaveFolder);
            // The box is disabled when the project does not take this information. The field is
            // then emptied, so that text typed for an earlier project is not carried into this
            // one.
            if (txtMediaInfo_->isEnabledTo(this)) {
                takeMediaInfoText();
                wizard_.MediaInfo = txtMediaInfo_->text();
            } else {
                wizard_.MediaInfo.clear();
            }
            next = 5;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        break;
    case 6: {
        setEnabled(false);
        QApplication::restoreOverrideCursor();
        // The folder is checked again right before the run, since it may have changed after page 4
        // and Divide may differ now. Failure keeps the user on page 6. SaveFolderSeen is not
        // renewed, so the run stays bound to the folder held when page 4 was left.
        const bool ok = CheckSaveFolder(txtSaveTo_->text(), false, wizard_.Divide, ParentOf(wizard_.ProjectFile));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (ok) {
            wizard_.SaveFolder = NormalizedSaveFolder(txtSaveTo_->text());
            showMediaInfo(wizard_.SaveFolder);
        }
        setEnabled(true);
        if (ok)
            next = 7;
        break;
    }
    case 7:
    // These pages are not left through Next.
    case 8:
        break;
    default:
        // Pages 1, 2 and 5 need no check here: page 2 controls Next through its load result, and
        // page 5 corrects its choice on entry.
        next = page + 1;
        break;
    }
    QApplication::restoreOverrideCursor();
    if (next != page)
        showPage(next);
}

void frmExportXML::backClicked()
{
    if (goBack())
        focusNext();
}

// Remembers the tick for the next time the wizard is built, then opens the folder of the
// submission if asked to.
void frmExportXML::finishChosen()
{
    WriteSetting(QStringLiteral("Common"), QStringLiteral("ExportFolderOpen"), chkFolderOpen_->isChecked() ? 1 : 0);
    if (chkFolderOpen_->isChecked())
        OpenSavedFile(wizard_.SaveFolder);
}

bool frmExportXML::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Plain Enter acts as Next from whichever control has the focus. The text boxes are
        // brought up to date first, because returning true keeps the key from them and
        // editingFinished would not come from it. If Next is not available, the key goes on to its
        // normal handling.
        if (enter && key->modifiers() == Qt::NoModifier) {
            if (watched == txtMediaInfo_)
                takeMediaInfoText();
            if (watched == txtSaveTo_)
                showMediaInfo(txtSaveTo_->text());
            if (nextLive()) {
                nextClicked();
                focusNext();
                return true;
            }
        }
        if (watched == txtSaveTo_) {
            static const QString kIgnored = QStringLiteral("|<>\"*?");
            const QString text = key->text();
            // Swallows typed characters that are not accepted in the folder box. A colon passes
            // once: after "a:" a second one is dropped. Keys that produce no text, such as the
            // arrows, have size 0 and pass.
            if (text.size() == 1
                && (kIgnored.contains(text[0])
                    || (text[0] == QLatin1Char(':') && txtSaveTo_->text().contains(QLatin1Char(':')))))
                return true;
        }
    } else if (event->type() == QEvent::FocusIn && (watched == txtSaveTo_ || watched == txtMediaInfo_)) {
        // Delayed until control is back in the event loop. When the focus comes from a mouse
        // click, the press is handled after FocusIn and would clear a selection made at once. The
        // box is the timer's context, so nothing runs if it is gone by then.
        QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- project page

void frmExportXML::kojiOptionClicked(int index)
{
    // Choosing a file belongs to the second option, and stays closed when Initialize has disabled
    // that option.
    cmdKojiSel_->setEnabled(index == 1 && optKoji_[1]->isEnabled());
    if (initializing_)
        return;
    if (index == 1 && chosenFile_.isEmpty()) {
        // Nothing chosen yet: the page keeps saying why the open project
        // could not be taken.
        cmdNext_->setEnabled(false);
        return;
    }
    // Loading on each switch keeps the summary, wizard_.ProjectFile and the dependent boxes in
    // step with the selected option.
    cmdNext_->setEnabled(loadProject(index == 1 ? chosenFile_ : wizard_.CurrentEditOBFile));
}

void frmExportXML::chooseProject()
{
    const QString start = chosenFile_.isEmpty() ? ParentOf(wizard_.CurrentEditOBFile) : ParentOf(chosenFile_);
    const QString file = ExportDialogs()->ChooseOpenFile(QStringLiteral("工事データの選択"),
                                                         QStringLiteral("Orbisk ファイル (index.dt)|index.dt"), start);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // Remembered before loading and kept even if that fails, so the next dialog starts in the same
    // folder and returning to this option tries the file again. Cancelling the dialog changes
    // nothing.
    chosenFile_ = file;
    const bool ok = loadProject(file);
    cmdNext_->setEnabled(ok);
    if (!ok)
        MsgBox(QStringLiteral("ファイルを正しく読み込めません。製品バージョンが異なるかファイルが破損している可能性があります。"),
               vbOKOnly | vbExclamation, windowTitle());
}

// Shows the summary of a project and makes it the one to submit. On failure the summary is cleared
// and the reason shown, but wizard_.ProjectFile and the path box keep their former values; callers
// must use the result to hold Next back.
bool frmExportXML::loadProject(const QString& file)
{
    const ProjectSummary s = LoadProjectSummary(file);
    lblKojiNote_->setText(s.refusal);
    if (!s.loaded) {
        lblKojiNameValue_->clear();
        lblKojiPlaceValue_->clear();
        lblKokiBeginValue_->clear();
        lblKokiEndValue_->clear();
        return false;
    }
    lblKojiNameValue_->setText(s.kojiName);
    lblKojiPlaceValue_->setText(s.kojiRosen);
    lblKokiBeginValue_->setText(s.kojiBegin);
    lblKokiEndValue_->setText(s.kojiEnd);
    txtKojiFile_->setText(file);
    txtKojiFile_->setToolTip(file);
    wizard_.ProjectFile = file;

    chkInclude_[kIncludeFacility]->setEnabled(s.FacilityEnabled());
    chkInclude_[kIncludeFacility]->setChecked(s.FacilityEnabled());
    const bool sheets = s.StyleSheetEnabled();
    // Enabled state first, then the tick: the toggled handler of this box reads isEnabled(). That
    // handler does not run when the tick stays the same, so the extension box is set explicitly
    // afterwards and always starts unticked.
    chkStyleSheet_->setEnabled(sheets);
    chkStyleSheet_->setChecked(sheets);
    chkStyleSheetEx_->setChecked(false);
    chkStyleSheetEx_->setEnabled(sheets);
    lblStyleSheetInfo_->setVisible(!sheets);
    lblMediaInfo_->setEnabled(s.MediaInfoEnabled());
    txtMediaInfo_->setEnabled(s.MediaInfoEnabled());
    return true;
}

// ---------------------------------------------------------------- save page

void frmExportXML::saveToChanged()
{
    if (txtSaveTo_->text().isEmpty()) {
        cmdNext_->setEnabled(false);
        lblMediaTypeValue_->clear();
        lblMediaFreeValue_->clear();
    } else {
        cmdNext_->setEnabled(true);
    }
}

void frmExportXML::chooseSaveFolder()
{
    const QString folder =
        ExportDialogs()->ChooseFolder(QStringLiteral("提出データの保存先を選択してください。"), txtSaveTo_->text());
    if (!folder.isEmpty()) {
        txtSaveTo_->setText(folder);
        txtSaveTo_->selectAll();
        showMediaInfo(folder);
    }
    focusNext();
}

void frmExportXML::showMediaInfo(const QString& path)
{
    const auto labels = MediaInfoOf(path);
    // Without information for the path the labels keep what they showed before.
    if (!labels)
        return;
    lblMediaTypeValue_->setText(labels->kind);
    lblMediaFreeValue_->setText(labels->free);
}

void frmExportXML::showNeededSpace()
{
    lblMediaNeedValue_->setText(NeededSpaceText(ComputeRequiredSpace(
        wizard_.ProjectFile, include(), chkStyleSheet_->isChecked() && chkStyleSheet_->isEnabledTo(this),
        chkStyleSheetEx_->isChecked() && chkStyleSheetEx_->isEnabledTo(this))));
}

// Puts the typed text into its converted, trimmed form. It runs when editing ends and again before
// nextClicked takes the text into wizard_, so the stored value is the converted one. The box is
// written only if something changed, as setText would move the cursor and drop the undo history.
void frmExportXML::takeMediaInfoText()
{
    const QString converted = mdlStringConv::ConvertInput(txtMediaInfo_->text(), 6, 128, 0, false).trimmed();
    if (converted != txtMediaInfo_->text())
        txtMediaInfo_->setText(converted);
}

// ---------------------------------------------------------------- division page

void frmExportXML::divideOptionClicked(int index)
{
    const bool on = index == 1;
    lblDivide_->setEnabled(on);
    cboDivide_->setEnabled(on);
    // Switching division on applies the selected method again, which restores the sizes of a
    // preset and decides whether the advanced button is available.
    if (on)
        divideMethodChosen(cboDivide_->currentIndex());
    else
        cmdDivide_->setEnabled(false);
}

void frmExportXML::divideMethodChosen(int index)
{
    cmdDivide_->setEnabled(index == kDivideCustom);
    // An index of -1, meaning no selection, is ignored. The custom entry leaves the sizes
    // untouched, so the advanced dialog opens with those last in force, for example the ones of
    // the preset chosen just before.
    if (index >= 0 && index != kDivideCustom) {
        wizard_.MediumSize = DividePresetAt(index).megabytes;
        wizard_.ChosenSectorSize = DividePresetAt(index).sector;
    }
}

void frmExportXML::advancedDivide()
{
    frmExportDivide dialog(this);
    dialog.SetDiskSize(wizard_.MediumSize);
    dialog.SetSectorSize(wizard_.ChosenSectorSize);
    dialog.exec();
    // Edit() is true only after OK. Otherwise the former sizes stay and the focus is not moved to
    // Next.
    if (dialog.Edit()) {
        wizard_.MediumSize = dialog.DiskSize();
        wizard_.ChosenSectorSize = dialog.SectorSize();
        focusNext();
    }
}

} // namespace ob
