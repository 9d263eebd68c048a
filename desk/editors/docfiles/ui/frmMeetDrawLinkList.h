#pragma once
// "関連資料/図面ファイル名": the drawings a meeting record refers to, with the
// picker "図面選択". The links are stored on OK; a record that cannot hold
// drawing links keeps the dialog open with a warning.

#include <QDialog>

#include <functional>

#include "CString.h"
#include "IMeetDrawLinkList.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ob {

struct DrawLinkRow;

// Both lists' columns and one item per drawing.
void SetupDrawingList(QTreeWidget* list);
void AddDrawingItem(QTreeWidget* list, const DrawLinkRow& row);
// Opens the drawing of the selected item when its file is there.
void ShowDrawingFile(QTreeWidget* list);

class frmMeetDrawLinkSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmMeetDrawLinkSelect(QWidget* owner = nullptr);
    qint32 SelZumenType() const { return selZumenType_; }
    qint32 SelZumenID() const { return selZumenId_; }
    bool Edit() const { return edit_; }

private:
    void OnSelect();

    qint32 selZumenType_ = 0;
    qint32 selZumenId_ = 0;
    bool edit_ = false;
    QTreeWidget* lvwList_;
    QPushButton* cmdOK_;
    QPushButton* cmdProperty_;
};

class frmMeetDrawLinkList : public QDialog, public IMeetDrawLinkList {
    Q_OBJECT
public:
    explicit frmMeetDrawLinkList(QWidget* owner = nullptr);

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget* owner) override;
    qint32 MeetID() const override { return meetId_; }
    void SetMeetID(qint32 value) override;
    bool Edit() const override { return edit_; }
    // The links as held until OK ("type.id" in order).
    QStringList Keys() const { return links_.NewEnum(); }

    // Called with the fresh picker before it is shown (tests drive it here).
    std::function<void(frmMeetDrawLinkSelect&)> OnPickerShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void UpdateButtons();
    void OnAdd();
    void OnDelete();
    void OnOK();

    qint32 meetId_ = 0;
    bool edit_ = false;
    CString links_;
    QTreeWidget* lvwList_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdProperty_;
};

} // namespace ob
