/*
 * Edits one software-association row in a modal dialog. The caller sets the fields, calls
 * ShowModal and, if Edit() returns true, reads them back; the setters and getters trim the texts.
 * The extension box drives the dialog: typing turns letters into capitals, and a text change
 * updates the title and the OK button. edit_ records the outcome: it becomes true in okClicked and
 * false when the dialog opens or is rejected. The dialog can be shown repeatedly, as the fields
 * keep their contents between calls.
 */
#include "frmAppLinkEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ChooserService.h"
#include "SoftInfoTable.h"
#include "basFileExist.h"
#include "basMoveForm.h"

namespace ob {

namespace {

// Every text box selects its whole text when it gets the focus.
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    // The selection waits for the next turn of the event loop, because a mouse click that gives
    // the focus also places the cursor afterwards and would undo it. With edit as context the call
    // is dropped if the box is destroyed first. Returning false lets the box handle the event as
    // usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
};

} // namespace

frmAppLinkEdit::frmAppLinkEdit(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAppLinkEdit"));
    auto* grid = new QGridLayout;
    auto* selectAll = new SelectAllOnFocus(this);
    auto addRow = [&](int row, const QString& caption, const char* name, int maxLength) {
        auto* label = new QLabel(caption, this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(maxLength);
        edit->installEventFilter(selectAll);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    txtFileExt_ = addRow(0, QStringLiteral("拡張子(&E):"), "txtFileExt", 8);
    txtFileExt_->setMaximumWidth(100);
    txtMaker_ = addRow(1, QStringLiteral("メーカ名(&M):"), "txtSoftwareMaker", 127);
    txtName_ = addRow(2, QStringLiteral("ソフトウェア名(&N):"), "txtSoftwareName", 127);
    txtVersion_ = addRow(3, QStringLiteral("バージョン情報(&V):"), "txtSoftwareVersion", 127);
    txtFileName_ = addRow(4, QStringLiteral("実行ファイル(&F):"), "txtFileName", 127);
    cmdBrowse_ = new QPushButton(QStringLiteral("参照(&R)..."), this);
    cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
    // Without this, Enter with the focus on this button would press it rather than OK.
    cmdBrowse_->setAutoDefault(false);
    grid->addWidget(cmdBrowse_, 4, 2);
    chkEnabled_ = new QCheckBox(QStringLiteral("この設定を有効にする(&O)"), this);
    chkEnabled_->setObjectName(QStringLiteral("chkEnabled"));
    grid->addWidget(chkEnabled_, 5, 1, 1, 2);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // textEdited fires for typing only, textChanged also for setText, so SetFileExt updates the
    // title and OK but does not change the case of the text.
    connect(txtFileExt_, &QLineEdit::textEdited, this, &frmAppLinkEdit::extEdited);
    connect(txtFileExt_, &QLineEdit::textChanged, this, &frmAppLinkEdit::extChanged);
    connect(cmdOK_, &QPushButton::clicked, this, &frmAppLinkEdit::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAppLinkEdit::reject);
    connect(cmdBrowse_, &QPushButton::clicked, this, &frmAppLinkEdit::browseClicked);

    edit_ = false;
    // No text has changed yet, so the title and the disabled OK button are set by hand.
    extChanged();
    resize(460, sizeHint().height());
    PlaceForm(this, 2, 3);
}

int frmAppLinkEdit::SettingEnabled() const { return chkEnabled_->isChecked() ? 1 : 0; }
void frmAppLinkEdit::SetSettingEnabled(int value) { chkEnabled_->setChecked(value != 0); }
QString frmAppLinkEdit::FileExt() const { return txtFileExt_->text().trimmed(); }
void frmAppLinkEdit::SetFileExt(const QString& text) { txtFileExt_->setText(text.trimmed()); }
QString frmAppLinkEdit::SoftwareMaker() const { return txtMaker_->text().trimmed(); }
void frmAppLinkEdit::SetSoftwareMaker(const QString& text) { txtMaker_->setText(text.trimmed()); }
QString frmAppLinkEdit::SoftwareName() const { return txtName_->text().trimmed(); }
void frmAppLinkEdit::SetSoftwareName(const QString& text) { txtName_->setText(text.trimmed()); }
QString frmAppLinkEdit::SoftwareVersion() const { return txtVersion_->text().trimmed(); }
void frmAppLinkEdit::SetSoftwareVersion(const QString& text) { txtVersion_->setText(text.trimmed()); }
QString frmAppLinkEdit::FileName() const { return txtFileName_->text().trimmed(); }
void frmAppLinkEdit::SetFileName(const QString& text) { txtFileName_->setText(text.trimmed()); }

void frmAppLinkEdit::ShowModal()
{
    edit_ = false;
    exec();
}

void frmAppLinkEdit::extEdited(const QString& text)
{
    // Letters a to z typed become capitals; other characters stay as typed.
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    if (upper != text) {
        // setText moves the cursor to the end, so it is put back; the length is the same, so the
        // position still fits. For dOc the text becomes DOC. setText does not send textEdited, so
        // this does not call itself again.
        const int pos = txtFileExt_->cursorPosition();
        txtFileExt_->setText(upper);
        txtFileExt_->setCursorPosition(pos);
    }
}

void frmAppLinkEdit::extChanged()
{
    cmdOK_->setEnabled(!txtFileExt_->text().trimmed().isEmpty());
    setWindowTitle(SoftInfoEntryCaption(txtFileExt_->text()));
}

void frmAppLinkEdit::okClicked()
{
    if (txtFileExt_->text().trimmed().isEmpty())
        return;
    // Set before the dialog closes, so that the caller finds it when exec returns.
    edit_ = true;
    hide();
    done(Accepted);
}

// Escape, the window's close button and Cancel all end here.
void frmAppLinkEdit::reject()
{
    edit_ = false;
    QDialog::reject();
}

void frmAppLinkEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set at each show, since a reused dialog would otherwise open with the focus where it was
    // last.
    txtFileExt_->setFocus();
}

void frmAppLinkEdit::browseClicked()
{
    const QString current = txtFileName_->text().trimmed();
    // A path that does not exist is not passed on as the starting point.
    const QString start = PathExists(current) ? current : QString();
    // Programs on this system carry no particular extension: every file is offered.
    const QString chosen =
        ChooseOpenFile(QStringLiteral("実行ファイルの選択"), start, QStringLiteral("すべてのファイル (*)|*"), this);
    if (!chosen.isEmpty())
        txtFileName_->setText(chosen);
}

} // namespace ob
