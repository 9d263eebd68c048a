/*
 * Shows a set of photo numbers as a grid of thumbnails, three to a row, and lets the user add,
 * remove and view photos, with a picker that finds a photo through a folder tree and a table. The
 * list dialog keeps the numbers in numbers_ and rebuilds the grid from them after a change or a
 * resize; its OK sets edit_ and stores nothing itself. In the picker, choosing a folder starts a
 * short timer that leads to ShowFolder, which fills the table model, and UpdateInfo then follows
 * the current row. Both dialogs hand their sequence of numbers to the frmPicInfo viewer and follow
 * its position through the Move callback.
 */
#include "frmMeetPhotoLinkList.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "PointerGuards.h"
#include "PromptService.h"
#include "basMoveForm.h"
#include "frmPicInfo.h"
#include "mdlDBAccess.h"
#include "mdlGX.h"

namespace ob {

namespace {
// Holds the photo number in the photo table and the thumbnail grid, but a text key ("koji", or "K"
// and the folder id) in the folder tree.
constexpr int kNumberRole = Qt::UserRole;
constexpr int kCountRole = Qt::UserRole + 1;

bool PlainKey(const QKeyEvent* key, int code)
{
    // Shift, Ctrl and Alt rule a key out, while the keypad modifier does not, so the keypad's
    // Enter passes.
    return key->key() == code && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

QPushButton* Button(const QString& text, const char* name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps a focused button from taking Enter away from the dialog's default button.
    b->setAutoDefault(false);
    return b;
}

// The thumbnail centred, the number centred at the bottom; the current cell
// in the highlight colours while the grid has the focus.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // The current cell is asked of the view because the grid runs without selection, so the
        // option's selected state would not mark it.
        const bool current = view && view->currentIndex() == index;
        const bool focused = view && view->hasFocus();
        if (current)
            p->fillRect(option.rect, option.palette.color(focused ? QPalette::Highlight : QPalette::Button));
        const QPixmap pix = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!pix.isNull())
            p->drawPixmap(option.rect.center() - QPoint(pix.width() / 2, pix.height() / 2), pix);
        p->setPen(option.palette.color(current && focused ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(option.rect.adjusted(2, 2, -2, -2), Qt::AlignHCenter | Qt::AlignBottom,
                    index.data(Qt::DisplayRole).toString());
    }
};

// The photo of a number, decoded at the box's size.
QPixmap Thumbnail(const QString& path, const QSize& box)
{
    QImageReader reader(path);
    // The size is asked for before decoding so that the reader can scale while it loads. It is
    // invalid for a file that cannot be read, and the null pixmap returned then means no picture.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || box.isEmpty())
        return {};
    // The smaller ratio keeps the proportions and fits both sides: a photo of 1600 x 1200 in a box
    // of 200 x 300 gives min(0.125, 0.25), so 200 x 150. A photo smaller than the box is enlarged.
    // The lower limit of 1 keeps a very narrow one from getting a side of 0.
    const double f = std::min(double(box.width()) / size.width(), double(box.height()) / size.height());
    reader.setScaledSize(QSize(std::max(1, int(size.width() * f)), std::max(1, int(size.height() * f))));
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}
} // namespace

// Both RunProperty() methods ask this before they create a viewer. The refusal is shown under the
// calling dialog's own title.
bool ViewerAllowed(QWidget* caller)
{
    if (!IsGXBusy())
        return true;
    MsgBox(QStringLiteral("Lumetra が起動中のため写真情報を表示できません。"), vbOKOnly | vbExclamation,
           caller->windowTitle());
    return false;
}

// ---------------------------------------------------------------- photo rows

class PhotoTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(QList<PhotoRow> rows)
    {
        // The reset makes the attached view forget its current row without a currentChanged
        // signal, which is why ShowFolder() sets the row and refreshes the details itself.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QList<PhotoRow>& Rows() const { return rows_; }
    // Cells have no children, so a valid parent has to report none, here and in columnCount().
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows_.size())
            return {};
        const PhotoRow& r = rows_.at(index.row());
        if (role == Qt::TextAlignmentRole)
            return index.column() == 0 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
        // Answered for any column, so the current index gives the photo whichever cell was
        // clicked. This is picInfoId and not the serial number shown in column 0.
        if (role == kNumberRole)
            return r.picInfoId;
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0: return r.serialNo;
        case 1: return r.title;
        case 2: return r.place;
        case 3: return PickerShootDate(r.shootDate);
        default: return r.managedVal;
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char* const captions[] = {"シリアル番号", "写真タイトル", "撮影箇所", "撮影年月日", "施工管理値"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return QString::fromUtf8(captions[section]);
        if (o == Qt::Vertical && role == Qt::DisplayRole)
            return QString(); // the fixed first column is a plain margin
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    QList<PhotoRow> rows_;
};

// ---------------------------------------------------------------- picker

frmMeetPhotoLinkSelect::frmMeetPhotoLinkSelect(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMeetPhotoLinkSelect"));
    setWindowTitle(QStringLiteral("写真選択"));
    setMinimumSize(9900 / 15, 6090 / 15);
    setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal);
    auto* leftBox = new QWidget;
    auto* left = new QVBoxLayout(leftBox);
    left->setContentsMargins(0, 0, 0, 0);
    auto* treeHead = new QHBoxLayout;
    auto* lblTree = new QLabel(QStringLiteral("区分(&F):"));
    treeHead->addWidget(lblTree);
    treeHead->addStretch();
    auto* expand = new QToolButton;
    expand->setObjectName(QStringLiteral("rbnExpand"));
    expand->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    expand->setToolTip(QStringLiteral("すべて展開"));
    auto* collapse = new QToolButton;
    collapse->setObjectName(QStringLiteral("rbnCollapse"));
    collapse->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    collapse->setToolTip(QStringLiteral("折りたたむ"));
    treeHead->addWidget(expand);
    treeHead->addWidget(collapse);
    left->addLayout(treeHead);
    tvwFolder_ = new QTreeWidget;
    tvwFolder_->setObjectName(QStringLiteral("tvwFolder"));
    tvwFolder_->setHeaderHidden(true);
    tvwFolder_->setIndentation(20);
    lblTree->setBuddy(tvwFolder_);
    left->addWidget(tvwFolder_, 1);
    split->addWidget(leftBox);

