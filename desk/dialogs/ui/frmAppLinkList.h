#pragma once
// The software-association table ("ファイル作成ソフトウェア名とバージョンの
// 設定"): a working list of the rows of SoftInfo.dat with its commands and
// keys, and the three settings that join maker, name and version. Nothing is
// saved before OK.

#include <QDialog>

#include <memory>

#include "SoftInfoTable.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ob {

class frmAppLinkEdit;

class frmAppLinkList : public QDialog {
    Q_OBJECT
public:
    explicit frmAppLinkList(QWidget* owner = nullptr);
    ~frmAppLinkList() override;

    enum Command { cmdAdd, cmdInsert, cmdCopy, cmdEdit, cmdDelete, cmdToggleAll, cmdTop, cmdUp, cmdDown, cmdBottom };
    QPushButton* Button(Command command) const { return buttons_[command]; }
    QTreeWidget* List() const { return lvwList_; }
    QLineEdit* SeparatorBox() const { return txtSeparator_; }
    QCheckBox* ReplaceSpaceBox() const { return chkReplaceSpace_; }
    QLineEdit* ReplaceTextBox() const { return txtReplaceText_; }
    QPushButton* OkButton() const { return cmdOK_; }
    // The entry dialog, once a command has needed it.
    frmAppLinkEdit* EntryDialog() const { return entry_.get(); }
    const SoftInfoList& Rows() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(Command command);
    bool askEntry(const SoftInfoRow* row, SoftInfoRow* result);
    void render();
    // A row drawn in the window-text colour when in force, else grey.
    void paintRow(QTreeWidgetItem* item, bool enabled);
    void updateButtons();
    void okClicked();

    bool columnsSet_ = false;
    SoftInfoList list_;
    std::unique_ptr<frmAppLinkEdit> entry_;
    QTreeWidget* lvwList_ = nullptr;
    QPushButton* buttons_[10] = {};
    QLineEdit* txtSeparator_ = nullptr;
    QCheckBox* chkReplaceSpace_ = nullptr;
    QLineEdit* txtReplaceText_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

} // namespace ob
