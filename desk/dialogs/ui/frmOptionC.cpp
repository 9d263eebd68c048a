/*
 * Shows the program's options on four tabs and writes them only when OK is pressed. The
 * constructor builds the tabs, wires the controls and then fills them with applyValues();
 * collect() reads them back, for OK to write or for the reset button to pass through ResetTab().
 * Each of the two numbers is a text box tied to an UpDown by bindNumber(), which blocks signals so
 * that the pair does not overwrite what is being typed. refreshDependents() enables the controls
 * that hang on a check box or on an open project.
 */
#include "frmOptionC.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ChooserService.h"
#include "PromptService.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basMoveForm.h"
#include "basRegCtrl2.h"
#include "basStandardCtrl.h"
#include "mdlDBAccess.h"
#include "mdlHelpOB2.h"

namespace ob {

namespace {

// The object name is the key by which Check() finds the box later. The caption is read as UTF-8
// because it holds Japanese text.
QCheckBox* check(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit* text(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// autoDefault is off so that a focused button does not take Enter away from OK, which is made the
// default in the constructor.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Enabled or disabled with the colours of a box that cannot be typed into.
void setNumberEnabled(QLineEdit* box, bool on)
{
    box->setEnabled(on);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, box->palette().color(on ? QPalette::Active : QPalette::Disabled,
                                                    on ? QPalette::Base : QPalette::Button));
    box->setPalette(p);
}

} // namespace

// ---------------------------------------------------------------- UpDown

UpDown::UpDown(const SpinLimits& limits, QWidget* parent)
    : QWidget(parent), limits_(limits), value_(limits.minimum), up_(new QToolButton(this)),
      down_(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFixedSize(16, 11);
        // Holding a button down repeats its clicked signal, so each repeat is one more step.
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

// Clamps first and compares afterwards, so a request that ends at the present value sends no
// signal. With limits of 1 to 10 and a value of 10, asking for 11 gives 10 again and nothing is
// emitted. bindNumber() relies on this to end the round trip between box and spin button.
void UpDown::SetValue(int value)
{
    const int v = std::clamp(value, limits_.minimum, limits_.maximum);
    if (v == value_)
        return;
    value_ = v;
    emit ValueChanged(v);
}

// Steps are counted from the present value, not from multiples of the step, and stop at the limit.
// With a step of 5 and a maximum of 60, one step up from 58 asks for 63 and gives 60.
void UpDown::StepBy(int steps)
{
    SetValue(value_ + steps * limits_.step);
}

// ---------------------------------------------------------------- dialog

frmOptionC::frmOptionC(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmOptionC"));
    setWindowTitle(QStringLiteral("オプション"));
    atbMain_ = new QTabWidget(this);
    atbMain_->setObjectName(QStringLiteral("atbMain"));

    // 全般
    auto* common = new QWidget(atbMain_);
    // The page's object name is the tab's key: SelectedTabKey() returns it, ResetTab() receives
    // it, and the visibility of the reset button is decided by it. A changed name has to be
    // changed in those places as well.
    common->setObjectName(QStringLiteral("Common"));
    auto* commonLayout = new QVBoxLayout(common);
    chkAutoConvert_ = check(common, "chkAutoConvert",
                            "データ入力後に内容が要領・基準(案)に適合するように自動変換する(&A) (推奨)");
    chkAutoConvertCurrentOff_ =
        check(common, "chkAutoConvertCurrentOff", "現在開いている工事データではデータ入力後の自動変換を行なわない(&C)");
    chkShowFirstOpen_ = check(common, "chkShowFirstOpen", "起動時に工事選択ダイアログを表示する(&U)");
    chkSelectPhotoEditor_ =
        check(common, "chkSelectPhotoEditor", "写真管理に使用できる Lumetra が複数ある場合は選択する(&P)");
    commonLayout->addWidget(chkAutoConvert_);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(chkAutoConvertCurrentOff_);
    commonLayout->addLayout(indented);
    commonLayout->addWidget(chkShowFirstOpen_);
    commonLayout->addWidget(chkSelectPhotoEditor_);
    commonLayout->addStretch(1);
    atbMain_->addTab(common, QStringLiteral("全般"));

    // バックアップ
    auto* backup = new QWidget(atbMain_);
    backup->setObjectName(QStringLiteral("Backup"));
    auto* backupLayout = new QVBoxLayout(backup);
    chkBackup_ = check(backup, "chkBackup", "次の間隔で工事データの自動バックアップを行なう(&B)");
    txtBackupInterval_ = text(backup, "txtBackupInterval");
    udBackupInterval_ = new UpDown(kBackupIntervalLimits, backup);
    udBackupInterval_->setObjectName(QStringLiteral("udBackupInterval"));
    lblBackupInterval_ = new QLabel(QStringLiteral("分ごと(&N)"), backup);
    // As the buddy, the text box gets the focus when the label's shortcut is pressed.
    lblBackupInterval_->setBuddy(txtBackupInterval_);
    chkBackupCurrentOff_ =
        check(backup, "chkBackupCurrentOff", "現在開いている工事データでは自動バックアップを行なわない(&C)");
    txtBackupPlace_ = text(backup, "txtBackupPlace");
    auto* cmdBackupPlace = button(backup, "cmdBackupPlace", "選択(&Ｆ)...");
    cmdStartBackup_ = button(backup, "cmdStartBackup", "今すぐバックアップを作成する(&S)");
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addSpacing(20);
    intervalRow->addWidget(txtBackupInterval_);
    intervalRow->addWidget(udBackupInterval_);
    intervalRow->addWidget(lblBackupInterval_);
    intervalRow->addStretch(1);
    auto* placeLabel = new QLabel(QStringLiteral("データの保存先(&A):"), backup);
    placeLabel->setBuddy(txtBackupPlace_);
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(txtBackupPlace_, 1);
    placeRow->addWidget(cmdBackupPlace);
    auto* startRow = new QHBoxLayout;
    startRow->addStretch(1);
    startRow->addWidget(cmdStartBackup_);
    backupLayout->addWidget(chkBackup_);
    backupLayout->addLayout(intervalRow);
    auto* indented2 = new QHBoxLayout;
    indented2->addSpacing(20);
    indented2->addWidget(chkBackupCurrentOff_);
    backupLayout->addLayout(indented2);
    backupLayout->addSpacing(8);
    backupLayout->addWidget(placeLabel);
    backupLayout->addLayout(placeRow);
    backupLayout->addStretch(1);
    backupLayout->addLayout(startRow);
    atbMain_->addTab(backup, QStringLiteral("バックアップ"));

    // ウィルスチェック
    auto* virus = new QWidget(atbMain_);
    virus->setObjectName(QStringLiteral("VirusCheck"));
    auto* virusGrid = new QGridLayout(virus);
    txtVirusCheckCommand_ = text(virus, "txtVirusCheckCommand");
    txtVirusCheckOption_ = text(virus, "txtVirusCheckOption");
    txtVirusCheckPath_ = text(virus, "txtVirusCheckPath");
    auto* cmdVirusCommand = button(virus, "cmdVirusCheckCommand", "参照(&E)...");
    auto* cmdVirusPath = button(virus, "cmdVirusCheckPath", "参照(&F)...");
    // Captions and boxes run in parallel: entry i of both goes into grid row i.
    const char* const virusCaptions[] = {"実行ファイル(&C):", "引数(&A):", "初期ディレクトリ(&I):"};
    QLineEdit* virusBoxes[] = {txtVirusCheckCommand_, txtVirusCheckOption_, txtVirusCheckPath_};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(virusCaptions[i]), virus);
        label->setBuddy(virusBoxes[i]);
        virusGrid->addWidget(label, i, 0);
        virusGrid->addWidget(virusBoxes[i], i, 1);
    }
    // The browse buttons belong to rows 0 and 2, the program and the start folder. The arguments
    // in row 1 have none.
    virusGrid->addWidget(cmdVirusCommand, 0, 2);
    virusGrid->addWidget(cmdVirusPath, 2, 2);
    virusGrid->setRowStretch(3, 1);
    virusGrid->setColumnStretch(1, 1);
    atbMain_->addTab(virus, QStringLiteral("ウィルスチェック"));