    auto* rightBox = new QWidget;
    auto* right = new QVBoxLayout(rightBox);
    right->setContentsMargins(0, 0, 0, 0);
    auto* lblList = new QLabel(QStringLiteral("写真一覧(&L):"));
    right->addWidget(lblList);
    vfaList_ = new QTableView;
    vfaList_->setObjectName(QStringLiteral("vfaList"));
    model_ = new PhotoTableModel(this);
    vfaList_->setModel(model_);
    vfaList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vfaList_->setSelectionMode(QAbstractItemView::SingleSelection);
    vfaList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vfaList_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    vfaList_->verticalHeader()->setFixedWidth(10);
    const int widths[] = {630, 2100, 2100, 1200, 2100};
    // A column gets its listed width divided by 15, or its caption's width plus 16 if that is
    // greater. The first one is thus at least 42 pixels wide and the second at least 140.
    for (int i = 0; i < 5; ++i)
        vfaList_->setColumnWidth(i, std::max(widths[i] / 15, fontMetrics().horizontalAdvance(model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()) + 16));
    lblList->setBuddy(vfaList_);
    right->addWidget(vfaList_, 1);
    auto* bottom = new QHBoxLayout;
    auto* frame = new QGroupBox(QStringLiteral("写真情報"));
    auto* grid = new QGridLayout(frame);
    // The order here is the order of values[] in UpdateInfo() and of the index taken by
    // InfoText(): title, place, shooting date, managed value.
    const char* const captions[] = {"写真タイトル :", "撮影箇所 :", "撮影年月日 :", "施工管理値 :"};
    const char* const names[] = {"lblPicTilte", "lblPlace", "lblShootDate", "lblKanriText"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i])), i, 0);
        info_[i] = new QLabel;
        info_[i]->setObjectName(QString::fromLatin1(names[i]));
        grid->addWidget(info_[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    bottom->addWidget(frame, 1);
    auto* buttons = new QVBoxLayout;
    cmdOK_ = Button(QStringLiteral("選択(&S)"), "cmdOK");
    cmdOK_->setDefault(true);
    cmdProperty_ = Button(QStringLiteral("詳細表示(&D)..."), "cmdProperty");
    auto* cancel = Button(QStringLiteral("キャンセル"), "cmdCancel");
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdProperty_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    bottom->addLayout(buttons);
    right->addLayout(bottom);
    split->addWidget(rightBox);
    split->setSizes({220, 600});
    top->addWidget(split, 1);
    auto* bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("sbrMain"));
    top->addWidget(bar);
    // Opens at 780 x 466, above the minimum of 660 x 406 set at the top.
    resize(9900 / 15 + 120, 6090 / 15 + 60);

    // Starting the timer again restarts its 10 ms, so moving quickly through the tree reads the
    // photos of the last folder reached and not of those passed on the way.
    tmrSelectFolder_.setSingleShot(true);
    tmrSelectFolder_.setInterval(10);
    // "K12" becomes 12. The root's key "koji" leaves "oji", which is no number, so toInt() gives
    // 0, the folder number used for the root.
    connect(&tmrSelectFolder_, &QTimer::timeout, this, [this] { ShowFolder(pendingKey_.mid(1).toInt()); });
    connect(tvwFolder_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Clearing the tree can leave it without a current item; there is then no folder to show.
        if (!item)
            return;
        pendingKey_ = item->data(0, kNumberRole).toString();
        tmrSelectFolder_.start();
    });
    // Connected after setModel(), because that call gives the view a new selection model.
    connect(vfaList_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateInfo(); });
    connect(vfaList_, &QTableView::doubleClicked, this, [this] {
        if (cmdProperty_->isEnabled())
            RunProperty();
    });
    connect(cmdOK_, &QPushButton::clicked, this, &frmMeetPhotoLinkSelect::RunSelect);
    connect(cmdProperty_, &QPushButton::clicked, this, &frmMeetPhotoLinkSelect::RunProperty);
    connect(cancel, &QPushButton::clicked, this, [this] {
        edit_ = false;
        reject();
    });
    connect(expand, &QToolButton::clicked, this, &frmMeetPhotoLinkSelect::RunExpand);
    connect(collapse, &QToolButton::clicked, this, &frmMeetPhotoLinkSelect::RunCollapse);
    UpdateInfo();
    PlaceForm(this, 2, 3);
}

