/*
 * Builds one dialog in three shapes, shows what is known about an original file and collects what
 * the user enters. The caller sets the values, calls ShowModal, and reads the getters if Edit() is
 * true. LeaveCombo and LeaveReserve pass text through the input conversion and write the result
 * back into the field, so the getters return what is on display. Open and Properties work on the
 * stored full name after FileThere has looked for the file.
 */
#include "frmEditOrgFileInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "DeskRegisterHost.h"
#include "EditorWindowRegistry.h"
#include "IEditFileProperty.h"
#include "PromptService.h"
#include "basComboBox.h"
#include "basFileIO.h"
#include "basMoveForm.h"
#include "basRegularFile.h"
#include "mdlAppCommon.h"
#include "mdlHelpOB2.h"
#include "mdlOpenFile.h"
#include "text/mdlStringConv.h"

namespace ob {

namespace {
constexpr int kConvertKind = 6;

// NoInsert keeps typed text out of the candidate list when Enter is pressed. The 254 is also the
// limit LeaveCombo uses for the Japanese name.
QComboBox* EditableCombo(const char* name)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(360);
    LimitComboText(c, 254);
    return c;
}

// Clearing the combo empties its text, and filling an empty combo selects the first item. The text
// is therefore saved and put back: with X typed and a list of A and B, the field would otherwise
// show A. Values and lists can thus be set in either order.
void SetComboList(QComboBox* combo, const QString& list)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(SplitCandidateList(list));
    combo->setEditText(text);
}
} // namespace

