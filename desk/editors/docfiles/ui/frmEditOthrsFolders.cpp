/*
 * Edits a list of sub-folders, with a second dialog for the Japanese name of one of them. The list
 * dialog reads its rows from the register host when it is built; AddRow and EditRow pass a row to
 * a property dialog that they share and that is built on first use. Its OKClick callback tests the
 * name and writes it back to the rows, where editing_ tells a new row (0) from an existing one
 * (its position counted from 1). SaveRows turns the rows back into sub-folder items and stores
 * them.
 */
#include "frmEditOthrsFolders.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "DeskRegisterHost.h"
#include "EditorFields.h"
#include "OthrsSubFolders.h"
#include "PromptService.h"
#include "master/MasterDatabase.h"
#include "text/mdlStringConv.h"

namespace ob {

namespace {
constexpr int kSubFolderHistory = 30;
constexpr int kHelp = 204;

// Characters a folder name cannot hold are dropped as they are typed.
bool ForbiddenInFileName(QChar c)
{
    return QStringLiteral("\\/:*?\"<>|").contains(c);
}
} // namespace

// ---------------------------------------------------------------- one sub-folder

frmEditOthrsFolder::frmEditOthrsFolder(QWidget* owner)
    : PropertyDialog(owner, QStringLiteral("サブフォルダのプロパティ"), kHelp)
{
    setObjectName(QStringLiteral("frmEditOthrsFolder"));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("その他サブフォルダ名 :"), this));
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setReadOnly(true);
    txtName_->setMaximumWidth(120);
    nameRow->addWidget(txtName_);
    nameRow->addStretch();
    Fields()->addLayout(nameRow);
    auto* jpRow = new QHBoxLayout;
    auto* lblJP = new QLabel(QStringLiteral("その他サブフォルダ日本語名(&J):"), this);
    cboNameJP_ = EditableCombo(this, "cboNameJP", 254);
    cboNameJP_->setMinimumWidth(320);
    lblJP->setBuddy(cboNameJP_);
    jpRow->addWidget(lblJP);
    jpRow->addWidget(cboNameJP_, 1);
    Fields()->addLayout(jpRow);
    SetDescription(txtName_, QStringLiteral("半角英数大文字, 6 文字以内\nその他サブフォルダ名 (ORG001～nnn) を記入します。\n\n"
                                            "※命名規則に沿ったフォルダ名が自動的に記入されます。"));
    SetDescription(cboNameJP_, QStringLiteral("全角文字＋半角英数字, 127 文字以内\n格納する資料の内容がわかるように記入します。\n\n"
                                              "※その他サブフォルダ名は自動的に記入されます。"));
    SetFirstField(cboNameJP_);
    Description()->setMinimumHeight(fontMetrics().height() * 5); // the four lines with their blank one
    connect(cboNameJP_, &QComboBox::editTextChanged, this, [this] { UpdateOK(); });
    // The filter sits on the inner line edit because that is where an editable combo box receives
    // its key and focus events.
    cboNameJP_->lineEdit()->installEventFilter(this);
    setMinimumWidth(520);
}

QString frmEditOthrsFolder::SubFolderName() const { return txtName_->text().trimmed(); }
void frmEditOthrsFolder::SetSubFolderName(const QString& value) { txtName_->setText(value); }
QString frmEditOthrsFolder::SubFolderNameJP() const { return cboNameJP_->currentText().trimmed(); }

void frmEditOthrsFolder::SetSubFolderNameJP(const QString& value)
{
    // The list is filled before the text is set, so that the caller's value is what stays in the
    // box whatever filling does to it.
    SetComboItems(cboNameJP_, SubFolderNameCandidates());
    cboNameJP_->setEditText(value);
    UpdateOK();
}

bool frmEditOthrsFolder::Complete() const
{
    // SubFolderNameJP() trims, so a name of spaces alone counts as missing.
    return !SubFolderNameJP().isEmpty();
}

bool frmEditOthrsFolder::Validate()
{
    // The name is converted before it is judged, as leaving the field would.
    cboNameJP_->setEditText(mdlStringConv::ConvertInput(cboNameJP_->currentText(), 6, 254, 0, false));
    if (!mdlStringConv::LastConversionDescription().isEmpty())
        mdlStringConv::ShowConversionNotice();
    // Tested after the conversion and on trimmed text, so a name that the conversion leaves blank
    // is refused here.
    if (SubFolderNameJP().isEmpty()) {
        MsgBox(QStringLiteral("その他サブフォルダ日本語名を入力して下さい。"), vbOKOnly | vbExclamation, windowTitle());
        cboNameJP_->setFocus();
        return false;
    }
    return true;
}

void frmEditOthrsFolder::Confirmed()
{
    AddHistoryItem(kSubFolderHistory, SubFolderNameJP());
}