frmMeetPhotoLinkSelect::~frmMeetPhotoLinkSelect() = default;

void frmMeetPhotoLinkSelect::SetDataFileName(const QString& path)
{
    // Asking again for the database that is already open keeps the tree and the current photo as
    // they are.
    if (path == db_.Path() && db_.IsOpen())
        return;
    db_.Open(path);
    BuildTree();
}

void frmMeetPhotoLinkSelect::BuildTree()
{
    tvwFolder_->clear();
    model_->SetRows({});
    // If the database did not open, the tree and the table stay empty.
    if (!db_.IsOpen())
        return;
    const QString koji = db_.KojiName();
    auto* root = new QTreeWidgetItem(tvwFolder_, {koji.isEmpty() ? QStringLiteral("工事写真一覧") : koji});
    root->setData(0, kNumberRole, QStringLiteral("koji"));
    root->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
    QHash<qint32, QTreeWidgetItem*> nodes;
    for (const PhotoFolderRow& f : db_.Folders()) {
        // nodes holds the folders added so far, so Folders() has to list a parent ahead of its
        // children. A parent id of 0 means directly under the root.
        QTreeWidgetItem* parent = f.parentId == 0 ? root : nodes.value(f.parentId);
        if (!parent)
            continue; // a folder whose parent is missing has no place in the tree
        auto* node = new QTreeWidgetItem(parent, {QStringLiteral("%1 (%2)").arg(f.name).arg(f.count)});
        node->setData(0, kNumberRole, QStringLiteral("K%1").arg(f.folderId));
        node->setData(0, kCountRole, f.count);
        node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        // Folders down to level 2 start open and deeper ones closed.
        node->setExpanded(f.level <= 2);
        nodes.insert(f.folderId, node);
    }
    root->setExpanded(true);
    tvwFolder_->setCurrentItem(root);
    // Fills the table at once. Making the root current has started the timer, which ShowFolder()
    // stops.
    ShowFolder(0);
}

void frmMeetPhotoLinkSelect::ShowFolder(qint32 folderId)
{
    // A timer still running would fill the table a second time and move the current row back to
    // the first.
    tmrSelectFolder_.stop();
    model_->SetRows(db_.PhotosOfFolder(folderId));
    if (model_->rowCount() > 0)
        vfaList_->setCurrentIndex(model_->index(0, 0));
    // Needed for an empty folder, where no row becomes current and no signal would clear the
    // details.
    UpdateInfo();
}