// Fields a variant lacks are never created and their pointers stay null, which is what the
// accessors and loops below test for.
frmEditOrgFileInfoForm::frmEditOrgFileInfoForm(OrgFileInfoVariant variant, QWidget* owner)
    : QDialog(owner), variant_(variant)
{
    setObjectName(variant == OrgFileInfoVariant::Older    ? QStringLiteral("frmEditOrgFileInfo")
                  : variant == OrgFileInfoVariant::Newer ? QStringLiteral("frmEditOrgFileInfo2")
                                                           : QStringLiteral("frmEditOrgFileInfoOthrs"));
    setWindowTitle(QStringLiteral("オリジナルファイル情報"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    if (variant == OrgFileInfoVariant::NewerOthers) {
        txtSerialNo_ = new QLineEdit;
        txtSerialNo_->setObjectName(QStringLiteral("txtSerialNo"));
        txtSerialNo_->setReadOnly(true);
        form->addRow(QStringLiteral("シリアル番号 :"), txtSerialNo_);
    }
    txtFileTitle_ = new QLineEdit;
    txtFileTitle_->setObjectName(QStringLiteral("txtFileTitle"));
    txtFileTitle_->setReadOnly(true);
    auto* open = new QPushButton(QStringLiteral("開く(&O)"));
    open->setObjectName(QStringLiteral("cmdOpen"));
    auto* props = new QPushButton(QStringLiteral("プロパティ(&R)"));
    props->setObjectName(QStringLiteral("cmdProperties"));
    // Push buttons in a dialog are auto-default, so one of these could take Enter away from OK.
    for (QPushButton* b : {open, props})
        b->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFileTitle_, 1);
    fileRow->addWidget(open);
    fileRow->addWidget(props);
    form->addRow(QStringLiteral("オリジナルファイル名 :"), fileRow);
    if (variant != OrgFileInfoVariant::Older) {
        cboFileTitleJP_ = EditableCombo("cboFileTitleJP");
        form->addRow(QStringLiteral("オリジナルファイル日本語名(&J):"), cboFileTitleJP_);
    }
    cboSoftware_ = EditableCombo("cboSoftware");
    cboContents_ = EditableCombo("cboContents");
    form->addRow(QStringLiteral("作成ソフトバージョン情報(&V):"), cboSoftware_);
    form->addRow(QStringLiteral("オリジナルファイル内容(&C):"), cboContents_);
    if (variant == OrgFileInfoVariant::NewerOthers) {
        txtReserve_ = new QPlainTextEdit;
        txtReserve_->setObjectName(QStringLiteral("txtReserve"));
        txtReserve_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves on to the next field; otherwise it would put a tab character into the text.
        txtReserve_->setTabChangesFocus(true);
        txtReserve_->setFixedHeight(90);
        txtReserve_->installEventFilter(this);
        form->addRow(QStringLiteral("予備(&E):"), txtReserve_);
    }
    top->addLayout(form);
    for (QComboBox* c : {cboFileTitleJP_, cboSoftware_, cboContents_})
        if (c)
            c->lineEdit()->installEventFilter(this);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
    QPushButton* help = buttons->addButton(QStringLiteral("ヘルプ(&H)"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("cmdHelp"));
    const int topic = variant == OrgFileInfoVariant::Older ? 201 : variant == OrgFileInfoVariant::Newer ? 202 : 203;
    connect(help, &QPushButton::clicked, this, [topic] { ShowHelpContext(topic); });
    top->addWidget(buttons);

    // The notice waits until the event that caused the conversion is done. Starting the timer
    // again restarts its 10 ms, so conversions close together give one notice.
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(10);
    connect(noticeTimer_, &QTimer::timeout, this, [] { mdlStringConv::ShowConversionNotice(); });
    connect(ok, &QPushButton::clicked, this, &frmEditOrgFileInfoForm::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        edit_ = false;
        // Hiding the dialog takes the focus from its field; the flag stops eventFilter from
        // converting text that is being thrown away.
        closing_ = true;
        reject();
        closing_ = false;
    });
    connect(open, &QPushButton::clicked, this, [this] {
        if (FileThere())
            mdlOpenFile::OpenFile(fileName_);
    });
    connect(props, &QPushButton::clicked, this, [this] {
        if (!FileThere())
            return;
        // The name must be set before showing, as the property window fills its fields from it.
        // That window saves changed times itself, so its Edit() is not asked for here.
        if (auto dialog = CreateEditor<IEditFileProperty>(this)) {
            dialog->SetFileName(fileName_);
            dialog->ShowModal(this);
        }
    });
}

// Shows just the last part of the name; fileName_ keeps the whole one for Open and Properties.
void frmEditOrgFileInfoForm::SetFileName(const QString& value)
{
    fileName_ = value;
    txtFileTitle_->setText(FileNameOf(value));
}

// Empty in the two variants without this field, where the setter does nothing. The Japanese name
// and the reserve text follow the same rule.
QString frmEditOrgFileInfoForm::SerialNo() const { return txtSerialNo_ ? txtSerialNo_->text().trimmed() : QString(); }
void frmEditOrgFileInfoForm::SetSerialNo(const QString& value)
{
    if (txtSerialNo_)
        txtSerialNo_->setText(value);
}
QString frmEditOrgFileInfoForm::FileTitleJP() const
{
    return cboFileTitleJP_ ? cboFileTitleJP_->currentText().trimmed() : QString();
}
void frmEditOrgFileInfoForm::SetFileTitleJP(const QString& value)
{
    if (cboFileTitleJP_)
        cboFileTitleJP_->setEditText(value);
}
QString frmEditOrgFileInfoForm::Software() const { return cboSoftware_->currentText().trimmed(); }
void frmEditOrgFileInfoForm::SetSoftware(const QString& value) { cboSoftware_->setEditText(value); }
QString frmEditOrgFileInfoForm::Contents() const { return cboContents_->currentText().trimmed(); }
void frmEditOrgFileInfoForm::SetContents(const QString& value) { cboContents_->setEditText(value); }
// The edit separates lines with \n, callers get \r\n. Trimming comes last and takes blank lines
// off both ends: "a\nb\n" becomes "a\r\nb".
QString frmEditOrgFileInfoForm::Reserve() const
{
    return txtReserve_ ? txtReserve_->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).trimmed()
                       : QString();
}
void frmEditOrgFileInfoForm::SetReserve(const QString& value)
{
    // Works on a copy, because replace changes the string it is called on.
    if (txtReserve_)
        txtReserve_->setPlainText(QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
void frmEditOrgFileInfoForm::SetComboSoftware(const QString& list) { SetComboList(cboSoftware_, list); }
void frmEditOrgFileInfoForm::SetComboContents(const QString& list) { SetComboList(cboContents_, list); }

// Blocks until the dialog is closed.
void frmEditOrgFileInfoForm::ShowModal()
{
    PlaceForm(this, 2, 3);
    exec();
}

bool frmEditOrgFileInfoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !closing_) {
        for (QComboBox* c : {cboFileTitleJP_, cboSoftware_, cboContents_})
            if (c && watched == c->lineEdit() && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                LeaveCombo(c);
        if (txtReserve_ && watched == txtReserve_)
            LeaveReserve();
    } else if (event->type() == QEvent::FocusIn && txtReserve_ && watched == txtReserve_) {
        // Delayed so that the click which brought the focus does not undo the selection.
        QTimer::singleShot(0, txtReserve_, &QPlainTextEdit::selectAll);
    }
    // Focus events are passed on, so the field still does its own work for them.
    return QDialog::eventFilter(watched, event);
}

// The limit depends on the combo, and for the contents also on the edit type, so SetEditType must
// come before any conversion of that field.
void frmEditOrgFileInfoForm::LeaveCombo(QComboBox* combo)
{
    IRegisterHost& host = DefaultRegisterHost();
    const int limit = combo == cboContents_   ? ContentsLimit(variant_, editType_)
                      : combo == cboSoftware_ ? SoftwareLimit(variant_)
                                              : 254;
    const QString converted = host.ConvertInput(combo->currentText(), kConvertKind, limit, 0, false);
    // Setting the text moves the cursor and drops the undo history, so an unchanged text is not
    // written again.
    if (converted != combo->currentText())
        combo->setEditText(converted);
    // Read directly after ConvertInput, since it describes the last conversion.
    if (!host.LastConversionDescription().isEmpty())
        noticeTimer_->start();
}

// Goes through Reserve() and SetReserve(), so the text is trimmed and its line ends are changed
// there and back. The result is written back even when no description was collected.
void frmEditOrgFileInfoForm::LeaveReserve()
{
    QStringList descriptions;
    const QString converted = ConvertReserveLines(DefaultRegisterHost(), Reserve(), &descriptions);
    SetReserve(converted);
    if (descriptions.isEmpty())
        return;
    // Lets waiting events run, such as the repaint with the converted text, before the message box
    // blocks.
    QApplication::processEvents();
    MsgBox(QStringLiteral("要領・基準(案)に沿わない文字が存在したため自動変換されました。\r\n\r\n詳細:\r\n")
               + descriptions.join(QStringLiteral("\r\n")),
           vbOKOnly | vbInformation, QStringLiteral("文字の自動変換"));
}

// Tells the user itself when the answer is false, so callers just return. The file is looked up at
// each press, as it may have gone since the dialog opened; a folder of that name does not count.
bool frmEditOrgFileInfoForm::FileThere()
{
    if (!fileName_.isEmpty() && QFileInfo(fileName_).isFile())
        return true;
    // A name that could not be looked at is told as such, not as missing.
    MsgBox(fileName_.isEmpty() ? QStringLiteral("ファイルが見つかりません。")
                               : NotThereText(QStringLiteral("ファイル '") + FileNameOf(fileName_) + QStringLiteral("' "),
                                              fileName_),
           vbOKOnly | vbExclamation, Title());
    return false;
}

void frmEditOrgFileInfoForm::OnOK()
{
    // The field still holding the focus is converted before the results are read.
    QWidget* focus = focusWidget();
    for (QComboBox* c : {cboFileTitleJP_, cboSoftware_, cboContents_})
        if (c && focus == c->lineEdit())
            LeaveCombo(c);
    if (txtReserve_ && focus == txtReserve_)
        LeaveReserve();
    // A notice still waiting is shown now, before the dialog closes, and stopping the timer keeps
    // it from appearing twice.
    if (noticeTimer_->isActive()) {
        noticeTimer_->stop();
        mdlStringConv::ShowConversionNotice();
    }
    edit_ = true;
    // Closing moves the focus as well; by this point the text is final and is not converted again.
    closing_ = true;
    accept();
    closing_ = false;
}

} // namespace ob
