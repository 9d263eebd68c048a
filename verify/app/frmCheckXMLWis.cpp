#include "frmCheckXMLWis.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "ChooserService.h"
#include "EvenLinesText.h"
#include "EvenLines.h"
#include "PacedStatusLines.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "ReadIndexFile.h"
#include "ResultWindow.h"
#include "VerifyReportRecords.h"
#include "VerifyReportTables.h"
#include "VerifySettingDialogs.h"
#include "VerifySettings.h"
#include "VerifySwitchNames.h"
#include "WrappedTextRoom.h"
#include "basMoveForm.h"
#include "media/LocateMediaFile.h"

namespace ob::verify {

namespace {

const QString kCaption = QStringLiteral("提出データ チェック ウィザード");
// The folder of the management file last chosen.
constexpr char kIndexFolderSetting[] = "IndexFileFolder";

// One row per management file: its box captions and its switch category.
struct FileRow {
    const char16_t* caption;
    const char16_t* setting;
    SwitchCategory category;
    MediaFile file;
};
constexpr FileRow kRows[8] = {
    {u"工事管理ファイル[INDEX_C.XML]（&I）", u"工事管理ファイルの設定", SwitchCategory::IndexC, MediaFile::IndexC},
    {u"図面管理ファイル/発注図面[DRAWINGS.XML]（&S）", u"図面管理ファイル/発注図面の設定", SwitchCategory::DrawingS,
     MediaFile::DrawingS},
    {u"打合せ簿管理ファイル[MEET.XML]（&M）", u"打合せ簿管理ファイルの設定", SwitchCategory::Meet, MediaFile::Meet},
    {u"施工計画書管理ファイル[PLAN.XML]（&P）", u"施工計画書管理ファイルの設定", SwitchCategory::Plan, MediaFile::Plan},
    {u"図面管理ファイル/完成図面[DRAWINGF.XML]（&F）", u"図面管理ファイル/完成図面の設定", SwitchCategory::DrawingF,
     MediaFile::DrawingF},
    {u"写真属性情報ファイル[PHOTO.XML]（&H）", u"写真属性情報ファイルの設定", SwitchCategory::Photo, MediaFile::Photo},
    {u"その他管理ファイル[OTHRS.XML]（&O）", u"その他管理ファイルの設定", SwitchCategory::Othrs, MediaFile::Othrs},
    {u"設備図書管理ファイル[FACILITY.XML]（&E）", u"設備図書管理ファイルの設定", SwitchCategory::Facility,
     MediaFile::Facility},
};
constexpr int kFacility = 7;

// The button names and the words a text holds stay whole where it wraps; a
// text is shown as written, never read as markup.
EvenLinesLabel* textLabel(const QString& text, QWidget* parent)
{
    EvenLinesLabel* l = ExplanationLabel(text, parent);
    l->SetKeepsWordsWhole(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel* valueLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText); // texts of the medium
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

QString FinishText(bool finished, int findings, bool leftUnchecked, const QString& stopReason)
{
    const QString more = QStringLiteral("詳しい内容は[チェック結果の表示]をクリックすると見ることが出来ます。");
    if (!finished) {
        // The user's stop says nothing more; a stop on a finding says which.
        if (stopReason.isEmpty())
            return QStringLiteral("チェックは中断されました。");
        return QStringLiteral("チェックは中断されました。\n") + stopReason + u'\n' + more;
    }
    if (leftUnchecked)
        return QStringLiteral("チェックは完了していません。チェックできなかったファイルがあります。\n") + more;
    if (findings > 0)
        return QStringLiteral("エラーが見つかりました。\n") + more;
    return QStringLiteral("エラーは見つかりませんでした。");
}

QString& gstrKojiName()
{
    static QString name;
    return name;
}

frmCheckXMLWis::frmCheckXMLWis(const QString& commandLine, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveCDIcon));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    tabWizard = new QStackedWidget(this);
    for (int page = kStart; page <= kFinish; ++page)
        tabWizard->addWidget(buildPage(page));
    layout->addWidget(tabWizard, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 12, 0);
    buttons->addStretch(1);
    cmdBack = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    cmdNext = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    for (QPushButton* b : {cmdBack, cmdNext, cmdCancel}) {
        b->setMinimumWidth(96);
        b->setAutoDefault(false);
    }
    cmdNext->setDefault(true);
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addSpacing(12);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdNext, &QPushButton::clicked, this, [this] { next(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { back(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    // Escape is the Cancel button, as in every wizard: it asks where the
    // button asks, and does nothing while the button cannot be pressed.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (cmdCancel->isVisible() && cmdCancel->isEnabled())
            cmdCancel->click();
    });
    setFixedSize(640, 470);
    // A long construction name of the chosen index file takes a second line.
    GrowForWrappedTexts(this);

    // Start-up: every box checked, the labels cleared, centred on the screen.
    for (int i = 0; i < 8; ++i) {
        chkXMLFile[i]->setChecked(true);
        chkFileSetting[i]->setChecked(true);
    }
    PlaceForm(this, 2, 2);

    const QString path = commandLine;
    if (!path.isEmpty()) {
        txtIndexCXML->setText(path);
        // A file that cannot be read leaves the user where a file is chosen,
        // with its path and the reason just shown; Back then leads there
        // from the targets too.
        if (ReadIndexFile(path)) {
            gblnCommandLine_ = true;
            SelectPage(kTargets);
            cmdBack->hide();
        } else {
            SelectPage(kSource);
        }
    } else {
        SelectPage(kStart);
    }
    RunFirstStartStep();
}

frmCheckXMLWis::~frmCheckXMLWis()
{
    // The report window goes while the wizard is whole: left to ~QWidget, its
    // destroyed handler would write into a wizard already half taken down.
    delete reportWindow_;
}

QWidget* frmCheckXMLWis::buildPage(int page)
{
    static const char16_t* headings[] = {
        u"提出データ チェック ウィザードの開始", u"読込み元の選択",         u"データチェック対象の設定",
        u"データチェック内容の設定",           u"提出データ チェック開始", u"提出データのチェック",
        u"提出データ チェック ウィザードを完了しました",
    };
    static const char16_t* subtitles[] = {
        u"",
        u"提出メディアを挿入して、工事の情報が記録された工事管理ファイルを選択してください。",
        u"データチェックを行う管理ファイルを選んでください。",
        u"どのようなデータチェックを行なうのか、チェックを行う管理ファイルとそのチェック方法を選んでください。",
        u"次の設定でチェックを行ないます。",
        u"提出データからデータを読み込んでチェックを行ないます。",
        u"",
    };
    auto* w = new QWidget(this);
    const bool large = page == kStart || page == kFinish;
    auto* outer = new QHBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QVBoxLayout;
    auto* heading = textLabel(QString::fromUtf16(headings[page - 1]), w);
    QFont bold = heading->font();
    bold.setBold(true);
    if (large)
        bold.setPointSizeF(bold.pointSizeF() * 1.4);
    heading->setFont(bold);
    if (large) {
        // The large picture on the left of the first and last pages.
        auto* side = new QLabel(w);
        side->setFixedWidth(164);
        side->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        side->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(72, 72));
        side->setContentsMargins(0, 40, 0, 0);
        side->setAutoFillBackground(true);
        QPalette p = side->palette();
        p.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x8c));
        side->setPalette(p);
        outer->addWidget(side);
        body->setContentsMargins(20, 20, 20, 12);
        body->addWidget(heading);
        body->addSpacing(16);
    } else {
        // The heading band with the small picture at the top right.
        auto* band = new QWidget(w);
        band->setAutoFillBackground(true);
        QPalette p = band->palette();
        p.setColor(QPalette::Window, Qt::white);
        band->setPalette(p);
        auto* bandLayout = new QHBoxLayout(band);
        auto* texts = new QVBoxLayout;
        texts->addWidget(heading);
        auto* sub = textLabel(QString::fromUtf16(subtitles[page - 1]), band);
        sub->setContentsMargins(16, 0, 0, 0);
        texts->addWidget(sub);
        bandLayout->addLayout(texts, 1);
        auto* picture = new QLabel(band);
        picture->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(40, 40));
        bandLayout->addWidget(picture, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(band);
        auto* rule = new QFrame(w);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        column->addWidget(rule);
        column->addLayout(body, 1);
        body->setContentsMargins(40, 16, 40, 8);
        outer->addLayout(column, 1);
    }
    if (large)
        outer->addLayout(body, 1);

