#include "FileDialogColumns.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

#include "UserGeometry.h"
#include "basMoveForm.h"

namespace ob {

namespace {

int contentWidth(QTreeView* view, int column)
{
    const QAbstractItemView* items = view; // public there
    return std::max(items->sizeHintForColumn(column), view->header()->sectionSizeHint(column));
}

void fit(QFileDialog& dialog, QTreeView* view)
{
    QHeaderView* header = view->header();
    if (!dialog.isVisible() || view->model()->rowCount(view->rootIndex()) == 0)
        return;
    // The names keep the room they have and take more up to twice that.
    const int name = header->sectionSize(0);
    const int nameWanted = std::max(name, std::min(contentWidth(view, 0), 2 * name));
    int wanted = nameWanted;
    for (int c = 1; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int need = contentWidth(view, c);
        if (header->sectionSize(c) < need)
            header->resizeSection(c, need);
        wanted += header->sectionSize(c);
    }
    const int missing = wanted - view->viewport()->width();
    // A dialog the user has sized or placed keeps that size and place: the
    // columns then share its width, the rest scrolls.
    if (missing > 0 && !UserPlacedWindow(&dialog)) {
        const QScreen* screen = dialog.screen();
        const int room = screen ? screen->availableGeometry().width() * 9 / 10 : dialog.width() + missing;
        const int width = std::min(dialog.width() + missing, std::max(dialog.width(), room));
        if (width > dialog.width()) {
            dialog.resize(width, dialog.height());
            // Widened where it stands, the frame may reach past the
            // screen's edge, its buttons with it.
            KeepOnScreen(&dialog);
        }
    }
    // The names take what the others leave; on a small screen they give up
    // some of theirs, down to a dozen characters.
    const int others = wanted - nameWanted;
    const int floor = std::min(name, view->fontMetrics().horizontalAdvance(QString(12, QChar(0x6f22))));
    header->resizeSection(0, std::clamp(view->viewport()->width() - others, floor, nameWanted));
}

// Fits the columns whenever a folder's rows are in, and again whenever rows
// come, go or get their details later: the gatherer thread fills sizes and
// types in after the folder has loaded, and a file may grow or come in while
// the dialog stands. Row changes come in bursts; one fit follows a burst.
// Once the user has dragged a column border, the columns are theirs.
class ColumnFitter : public QObject {
public:
    ColumnFitter(QFileDialog& dialog, QTreeView* view, QFileSystemModel* model)
        : QObject(&dialog), dialog_(dialog), view_(view)
    {
        pending_.setSingleShot(true);
        pending_.setInterval(0);
        connect(&pending_, &QTimer::timeout, this, &ColumnFitter::fitNow);
        connect(model, &QFileSystemModel::directoryLoaded, this, &ColumnFitter::fitNow);
        connect(&dialog, &QFileDialog::directoryEntered, this, &ColumnFitter::fitSoon);
        connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fitSoon);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fitSoon);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fitSoon);
        QHeaderView* header = view->header();
        header->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this, [this] {
            if (pressed_ && !fitting_)
                userSized_ = true;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A section resized while the mouse is down on the header is a
        // border the user drags; the dialog's own stretching of the last
        // column, when the user widens the window, is not.
        if (event->type() == QEvent::MouseButtonPress)
            pressed_ = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            pressed_ = false;
        return QObject::eventFilter(watched, event);
    }

private:
    void fitSoon()
    {
        if (!userSized_)
            pending_.start();
    }
    void fitNow()
    {
        if (userSized_)
            return;
        pending_.stop();
        fitting_ = true;
        fit(dialog_, view_);
        fitting_ = false;
    }

    QFileDialog& dialog_;
    QTreeView* view_;
    QTimer pending_;
    bool pressed_ = false;
    bool fitting_ = false;
    bool userSized_ = false;
};

} // namespace

void FitFileDialogColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    // A native dialog sizes its own columns.
    if (!view || !model)
        return;
    // From the start, so that a size the user gives before any widening is
    // known as theirs.
    NoteUserGeometry(&dialog);
    new ColumnFitter(dialog, view, model);
}

} // namespace ob