void frmMeetPhotoLinkSelect::UpdateInfo()
{
    const QModelIndex current = vfaList_->currentIndex();
    // Stays empty when no row is current or the database has no photo of that number. The labels
    // are then blanked and both buttons disabled.
    std::optional<PhotoRow> row;
    if (current.isValid())
        row = db_.Photo(current.data(kNumberRole).toInt());
    const QString values[] = {row ? row->title : QString(), row ? row->place : QString(),
                              row ? PickerShootDate(row->shootDate) : QString(), row ? row->managedVal : QString()};
    for (int i = 0; i < 4; ++i)
        info_[i]->setText(values[i]);
    cmdOK_->setEnabled(row.has_value());
    cmdProperty_->setEnabled(row.has_value());
}

QString frmMeetPhotoLinkSelect::InfoText(int i) const
{
    return info_[i]->text();
}

void frmMeetPhotoLinkSelect::RunSelect()
{
    // Without a current row the index is invalid and its data converts to 0, which stands for no
    // photo.
    const qint32 id = vfaList_->currentIndex().data(kNumberRole).toInt();
    if (id == 0)
        return;
    // Despite the member's name this is the photo's picInfoId, the number that the list dialog
    // adds to its own.
    selSerialNo_ = id;
    edit_ = true;
    accept();
}

void frmMeetPhotoLinkSelect::RunProperty()
{
    if (!ViewerAllowed(this))
        return;
    // The viewer gets the photos of the folder on show, in table order, so that a position in it
    // matches a row here.
    QStringList keys;
    for (const PhotoRow& r : model_->Rows())
        keys << QString::number(r.picInfoId);
    frmPicInfo viewer(this);
    viewer.SetOwnerForm(this, true);
    viewer.SetDataFileName(db_.Path());
    viewer.SetStockKeys(keys);
    // The viewer counts from 1 and the table from 0: row 2 is passed as 3, and Move turns 3 back
    // into row 2.
    viewer.SetPicInfoKey(vfaList_->currentIndex().row() + 1);
    viewer.Move = [this](int position) { vfaList_->setCurrentIndex(model_->index(position - 1, 0)); };
    if (OnViewerShown)
        OnViewerShown(viewer);
    else
        viewer.ShowModal();
    // PicAdd() has the photo taken as if the select button had been pressed. RunSelect() reads the
    // current row, which Move keeps in step with the viewer.
    if (viewer.PicAdd() && cmdOK_->isEnabled() && cmdOK_->isVisible())
        RunSelect();
}

void frmMeetPhotoLinkSelect::RunExpand()
{
    // A std::function, because the lambda has to call itself.
    std::function<void(QTreeWidgetItem*, int)> open = [&](QTreeWidgetItem* item, int depth) {
        // Opens the root, at depth 0, and four levels of folders below it. Deeper items are still
        // visited but keep their state.
        if (depth <= 4)
            item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            open(item->child(i), depth + 1);
    };
    for (int i = 0; i < tvwFolder_->topLevelItemCount(); ++i)
        open(tvwFolder_->topLevelItem(i), 0);
    // Brings the root back into view after the tree has grown.
    if (tvwFolder_->topLevelItemCount() > 0)
        tvwFolder_->scrollToItem(tvwFolder_->topLevelItem(0));
}

void frmMeetPhotoLinkSelect::RunCollapse()
{
    QTreeWidgetItem* item = tvwFolder_->currentItem();
    auto ancestors = [](QTreeWidgetItem* i) {
        int n = 0;
        for (QTreeWidgetItem* p = i ? i->parent() : nullptr; p; p = p->parent())
            ++n;
        return n;
    };
    // Climbs from the current folder to the one directly under the root, which stays visible after
    // collapsing. With C current in root/A/B/C the count goes 3, 2, 1 and stops at A; the root
    // itself, with 0, is left alone.
    while (item && ancestors(item) >= 2)
        item = item->parent();
    for (int r = 0; r < tvwFolder_->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = tvwFolder_->topLevelItem(r);
        // Closes the folders directly under the root. Those further down keep their own state and
        // show it when their parent is opened again.
        for (int i = 0; i < root->childCount(); ++i)
            root->child(i)->setExpanded(false);
    }
    if (item) {
        tvwFolder_->setCurrentItem(item);
        // Shows the folder at once instead of waiting for the timer; the root's key gives 0 here
        // too.
        ShowFolder(item->data(0, kNumberRole).toString().mid(1).toInt());
    }
}

