#pragma once
// "写真情報": the read-only photo viewer over a caller's list of photo
// numbers: the picture (zoom, fit, drag-scroll, the stored rotation), its
// reference drawings on further tabs, every registered item in an outline,
// the file's format and pixel count in the status line. Each step through
// the list is reported through Move.

#include <QDialog>
#include <QStringList>

#include <functional>

#include "PhotoData.h"

class QAction;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace ob {

class frmPicInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmPicInfo(QWidget* owner = nullptr);
    ~frmPicInfo() override;

    // The add tool is offered only when the owner is the photo picker.
    void SetOwnerForm(QWidget* owner, bool ownerIsPicker);
    QStringList StockKeys() const { return stockKeys_; }
    void SetStockKeys(const QStringList& keys) { stockKeys_ = keys; }
    int PicInfoKey() const { return picInfoKey_; }
    void SetPicInfoKey(int position);
    bool PicAdd() const { return picAdd_; }
    QString DataFileName() const { return db_.Path(); }
    void SetDataFileName(const QString& path);
    // Shows the viewer modally over its owner until the user closes it.
    void ShowModal();

    // Raised after every step with the new position.
    std::function<void(int)> Move;

    // For the tests: the loaded record, the zoom in use, the shown picture's size.
    const CPicInfo2& Record() const { return record_; }
    double Zoom() const { return zoom_; }
    QSize PictureSize() const;
    QAction* Tool(const QString& key) const;
    QTreeWidget* InfoGrid() const { return vfaPicInfo_; }
    QTabBar* Tabs() const { return tabPhoto_; }
    QString StatusText() const;

    void Navigate(const QString& tool);
    void SetAllGroups(bool expanded);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetupInfoGrid();
    void SetupDrawingGrid();
    void ShowCurrentPhoto();
    void FillInfoGrid();
    void FillDrawingGrid(int drawing);
    void RefreshPhotoView();
    void ShowSelectedTab();
    void ApplyDisplayMode();
    void ClearImage();
    void StepZoomTool(bool up);
    void CloseViewer();
    void RestoreDetailsSettings();
    void SaveDetailsSettings();

    PhotoDatabase db_;
    QStringList stockKeys_;
    int picInfoKey_ = 0;
    CPicInfo2 record_;
    bool picAdd_ = false;
    double zoom_ = 1.0;
    bool loading_ = true;
    bool hasPicture_ = false;
    QSize pictureSize_;

    QTabBar* tabPhoto_;
    QGraphicsView* view_;
    QGraphicsScene* scene_;
    QGraphicsPixmapItem* pixmap_;
    QSplitter* splitter_;
    QStackedWidget* rightPane_;
    QTreeWidget* vfaPicInfo_;
    QTreeWidget* vfaPicDra_;
    QLabel* status_;
    QHash<QString, QAction*> tools_;
};

} // namespace ob