    // メール
    auto* mail = new QWidget(atbMain_);
    mail->setObjectName(QStringLiteral("Mail"));
    auto* mailLayout = new QVBoxLayout(mail);
    chkAttachmentSize_ =
        check(mail, "chkAttachmentSize", "添付ファイルが次のサイズ以上になる場合にはメッセージを表示する(&M)");
    txtAttachmentSize_ = text(mail, "txtAttachmentSize");
    udAttachmentSize_ = new UpDown(kAttachmentSizeLimits, mail);
    udAttachmentSize_->setObjectName(QStringLiteral("udAttachmentSize"));
    lblAttachmentSize_ = new QLabel(QStringLiteral("KB 以上(&U)"), mail);
    lblAttachmentSize_->setBuddy(txtAttachmentSize_);
    chkStandardMailTo_ = check(mail, "chkStandardMailTo", "発注者-担当者をメール送信の標準の宛先にする(&T)");
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addSpacing(20);
    sizeRow->addWidget(txtAttachmentSize_);
    sizeRow->addWidget(udAttachmentSize_);
    sizeRow->addWidget(lblAttachmentSize_);
    sizeRow->addStretch(1);
    mailLayout->addWidget(chkAttachmentSize_);
    mailLayout->addLayout(sizeRow);
    mailLayout->addWidget(chkStandardMailTo_);
    mailLayout->addStretch(1);
    atbMain_->addTab(mail, QStringLiteral("メール"));

