#include "frmEditDrawFolders.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

#include "DrawFolderRules.h"
#include "EditorFields.h"
#include "PromptService.h"
#include "master/MasterDatabase.h"

namespace ob {

// ---------------------------------------------------------------- frmEditDrawFolder

frmEditDrawFolder::frmEditDrawFolder(QWidget* owner)
    : PropertyDialog(owner, QStringLiteral("サブフォルダのプロパティ"), 200)
{
    auto* form = new QFormLayout;
    cboName_ = EditableCombo(this, "cboName", 8);
    cboNote_ = EditableCombo(this, "cboNote", 254);
    cboNote_->setMinimumWidth(320);
    form->addRow(QStringLiteral("サブフォルダ名称(&N):"), cboName_);
    form->addRow(QStringLiteral("サブフォルダ名称の概要(&S):"), cboNote_);
    Fields()->addLayout(form);
    FilterFileNameInput(cboName_);
    ConvertComboOnLeave(cboName_, 11, 8, false);
    ConvertComboOnLeave(cboNote_, 6, 254, false);
    SetDescription(cboName_, QStringLiteral("半角英数字, 8 文字以内\n作成するサブフォルダ名を記入します。\n重複した名称は使用できません。"));
    SetDescription(cboNote_, QStringLiteral("全角文字＋半角英数字, 127 文字以内\nサブフォルダの概要を具体的に記入します"));
    SetFirstField(cboName_);
    for (QComboBox* c : {cboName_, cboNote_})
        connect(c, &QComboBox::editTextChanged, this, [this] { UpdateOK(); });
    setMinimumWidth(600);
}

void frmEditDrawFolder::SetFolderType(int value)
{
    if (value == folderType_)
        return;
    folderType_ = value;
    FillPairCombos(cboName_, cboNote_, DrawFolderHistoryCode(value));
}

QString frmEditDrawFolder::SubFolderName() const { return cboName_->currentText().trimmed(); }
void frmEditDrawFolder::SetSubFolderName(const QString& value) { cboName_->setEditText(value); }
QString frmEditDrawFolder::SubFolderNote() const { return cboNote_->currentText().trimmed(); }
void frmEditDrawFolder::SetSubFolderNote(const QString& value) { cboNote_->setEditText(value); }

bool frmEditDrawFolder::Complete() const
{
    return !SubFolderName().isEmpty() && !SubFolderNote().isEmpty();
}

bool frmEditDrawFolder::Validate()
{
    if (cboName_->hasFocus())
        ConvertComboNow(cboName_, 11, 8, false);
    if (cboNote_->hasFocus())
        ConvertComboNow(cboNote_, 6, 254, false);
    if (SubFolderName().isEmpty()) {
        MsgBox(QStringLiteral("サブフォルダ名称を入力して下さい。"), vbOKOnly | vbExclamation, windowTitle());
        cboName_->setFocus();
        return false;
    }
    if (SubFolderNote().isEmpty()) {
        MsgBox(QStringLiteral("サブフォルダ名称の概要を入力して下さい。"), vbOKOnly | vbExclamation, windowTitle());
        cboNote_->setFocus();
        return false;
    }
    return true;
}

void frmEditDrawFolder::Confirmed()
{
    AddPairHistoryItem(DrawFolderHistoryCode(folderType_), SubFolderName(), SubFolderNote(), 1);
}

// ---------------------------------------------------------------- frmEditDrawFolders

frmEditDrawFolders::frmEditDrawFolders(QWidget* owner)
    : ListEditorDialog(owner, DrawFoldersCaption(0), QString(),
                       {QStringLiteral("サブフォルダ名称"), QStringLiteral("概要")}, {1.0 / 3, 2.0 / 3}, 200)
{
    ListLabel()->hide();
    load();
}

frmEditDrawFolders::~frmEditDrawFolders() = default;

void frmEditDrawFolders::SetFolderType(qint32 value)
{
    const int v = value != 0 ? 1 : 0;
    if (v == folderType_)
        return;
    folderType_ = v;
    load();
}

void frmEditDrawFolders::load()
{
    setWindowTitle(DrawFoldersCaption(folderType_));
    SetRows(ReadDrawFolderRows(folderType_));
    const QIcon folder = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (int i = 0; i < Count(); ++i)
        List()->topLevelItem(i)->setIcon(0, folder);
}

frmEditDrawFolder& frmEditDrawFolders::propertyWindow()
{
    if (!mEdit_) {
        mEdit_ = std::make_unique<frmEditDrawFolder>(this);
        mEdit_->OKClick = [this](bool& cancel) {
            const QString name = mEdit_->SubFolderName();
            const ListEditorRows rows = Rows();
            for (int i = 0; i < int(rows.size()); ++i) {
                if (i + 1 != editing_ && SameFolderName(rows[i].column(0), name)) {
                    MsgBox(QStringLiteral("フォルダ名には重複しない内容を記入して下さい。"), vbOKOnly | vbExclamation,
                           mEdit_->windowTitle());
                    cancel = true;
                    return;
                }
            }
            const QStringList columns{name, mEdit_->SubFolderNote()};
            if (editing_ > 0) {
                ReplaceRow(editing_, columns);
            } else {
                AppendRow(columns, 0);
                List()->topLevelItem(Count() - 1)->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
            }
        };
    }
    return *mEdit_;
}

void frmEditDrawFolders::AddRow()
{
    frmEditDrawFolder& d = propertyWindow();
    editing_ = 0;
    d.SetFolderType(folderType_);
    d.SetSubFolderName(QString());
    d.SetSubFolderNote(QString());
    d.ShowModal();
}

void frmEditDrawFolders::EditRow(int p)
{
    frmEditDrawFolder& d = propertyWindow();
    editing_ = p;
    const ListEditorRow row = Rows().at(p - 1);
    d.SetFolderType(folderType_);
    d.SetSubFolderName(row.column(0));
    d.SetSubFolderNote(row.column(1));
    d.ShowModal();
}

bool frmEditDrawFolders::SaveRows(const ListEditorRows& rows)
{
    return SaveDrawFolderRows(folderType_, rows);
}

void frmEditDrawFolders::accept()
{
    mEdit_.reset();
    ListEditorDialog::accept();
}

void frmEditDrawFolders::reject()
{
    mEdit_.reset();
    ListEditorDialog::reject();
}

} // namespace ob