// ---------------------------------------------------------------- list

frmMeetPhotoLinkList::frmMeetPhotoLinkList(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMeetPhotoLinkList"));
    setWindowTitle(QStringLiteral("関連資料/シリアル番号"));
    resize(620, 420);
    auto* top = new QHBoxLayout(this);
    vfaList_ = new QTableWidget;
    vfaList_->setObjectName(QStringLiteral("vfaList"));
    vfaList_->setColumnCount(3);
    vfaList_->horizontalHeader()->hide();
    vfaList_->verticalHeader()->hide();
    vfaList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current cell, not a selection, marks the photo that the buttons work on, and
    // ThumbnailDelegate paints it.
    vfaList_->setSelectionMode(QAbstractItemView::NoSelection);
    // The view does not take ownership of a delegate, so the grid is made its parent to have it
    // deleted.
    vfaList_->setItemDelegate(new ThumbnailDelegate(vfaList_));
    vfaList_->installEventFilter(this);
    top->addWidget(vfaList_, 1);
    auto* side = new QVBoxLayout;
    auto* ok = Button(QStringLiteral("OK"), "cmdOK");
    ok->setDefault(true);
    auto* cancel = Button(QStringLiteral("キャンセル"), "cmdCancel");
    cmdAdd_ = Button(QStringLiteral("追加(&A)..."), "cmdAdd");
    cmdDelete_ = Button(QStringLiteral("削除(&D)..."), "cmdDelete");
    cmdProperty_ = Button(QStringLiteral("写真情報(&P)..."), "cmdProperty");
    for (QPushButton* b : {ok, cancel})
        side->addWidget(b);
    side->addSpacing(12);
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdProperty_})
        side->addWidget(b);
    side->addStretch();
    top->addLayout(side);
    connect(ok, &QPushButton::clicked, this, [this] {
        edit_ = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        edit_ = false;
        reject();
    });
    connect(cmdAdd_, &QPushButton::clicked, this, &frmMeetPhotoLinkList::RunAdd);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmMeetPhotoLinkList::RunDelete);
    connect(cmdProperty_, &QPushButton::clicked, this, &frmMeetPhotoLinkList::RunProperty);
    connect(vfaList_, &QTableWidget::currentCellChanged, this, &frmMeetPhotoLinkList::UpdateButtons);
    connect(vfaList_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (cmdProperty_->isEnabled())
            RunProperty();
    });
    UpdateButtons();
}

// The owner passed here is not used; the parent comes from the constructor.
void frmMeetPhotoLinkList::ShowModal(QWidget*)
{
    PlaceForm(this, 2, 3);
    exec();
}

void frmMeetPhotoLinkList::SetSerialNoString(const QString& value)
{
    numbers_ = ParseSerialNoString(value);
    FillGrid();
    UpdateButtons();
}

// Cell and thumbnail sizes derive from the viewport, so a new size means filling the grid again.
// The base class goes first.
void frmMeetPhotoLinkList::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FillGrid();
}

void frmMeetPhotoLinkList::FillGrid()
{
    const QStringList numbers = numbers_.NewEnum();
    const int n = int(numbers.size());
    // Rounds up to full rows: 7 photos give 6 / 3 + 1 = 3. Zero is handled apart because -1 / 3 is
    // 0 in C++ and the formula would give one row.
    const int rows = n > 0 ? (n - 1) / 3 + 1 : 0;
    // Three columns and two rows fill the viewport: 484 x 406 gives cells of 160 x 200. The limit
    // of 40 keeps cells from vanishing in a tiny window.
    const int cellWidth = std::max(40, (vfaList_->viewport()->width() - 4) / 3);
    const int cellHeight = std::max(40, (vfaList_->viewport()->height() - 6) / 2);
    // The table owns its items and deletes the old ones here, so an item pointer fetched earlier
    // must not be used after FillGrid().
    vfaList_->clearContents();
    vfaList_->setRowCount(rows);
    for (int c = 0; c < 3; ++c)
        vfaList_->setColumnWidth(c, cellWidth);
    for (int r = 0; r < rows; ++r)
        vfaList_->setRowHeight(r, cellHeight);
    PhotoDatabase db;
    db.Open(mdlDBAccess::PhotoDatabasePath());
    const QString folder = mdlDBAccess::PhotoPicFolder();
    // Leaves a margin and room for the number under the picture: a cell of 160 x 200 with a font
    // height of 16 gives a box of 144 x 144.
    const QSize box(int(cellWidth * 0.9), int(cellHeight * 0.8) - fontMetrics().height());
    for (int i = 0; i < n; ++i) {
        auto* item = new QTableWidgetItem(numbers.at(i));
        item->setData(kNumberRole, numbers.at(i).toInt());
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The photo's own stored name; a name with a folder part shows no picture.
        const QString path = PhotoFilePath(folder, db.PicFileName(numbers.at(i).toInt()));
        // Without a path the item gets no picture, and the delegate draws the number alone.
        if (!path.isEmpty())
            item->setData(Qt::DecorationRole, Thumbnail(path, box));
        // Fills row by row: index 4 goes to row 1, column 1. The table takes ownership of the
        // item.
        vfaList_->setItem(i / 3, i % 3, item);
    }
}

