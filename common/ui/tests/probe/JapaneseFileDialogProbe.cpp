// A program start of its own, as every program of the system starts: the
// Japanese locale prepared before the application object, the Japanese texts
// after it. It opens Qt's file dialog on a folder and prints what the user
// reads in its detail view, one row a line in name order, then the LC_ALL that programs
// started from here would get. Arguments: the folder, and optionally a PNG
// file the dialog is drawn into.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPixmap>
#include <QThread>
#include <QTreeView>

#include <cstdio>

#include "QtTranslation.h"

namespace {

void print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
    ob::PrepareJapaneseLocale();
    QApplication app(argc, argv);
    ob::SetUpJapaneseUi();
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QFileDialog dialog(nullptr, QStringLiteral("ファイルの追加"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return 3;
    QAbstractItemModel* model = view->model();
    // The rows come from a gatherer thread: wait until every row has its date.
    auto settled = [&] {
        const QModelIndex root = view->rootIndex();
        const int rows = model->rowCount(root);
        if (rows == 0)
            return false;
        for (int r = 0; r < rows; ++r)
            if (model->index(r, 3, root).data().toString().isEmpty())
                return false;
        return true;
    };
    QElapsedTimer waited;
    waited.start();
    while (!settled() && waited.elapsed() < 20000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    QStringList header;
    for (int c = 0; c < model->columnCount(); ++c)
        header << model->headerData(c, Qt::Horizontal).toString();
    print(QStringLiteral("header:") + header.join(u'|'));
    const QModelIndex root = view->rootIndex();
    QStringList rows;
    for (int r = 0; r < model->rowCount(root); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c, root).data().toString();
        rows << QStringLiteral("row:") + cells.join(u'|');
    }
    rows.sort();
    for (const QString& row : rows)
        print(row);
    print(QStringLiteral("LC_ALL:") + (qEnvironmentVariableIsSet("LC_ALL") ? qEnvironmentVariable("LC_ALL")
                                                                           : QStringLiteral("(unset)")));
    if (argc > 2) {
        dialog.resize(760, 420);
        QApplication::processEvents();
        dialog.grab().save(QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