    // Buttons.
    cmdReset_ = button(this, "cmdReset", "リセット(&R)...");
    auto* cmdOK = button(this, "cmdOK", "OK");
    cmdOK->setDefault(true);
    auto* cmdCancel = button(this, "cmdCancel", "キャンセル");
    auto* cmdHelp = button(this, "cmdHelp", "ヘルプ(&H)");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdReset_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(atbMain_, 1);
    layout->addLayout(buttons);

    // Wide enough for five digits plus 12 pixels for the frame and margins.
    const int digitWidth = txtBackupInterval_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12;
    txtBackupInterval_->setMaxLength(kBackupIntervalLimits.maxLength);
    txtAttachmentSize_->setMaxLength(kAttachmentSizeLimits.maxLength);
    for (QLineEdit* box : {txtBackupInterval_, txtAttachmentSize_}) {
        box->setFixedWidth(digitWidth);
        InstallKeyFilter(box, KeyFilterKind::Digit);
    }
    // Tied before applyValues() fills the controls, which is why that method has to block the spin
    // buttons' signals.
    bindNumber(txtBackupInterval_, udBackupInterval_);
    bindNumber(txtAttachmentSize_, udAttachmentSize_);
    // Finds the text boxes on all tabs, so it has to stay behind the code that creates them; a box
    // added later would not select its text on entry.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);

    for (QCheckBox* box : {chkAutoConvert_, chkBackup_, chkAttachmentSize_})
        connect(box, &QCheckBox::toggled, this, &frmOptionC::refreshDependents);
    // The virus check tab has no reset, so the button is hidden there. No call is needed at the
    // start: the first tab is already current when this is connected, and the button is visible by
    // default.
    connect(atbMain_, &QTabWidget::currentChanged, this, [this] {
        const QString key = SelectedTabKey();
        cmdReset_->setVisible(key == QLatin1String("Common") || key == QLatin1String("Backup")
                              || key == QLatin1String("Mail"));
    });
    connect(cmdReset_, &QPushButton::clicked, this, &frmOptionC::resetClicked);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptionC::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptionC::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(300); });
    connect(cmdStartBackup_, &QPushButton::clicked, this, &frmOptionC::StartBackup);
    connect(cmdBackupPlace, &QPushButton::clicked, this, [this] { chooseFolder(txtBackupPlace_); });
    connect(cmdVirusPath, &QPushButton::clicked, this, [this] { chooseFolder(txtVirusCheckPath_); });
    connect(cmdVirusCommand, &QPushButton::clicked, this, &frmOptionC::chooseProgram);

    // values_ keeps the settings as they were read. Reset and OK do not go back to it but work on
    // what collect() finds in the controls.
    values_ = ReadOptionValues();
    applyValues(values_);
    atbMain_->setCurrentIndex(0);
    adjustSize();
    PlaceForm(this, 2, 3);
}

// A project counts as open while there is a project database. The question is asked afresh at each
// call and not remembered.
bool frmOptionC::DataOpen() const
{
    return mdlDBAccess::ProjectDatabase() != nullptr;
}

// Gives an empty key if there is no current page.
QString frmOptionC::SelectedTabKey() const
{
    QWidget* page = atbMain_->currentWidget();
    return page ? page->objectName() : QString();
}

// A key that matches no page leaves the current tab as it is.
void frmOptionC::SetSelectedTabKey(const QString& key)
{
    for (int i = 0; i < atbMain_->count(); ++i)
        if (atbMain_->widget(i)->objectName() == key)
            atbMain_->setCurrentIndex(i);
}

