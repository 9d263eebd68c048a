// The program's file dialogs show a file's size, type and date whole,
// beside its name, without a column border dragged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QHeaderView>
#include <QStandardPaths>
#include <QStyle>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <filesystem>
#include <functional>

#include "QtChooserService.h"
#include "basMoveForm.h"
#include "WaitForState.h"

namespace {

bool writeFile(const QString& path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(size, 'x')) == size;
}

// The size, type and date cells a user cannot read whole.
QStringList cutCells(const QTreeView& view)
{
    QStringList out;
    const QAbstractItemModel* model = view.model();
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const QModelIndex root = view.rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        for (int c = 1; c <= 3; ++c) {
            const QString text = model->index(r, c, root).data().toString();
            const int need = view.fontMetrics().horizontalAdvance(text) + margin;
            if (need > view.columnWidth(c) || view.columnViewportPosition(c) + need > view.viewport()->width())
                out << text;
        }
    }
    return out;
}

// The named row is listed with its size, and every row has its date.
bool rowIn(const QTreeView& view, const QString& name, const QString& size)
{
    const QAbstractItemModel* model = view.model();
    const QModelIndex root = view.rootIndex();
    bool found = false;
    for (int r = 0; r < model->rowCount(root); ++r) {
        if (model->index(r, 3, root).data().toString().isEmpty())
            return false;
        found = found || (model->index(r, 0, root).data().toString() == name &&
                          model->index(r, 1, root).data().toString() == size);
    }
    return found;
}

// The rows as the user reads them, for a failure's message.
std::string rowsText(const QTreeView& view)
{
    QStringList rows;
    const QAbstractItemModel* model = view.model();
    const QModelIndex root = view.rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        QStringList cells;
        for (int c = 0; c <= 3; ++c)
            cells << model->index(r, c, root).data().toString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n').toStdString();
}

// Shows the program's file chooser on a folder and runs step in it. The
// dialog is closed once step is through, whatever it found, so that the
// test asserts afterwards and never waits on a dialog left standing.
bool inFileDialog(const QString& folder, const std::function<void(QFileDialog&, QTreeView&)>& step,
                  const QString& filter = {})
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (view) {
            shown = true;
            step(*dialog, *view);
        }
        if (auto* any = qobject_cast<QDialog*>(modal))
            any->reject();
    });
    ob::QtChooserService service;
    ob::ChooserRequest request;
    request.kind = ob::ChooserKind::OpenFiles;
    request.prompt = QStringLiteral("ファイルの追加");
    request.startPath = folder;
    request.filter = filter;
    const bool cancelled = service.Choose(request).isEmpty();
    return shown && cancelled;
}

TEST(FileDialogColumns, SizesTypesAndDatesShowWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::pair<const char*, int> files[] = {
        {"a.txt", 26}, {"DRAWING0001.PDF", 685000}, {"図面一覧表.xlsx", 2400000}};
    for (const auto& [name, size] : files)
        ASSERT_TRUE(writeFile(dir.filePath(QString::fromUtf8(name)), size));

    bool loaded = false;
    QStringList cut;
    ASSERT_TRUE(inFileDialog(dir.path(), [&](QFileDialog& dialog, QTreeView& view) {
        auto settled = [&] {
            return view.model()->rowCount(view.rootIndex()) == 3 &&
                   rowIn(view, QStringLiteral("a.txt"), QStringLiteral("26 bytes"));
        };
        obtest::waitFor([&] { return settled() && cutCells(view).isEmpty(); }, 10000);
        loaded = settled();
        cut = cutCells(view);
        if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
            dialog.grab().save(QString::fromLocal8Bit(shots) + "/file_dialog_columns.png");
    }));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'|').toStdString();
}

