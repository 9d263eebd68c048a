/*
 * Shows one photo out of a stock of photo keys with its record beside it, and lets the user step
 * through the stock and zoom. SetPicInfoKey and Navigate set a one-based position in stockKeys_;
 * ShowCurrentPhoto loads that record, fills the info grid and calls RefreshPhotoView, which
 * adjusts the tabs and goes on to ShowSelectedTab to read the picture file. ApplyDisplayMode then
 * scales the picture. The database and the stock must be in place before the position is set,
 * because setting it loads at once. loading_ keeps tab and resize handlers quiet while the form
 * changes itself.
 */
#include "frmPicInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "PictureHeader.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "basMoveForm.h"
#include "basRegCtrl2.h"
#include "basRegularFile.h"
#include "mdlDBAccess.h"

namespace ob {

namespace {
const QString kSection = QStringLiteral("PicInfoDetails");
const QColor kGroupColour(192, 192, 255);

// The mark is put in front of the name to form the text of column 0.
struct InfoItem {
    const char* mark;
    const char* name;
};
struct InfoGroup {
    const char* name;
    QList<InfoItem> items;
};

// The order here is a contract: FillInfoGrid pairs its values with these items by position alone,
// so an item added, removed or moved needs the same change there. The order of the groups also
// fixes which digit of the DetailsExpand setting belongs to which group.
const QList<InfoGroup>& Groups()
{
    static const QList<InfoGroup> groups = {
        {"写真ファイル情報",
         {{"◎ ", "シリアル番号"}, {"◎ ", "写真ファイル名"}, {"△ ", "写真ファイル日本語名"}, {"◎ ", "メディア番号"},
          {"◎ ", "写真MIME"}, {"△ ", "写真ファイル情報予備"}}},
        {"撮影工種区分",
         {{"◎ ", "写真-大分類"}, {"○ ", "写真区分"}, {"○ ", "工種"}, {"○ ", "種別"}, {"○ ", "細別"},
          {"◎ ", "写真タイトル"}, {"△ ", "工種区分予備"}}},
        {"撮影情報", {{"○ ", "撮影箇所"}, {"○ ", "撮影年月日"}, {"△ ", "撮影情報予備"}}},
        {"代表写真", {{"○ ", "代表写真"}}},
        {"施工管理値情報", {{"△ ", "施工管理値"}, {"△ ", "施工管理値予備"}}},
        {"状況説明予備", {{"△ ", "状況説明予備"}}},
        {"その他", {{"△ ", "請負者説明文"}, {"－ ", "写真情報予備"}}},
    };
    return groups;
}

QString Lines(const std::shared_ptr<CPicInfo2Lines>& lines)
{
    // Items count from 1. An empty collection gives an empty string, and two notes give one text
    // with a line break between them.
    QStringList out;
    for (int i = 1; i <= lines->Count(); ++i)
        out << lines->Item(i)->Note;
    return out.join(QStringLiteral("\r\n"));
}

QTreeWidget* OutlineGrid(const char* name)
{
    // Created without a parent; rightPane_ takes ownership when the grid is added to it.
    auto* grid = new QTreeWidget;
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumnCount(2);
    grid->setHeaderHidden(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setWordWrap(true);
    grid->setColumnWidth(0, 170);
    grid->setIndentation(12);
    return grid;
}
} // namespace

frmPicInfo::frmPicInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPicInfo"));
    setWindowTitle(QStringLiteral("写真情報"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setChildrenCollapsible(false);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* atbL = new QToolBar;
    atbL->setObjectName(QStringLiteral("atbPicInfoL"));
    atbL->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Enters each action in tools_ under its key, and the rest of the class finds it by that
    // string. A key that was never entered would yield a null action, so a renamed key must be
    // changed everywhere it is used.
    auto tool = [this](QToolBar* bar, const char* key, QStyle::StandardPixmap icon, const QString& tip, bool checkable) {
        QAction* a = bar->addAction(style()->standardIcon(icon), tip);
        a->setObjectName(QString::fromLatin1(key));
        a->setCheckable(checkable);
        tools_.insert(QString::fromLatin1(key), a);
        return a;
    };
    tool(atbL, "IDM_MOVE_FIRST", QStyle::SP_MediaSkipBackward, QStringLiteral("最初の写真"), false);
    tool(atbL, "IDM_MOVE_PREVIOUS", QStyle::SP_MediaSeekBackward, QStringLiteral("前の写真"), false);
    tool(atbL, "IDM_MOVE_NEXT", QStyle::SP_MediaSeekForward, QStringLiteral("次の写真"), false);
    tool(atbL, "IDM_MOVE_LAST", QStyle::SP_MediaSkipForward, QStringLiteral("最後の写真"), false);
    atbL->addSeparator();
    tool(atbL, "IDM_ZOOM_DOWN", QStyle::SP_ArrowDown, QStringLiteral("縮小"), false);
    tool(atbL, "IDM_ZOOM_UP", QStyle::SP_ArrowUp, QStringLiteral("拡大"), false);
    tool(atbL, "IDM_MOUSESCROLL", QStyle::SP_DirHomeIcon, QStringLiteral("スクロール"), true);
    tool(atbL, "IDM_PICVIEW", QStyle::SP_DesktopIcon, QStringLiteral("全体表示"), true);
    atbL->addSeparator();
    tool(atbL, "IDM_ADD", QStyle::SP_DialogApplyButton, QStringLiteral("この写真を追加して閉じる"), false);
    tool(atbL, "IDM_CLOSE", QStyle::SP_DialogCloseButton, QStringLiteral("閉じる"), false);
    leftLayout->addWidget(atbL);
    tabPhoto_ = new QTabBar;
    tabPhoto_->setObjectName(QStringLiteral("tabPhoto"));
    tabPhoto_->addTab(QStringLiteral("写真"));
    leftLayout->addWidget(tabPhoto_);
    scene_ = new QGraphicsScene(this);
    // One pixmap item serves for all pictures; ShowSelectedTab and ClearImage only exchange its
    // contents.
    pixmap_ = scene_->addPixmap(QPixmap());
    view_ = new QGraphicsView(scene_);
    view_->setObjectName(QStringLiteral("picView"));
    view_->setAlignment(Qt::AlignCenter);
    view_->setBackgroundBrush(palette().color(QPalette::Dark));
    leftLayout->addWidget(view_, 1);
    splitter_->addWidget(left);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* atbR = new QToolBar;
    atbR->setObjectName(QStringLiteral("atbPicInfoR"));
    tool(atbR, "IDM_EXPAND", QStyle::SP_ArrowDown, QStringLiteral("すべて展開"), false);
    tool(atbR, "IDM_COLLAPSE", QStyle::SP_ArrowRight, QStringLiteral("すべて折りたたむ"), false);
    rightLayout->addWidget(atbR);
    rightPane_ = new QStackedWidget;
    vfaPicInfo_ = OutlineGrid("vfaPicInfo");
    vfaPicDra_ = OutlineGrid("vfaPicDra");
    rightPane_->addWidget(vfaPicInfo_);
    rightPane_->addWidget(vfaPicDra_);
    rightLayout->addWidget(rightPane_, 1);
    splitter_->addWidget(right);
    top->addWidget(splitter_, 1);
    auto* bar = new QStatusBar;
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("sbrStatus"));
    bar->addWidget(status_, 1);
    top->addWidget(bar);

    SetupInfoGrid();
    SetupDrawingGrid();
    // Stays hidden unless SetOwnerForm reports that the owner is a picker.
    tools_["IDM_ADD"]->setVisible(false);
    for (const char* key : {"IDM_MOVE_FIRST", "IDM_MOVE_PREVIOUS", "IDM_MOVE_NEXT", "IDM_MOVE_LAST"})
        connect(tools_[key], &QAction::triggered, this, [this, key] { Navigate(QString::fromLatin1(key)); });
    connect(tools_["IDM_ZOOM_DOWN"], &QAction::triggered, this, [this] { StepZoomTool(false); });
    connect(tools_["IDM_ZOOM_UP"], &QAction::triggered, this, [this] { StepZoomTool(true); });
    // Switching the whole view off leaves zoom_ at the fitted factor, so the picture keeps its
    // size until the user zooms.
    connect(tools_["IDM_PICVIEW"], &QAction::toggled, this, [this] { ApplyDisplayMode(); });
    connect(tools_["IDM_MOUSESCROLL"], &QAction::toggled, this, [this](bool on) {
        view_->setDragMode(on ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    });
    connect(tools_["IDM_EXPAND"], &QAction::triggered, this, [this] { SetAllGroups(true); });
    connect(tools_["IDM_COLLAPSE"], &QAction::triggered, this, [this] { SetAllGroups(false); });
    // Without a position there is nothing to add, and the viewer stays open. picAdd_ is set before
    // closing because the result code is 0 either way and cannot tell this close from a plain one.
    connect(tools_["IDM_ADD"], &QAction::triggered, this, [this] {
        if (picInfoKey_ == 0)
            return;
        picAdd_ = true;
        CloseViewer();
    });
    connect(tools_["IDM_CLOSE"], &QAction::triggered, this, &frmPicInfo::CloseViewer);
    // RefreshPhotoView changes the tabs with loading_ set and then calls ShowSelectedTab itself,
    // so the picture is not read once for each tab added or removed.
    connect(tabPhoto_, &QTabBar::currentChanged, this, [this] {
        if (!loading_)
            ShowSelectedTab();
    });

    resize(800, 534);
    // The default size and place come first so that a stored geometry can replace them. Restoring
    // also needs the groups from SetupInfoGrid, since it expands or collapses them.
    PlaceForm(this, 2, 3);
    RestoreDetailsSettings();
    zoom_ = 1.0;
    tools_["IDM_PICVIEW"]->setChecked(true);
    RefreshPhotoView();
    // From here on tab changes and resizes act on the picture.
    loading_ = false;
}

frmPicInfo::~frmPicInfo() = default;

QAction* frmPicInfo::Tool(const QString& key) const { return tools_.value(key); }
QString frmPicInfo::StatusText() const { return status_->text(); }
QSize frmPicInfo::PictureSize() const { return hasPicture_ ? pictureSize_ : QSize(); }

void frmPicInfo::SetOwnerForm(QWidget*, bool ownerIsPicker)
{
    tools_["IDM_ADD"]->setVisible(ownerIsPicker);
}

void frmPicInfo::SetDataFileName(const QString& path)
{
    // The same path is opened again only if the database is not open.
    if (path == db_.Path() && db_.IsOpen())
        return;
    db_.Open(path);
}

void frmPicInfo::SetPicInfoKey(int position)
{
    // Positions count from 1; a value outside the stock leads to record id 0 in ShowCurrentPhoto.
    picInfoKey_ = position;
    ShowCurrentPhoto();
}

void frmPicInfo::ShowModal()
{
    exec();
}

void frmPicInfo::SetupInfoGrid()
{
    QFont bold = font();
    bold.setBold(true);
    for (const InfoGroup& g : Groups()) {
        auto* head = new QTreeWidgetItem(vfaPicInfo_, {QString::fromUtf8(g.name)});
        head->setFont(0, bold);
        head->setFirstColumnSpanned(true);
        for (int c = 0; c < 2; ++c)
            head->setBackground(c, kGroupColour);
        // Only column 0 is set here; FillInfoGrid writes column 1 for each photo.
        for (const InfoItem& item : g.items)
            new QTreeWidgetItem(head, {QString::fromUtf8(item.mark) + QString::fromUtf8(item.name)});
        head->setExpanded(true);
    }
}

void frmPicInfo::SetupDrawingGrid()
{
    auto* head = new QTreeWidgetItem(vfaPicDra_, {QStringLiteral("付　加　情　報")});
    head->setFirstColumnSpanned(true);
    head->setTextAlignment(0, Qt::AlignCenter);
    head->setBackground(0, kGroupColour);
    // FillDrawingGrid writes its five values to these five rows by index, so both lists must keep
    // the same order and length.
    const char* const items[][2] = {{"○ ", "参考図ファイル名"}, {"△ ", "参考図ファイル日本語名"}, {"○ ", "参考図タイトル"},
                                    {"○ ", "参考図MIME"}, {"△ ", "付加情報予備"}};
    for (const auto& i : items)
        new QTreeWidgetItem(head, {QString::fromUtf8(i[0]) + QString::fromUtf8(i[1])});
    head->setExpanded(true);
    // With no branch handle and no expanding, the single group stays open.
    vfaPicDra_->setRootIsDecorated(false);
    vfaPicDra_->setItemsExpandable(false);
}

void frmPicInfo::ShowCurrentPhoto()
{
    PointerHourglass wait;
    const int n = stockKeys_.size();
    // Position 1 is stockKeys_ index 0. With three keys, position 3 reads index 2, while 0 or 4
    // gives id 0. Id 0 does not take the early return below, so the panes are still refreshed for
    // a position without a photo.
    const qint32 id = picInfoKey_ >= 1 && picInfoKey_ <= n ? stockKeys_.at(picInfoKey_ - 1).toInt() : 0;
    if (id != 0 && id == record_.picid)
        return;
    QString error;
    record_ = db_.LoadPhotoRecord(id, &error);
    // The message does not end the method: the grid and the view are filled from whatever record
    // came back, so they do not keep showing the previous photo.
    if (!error.isEmpty())
        MsgBox(error, vbOKOnly | vbCritical, windowTitle());
    FillInfoGrid();
    RefreshPhotoView();
}

void frmPicInfo::FillInfoGrid()
{
    const CPicInfo2& r = record_;
    // One flat list of 22 values for the 22 items of Groups(), in the same order. Without a valid
    // record the list is empty and the loop below blanks each row.
    const QStringList values = r.picid > 0
        ? QStringList{r.SerialNo, r.PicFileName, r.PicFileNameJP, r.MediaNo, r.PicFileMIME, r.PicFileNote,
                      r.Folder1, r.Folder2, r.Folder3, r.Folder4, r.Folder5, r.PicFileTitle, Lines(r.FolderNote),
                      r.Place, FormatShootDate(r.ShootDate), Lines(r.ShootNote), r.PicKeyFlags, r.ManagedVal,
                      Lines(r.ManagedNote), r.StateNote, r.ContractorNote, Lines(r.PicInfoNote)}
        : QStringList();
    // v runs on across the groups instead of starting again at each. The first two groups take
    // values 0 to 12, so the first row of the third group, 撮影箇所, gets value 13, which is r.Place.
    int v = 0;
    for (int g = 0; g < vfaPicInfo_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* head = vfaPicInfo_->topLevelItem(g);
        for (int i = 0; i < head->childCount(); ++i, ++v)
            head->child(i)->setText(1, v < values.size() ? values.at(v) : QString());
    }
}

void frmPicInfo::FillDrawingGrid(int drawing)
{
    // The rows are blanked first, so a drawing number outside 1 to Count leaves an empty grid and
    // not the texts of the last drawing.
    QTreeWidgetItem* head = vfaPicDra_->topLevelItem(0);
    for (int i = 0; i < head->childCount(); ++i)
        head->child(i)->setText(1, QString());
    if (drawing < 1 || drawing > record_.DraFiles->Count())
        return;
    const auto d = record_.DraFiles->Item(drawing);
    const QString values[] = {d->DraFileName, d->DraFileNameJP, d->DraFileTitle, d->DraFileMIME, d->DraFileNote};
    for (int i = 0; i < 5; ++i)
        head->child(i)->setText(1, values[i]);
}

void frmPicInfo::RefreshPhotoView()
{
    const int n = stockKeys_.size();
    const NavigationStates s = NavigationToolStates(n, picInfoKey_);
    tools_["IDM_MOVE_FIRST"]->setEnabled(s.first);
    tools_["IDM_MOVE_PREVIOUS"]->setEnabled(s.previous);
    tools_["IDM_MOVE_NEXT"]->setEnabled(s.next);
    tools_["IDM_MOVE_LAST"]->setEnabled(s.last);
    const bool any = n > 0;
    for (const char* key : {"IDM_ZOOM_DOWN", "IDM_ZOOM_UP", "IDM_MOUSESCROLL", "IDM_PICVIEW"})
        tools_[key]->setEnabled(any);
    tabPhoto_->setEnabled(any);
    // The old value is put back afterwards instead of false, because the constructor also calls
    // this method before it lets events through.
    const bool wasLoading = loading_;
    loading_ = true;
    const int selected = tabPhoto_->currentIndex();
    // Tab 0 is the photo and tab k is drawing k, so a record with two drawings needs three tabs.
    // Only the surplus is removed or the shortfall added; the tabs in between stay.
    const int wanted = any ? 1 + record_.DraFiles->Count() : 1;
    while (tabPhoto_->count() > wanted)
        tabPhoto_->removeTab(tabPhoto_->count() - 1);
    while (tabPhoto_->count() < wanted) {
        const int k = tabPhoto_->count();
        tabPhoto_->addTab(QStringLiteral("参考図&%1").arg(k));
        tabPhoto_->setTabData(k, QStringLiteral("dra%1").arg(k));
    }
    // Keeps the user's tab when stepping to another photo. If drawing 3 was shown and the new
    // photo has one drawing, index 3 no longer exists and the photo tab is chosen.
    tabPhoto_->setCurrentIndex(selected >= 0 && selected < tabPhoto_->count() ? selected : 0);
    loading_ = wasLoading;
    if (any) {
        setWindowTitle(QStringLiteral("写真情報 - ") + record_.PicFileName);
    } else {
        setWindowTitle(QStringLiteral("写真情報"));
        ClearImage();
    }
    ShowSelectedTab();
}

void frmPicInfo::ShowSelectedTab()
{
    PointerHourglass wait;
    if (stockKeys_.isEmpty()) {
        ClearImage();
        status_->clear();
        return;
    }
    const int tab = tabPhoto_->currentIndex();
    QString folder, name, missingWord;
    // The tab index doubles as the one-based drawing number, so it goes to FillDrawingGrid and
    // DraFiles unchanged. An index of -1, no current tab, counts as the photo.
    if (tab <= 0) {
        rightPane_->setCurrentWidget(vfaPicInfo_);
        folder = mdlDBAccess::PhotoPicFolder();
        name = record_.PicFileName;
        missingWord = QStringLiteral("写真ファイル");
    } else {
        FillDrawingGrid(tab);
        rightPane_->setCurrentWidget(vfaPicDra_);
        folder = mdlDBAccess::PhotoDraFolder();
        if (tab <= record_.DraFiles->Count())
            name = record_.DraFiles->Item(tab)->DraFileName;
        missingWord = QStringLiteral("参考図");
    }
    // The old picture goes before the new file is looked at, so each failure below leaves an empty
    // view and not the wrong photo.
    ClearImage();
    QString path;
    if (!name.isEmpty()) {
        // A stored name with a folder part is no file of the project folder.
        path = PhotoFilePath(folder, name);
        // An empty path cannot be shown to the user, so the message then joins folder and name
        // itself.
        const QString shown = path.isEmpty() ? folder + QLatin1Char('/') + name : path;
        // A name that could not be looked at (a link to itself, a folder
        // that may not be searched) is told as such, not as missing.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            MsgBox(path.isEmpty() ? missingWord + shown + QStringLiteral("が見つかりません。")
                                  : NotThereText(missingWord + shown, path),
                   vbOKOnly | vbExclamation, windowTitle());
            // An empty path skips the reading below and leaves the status line blank.
            path.clear();
        }
    }
    if (!path.isEmpty()) {
        FileOpenFault fault = FileOpenFault::None;
        int errnum = 0;
        // The header is read before the image is decoded: it supplies the reason when the file
        // cannot be opened, and only formats that IsDrawableFormat accepts reach QImageReader.
        const std::optional<PictureHeader> header = ReadPictureHeader(path, &fault, &errnum);
        if (fault != FileOpenFault::None)
            MsgBox(missingWord + path + QStringLiteral("を表示できません。") + FileOpenFaultText(fault, errnum),
                   vbOKOnly | vbExclamation, windowTitle());
        if (header && IsDrawableFormat(header->format)) {
            QImageReader reader(path);
            QImage image = reader.read();
            if (!image.isNull()) {
                // The turn is applied to the picture in memory; the file is not changed.
                const int turns = QuarterTurns(record_.PicFileRotate);
                if (turns)
                    image = image.transformed(QTransform().rotate(90.0 * turns));
                pixmap_->setPixmap(QPixmap::fromImage(image));
                scene_->setSceneRect(pixmap_->boundingRect());
                // Taken after the turn, because the fit works with the size on screen: a 1600 x
                // 1200 picture turned once counts as 1200 x 1600.
                pictureSize_ = image.size();
                hasPicture_ = true;
            }
        }
    }
    ApplyDisplayMode();
    // path is still set when the file exists but could not be drawn, so its status text appears
    // beside an empty view.
    status_->setText(path.isEmpty() ? QString() : FileStatusText(path));
}

void frmPicInfo::ApplyDisplayMode()
{
    // Also keeps the divisions below from meeting an empty picture size.
    if (!hasPicture_) {
        ClearImage();
        return;
    }
    if (tools_["IDM_PICVIEW"]->isChecked()) {
        const QSize avail = view_->viewport()->size();
        // The smaller ratio lets both sides fit. A 1600 x 900 picture in a 400 x 300 viewport
        // gives 0.25 and 0.33, so 0.25 goes on to ClampZoom. For a 200 x 100 picture the ratios
        // are 2 and 3, and the limit of 1.0 takes effect.
        const double f = std::min(double(avail.width()) / pictureSize_.width(),
                                  double(avail.height()) / pictureSize_.height());
        zoom_ = std::min(ClampZoom(f), 1.0); // a picture is never enlarged to fit
    }
    view_->setTransform(QTransform::fromScale(zoom_, zoom_));
    view_->setVisible(true);
}

void frmPicInfo::ClearImage()
{
    // Picture, flag and size are reset together: ApplyDisplayMode, resizeEvent and PictureSize
    // rely on hasPicture_ to know whether pictureSize_ means anything.
    pixmap_->setPixmap(QPixmap());
    hasPicture_ = false;
    pictureSize_ = QSize();
    scene_->setSceneRect(QRectF());
}

void frmPicInfo::StepZoomTool(bool up)
{
    // Steps from the factor now in use, so the first step after a fitted view starts at the fitted
    // size.
    zoom_ = StepZoom(zoom_, up);
    // Whole view has to go off here, or the next resize would fit the picture again and lose the
    // chosen zoom.
    if (tools_["IDM_PICVIEW"]->isChecked()) {
        const QSignalBlocker block(tools_["IDM_PICVIEW"]);
        tools_["IDM_PICVIEW"]->setChecked(false);
    }
    view_->setTransform(QTransform::fromScale(zoom_, zoom_));
}

void frmPicInfo::Navigate(const QString& tool)
{
    const int n = stockKeys_.size();
    if (n == 0)
        return;
    // At either end, previous and next leave the position as it is. With three photos at position
    // 3, next stays at 3 and ShowCurrentPhoto finds its record already loaded.
    if (tool == QLatin1String("IDM_MOVE_FIRST"))
        picInfoKey_ = 1;
    else if (tool == QLatin1String("IDM_MOVE_PREVIOUS") && picInfoKey_ > 1)
        --picInfoKey_;
    else if (tool == QLatin1String("IDM_MOVE_NEXT") && picInfoKey_ < n)
        ++picInfoKey_;
    else if (tool == QLatin1String("IDM_MOVE_LAST"))
        picInfoKey_ = n;
    ShowCurrentPhoto();
    // Tells the listener the position after the photo has been shown, also when a step at the end
    // did not change it.
    if (Move)
        Move(picInfoKey_);
}

void frmPicInfo::SetAllGroups(bool expanded)
{
    for (int g = 0; g < vfaPicInfo_->topLevelItemCount(); ++g)
        vfaPicInfo_->topLevelItem(g)->setExpanded(expanded);
}

void frmPicInfo::CloseViewer()
{
    // The settings are saved while the form still has its geometry, splitter sizes and group
    // states on screen.
    SaveDetailsSettings();
    // Cleared before whole view is switched on: that toggle runs ApplyDisplayMode, which then
    // finds no picture and does nothing more than clear again.
    ClearImage();
    zoom_ = 1.0;
    tools_["IDM_PICVIEW"]->setChecked(true);
    hide();
    done(0);
}

void frmPicInfo::closeEvent(QCloseEvent* event)
{
    // The window's close button takes the same way out as the close tool, so the settings are
    // saved and the picture is released here too.
    event->ignore();
    CloseViewer();
}

void frmPicInfo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a fitted picture follows the window size; a zoom chosen by the user is left alone.
    if (!loading_ && hasPicture_ && tools_["IDM_PICVIEW"]->isChecked())
        ApplyDisplayMode();
}

