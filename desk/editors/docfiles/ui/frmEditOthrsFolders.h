#pragma once
// "その他サブフォルダ": the other documents' sub-folders on the shared list
// editor, and "サブフォルダのプロパティ" for one sub-folder's Japanese name.
// OK numbers the list ORG001.. in its order and carries the numbers and
// names into the documents.

#include <memory>

#include "IEditOthrsFolders.h"
#include "ListEditorDialog.h"
#include "PropertyDialog.h"

class QComboBox;
class QLineEdit;

namespace ob {

class frmEditOthrsFolder : public PropertyDialog {
    Q_OBJECT
public:
    explicit frmEditOthrsFolder(QWidget* owner);

    QString SubFolderName() const;
    void SetSubFolderName(const QString& value);
    QString SubFolderNameJP() const;
    void SetSubFolderNameJP(const QString& value);
    QComboBox* NameBox() const { return cboNameJP_; }

protected:
    bool Complete() const override;
    bool Validate() override;
    void Confirmed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtName_ = nullptr;
    QComboBox* cboNameJP_ = nullptr;
};

class frmEditOthrsFolders : public ListEditorDialog, public IEditOthrsFolders {
    Q_OBJECT
public:
    explicit frmEditOthrsFolders(QWidget* owner);
    ~frmEditOthrsFolders() override;

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget* owner) override { RunModal(owner); }
    bool Edit() const override { return Edited(); }

    frmEditOthrsFolder* PropertyWindow() const { return mEdit_.get(); }

protected:
    void AddRow() override;
    void EditRow(int p) override;
    bool SaveRows(const ListEditorRows& rows) override;
    bool DeleteAllowed(int p) override;
    QString NoSelectionText() const override { return QStringLiteral("サブフォルダが選択されていません。"); }

public:
    void accept() override;
    void reject() override;

private:
    frmEditOthrsFolder& propertyWindow();

    std::unique_ptr<frmEditOthrsFolder> mEdit_;
    int editing_ = 0;
};

} // namespace ob