bool frmEditOthrsFolder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboNameJP_->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Returning true swallows the key, so the character never reaches the edit. Arrow keys
            // and the like carry no text and pass through.
            if (text.size() == 1 && ForbiddenInFileName(text.at(0)))
                return true;
        } else if (event->type() == QEvent::FocusOut && isVisible()) {
            // Focus lost while the dialog is not visible converts nothing.
            cboNameJP_->setEditText(mdlStringConv::ConvertInput(cboNameJP_->currentText(), 6, 254, 0, false));
            // The notice opens 10 ms later, once the focus change has been dealt with, and not
            // from inside it. With this as its context the timer does nothing if the dialog is
            // destroyed first.
            if (!mdlStringConv::LastConversionDescription().isEmpty())
                QTimer::singleShot(10, this, [] { mdlStringConv::ShowConversionNotice(); });
        }
    }
    return PropertyDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the list

frmEditOthrsFolders::frmEditOthrsFolders(QWidget* owner)
    : ListEditorDialog(owner, QStringLiteral("その他サブフォルダ"), QStringLiteral("サブフォルダ一覧(&L):"),
                       {QStringLiteral("その他サブフォルダ日本語名"), QStringLiteral("その他サブフォルダ名")},
                       {3.0 / 5, 2.0 / 5}, kHelp)
{
    setObjectName(QStringLiteral("frmEditOthrsFolders"));
    BottomArea()->addWidget(new QLabel(QStringLiteral("※その他サブフォルダ名は本ソフトが自動的に並び順で上書きします。"), this));
    ListEditorRows rows;
    // Column 0 holds the Japanese name and column 1 the folder name. The folder id travels as the
    // row's tag, from which DeleteAllowed() and SaveRows() read it.
    for (const SubFolderItem& item : LoadSubFolders(DefaultRegisterHost()))
        rows.push_back({item.folderId, {item.nameJP, item.folderName}});
    SetRows(rows);
}

frmEditOthrsFolders::~frmEditOthrsFolders() = default;

// Builds the dialog on the first call and hands out the same one until accept() or reject() drops
// it. A duplicate name is reported to the dialog by setting cancel, and the rows then stay as they
// were.
frmEditOthrsFolder& frmEditOthrsFolders::propertyWindow()
{
    if (!mEdit_) {
        mEdit_ = std::make_unique<frmEditOthrsFolder>(this);
        mEdit_->OKClick = [this](bool& cancel) {
            const QString name = mEdit_->SubFolderNameJP();
            const ListEditorRows rows = Rows();
            for (int i = 0; i < int(rows.size()); ++i) {
                // The row being edited may keep its own name: with editing_ 2 the row at index 1
                // is skipped. A new row has editing_ 0, which i + 1 cannot equal, so its name is
                // compared with every row.
                if (i + 1 != editing_ && rows[i].column(0).trimmed() == name) {
                    MsgBox(QStringLiteral("フォルダ名には重複しない内容を記入して下さい。"), vbOKOnly | vbExclamation,
                           windowTitle());
                    cancel = true;
                    return;
                }
            }
            // An edited row keeps its folder name from column 1, while a new row starts with an
            // empty one.
            if (editing_ > 0)
                ReplaceRow(editing_, {name, rows[editing_ - 1].column(1)});
            else
                AppendRow({name, QString()}, 0);
        };
    }
    return *mEdit_;
}

void frmEditOthrsFolders::AddRow()
{
    frmEditOthrsFolder& d = propertyWindow();
    // Set before ShowModal(), because the OKClick callback reads it to choose between appending
    // and replacing.
    editing_ = 0;
    d.SetSubFolderName(QString());
    d.SetSubFolderNameJP(QString());
    d.ShowModal();
}

// p counts from 1 and must name an existing row, as it is used for the index p - 1.
void frmEditOthrsFolders::EditRow(int p)
{
    frmEditOthrsFolder& d = propertyWindow();
    editing_ = p;
    const ListEditorRow row = Rows().at(p - 1);
    d.SetSubFolderName(row.column(1));
    d.SetSubFolderNameJP(row.column(0));
    d.ShowModal();
}

bool frmEditOthrsFolders::DeleteAllowed(int p)
{
    const qint64 id = Rows().at(p - 1).tag;
    // A row without a positive id is released without asking the register for a count. Any other
    // row can go only when its sub-folder holds no documents.
    if (id <= 0 || CountSubFolderDocuments(DefaultRegisterHost(), qint32(id)) == 0)
        return true;
    MsgBox(QStringLiteral("選択されたサブフォルダに標題が含まれているため削除できません。\r\n"
                          "その他資料は必ずサブフォルダに含めるように定められています。\r\n"
                          "このサブフォルダを削除する前に、含まれている標題を別のサブフォルダに移動するか削除してください。"),
           vbOKOnly | vbExclamation, windowTitle());
    return false;
}

bool frmEditOthrsFolders::SaveRows(const ListEditorRows& rows)
{
    // The items follow the order of the rows. The name is trimmed here as it was in the duplicate
    // test, and the tag becomes the 32-bit folder id again.
    QList<SubFolderItem> items;
    for (const ListEditorRow& row : rows)
        items.append({row.column(0).trimmed(), row.column(1), qint32(row.tag)});
    return SaveSubFolders(DefaultRegisterHost(), items);
}

void frmEditOthrsFolders::accept()
{
    // The property window is destroyed before the list closes; a later AddRow() or EditRow()
    // builds a new one.
    mEdit_.reset();
    ListEditorDialog::accept();
}

void frmEditOthrsFolders::reject()
{
    mEdit_.reset();
    ListEditorDialog::reject();
}

} // namespace ob
