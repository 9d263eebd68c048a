#include "FileDialogColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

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
    if (missing > 0) {
        const QScreen* screen = dialog.screen();
        const int room = screen ? screen->availableGeometry().width() * 9 / 10 : dialog.width() + missing;
        const int width = std::min(dialog.width() + missing, std::max(dialog.width(), room));
        if (width > dialog.width())
            dialog.resize(width, dialog.height());
    }
    // The names take what the others leave; on a small screen they give up
    // some of theirs, down to a dozen characters.
    const int others = wanted - nameWanted;
    const int floor = std::min(name, view->fontMetrics().horizontalAdvance(QString(12, QChar(0x6f22))));
    header->resizeSection(0, std::clamp(view->viewport()->width() - others, floor, nameWanted));
}

} // namespace

void FitFileDialogColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    // A native dialog sizes its own columns.
    if (!view || !model)
        return;
    auto refit = [&dialog, view] { fit(dialog, view); };
    // The rows and their details come from a gatherer thread.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, refit);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [refit, &dialog] { QTimer::singleShot(0, &dialog, refit); });
}

} // namespace ob