qint32 frmMeetPhotoLinkList::CurrentNumber() const
{
    // The last row can have cells without an item. They give 0, as does having no current cell,
    // and UpdateButtons() then disables both buttons.
    const QTableWidgetItem* item = vfaList_->currentItem();
    return item ? item->data(kNumberRole).toInt() : 0;
}

void frmMeetPhotoLinkList::UpdateButtons()
{
    const bool has = CurrentNumber() > 0;
    cmdDelete_->setEnabled(has);
    cmdProperty_->setEnabled(has);
    // Repaints the whole grid so that the old and the new current cell both get their right
    // colours.
    vfaList_->viewport()->update();
}

void frmMeetPhotoLinkList::RunAdd()
{
    frmMeetPhotoLinkSelect picker(this);
    {
        // The inner block limits the wait pointer to the loading of the database; it is gone
        // before the picker opens.
        PointerHourglass wait;
        picker.SetDataFileName(mdlDBAccess::PhotoDatabasePath());
    }
    if (OnPickerShown)
        OnPickerShown(picker);
    else
        picker.exec();
    if (!picker.Edit())
        return;
    // An unchanged count after Add() means that nothing was taken in, so the grid need not be
    // built again.
    const int before = numbers_.Count();
    numbers_.Add(QString::number(picker.SelSerialNo()));
    if (numbers_.Count() != before) {
        FillGrid();
        UpdateButtons();
    }
}

void frmMeetPhotoLinkList::RunDelete()
{
    // The number is copied out first, because FillGrid() deletes the item it came from.
    const qint32 n = CurrentNumber();
    if (n <= 0)
        return;
    numbers_.Remove(QString::number(n));
    FillGrid();
    UpdateButtons();
}

void frmMeetPhotoLinkList::RunProperty()
{
    // Position in numbers_ counted from 1: row 1, column 2 gives 6. Move reverses it with 5 / 3 =
    // 1 and 5 % 3 = 2. Callers get here only while the button is enabled, so the current cell
    // holds a photo.
    const int position = vfaList_->currentRow() * 3 + vfaList_->currentColumn() + 1;
    if (!ViewerAllowed(this))
        return;
    frmPicInfo viewer(this);
    viewer.SetOwnerForm(this, false);
    viewer.SetDataFileName(mdlDBAccess::PhotoDatabasePath());
    viewer.SetStockKeys(numbers_.NewEnum());
    viewer.SetPicInfoKey(position);
    viewer.Move = [this](int p) {
        // Holds back painting while the current cell moves.
        vfaList_->setUpdatesEnabled(false);
        vfaList_->setCurrentCell((p - 1) / 3, (p - 1) % 3);
        vfaList_->setUpdatesEnabled(true);
    };
    if (OnViewerShown)
        OnViewerShown(viewer);
    else
        viewer.ShowModal();
}

bool frmMeetPhotoLinkList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == vfaList_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (PlainKey(key, Qt::Key_Delete) && cmdDelete_->isEnabled()) {
            RunDelete();
            return true;
        }
        // Taking the key here keeps Return from pressing the default OK button. With the button
        // disabled the key goes on as usual.
        if ((PlainKey(key, Qt::Key_Return) || PlainKey(key, Qt::Key_Enter)) && cmdProperty_->isEnabled()) {
            RunProperty();
            return true;
        }
    }
    // The current cell's colour depends on whether the grid has the focus, so it is repainted on
    // both changes. The event itself is passed on.
    if (watched == vfaList_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        vfaList_->viewport()->update();
    return QDialog::eventFilter(watched, event);
}

} // namespace ob
