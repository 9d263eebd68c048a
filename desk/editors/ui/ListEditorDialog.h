#pragma once
// The list dialog every list editor shares. Its rows live only in its list
// (tag = stored id, 0 for a new row) until OK; Add, Edit, Delete, Up and Down
// follow the button rule and their keys; moves exchange whole items. OK hands
// the rows to SaveRows: when that succeeds Edit becomes true and the dialog
// hides, when it fails the dialog stays open with its rows (the failure was
// shown). Cancel, Escape and the close box hide it with Edit false.

#include <QDialog>

#include "ListEditorRules.h"
#include "ListEditorRows.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QHBoxLayout;

namespace ob {

class ListEditorDialog : public QDialog {
    Q_OBJECT
public:
    // headers with their share of the list's width.
    ListEditorDialog(QWidget* owner, const QString& caption, const QString& listLabel,
                     const QStringList& headers, const QList<double>& widths, int helpContext);

    bool Edited() const { return edit_; }
    // Shows the dialog modally over owner until it hides.
    void RunModal(QWidget* owner);

    QTreeWidget* List() const { return lvwList_; }
    int Count() const;
    // 1-based position of the selected row; 0 when none.
    int SelectedPosition() const;
    void SelectPosition(int p);
    void SetRows(const ListEditorRows& rows);
    ListEditorRows Rows() const;

    // The commands, as their buttons and keys run them.
    void RunAdd();
    void RunEdit();
    void RunDelete();
    void RunUp();
    void RunDown();
    void UpdateButtons();

    QPushButton* AddButton() const { return cmdAdd_; }
    QPushButton* EditButton() const { return cmdEdit_; }
    QPushButton* DeleteButton() const { return cmdDelete_; }
    QPushButton* UpButton() const { return cmdUp_; }
    QPushButton* DownButton() const { return cmdDown_; }
    QPushButton* OkButton() const { return cmdOK_; }

public:
    void accept() override;
    void reject() override;

protected:
    // Opens the property dialog for a new row (position 0) or the row at
    // position p; the subclass calls AppendRow / ReplaceRow from its OKClick.
    virtual void AddRow() = 0;
    virtual void EditRow(int p) = 0;
    virtual bool SaveRows(const ListEditorRows& rows) = 0;
    // Warning when Edit runs with nothing selected.
    virtual QString NoSelectionText() const = 0;
    // Whether the list's commands are offered at all (a dialog may show
    // another list in their place).
    virtual bool ListCommandsActive() const { return true; }
    // OK's own enabled state; true by default.
    virtual bool OkAllowed() const { return true; }
    // After the buttons were updated.
    virtual void ButtonsUpdated() {}

    void AppendRow(const QStringList& columns, qint64 tag = 0);
    void ReplaceRow(int p, const QStringList& columns);

    // Where subclasses place extra widgets: above and below the list.
    QVBoxLayout* TopArea() const { return top_; }
    QVBoxLayout* BottomArea() const { return bottom_; }
    QLabel* ListLabel() const { return lblList_; }
    QHBoxLayout* ListArea() const { return listRow_; }
    QVBoxLayout* ButtonColumn() const { return buttonColumn_; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Whether the row at position p may be deleted; a refusal was shown.
    virtual bool DeleteAllowed(int) { return true; }
    // Removes a row's tree item (subclasses that hold per-row state hook here).
    virtual void RowRemoved(int) {}

private:
    void runCommand(ListKeyCommand command);

    QTreeWidget* lvwList_ = nullptr;
    QLabel* lblList_ = nullptr;
    QVBoxLayout* top_ = nullptr;
    QVBoxLayout* bottom_ = nullptr;
    QHBoxLayout* listRow_ = nullptr;
    QVBoxLayout* buttonColumn_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdUp_ = nullptr;
    QPushButton* cmdDown_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QList<double> widths_;
    int helpContext_ = 0;
    bool edit_ = false;
};

} // namespace ob
