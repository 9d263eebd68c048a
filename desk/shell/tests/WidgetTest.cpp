/*
 * Exercises the shell's widgets as live objects: the property grid's cell editing, the painted
 * counts of the tree, the splash's layout and the document list's sorting and column widths. The
 * grid tests share a fixture that logs the grid's signals as strings, so one comparison checks
 * both which signals came and in what order. Keys and clicks are sent straight to the widgets, and
 * the event loop is then run once before results are read. The painting and layout tests measure
 * pixels and rectangles instead, so they depend on the fonts in use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "CountTreeDelegate.h"
#include "DeskRegisterHost.h"
#include "DocumentList.h"
#include "MainViews.h"
#include "PropertyGrid.h"
#include "basMSComctlLib.h"
#include "basScreen.h"
#include "frmSplash.h"

namespace {

// The start of the string decides the kind. A leading bar makes the list editable and adds no
// entry of its own, whereas anything else before the first bar, even a single blank, is kept as
// the first choice of a fixed list.
TEST(ComboListSpec, Syntax)
{
    using ob::ComboListSpec;
    EXPECT_EQ(ComboListSpec::Parse("").kind, ComboListSpec::None);
    EXPECT_EQ(ComboListSpec::Parse("...").kind, ComboListSpec::Button);
    const ComboListSpec history = ComboListSpec::Parse("|東京|大阪");
    EXPECT_EQ(history.kind, ComboListSpec::Editable);
    EXPECT_EQ(history.codes, (QStringList{"東京", "大阪"}));
    const ComboListSpec choose = ComboListSpec::Parse(" |A|B");
    EXPECT_EQ(choose.kind, ComboListSpec::ChooseOnly);
    EXPECT_EQ(choose.codes, (QStringList{" ", "A", "B"}));
    // A tab parts the stored code from the text shown, so "00" is the code and the rest belongs to
    // the display.
    const ComboListSpec datum = ComboListSpec::Parse("|00\t日本測地系 (旧測地系)|01\t世界測地系 (新測地系)");
    EXPECT_EQ(datum.codes, (QStringList{"00", "01"}));
    EXPECT_TRUE(datum.displays[1].contains("世界測地系"));
}

// Three rows with a mark in column 0, a name in column 1 and the value in column 2. The handlers
// capture this fixture, whose grid lives exactly as long as it does.
struct GridFixture : ::testing::Test {
    ob::PropertyGrid grid;
    QStringList events;
    void SetUp() override
    {
        grid.resize(400, 300);
        grid.SetRowCount(3);
        for (int r = 0; r < 3; ++r) {
            grid.SetCellText(r, 0, "◎");
            grid.SetCellText(r, 1, QStringLiteral("項目%1").arg(r));
            // The data beside the value marks row 1 as read-only; the beforeEdit handler below
            // reads it.
            grid.SetCellData(r, 2, r == 1 ? "-1" : "0");
        }
        // The row is logged before the decision, so a refused edit still leaves its "before"
        // entry. Setting cancel is what refuses it.
        QObject::connect(&grid, &ob::PropertyGrid::beforeEdit, [this](int r, int, bool* cancel) {
            events << QStringLiteral("before%1").arg(r);
            *cancel = grid.CellData(r, 2).toString() == "-1";
        });
        QObject::connect(&grid, &ob::PropertyGrid::validateEdit,
                         [this](int r, int, bool*) { events << QStringLiteral("validate%1").arg(r); });
        // The text is read from the cell when the signal comes, so the entry shows what the grid
        // holds by then: the new value after Return, the old one after Escape.
        QObject::connect(&grid, &ob::PropertyGrid::afterEdit,
                         [this](int r, int) { events << QStringLiteral("after%1:%2").arg(r).arg(grid.CellText(r, 2)); });
        QObject::connect(&grid, &ob::PropertyGrid::cellButtonClick,
                         [this](int r, int) { events << QStringLiteral("button%1").arg(r); });
        grid.show();
    }
    QWidget* editor() { return grid.viewport()->findChild<QLineEdit*>() ? grid.viewport()->focusWidget() : nullptr; }
    void key(QWidget* w, int k, const QString& text = {})
    {
        // The event goes directly to the given widget, whichever has the focus. A character key
        // needs its text passed too, since the key code alone carries none.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
};

TEST_F(GridFixture, ConfirmedEditValidatesThenEnds)
{
    grid.setCurrentCell(0, 2);
    ASSERT_TRUE(grid.StartEditing());
    auto* line = grid.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText("新しい値");
    key(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(events, (QStringList{"before0", "validate0", "after0:新しい値"}));
    // The confirmed text can still be read after the editor is gone.
    EXPECT_EQ(grid.EditText(), "新しい値");
}

// A key typed on a selected cell starts the edit with that key in place of
// the value; F2 and a double click open the value itself to edit.
TEST_F(GridFixture, ATypedKeyReplacesTheValueWhileF2AndDoubleClickKeepIt)
{
    struct Case {
        const char* list;   // the row's drop-down list
        const char* start;  // how the edit starts
        const char* stored; // the value after "TestCAD" is typed (or nothing) and Enter
    };
    // The "key" rows send T to the grid and "estCAD" to the editor, so "TestCAD" comes out only if
    // the first key is neither lost nor added to the old value.
    const Case cases[] = {
        {"", "key", "TestCAD"},
        {"|TestCAD|OtherCAD", "key", "TestCAD"},
        {"...", "key", "TestCAD"},
        {"", "F2", "plain text document"},
        {"|TestCAD|OtherCAD", "F2", "plain text document"},
        {"", "double click", "plain text document"},
        {"|TestCAD|OtherCAD", "double click", "plain text document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " with list '" + c.list + "'");
        // The grid is shared by all cases, so the value is put back each time; otherwise the F2
        // rows would start from the "TestCAD" stored before them.
        grid.SetCellText(0, 2, "plain text document");
        grid.SetRowComboList(0, QString::fromUtf8(c.list));
        grid.setCurrentCell(0, 2);
        grid.setFocus();
        const QString how = QString::fromUtf8(c.start);
        if (how == "key") {
            key(&grid, Qt::Key_T, "T");
        } else if (how == "F2") {
            key(&grid, Qt::Key_F2);
        } else {
            // The centre of the value cell in viewport coordinates, which is what the clicks below
            // expect. The single click comes first, as it does with a real mouse.
            const QPoint at = grid.visualRect(grid.model()->index(0, 2)).center();
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        }
        ASSERT_TRUE(grid.IsEditing());
        QWidget* editor = grid.indexWidget(grid.model()->index(0, 2));
        ASSERT_NE(editor, nullptr);
        // The cell's widget is either the line itself or a widget that holds one, depending on the
        // row's list.
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            line = editor->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        if (how == "key")
            QTest::keyClicks(line, "estCAD");
        key(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(grid.IsEditing());
        // Nothing was typed in the F2 and double click rows, so Return must store the old value
        // unchanged, even where it is not among the list's entries.
        EXPECT_EQ(grid.CellText(0, 2), QString::fromUtf8(c.stored));
    }
}

TEST_F(GridFixture, EscapeEndsWithoutValidation)
{
    grid.SetCellText(2, 2, "元");
    grid.setCurrentCell(2, 2);
    ASSERT_TRUE(grid.StartEditing());
    auto* line = grid.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText("捨てる");
    key(line, Qt::Key_Escape);
    QApplication::processEvents();
    // An abandoned edit still ends with afterEdit, but no validateEdit comes before it.
    EXPECT_EQ(events, (QStringList{"before2", "after2:元"}));
}

TEST_F(GridFixture, ReadOnlyRowAndFixedColumnsRefuse)
{
    grid.setCurrentCell(1, 2);
    EXPECT_FALSE(grid.StartEditing());
    EXPECT_FALSE(grid.IsEditing());
    grid.setCurrentCell(0, 1);
    EXPECT_FALSE(grid.StartEditing());
    // Row 1 is refused by the beforeEdit handler. Column 1 is refused earlier, without the signal,
    // so only one entry is logged.
    EXPECT_EQ(events, QStringList{"before1"});
}

TEST_F(GridFixture, TwoColumnListStoresTheCode)
{
    // With no leading bar the list is choose-only, which is why the combo box must not be
    // editable. Index 1 shows the second text but stores its code, "01".
    grid.SetRowComboList(0, "00\t日本測地系 (旧測地系)|01\t世界測地系 (新測地系)");
    grid.setCurrentCell(0, 2);
    ASSERT_TRUE(grid.StartEditing());
    auto* combo = grid.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    combo->setCurrentIndex(1);
    key(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.CellText(0, 2), "01");
}

TEST_F(GridFixture, CellButtonAsksForTheEditor)
{
    grid.SetComboList("...");
    grid.setCurrentCell(2, 2);
    ASSERT_TRUE(grid.StartEditing());
    auto* button = grid.findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    button->click();
    QApplication::processEvents();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), "button2");
    // Pressing the button only asks for an editor; it does not confirm a value, so nothing is
    // validated.
    EXPECT_FALSE(events.contains("validate2"));
}

TEST_F(GridFixture, RowHeightsStayWithinMinimumAndEightTimes)
{
    grid.SetCellText(0, 2, "一行");
    // Thirty lines would need far more than the limit, so the row must stop at the maximum height.
    grid.SetCellText(2, 2, QString("行\r\n").repeated(30));
    grid.AutoSizeRows();
    EXPECT_GE(grid.rowHeight(0), grid.MinRowHeight());
    EXPECT_LT(grid.rowHeight(0), 2 * grid.MinRowHeight());
    EXPECT_EQ(grid.rowHeight(2), grid.MaxRowHeight());
    EXPECT_EQ(grid.MaxRowHeight(), 8 * grid.MinRowHeight());
    // The minimum is given in twips, 1440 to the inch: at 96 dots per inch 270 twips are 18
    // pixels, and the maximum is then 144.
    EXPECT_EQ(grid.MinRowHeight(), ob::TwipsToPixelsY(270));
}

TEST(CountTree, CountIsPaintedInBlueAfterTheCaption)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    // A view does not take ownership of its delegate; the tree is passed as parent so that it
    // deletes it.
    tree.setItemDelegate(new ob::CountTreeDelegate(&tree));
    tree.resize(300, 100);
    auto* item = new QTreeWidgetItem(&tree, {"打合せ簿"});
    item->setData(0, ob::kCountTextRole, "(12)");
    new QTreeWidgetItem(&tree, {"写真"});
    tree.show();
    const QImage image = tree.viewport()->grab().toImage();
    const QRect row = tree.visualItemRect(item);
    // Where the caption ends if it starts at the row's left edge; the leftmost blue pixel must lie
    // beyond it.
    const int textRight = row.left() + tree.fontMetrics().horizontalAdvance("打合せ簿");
    int blue = 0;
    // Starts past the right edge so that the first blue pixel found replaces it.
    int blueLeft = image.width();
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0, 0, 255)) {
                ++blue;
                blueLeft = std::min(blueLeft, x);
            }
    EXPECT_GT(blue, 0);
    EXPECT_GT(blueLeft, textRight);
    // The other row has no count.
    const QRect other = tree.visualItemRect(tree.topLevelItem(1));
    // ASSERT stops at the first blue pixel instead of reporting each one.
    for (int y = other.top(); y <= other.bottom(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixelColor(x, y), QColor(0, 0, 255));
}

// The copyright notice of the splash and of the version window shows whole
// and runs under no button.
TEST(Splash, TheNoticeFitsBesideTheButtons)
{
    for (const bool version : {false, true}) {
        SCOPED_TRACE(version ? "version window" : "splash");
        ob::frmSplash splash;
        splash.SetVersionInfoMode(version);
        splash.show();
        auto* notice = splash.findChild<QLabel*>("lblNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(splash.rect().contains(notice->geometry()));
        // The text is wrapped to the label's real width in a rectangle far taller than needed, so
        // the result is the height the whole notice takes. A label lower than that would cut it
        // off.
        const QRect needed = notice->fontMetrics().boundingRect(QRect(0, 0, notice->width(), 10000),
                                                                Qt::TextWordWrap, notice->text());
        EXPECT_LE(needed.height(), notice->height());
        int buttons = 0;
        for (const char* name : {"scmdOK", "scmdSysInfo"}) {
            auto* button = splash.findChild<QPushButton*>(name);
            ASSERT_NE(button, nullptr);
            // Both buttons exist in either mode, but a hidden one cannot cover the notice.
            if (!button->isVisible())
                continue;
            ++buttons;
            EXPECT_FALSE(notice->geometry().intersects(button->geometry())) << name;
        }
        // Makes sure that the overlap check really ran for both buttons in the version window and
        // that the splash shows none.
        EXPECT_EQ(buttons, version ? 2 : 0);
        // Pictures are saved only when the variable names a folder; the checks do not depend on
        // them.
        if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
            splash.grab().save(QString::fromLocal8Bit(shots) + (version ? "/frmSplash_version.png" : "/frmSplash.png"));
    }
}

TEST(DocumentList, ReportViewSortsByText)
{
    ob::DocumentList list;
    list.AddColumn("番号", 600, Qt::AlignRight);
    list.AddColumn("標題", 3000);
    // The numbers are padded with blanks because the sort compares text: "   2" comes before "
    // 10", while a bare "10" would come before "2".
    list.AddRow("docplan2", {"   2", "B"});
    list.AddRow("docplan10", {"  10", "A"});
    list.AddRow("docplan1", {"   1", "C"});
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(ob::ItemKey(list.topLevelItem(0)), "docplan2"); // the registers' order until sorted
    list.sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(ob::ItemKey(list.topLevelItem(0)), "docplan10");
    list.sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(ob::ItemKey(list.topLevelItem(2)), "docplan10");
    // The row is found by its key after sorting has moved it from last to first.
    EXPECT_EQ(list.FindRow("docplan1"), list.topLevelItem(0));
}

} // namespace

namespace {

// A file time in the lists shows whole in a larger desktop font: the
// registers' 1620 twips cut it to "2026/12/17 16…".
TEST(DocumentList, DateColumnShowsTheWholeTime)
{
    ob::MainViews views(ob::DefaultRegisterHost());
    ob::ListViewModel model;
    model.SetColumns({{"Name", "ファイル名", 3000}, {"Date", "更新日", 1620}, {"FileType", "種類", 2000}});
    ob::ListRow& row = model.Add("file1", {});
    model.SetCell(row, "Name", "minutes.pdf");
    model.SetCell(row, "Date", "2026/12/17 16:05");
    ob::DocumentList list;
    QFont font = list.font();
    // The larger font is set before the list is filled, so the column width has to be worked out
    // from it rather than from the 1620 twips alone, which are 108 pixels at 96 dots per inch.
    font.setPointSize(12);
    list.setFont(font);
    list.resize(600, 200);
    list.show();
    views.MirrorList(model, &list);
    // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, so it is called
    // through the base class.
    const QAbstractItemView* view = &list;
    EXPECT_GE(list.columnWidth(1), view->sizeHintForColumn(1));
}

} // namespace