// Rows that come or change while the dialog stands: a file saved over by a
// bigger one (written beside and renamed into place, as programs save), a
// file that comes in, files the user lets show by choosing another file
// type. Their texts are wider than any the folder showed when it loaded.
TEST(FileDialogColumns, RowsThatChangeAfterTheFolderLoadedShowWhole)
{
    const QString textsFirst = QStringLiteral("テキスト文書 (*.txt)|*.txt|すべてのファイル (*.*)|*");
    const QString pdf = QStringLiteral("DRAWING0001.PDF");
    auto saveAs = [](const QString& path, qint64 bytes) {
        QTemporaryDir beside(QFileInfo(path).absolutePath() + QStringLiteral("-beside"));
        const QString written = beside.filePath(QFileInfo(path).fileName());
        std::error_code renamed;
        if (writeFile(written, bytes))
            std::filesystem::rename(QFile::encodeName(written).toStdString(), QFile::encodeName(path).toStdString(),
                                    renamed);
    };
    const struct Case {
        const char* what;
        QString filter;
        QString name; // the row that comes or changes
        QString size; // its size text then
        std::function<void(QFileDialog&, const QString& folder)> change;
    } cases[] = {
        {"a file saved over", {}, QStringLiteral("a.txt"), QStringLiteral("683.59 KiB"),
         [&](QFileDialog&, const QString& folder) { saveAs(folder + QStringLiteral("/a.txt"), 700000); }},
        {"a file comes in", {}, pdf, QStringLiteral("2.29 MiB"),
         [&](QFileDialog&, const QString& folder) { saveAs(folder + u'/' + pdf, 2400000); }},
        {"every file shown", textsFirst, pdf, QStringLiteral("683.59 KiB"),
         [&](QFileDialog& dialog, const QString&) {
             dialog.selectNameFilter(QStringLiteral("すべてのファイル (*)"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("a.txt")), 26));
        if (!c.filter.isEmpty()) {
            ASSERT_TRUE(writeFile(dir.filePath(pdf), 700000));
        }
        // Every case starts from Qt's own column widths, not from those the
        // dialog kept when the case before closed it.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/QtProject.conf"));

        bool loaded = false;
        bool changed = false;
        QStringList cut;
        std::string rows;
        ASSERT_TRUE(inFileDialog(
            dir.path(),
            [&](QFileDialog& dialog, QTreeView& view) {
                loaded = obtest::waitFor(
                    [&] {
                        return view.model()->rowCount(view.rootIndex()) == 1 &&
                               rowIn(view, QStringLiteral("a.txt"), QStringLiteral("26 bytes"));
                    },
                    10000);
                if (!loaded)
                    return;
                c.change(dialog, dir.path());
                changed = obtest::waitFor([&] { return rowIn(view, c.name, c.size); }, 10000);
                rows = rowsText(view);
                // Give a fit that is coming the time to come.
                obtest::waitFor([&] { return cutCells(view).isEmpty(); }, 2000);
                cut = cutCells(view);
            },
            c.filter));
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(changed) << rows;
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'|').toStdString();
    }
}

// A long file name widens the dialog, but its frame stays inside the
// screen's available area, and 開く and キャンセル with it: what cannot fit
// is the list's right part, which scrolls. Both when the name is there as
// the folder opens and when it comes while the dialog stands at the
// screen's right edge; and when the window manager hands the old width back
// (the dialog stayed narrow, its columns behind a scroll bar), the width is
// asked for again.
TEST(FileDialogColumns, ALongFileNameKeepsTheDialogOnTheScreen)
{
    const QString latin = QStringLiteral("Construction_photograph_register_") + QString(180, u'x') + QStringLiteral(".pdf");
    const QString japanese = QString(70, QChar(0x5de5)) + QStringLiteral(".pdf");
    const struct Case {
        const char* what;
        QString name;
        bool comesAtTheEdge; // written once the dialog stands at the right edge
        bool handedBack;     // the window manager gives the widened dialog a narrower width
    } cases[] = {
        {"a long Latin name in the folder", latin, false, false},
        {"a long Japanese name in the folder", japanese, false, false},
        {"a long name comes while the dialog stands at the edge", japanese, true, false},
        {"the window manager hands the old width back", japanese, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The while the dialog is watched after its widening does not end
        // on a machine too busy to run the test.
        ob::SetScreenWatchClock([] { return qint64(0); });
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("a.txt")), 26));
        if (!c.comesAtTheEdge) {
            ASSERT_TRUE(writeFile(dir.filePath(c.name), 700000));
        }
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/QtProject.conf"));
        bool loaded = false;
        QRect area, frame;
        QStringList outside;
        int widened = 0;
        bool widenedAgain = false;
        ASSERT_TRUE(inFileDialog(dir.path(), [&](QFileDialog& dialog, QTreeView& view) {
            const int rows = c.comesAtTheEdge ? 1 : 2;
            loaded = obtest::waitFor(
                [&] { return rowIn(view, QStringLiteral("a.txt"), QStringLiteral("26 bytes")) &&
                             view.model()->rowCount(view.rootIndex()) == rows; },
                10000);
            if (!loaded)
                return;
            area = dialog.screen()->availableGeometry();
            if (c.comesAtTheEdge) {
                dialog.move(area.right() + 1 - dialog.frameGeometry().width(), dialog.frameGeometry().y());
                QCoreApplication::processEvents();
                loaded = writeFile(dir.filePath(c.name), 700000) &&
                         obtest::waitFor([&] { return view.model()->rowCount(view.rootIndex()) == 2; }, 10000);
            }
            const int before = dialog.width();
            // The widening has come once the name has its room or the dialog
            // has grown; a little more time for a fit on its way.
            obtest::waitFor([&] { return dialog.width() > before; }, 2000);
            QCoreApplication::processEvents();
            if (c.handedBack) {
                widened = dialog.width();
                dialog.resize(widened - 285, dialog.height());
                widenedAgain = obtest::waitFor([&] { return dialog.width() == widened; });
            }
            frame = dialog.frameGeometry();
            for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
                if (!b->isVisible() || !qobject_cast<QPushButton*>(b))
                    continue;
                const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
                if (!area.contains(r))
                    outside << b->text();
            }
            if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
                dialog.grab().save(QString::fromLocal8Bit(shots) + "/file_dialog_long_name.png");
        }));
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " on " << area.width() << "x" << area.height();
        EXPECT_TRUE(outside.isEmpty()) << outside.join(u'|').toStdString();
        if (c.handedBack) {
            EXPECT_GT(widened, 700);
            EXPECT_TRUE(widenedAgain);
        }
        ob::SetScreenWatchClock({});
    }
}