// Like the three lookups below, this searches all tabs by object name and type, and returns null
// when nothing fits.
QCheckBox* frmOptionC::Check(const QString& name) const
{
    return findChild<QCheckBox*>(name);
}

QLineEdit* frmOptionC::Text(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

UpDown* frmOptionC::Spin(const QString& name) const
{
    return findChild<UpDown*>(name);
}

QPushButton* frmOptionC::Button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// Makes three connections: typed text moves the spin button, a step rewrites the text, and leaving
// the box replaces its text with the spin button's value.
void frmOptionC::bindNumber(QLineEdit* box, UpDown* spin)
{
    // The text follows the spin button; the spin button follows the text's
    // number within its limits while the text stays as typed.
    connect(box, &QLineEdit::textChanged, this, [spin](const QString& t) {
        int value = 0;
        if (ClampedSpinValue(t, {spin->Minimum(), spin->Maximum(), 1, 0}, &value)) {
            // Without the block, ValueChanged would rewrite the box in the middle of typing. With
            // a minimum of 5, the "1" typed on the way to "15" would at once turn into "5".
            const QSignalBlocker block(spin);
            spin->SetValue(value);
        }
    });
    // The new text comes back through textChanged as the value the spin button already has, so
    // SetValue() returns early and the circle ends.
    connect(spin, &UpDown::ValueChanged, this, [box](int value) { box->setText(QString::number(value)); });
    connect(box, &QLineEdit::editingFinished, this, [box, spin] {
        int value = 0;
        if (ClampedSpinValue(box->text(), {spin->Minimum(), spin->Maximum(), 1, 0}, &value)) {
            const QSignalBlocker block(spin);
            spin->SetValue(value);
        }
        // Runs whether or not the text gave a number. Text that gave none is replaced with the
        // spin button's last value, and a number beyond a limit with that limit.
        box->setText(QString::number(spin->Value()));
    });
}

// Used for the first fill and again after a reset, so it must set each control whatever its state
// was before.
void frmOptionC::applyValues(const OptionValues& v)
{
    const bool open = DataOpen();
    chkAutoConvert_->setChecked(v.autoConvert);
    // This setting concerns the open project. With none open the box is shown unchecked, and
    // collect() then reports false for it; the same goes for the backup box below.
    chkAutoConvertCurrentOff_->setChecked(open && v.autoConvertCurrentOff);
    chkShowFirstOpen_->setChecked(v.showFirstOpen);
    chkSelectPhotoEditor_->setChecked(v.selectPhotoEditor);
    chkBackup_->setChecked(v.backup);
    chkBackupCurrentOff_->setChecked(open && v.backupCurrentOff);
    txtBackupPlace_->setText(v.backupPlace);
    txtVirusCheckCommand_->setText(v.virusCheckCommand);
    txtVirusCheckOption_->setText(v.virusCheckOption);
    txtVirusCheckPath_->setText(v.virusCheckPath);
    // Puts the cursor at the start, so that a long path shows its beginning and not its end.
    for (QLineEdit* path : {txtBackupPlace_, txtVirusCheckCommand_, txtVirusCheckPath_})
        path->setCursorPosition(0);
    chkAttachmentSize_->setChecked(v.attachmentMessage);
    chkStandardMailTo_->setChecked(v.standardMailTo);
    // The spin buttons take the stored numbers; the boxes show the spin buttons' values.
    for (auto [box, spin, stored] : {std::tuple{txtBackupInterval_, udBackupInterval_, v.backupInterval},
                                     std::tuple{txtAttachmentSize_, udAttachmentSize_, v.attachmentSize}}) {
        // Starts at the minimum as the fallback for stored text that yields no number, since the
        // result of the call below is not tested.
        int value = spin->Minimum();
        ClampedSpinValue(stored, {spin->Minimum(), spin->Maximum(), 1, 0}, &value);
        {
            const QSignalBlocker block(spin);
            spin->SetValue(value);
        }
        // Written directly and not left to ValueChanged: a stored number equal to the spin
        // button's present value sends no signal, and the box would stay empty at the first fill.
        box->setText(QString::number(spin->Value()));
    }
    // toggled is sent only when a check box changes, so a fill that changes none would leave the
    // dependent controls as they were. This call covers that case.
    refreshDependents();
}

// Reads disabled controls as well, so switching an option off does not lose the number or setting
// below it. The two numbers are taken as the text of their boxes, not from the spin buttons.
OptionValues frmOptionC::collect() const
{
    OptionValues v;
    v.autoConvert = chkAutoConvert_->isChecked();
    v.autoConvertCurrentOff = chkAutoConvertCurrentOff_->isChecked();
    v.showFirstOpen = chkShowFirstOpen_->isChecked();
    v.selectPhotoEditor = chkSelectPhotoEditor_->isChecked();
    v.backup = chkBackup_->isChecked();
    v.backupInterval = txtBackupInterval_->text();
    v.backupCurrentOff = chkBackupCurrentOff_->isChecked();
    v.backupPlace = txtBackupPlace_->text();
    v.virusCheckCommand = txtVirusCheckCommand_->text();
    v.virusCheckOption = txtVirusCheckOption_->text();
    v.virusCheckPath = txtVirusCheckPath_->text();
    v.attachmentMessage = chkAttachmentSize_->isChecked();
    v.attachmentSize = txtAttachmentSize_->text();
    v.standardMailTo = chkStandardMailTo_->isChecked();
    return v;
}

// Changes only what is enabled, not the values. The two boxes for the current project need both
// their main check box on and a project open; the numbers need only the check box.
void frmOptionC::refreshDependents()
{
    const bool open = DataOpen();
    chkAutoConvertCurrentOff_->setEnabled(chkAutoConvert_->isChecked() && open);
    const bool backup = chkBackup_->isChecked();
    setNumberEnabled(txtBackupInterval_, backup);
    udBackupInterval_->setEnabled(backup);
    lblBackupInterval_->setEnabled(backup);
    chkBackupCurrentOff_->setEnabled(backup && open);
    // A backup is of the open project.
    cmdStartBackup_->setEnabled(open);
    const bool size = chkAttachmentSize_->isChecked();
    setNumberEnabled(txtAttachmentSize_, size);
    udAttachmentSize_->setEnabled(size);
    lblAttachmentSize_->setEnabled(size);
}

void frmOptionC::resetClicked()
{
    const QString key = SelectedTabKey();
    const QString caption = atbMain_->tabText(atbMain_->currentIndex());
    // Any answer other than Yes leaves the controls untouched.
    if (MsgBox(caption + QStringLiteral("の設定を初期値に戻します。\r\nよろしいですか？"), vbYesNo | vbInformation,
               windowTitle())
        != vbYes)
        return;
    // Starts from the present contents of the controls and not from values_, so unsaved changes
    // are passed along. Nothing is stored until OK.
    applyValues(ResetTab(collect(), key));
}

void frmOptionC::okClicked()
{
    // Unsaved settings would be lost without a word at the next start: the
    // dialog stays open so the user can mend the folder or cancel knowingly.
    if (!WriteOptionValues(collect())) {
        MsgBox(SettingsNotSavedText(), vbOKOnly | vbExclamation, windowTitle());
        return;
    }
    // Set only after the settings were written, so it is not true for a dialog whose save failed.
    edit_ = true;
    accept();
}

// Cancel, Escape and closing the window come through here. The changes exist only in the controls
// until OK, so nothing has to be undone.
void frmOptionC::reject()
{
    edit_ = false;
    QDialog::reject();
}

// The selection waits for the event loop, because the mouse press that brings the focus is handled
// after FocusIn and would clear it. The event itself is passed on as usual.
bool frmOptionC::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a text box selects its whole text.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { SelectAllText(box); });
    return QDialog::eventFilter(watched, event);
}

void frmOptionC::chooseFolder(QLineEdit* field)
{
    // Trims blanks and the trailing separator so that typed text can be tested as a folder. If
    // there is no such folder the chooser gets an empty start path, and if the user cancels, the
    // field keeps its text.
    const QString current = StripTrailingBackslash(field->text().trimmed());
    const QString chosen =
        ChooseFolder(QStringLiteral("フォルダを選択してください。"), DirectoryExists(current) ? current : QString(), this);
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void frmOptionC::chooseProgram()
{
    const QString current = txtVirusCheckCommand_->text();
    // Linux programs have no extension of their own: every file is listed.
    const QString chosen = ChooseOpenFile(QStringLiteral("ウィルスチェックの実行ファイル"),
                                          PathExists(current) ? current : QString(),
                                          QStringLiteral("すべてのファイル (*)|*"), this);
    // The answer has to be an existing file; a cancelled choice or a folder leaves the command as
    // it was.
    if (!chosen.isEmpty() && FileExists(chosen))
        txtVirusCheckCommand_->setText(chosen);
}

} // namespace ob
