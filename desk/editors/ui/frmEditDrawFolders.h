#pragma once
// The sub-folders of a drawing register: the list (frmEditDrawFolders) and the
// property dialog of one sub-folder (frmEditDrawFolder).

#include <memory>

#include "IEditDrawFolders.h"
#include "ListEditorDialog.h"
#include "PropertyDialog.h"

class QComboBox;

namespace ob {

class frmEditDrawFolder : public PropertyDialog {
    Q_OBJECT
public:
    explicit frmEditDrawFolder(QWidget* owner);

    void SetFolderType(int value);
    QString SubFolderName() const;
    void SetSubFolderName(const QString& value);
    QString SubFolderNote() const;
    void SetSubFolderNote(const QString& value);

    QComboBox* NameBox() const { return cboName_; }
    QComboBox* NoteBox() const { return cboNote_; }

protected:
    bool Complete() const override;
    bool Validate() override;
    void Confirmed() override;

private:
    QComboBox* cboName_ = nullptr;
    QComboBox* cboNote_ = nullptr;
    int folderType_ = -1;
};

class frmEditDrawFolders : public ListEditorDialog, public IEditDrawFolders {
    Q_OBJECT
public:
    explicit frmEditDrawFolders(QWidget* owner);
    ~frmEditDrawFolders() override;

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget* owner) override { RunModal(owner); }
    void SetFolderType(qint32 value) override;
    bool Edit() const override { return Edited(); }

protected:
    void AddRow() override;
    void EditRow(int p) override;
    bool SaveRows(const ListEditorRows& rows) override;
    QString NoSelectionText() const override { return QStringLiteral("サブフォルダが選択されていません。"); }

public:
    void accept() override;
    void reject() override;

private:
    void load();
    frmEditDrawFolder& propertyWindow();

    std::unique_ptr<frmEditDrawFolder> mEdit_;
    int folderType_ = 0;
    int editing_ = 0;
};

} // namespace ob
