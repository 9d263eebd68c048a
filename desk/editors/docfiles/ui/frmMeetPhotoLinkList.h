#pragma once
// "関連資料/シリアル番号": the photos a meeting record refers to, as a grid of
// thumbnails three to a row, with the picker "写真選択" over the project's
// photo database and the photo viewer. The caller stores SerialNoString.

#include <QDialog>
#include <QTimer>

#include <functional>

#include "CString.h"
#include "IMeetPhotoLinkList.h"
#include "MeetLinkRules.h"
#include "PhotoData.h"

class QAbstractTableModel;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ob {

class frmPicInfo;
class PhotoTableModel;

// Whether a viewer may open now; the warning was shown when not.
bool ViewerAllowed(QWidget* caller);

class frmMeetPhotoLinkSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmMeetPhotoLinkSelect(QWidget* owner = nullptr);
    ~frmMeetPhotoLinkSelect() override;

    QString DataFileName() const { return db_.Path(); }
    void SetDataFileName(const QString& path);
    qint32 SelSerialNo() const { return selSerialNo_; }
    bool Edit() const { return edit_; }

    QTreeWidget* FolderTree() const { return tvwFolder_; }
    QTableView* PhotoList() const { return vfaList_; }
    // Shows the folder's photos at once (the click waits for its timer).
    void ShowFolder(qint32 folderId);
    void RunExpand();
    void RunCollapse();
    void RunSelect();
    void RunProperty();
    QString InfoText(int i) const;

    // Called with the viewer before it is shown (tests drive it here).
    std::function<void(frmPicInfo&)> OnViewerShown;

private:
    void BuildTree();
    void UpdateInfo();

    PhotoDatabase db_;
    qint32 selSerialNo_ = 0;
    bool edit_ = false;
    QString pendingKey_;
    QTimer tmrSelectFolder_;
    QTreeWidget* tvwFolder_;
    QTableView* vfaList_;
    PhotoTableModel* model_;
    QLabel* info_[4];
    QPushButton* cmdOK_;
    QPushButton* cmdProperty_;
};

class frmMeetPhotoLinkList : public QDialog, public IMeetPhotoLinkList {
    Q_OBJECT
public:
    explicit frmMeetPhotoLinkList(QWidget* owner = nullptr);

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget* owner) override;
    QString SerialNoString() const override { return JoinSerialNos(numbers_); }
    void SetSerialNoString(const QString& value) override;
    bool Edit() const override { return edit_; }

    QTableWidget* Grid() const { return vfaList_; }
    void RunAdd();
    void RunDelete();
    void RunProperty();

    std::function<void(frmMeetPhotoLinkSelect&)> OnPickerShown;
    std::function<void(frmPicInfo&)> OnViewerShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillGrid();
    void UpdateButtons();
    qint32 CurrentNumber() const;

    CString numbers_;
    bool edit_ = false;
    QTableWidget* vfaList_;
    QPushButton* cmdAdd_;
    QPushButton* cmdDelete_;
    QPushButton* cmdProperty_;
};

} // namespace ob