void frmPicInfo::RestoreDetailsSettings()
{
    const QStringList geometry = ReadSetting(kSection, QStringLiteral("DetailsForm"), QString()).toString().split(u',');
    // The geometry is used only as four whole numbers with a positive width and height. Otherwise
    // the size and place set by the constructor remain.
    if (geometry.size() == 4) {
        bool ok[4];
        const int v[] = {geometry[0].toInt(&ok[0]), geometry[1].toInt(&ok[1]), geometry[2].toInt(&ok[2]),
                         geometry[3].toInt(&ok[3])};
        if (ok[0] && ok[1] && ok[2] && ok[3] && v[2] > 0 && v[3] > 0) {
            // Stored lengths are pixels times 15, as SaveDetailsSettings writes them: 12000 gives
            // a width of 800.
            resize(v[2] / 15, v[3] / 15);
            const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
            QPoint at(v[0] / 15, v[1] / 15);
            // Brings back a form stored for a place that is now off the screen. On a screen 1920
            // wide the limit is 1728, so a form 800 wide stored at x 1800 is centred at x 560.
            if (at.x() > screen.width() * 9 / 10 || at.x() + width() / 0.9 < 0)
                at.setX((screen.width() - width()) / 2);
            // A negative y would put the title bar out of reach. The new place leaves a third of
            // the free height above the form.
            if (at.y() > screen.height() * 9 / 10 || at.y() < 0)
                at.setY((screen.height() - height()) / 3);
            move(at);
        }
    }
    // One digit for each group, where 1 means collapsed: 0100000 closes only the second group. A
    // digit missing from a short string counts as expanded.
    const QString expand = ReadSetting(kSection, QStringLiteral("DetailsExpand"), QStringLiteral("0000000")).toString();
    for (int g = 0; g < vfaPicInfo_->topLevelItemCount(); ++g)
        vfaPicInfo_->topLevelItem(g)->setExpanded(expand.mid(g, 1) != QLatin1String("1"));
    // The default leaves about 347 pixels for the right pane: at a width of 800 it is 12000 - 5200
    // = 6800, or 453 pixels for the left.
    const int pic = ReadSetting(kSection, QStringLiteral("DetailsPicWidth"), (width() * 15 - 5200)).toInt() / 15;
    const int w = std::max(width(), 300);
    // Both panes keep at least 133 pixels, so at a width of 800 the left one gets 133 to 667.
    // Taking w as 300 or more keeps the upper bound above the lower, which std::clamp requires.
    const int leftWidth = std::clamp(pic, 2000 / 15, std::max(2000 / 15, w - 2000 / 15));
    splitter_->setSizes({leftWidth, std::max(100 / 15, w - leftWidth)});
}

void frmPicInfo::SaveDetailsSettings()
{
    // Mirrors RestoreDetailsSettings: the digits, the order x, y, width, height and the factor 15
    // must change in both methods together.
    QString expand;
    for (int g = 0; g < vfaPicInfo_->topLevelItemCount(); ++g)
        expand += vfaPicInfo_->topLevelItem(g)->isExpanded() ? QLatin1Char('0') : QLatin1Char('1');
    WriteSetting(kSection, QStringLiteral("DetailsExpand"), expand);
    const QRect g = geometry();
    WriteSetting(kSection, QStringLiteral("DetailsForm"),
                 QStringLiteral("%1,%2,%3,%4").arg(g.x() * 15).arg(g.y() * 15).arg(g.width() * 15).arg(g.height() * 15));
    // value(0) gives 0 should the splitter report no sizes, and the next restore raises that to
    // the minimum width.
    WriteSetting(kSection, QStringLiteral("DetailsPicWidth"), splitter_->sizes().value(0) * 15);
}

} // namespace ob