    switch (page) {
    case kStart:
        body->addWidget(textLabel(
            QStringLiteral("このウィザードを使うと、納品用に作成されたメディアが 『国土交通省 工事完成図書の電子納品要領(案) "
                           "平成16年6月』、または 『国土交通省 工事完成図書の電子納品要領(案) 電気通信設備編 平成16年6月』 "
                           "に準拠したデータか調べることができます。"),
            w));
        body->addStretch(1);
        body->addWidget(textLabel(QStringLiteral("続行するには、[次へ] をクリックしてください。"), w));
        break;
    case kSource: {
        body->addWidget(textLabel(
            QStringLiteral("提出されたメディアを挿入してください。メディアが複数ある場合は1枚目を挿入してください。"
                           "［選択(S)...]をクリックして、提出メディアのルートフォルダから工事管理ファイルを選択して"
                           "［開く］をクリックしてください。（INDEX_C.XML 又は INDEX_EC.XML）"),
            w));
        auto* caption = new QLabel(QStringLiteral("工事管理ファイル(&F):"), w);
        body->addWidget(caption);
        auto* row = new QHBoxLayout;
        txtIndexCXML = new QLineEdit(w);
        caption->setBuddy(txtIndexCXML);
        txtIndexCXML->installEventFilter(this);
        cmdKoji = new QPushButton(QStringLiteral("選択(&S)..."), w);
        cmdKoji->setAutoDefault(false);
        row->addWidget(txtIndexCXML, 1);
        row->addWidget(cmdKoji);
        body->addLayout(row);
        auto* frame = new QGroupBox(QStringLiteral("XML情報"), w);
        auto* grid = new QGridLayout(frame);
        lblKojiNumberValue = valueLabel(frame);
        lblKojiNameValue = WrappedValueLabel(frame);
        lblOrderNameValue = valueLabel(frame);
        lblCompNameValue = valueLabel(frame);
        const std::pair<const char16_t*, QLabel*> rows[] = {{u"工事番号:", lblKojiNumberValue},
                                                            {u"工事名称:", lblKojiNameValue},
                                                            {u"発注者:", lblOrderNameValue},
                                                            {u"請負者:", lblCompNameValue}};
        int r = 0;
        for (const auto& [label, value] : rows) {
            grid->addWidget(new QLabel(QString::fromUtf16(label), frame), r, 0);
            grid->addWidget(value, r++, 1);
        }
        grid->setColumnStretch(1, 1);
        body->addWidget(frame);
        body->addStretch(1);
        connect(txtIndexCXML, &QLineEdit::textChanged, this, [this] {
            if (ActivePage() == kSource)
                cmdNext->setEnabled(!txtIndexCXML->text().isEmpty());
        });
        connect(cmdKoji, &QPushButton::clicked, this, [this] { ChooseIndexFile(); });
        break;
    }
    case kTargets: {
        body->addWidget(textLabel(QStringLiteral("データチェックを行なう管理ファイルを選択します。"), w));
        auto* grid = new QGridLayout;
        for (int i = 0; i < 8; ++i) {
            chkXMLFile[i] = new QCheckBox(QString::fromUtf16(kRows[i].caption), w);
            grid->addWidget(chkXMLFile[i], i, 0);
            connect(chkXMLFile[i], &QCheckBox::clicked, this, [this] { UpdateNextButton(); });
        }
        body->addLayout(grid);
        body->addStretch(1);
        cmdSelectAll[0] = new QPushButton(QStringLiteral("全ての管理ファイルを選択(&A)"), w);
        cmdSelectAll[0]->setAutoDefault(false);
        body->addWidget(cmdSelectAll[0], 0, Qt::AlignRight);
        connect(cmdSelectAll[0], &QPushButton::clicked, this, [this] { SelectAllTargets(); });
        break;
    }
    case kMethod: {
        body->addWidget(textLabel(QStringLiteral("工事完成図書の電子納品要領（案）に準拠したデータチェックを行う項目にはチェック"
                                                 "マークをつけます。それ以外の項目は個別のデータチェック設定を行います。"),
                                  w));
        chkAllFileCheck = new QCheckBox(QStringLiteral("ファイル内容をチェックする [利用禁止文字/レイヤ（図面）](&C)"), w);
        body->addWidget(chkAllFileCheck);
        connect(chkAllFileCheck, &QCheckBox::clicked, this, [](bool on) {
            WriteVerifySetting(QLatin1String(vsw::AllFileCheck), on ? QStringLiteral("1") : QStringLiteral("0"));
        });
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        for (int i = 0; i < 8; ++i) {
            chkFileSetting[i] = new QCheckBox(QString::fromUtf16(kRows[i].caption), w);
            cmdSetting[i] = new QPushButton(QStringLiteral("設定"), w);
            cmdSetting[i]->setToolTip(QString::fromUtf16(kRows[i].setting));
            cmdSetting[i]->setAutoDefault(false);
            cmdSetting[i]->setMaximumHeight(22);
            cmdSetting[i]->setEnabled(false);
            connect(chkFileSetting[i], &QCheckBox::toggled, this, [this, i] { UpdateSettingButton(i); });
            connect(cmdSetting[i], &QPushButton::clicked, this, [this, i] {
                ShowSettingDialog(i, {dtdVersionDS_, dtdVersionDF_, dtdVersionPH_}, this);
            });
            grid->addWidget(chkFileSetting[i], i, 0);
            grid->addWidget(cmdSetting[i], i, 1);
        }
        grid->setColumnStretch(0, 1);
        body->addLayout(grid);
        body->addStretch(1);
        cmdSelectAll[1] = new QPushButton(QStringLiteral("全て要領（案）に準拠(&A)"), w);
        cmdSelectAll[1]->setAutoDefault(false);
        body->addWidget(cmdSelectAll[1], 0, Qt::AlignRight);
        connect(cmdSelectAll[1], &QPushButton::clicked, this, [this] { SelectAllMethods(); });
        break;
    }
    case kConfirm:
        txtConfirm = new QPlainTextEdit(w);
        txtConfirm->setReadOnly(true);
        KeepLinesEven(txtConfirm, true);
        txtConfirm->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(txtConfirm, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ConfirmMenu(at); });
        body->addWidget(txtConfirm, 1);
        body->addWidget(textLabel(QStringLiteral("続行するには、[次へ] をクリックしてください。"), w));
        break;
    case kProgress:
        body->addWidget(textLabel(QStringLiteral("データチェックを行なっています。中断する場合は、[キャンセル] をクリックしてください。"), w));
        body->addSpacing(16);
        lblStatus1 = valueLabel(w);
        lblStatus2 = valueLabel(w);
        statusLines_ = new PacedStatusLines(lblStatus1, lblStatus2, w);
        body->addWidget(lblStatus1);
        body->addWidget(lblStatus2);
        pbrStatus = new QProgressBar(w);
        // Tenths of a percent: a pass over hundreds of drawings moves the bar
        // with every drawing, not every tenth one.
        pbrStatus->setRange(0, 1000);
        pbrStatus->setValue(0);
        body->addWidget(pbrStatus);
        body->addStretch(1);
        break;
    case kFinish: {
        auto* details = new QLabel(QStringLiteral("詳細(&D):"), w);
        body->addWidget(details);
        lblCheck = textLabel(QString(), w);
        // Alt+D reaches the result text, which the keyboard can then select.
        lblCheck->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lblCheck->setFocusPolicy(Qt::StrongFocus);
        details->setBuddy(lblCheck);
        lblCheck->setFrameShape(QFrame::StyledPanel);
        lblCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblCheck->setMinimumHeight(90);
        lblCheck->setMargin(6);
        body->addWidget(lblCheck);
        cmdReport = new QPushButton(QStringLiteral("チェック結果の表示(&R)..."), w);
        cmdReport->setAutoDefault(false);
        cmdReport->setEnabled(false);
        connect(cmdReport, &QPushButton::clicked, this, &frmCheckXMLWis::ShowReport);
        body->addWidget(cmdReport, 0, Qt::AlignRight);
        body->addStretch(1);
        body->addWidget(textLabel(QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。"), w));
        break;
    }
    default: break;
    }
    return w;
}

int frmCheckXMLWis::ActivePage() const { return tabWizard->currentIndex() + 1; }

void frmCheckXMLWis::SelectPage(int page)
{
    if (page < kStart || page > kFinish || !mayEnter(page))
        return;
    tabWizard->setCurrentIndex(page - 1);
    enterPage(page);
}

bool frmCheckXMLWis::mayEnter(int page)
{
    // The chosen file is read on leaving the page where it is chosen, so
    // that one that cannot be read keeps the user there with the reason;
    // and afresh just before a run, for the labels and the period.
    if (page == kTargets && ActivePage() == kSource)
        return ReadIndexFile(txtIndexCXML->text());
    return page != kProgress || ReadIndexFile(txtIndexCXML->text());
}

void frmCheckXMLWis::enterPage(int page)
{
    switch (page) {
    case kStart:
        cmdBack->hide();
        cmdNext->show();
        cmdNext->setEnabled(true);
        break;
    case kSource:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(!txtIndexCXML->text().isEmpty());
        break;
    case kTargets: {
        cmdBack->setVisible(!gblnCommandLine_);
        cmdNext->show();
        UpdateNextButton();
        const QString path = txtIndexCXML->text().trimmed();
        const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
        mMediaDir_ = slash < 0 ? path : path.left(slash);
        mIsELCxml_ = IsELCIndexName(path);
        chkXMLFile[kFacility]->setVisible(mIsELCxml_);
        chkXMLFile[kFacility]->setEnabled(mIsELCxml_);
        chkFileSetting[kFacility]->setVisible(mIsELCxml_);
        chkFileSetting[kFacility]->setEnabled(mIsELCxml_);
        cmdSetting[kFacility]->setVisible(mIsELCxml_);
        if (!mIsELCxml_) {
            chkXMLFile[kFacility]->setChecked(false);
            chkFileSetting[kFacility]->setChecked(false);
        }
        UpdateNextButton();
        break;
    }
    case kMethod:
        for (int i = 0; i < 8; ++i) {
            chkFileSetting[i]->setEnabled(chkXMLFile[i]->isChecked());
            UpdateSettingButton(i);
        }
        cmdBack->show();
        chkAllFileCheck->setChecked(
            checkset::NumberOf(ReadVerifySetting(QLatin1String(vsw::AllFileCheck), QStringLiteral("0"))) != 0);
        ReadDTDVersions();
        break;
    case kConfirm:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(true);
        txtConfirm->setPlainText(ConfirmText());
        break;
    case kProgress:
        cmdBack->hide();
        cmdNext->hide();
        RunCheck();
        if (closeAsked_) {
            // Pressed after the run's last check point: asked now.
            closeAsked_ = false;
            closeAfterRun_ = closingConfirmed();
        }
        if (closeAfterRun_) {
            mFinished_ = true;
            close();
            return;
        }
        SelectPage(kFinish);
        break;
    case kFinish:
        cmdBack->hide();
        cmdNext->hide();
        cmdCancel->setText(QStringLiteral("完了(&F)"));
        // The findings of a run that finished, or stopped on a finding, open
        // once by themselves; a run the user stopped shows none.
        cmdReport->setEnabled(reportReady_ && mCheckXML_ && mCheckXML_->ErrorLogs()
                              && mCheckXML_->ErrorLogs()->Count() > 0);
        if (cmdReport->isEnabled())
            ShowReport();
        break;
    default: break;
    }
}

void frmCheckXMLWis::ShowReport()
{
    if (reportWindow_) {
        // Modeless: it may be minimised or behind another program's window.
        if (reportWindow_->isMinimized())
            reportWindow_->showNormal();
        reportWindow_->show();
        reportWindow_->raise();
        reportWindow_->activateWindow();
        return;
    }
    if (!mCheckXML_ || !mCheckXML_->ErrorLogs())
        return;
    report::ReportInputs inputs;
    inputs.rootCaption = gstrKojiName();
    inputs.jumps = false;
    inputs.findings = mCheckXML_->ErrorLogs();
    inputs.records = ReportRecordsOf(*mCheckXML_);
    inputs.notChecked = NotCheckedCategories(*mCheckXML_);
    inputs.tables = VerifyReportTables({dtdVersionDS_, dtdVersionDF_, dtdVersionPH_, mIsELCxml_});
    report::frmDataCheckReportTree* w = CreateResultWindow(this);
    reportWindow_ = w;
    connect(w, &QObject::destroyed, this, [this] { reportWindow_ = nullptr; });
    w->SetReport(std::move(inputs));
    w->show();
}

void frmCheckXMLWis::UpdateNextButton()
{
    bool any = false;
    for (QCheckBox* box : chkXMLFile)
        any = any || box->isChecked();
    cmdNext->setEnabled(any);
}

bool frmCheckXMLWis::ReadIndexFile(const QString& path)
{
    for (QLabel* l : {lblKojiNumberValue, lblKojiNameValue, lblOrderNameValue, lblCompNameValue})
        l->clear();
    // Nothing of an earlier file may survive into this one's run.
    mKojiBeginDate_ = 0;
    mKojiEndDate_ = 0;
    gstrKojiName().clear();
    const IndexFileSummary s = ReadIndexSummary(path);
    if (!s.ok()) {
        MsgBox(s.message, vbOKOnly | vbExclamation, kCaption);
        return false;
    }
    lblKojiNumberValue->setText(s.kojiNumber);
    lblKojiNameValue->setText(s.kojiName);
    lblOrderNameValue->setText(s.orderName);
    lblCompNameValue->setText(s.compName);
    gstrKojiName() = s.reportKojiName;
    mKojiBeginDate_ = s.kojiBeginDate;
    mKojiEndDate_ = s.kojiEndDate;
    return true;
}

void frmCheckXMLWis::ChooseIndexFile()
{
    // The typed file's folder; without one the chooser's own start, the
    // folder last chosen (also in an earlier run).
    const QString current = txtIndexCXML->text().trimmed();
    const QString typedFolder = current.contains(u'/') ? QFileInfo(current).absolutePath() : QString();
    const QString name = QStringLiteral("INDEX_C.XML");
    const QString start = QFileInfo(typedFolder).isDir() ? QDir(typedFolder).filePath(name) : name;
    const QString chosen = ChooseOpenFile(
        QStringLiteral("工事管理ファイルの選択"), start,
        QStringLiteral("すべての工事管理ファイル (INDEX_C.XML; INDEX_EC.XML)|INDEX_C.XML;INDEX_EC.XML|"
                       "工事管理ファイル (INDEX_C.XML)|INDEX_C.XML|"
                       "工事管理ファイル 電気通信設備編 (INDEX_EC.XML)|INDEX_EC.XML|"
                       "XML ファイル (*.xml)|*.xml|すべてのファイル (*.*)|*.*"),
        this, {QLatin1String(vsw::kSection), QLatin1String(kIndexFolderSetting)});
    if (chosen.isEmpty())
        return;
    if (ReadIndexFile(chosen))
        txtIndexCXML->setText(chosen);
}

void frmCheckXMLWis::SelectAllTargets()
{
    for (QCheckBox* box : chkXMLFile)
        box->setChecked(true);
    if (!mIsELCxml_)
        chkXMLFile[kFacility]->setChecked(false);
    UpdateNextButton();
}

void frmCheckXMLWis::UpdateSettingButton(int i)
{
    // A file checked as the guideline says has no settings of its own to edit.
    cmdSetting[i]->setEnabled(chkFileSetting[i]->isEnabled() && !chkFileSetting[i]->isChecked());
}

void frmCheckXMLWis::SelectAllMethods()
{
    for (QCheckBox* box : chkFileSetting)
        box->setChecked(true);
}

QString frmCheckXMLWis::ConfirmText() const
{
    return QStringLiteral("工事番号: ") + lblKojiNumberValue->text() + QStringLiteral("\r\n工事名称: ")
           + lblKojiNameValue->text() + QStringLiteral("\r\n発注者: ") + lblOrderNameValue->text()
           + QStringLiteral("\r\n請負者: ") + lblCompNameValue->text() + QStringLiteral("\r\n\r\n読込元 : ")
           + txtIndexCXML->text() + QStringLiteral("\r\n");
}

void frmCheckXMLWis::ConfirmMenu(const QPoint& at)
{
    // The box offers no editing: a menu of its own with both items disabled.
    QMenu menu(this);
    menu.addAction(QStringLiteral("コピー"))->setEnabled(false);
    menu.addAction(QStringLiteral("貼り付け"))->setEnabled(false);
    txtConfirm->setEnabled(false);
    menu.exec(txtConfirm->mapToGlobal(at));
    txtConfirm->setEnabled(true);
}

void frmCheckXMLWis::ReadDTDVersions()
{
    // Read afresh each time the page is entered: another disc may stand in
    // the drive since the last read (Back, a disc change, Next), and the
    // listings of the last one would find its names.
    media::ForgetMediaListings();
    auto read = [this](const char* folder, const char* name, QString& into) {
        QString path = mMediaDir_ + u'/' + QLatin1String(folder) + u'/' + QLatin1String(name);
        const QString found = media::ResolveMediaPath(path, mMediaDir_);
        into = found.isEmpty() ? QString() : CCheckXML::GetDTDVersionString(found);
    };
    if (chkXMLFile[5]->isChecked())
        read("PHOTO", "PHOTO.XML", dtdVersionPH_);
    if (chkXMLFile[1]->isChecked())
        read("DRAWINGS", "DRAWINGS.XML", dtdVersionDS_);
    if (chkXMLFile[4]->isChecked())
        read("DRAWINGF", "DRAWINGF.XML", dtdVersionDF_);
}

void frmCheckXMLWis::RunCheck()
{
    PointerHourglass hourglass;
    running_ = true;
    reportReady_ = false;
    statusLines_->Clear();
    // However the run ends, its lines show where it was, and nothing of it
    // is shown after.
    struct ShowLastStatus {
        PacedStatusLines* lines;
        ~ShowLastStatus() { lines->Flush(); }
    } showLast{statusLines_};
    mCheckXML_ = std::make_unique<CCheckXML>();
    CCheckXML& run = *mCheckXML_;
    run.SetOwner(this);
    run.SetMediaDir(mMediaDir_);
    run.KojiBeginDate = mKojiBeginDate_;
    run.KojiEndDate = mKojiEndDate_;
    run.IsELCxml = mIsELCxml_;
    UpdateStatus(QStringLiteral("チェック設定を行っています..."), QString());
    for (int i = 0; i < 8; ++i)
        run.SetIsCheck(kRows[i].file, chkXMLFile[i]->isChecked());

    // The guideline's settings of the chosen categories live only in this
    // run's overlay: the user's switches are never written over.
    CheckSwitchOverlay overlay;
    std::vector<SwitchCategory> conforming;
    for (int i = 0; i < 8; ++i) {
        if (!chkXMLFile[i]->isChecked() || !chkFileSetting[i]->isChecked())
            continue;
        const int numberType = i == 0 ? 1 : i == 5 ? PhotoNumberType(dtdVersionPH_) : 0;
        ApplyVerifyGuidelineDefaults(overlay, kRows[i].category, numberType);
        conforming.push_back(kRows[i].category);
    }
    run.SetSwitchOverlay(&overlay);

    QApplication::processEvents();
    if (QuestionCancel()) {
        running_ = false;
        return;
    }
    const bool finished = run.CheckXML();
    run.SetSwitchOverlay(nullptr);
    lblCheck->setText(FinishText(finished, run.ErrorLogs()->Count(), run.LeftUnchecked(), run.StopReason()));
    if (finished) {
        // What the user sees in the rule dialogs afterwards is what the checks used.
        for (SwitchCategory c : conforming)
            EnsureVerifyListValues(c);
    } else {
        pblnUserCancel_ = true;
    }
    reportReady_ = finished || !run.StopReason().isEmpty();
    running_ = false;
}

void frmCheckXMLWis::UpdateProgress(float percentage)
{
    const int min = pbrStatus->minimum(), max = pbrStatus->maximum();
    const int value = int(std::lround((max - min) * double(percentage) / 100.0));
    pbrStatus->setValue(std::clamp(value, min, max));
    Refresh();
}

void frmCheckXMLWis::UpdateStatus(const QString& status1, const QString& status2)
{
    // An empty text keeps its line; the driver clears one with a single
    // blank. A run that names every picture shows the latest at the lines'
    // pace.
    if (!status1.isEmpty())
        statusLines_->SetLine(0, status1.trimmed().isEmpty() ? QString() : status1);
    if (!status2.isEmpty())
        statusLines_->SetLine(1, status2.trimmed().isEmpty() ? QString() : status2);
}

bool frmCheckXMLWis::askCancel()
{
    if (closeAfterRun_)
        return true; // the user confirmed closing the window
    if (closeAsked_) {
        closeAsked_ = false;
        if (!closingConfirmed())
            return false;
        // The run still uses this window: it stops here and the window
        // closes after it.
        closeAfterRun_ = true;
        return true;
    }
    if (!pblnUserCancel_)
        return false;
    pblnUserCancel_ = false;
    return MsgBox(kCaption + QStringLiteral("は完了していません。中断した場合は最初から読み込み直す必要があります。\r\n\r\n"
                                            "提出データのチェックを中断しますか?"),
                  vbYesNo | vbQuestion | vbDefaultButton2, kCaption)
           == vbYes;
}

void frmCheckXMLWis::Refresh() { update(); }

void frmCheckXMLWis::next()
{
    if (ActivePage() < kFinish)
        SelectPage(ActivePage() + 1);
}

void frmCheckXMLWis::back()
{
    if (ActivePage() > kStart)
        SelectPage(ActivePage() - 1);
}

void frmCheckXMLWis::cancel()
{
    if (ActivePage() == kFinish) {
        mFinished_ = true;
        // The findings belong to this run: they go with the wizard.
        if (reportWindow_)
            reportWindow_->close();
        close();
    } else if (ActivePage() == kProgress) {
        pblnUserCancel_ = true; // the run asks at its next check point
    } else {
        close();
    }
}

void frmCheckXMLWis::closeEvent(QCloseEvent* event)
{
    if (ActivePage() == kFinish || mFinished_ || !isVisible()) {
        event->accept();
        return;
    }
    event->ignore();
    if (running_) {
        // Asked by the run at its next check point, which holds what it
        // keeps going meanwhile (pictures read ahead) while the user is
        // asked, and opens nothing more after a yes.
        closeAsked_ = true;
        return;
    }
    if (!closingConfirmed())
        return;
    mFinished_ = true;
    event->accept();
}

bool frmCheckXMLWis::closingConfirmed()
{
    return MsgBox(kCaption + QStringLiteral("は完了していません。\r\nチェックを中止しますか？"),
                  vbYesNo | vbInformation | vbDefaultButton2, kCaption)
           == vbYes;
}

bool frmCheckXMLWis::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtIndexCXML) {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, txtIndexCXML, [box = txtIndexCXML] { box->selectAll(); });
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ReadIndexFile(txtIndexCXML->text());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ob::verify