// A size and place the user gives the dialog stay as given: at the next
// change of folder the dialog is neither widened for the new names nor
// moved, also when the user gave them within the two seconds after the
// dialog opened and was widened.
TEST(FileDialogColumns, ASizeAndPlaceTheUserGaveStayAtTheNextFolder)
{
    const QString longName = QString(70, QChar(0x5de5)) + QStringLiteral(".pdf");
    const struct Case {
        const char* what;
        bool widenedAtOpening; // the first folder holds a long name too
    } cases[] = {
        {"sized before any widening", false},
        {"sized within two seconds of the widening at opening", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 now = 0;
        ob::SetScreenWatchClock([&now] { return now; });
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString first = dir.filePath(QStringLiteral("写真"));
        const QString next = dir.filePath(QStringLiteral("図面"));
        ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(next));
        ASSERT_TRUE(writeFile(first + QStringLiteral("/a.txt"), 26));
        if (c.widenedAtOpening) {
            ASSERT_TRUE(writeFile(first + QStringLiteral("/") + longName, 700000));
        }
        ASSERT_TRUE(writeFile(next + QStringLiteral("/") + longName, 700000));
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/QtProject.conf"));
        bool loaded = false;
        bool changed = false;
        QRect area, given, after;
        ASSERT_TRUE(inFileDialog(first, [&](QFileDialog& dialog, QTreeView& view) {
            loaded = obtest::waitFor(
                [&] { return rowIn(view, QStringLiteral("a.txt"), QStringLiteral("26 bytes")) &&
                             view.model()->rowCount(view.rootIndex()) == (c.widenedAtOpening ? 2 : 1); },
                10000);
            if (!loaded)
                return;
            QCoreApplication::processEvents();
            area = dialog.screen()->availableGeometry();
            // A second after the dialog opened the user drags it to the right
            // and narrows it, as the window system reports it.
            now = 1000;
            dialog.windowHandle()->setGeometry(QRect(area.topLeft() + QPoint(260, 30), QSize(500, 400)));
            QCoreApplication::processEvents();
            given = dialog.geometry();
            dialog.setDirectory(next);
            changed = obtest::waitFor(
                [&] { return rowIn(view, longName, QStringLiteral("683.59 KiB")) &&
                             view.model()->rowCount(view.rootIndex()) == 1; },
                10000);
            // Back and to it again: at no change of folder is the dialog
            // widened or moved.
            dialog.setDirectory(first);
            obtest::waitFor([&] { return rowIn(view, QStringLiteral("a.txt"), QStringLiteral("26 bytes")); }, 10000);
            dialog.setDirectory(next);
            obtest::waitFor([&] { return rowIn(view, longName, QStringLiteral("683.59 KiB")); }, 10000);
            QCoreApplication::processEvents();
            after = dialog.geometry();
        }));
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(changed);
        EXPECT_EQ(area.topLeft(), QPoint(0, 0));
        EXPECT_EQ(given, QRect(260, 30, 500, 400));
        EXPECT_EQ(after, QRect(260, 30, 500, 400));
        ob::SetScreenWatchClock({});
    }
}

// A column border the user drags stays where they leave it, whatever rows
// come afterwards.
TEST(FileDialogColumns, AColumnTheUserSizedStaysAsSized)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("a.txt")), 26));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("DRAWING0001.PDF")), 700000));
    bool loaded = false;
    bool changed = false;
    int width = 0;
    ASSERT_TRUE(inFileDialog(
        dir.path(),
        [&](QFileDialog& dialog, QTreeView& view) {
            loaded = obtest::waitFor([&] { return rowIn(view, QStringLiteral("a.txt"), QStringLiteral("26 bytes")); },
                                     10000);
            if (!loaded)
                return;
            QWidget* border = view.header()->viewport();
            const QPoint at(view.header()->sectionViewportPosition(2) - 1, border->height() / 2);
            auto mouse = [border](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
                QMouseEvent event(type, p, border->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
                QCoreApplication::sendEvent(border, &event);
            };
            mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
            view.header()->resizeSection(1, 30); // as the drag moves it
            mouse(QEvent::MouseButtonRelease, at - QPoint(20, 0), Qt::NoButton);
            dialog.selectNameFilter(QStringLiteral("すべてのファイル (*)"));
            changed = obtest::waitFor(
                [&] { return rowIn(view, QStringLiteral("DRAWING0001.PDF"), QStringLiteral("683.59 KiB")); }, 10000);
            // A fit the new rows asked for waits on a timer of no time: it
            // has run once the events pending now have.
            QCoreApplication::processEvents();
            width = view.columnWidth(1);
        },
        QStringLiteral("テキスト文書 (*.txt)|*.txt|すべてのファイル (*.*)|*")));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(changed);
    EXPECT_EQ(width, 30);
}

} // namespace
