// The program's file dialogs show a file's size, type and date whole,
// beside its name, without a column border dragged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "QtChooserService.h"
#include "WaitForState.h"

namespace {

TEST(FileDialogColumns, SizesTypesAndDatesShowWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::pair<const char*, int> files[] = {
        {"a.txt", 26}, {"DRAWING0001.PDF", 685000}, {"図面一覧表.xlsx", 2400000}};
    for (const auto& [name, size] : files) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }

    // The cells a user cannot read whole, once every row has its date.
    QStringList cut;
    bool loaded = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel* model = view->model();
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        auto cutCells = [&] {
            QStringList out;
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < model->rowCount(root); ++r) {
                for (int c = 1; c <= 3; ++c) {
                    const QString text = model->index(r, c, root).data().toString();
                    const int need = view->fontMetrics().horizontalAdvance(text) + margin;
                    if (need > view->columnWidth(c) ||
                        view->columnViewportPosition(c) + need > view->viewport()->width())
                        out << text;
                }
            }
            return out;
        };
        auto rowsIn = [&] {
            const QModelIndex root = view->rootIndex();
            if (model->rowCount(root) < 3)
                return false;
            for (int r = 0; r < model->rowCount(root); ++r)
                if (model->index(r, 3, root).data().toString().isEmpty())
                    return false;
            return true;
        };
        obtest::waitFor([&] { return rowsIn() && cutCells().isEmpty(); }, 10000);
        loaded = rowsIn();
        cut = cutCells();
        if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
            dialog->grab().save(QString::fromLocal8Bit(shots) + "/file_dialog_columns.png");
        dialog->reject();
    });
    ob::QtChooserService service;
    ob::ChooserRequest request;
    request.kind = ob::ChooserKind::OpenFiles;
    request.prompt = QStringLiteral("ファイルの追加");
    request.startPath = dir.path();
    EXPECT_TRUE(service.Choose(request).isEmpty());
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'|').toStdString();
}

} // namespace
