// The drawing editors as a user reaches them in the main window: the cell
// buttons of an order drawing's grid and the data commands.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "../EditorUiSupport.h"
#include "DeskRegisterHost.h"
#include "DocumentList.h"
#include "DrawingEditorWindows.h"
#include "FieldRuleTable.h"
#include "IProjectDatabase.h"
#include "MainViewRules.h"
#include "MainViews.h"
#include "PropertyGrid.h"
#include "basMSComctlLib.h"
#include "frmDrawAddedZumenType.h"
#include "frmDrawFileName.h"
#include "frmDrawLayers.h"
#include "frmDrawTargetKoshus.h"
#include "frmEditDrawFolders.h"
#include "frmMain.h"

using namespace ob;
using namespace ob::test;

namespace {

// Runs the drawing editors from the real main window: a project with one order drawing is prepared
// through the register, closed, and opened again by the window. Tests then press a grid cell's
// button or trigger a data command, and compare the cell text and the stored rows. Modal editors
// are handled by whenModal callbacks set up before the press, with an inner callback for a dialog
// opened from a dialog. This helper runs the event loop for a few milliseconds so that queued work
// and repaints happen between steps.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct MainWindowDrawingEditors : ::testing::Test {
    std::unique_ptr<ProjectFixture> project;
    std::unique_ptr<frmMain> window;
    QString folder;

    void SetUp() override
    {
        RegisterDrawingEditorWindows();
        project = std::make_unique<ProjectFixture>(5, 6);
        // Read while the project is still open, since the window later opens the same folder by
        // its path.
        folder = mdlDBAccess::ProjectFolder();
        MainViews v(DefaultRegisterHost());
        ListViewModel list;
        // This drawing is zumenid 1 in the table and "docdrws1" in the document list; the tests
        // rely on both.
        v.drawingS.AddDocument(&list, QStringLiteral("平面図"), QString());
        // Known starting values for the file-name test: a drawing number of 1 and no output name
        // yet.
        project->db().exec("UPDATE tDRAWING_S SET ZumenNo = '1', OutputFileName = '' WHERE zumenid = 1");
        // The project is closed here so that the window can open it through its own database
        // object.
        mdlDBAccess::CloseProject();
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->resize(1000, 700);
        window->show();
        spin(10);
        window->OpenProjectFolder(folder);
        spin(10);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the window lets go of the project and is destroyed before the
        // fixture that the project came from.
        window->CloseCurrentProject();
        window.reset();
        project.reset();
    }
    PropertyGrid* grid() { return window->DetailView(); }
    // Selects the drawings node first and lets events run, because the document list shows the row
    // only for the selected folder. A failed assertion ends this helper but not the calling test,
    // which is why callers check the row they look up next.
    void openDrawing()
    {
        window->FolderTree()->setFocus();
        window->FolderTree()->setCurrentItem(FindNode(window->FolderTree(), QStringLiteral("drawings")));
        spin(5);
        DocumentList* docs = window->DocumentView();
        QTreeWidgetItem* row = docs->FindRow(QStringLiteral("docdrws1"));
        ASSERT_NE(row, nullptr);
        docs->setFocus();
        docs->setCurrentItem(row);
        spin(5);
    }
    // The kind of editor is taken from the data of the cell in column 2. The first matching row is
    // returned, or -1 if the grid has none.
    int rowWithEditor(qint32 code)
    {
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (EditorKindOf(grid()->CellData(r, 2).toString()) == code)
                return r;
        return -1;
    }
    // Opens the cell's editor and presses its "..." button, as the user does.
    void pressCellButton(int row)
    {
        grid()->setFocus();
        grid()->setCurrentCell(row, 2);
        spin(1);
        ASSERT_TRUE(grid()->StartEditing());
        // The viewport can also hold buttons that are not shown; the visible one belongs to the
        // editor just opened.
        QToolButton* button = nullptr;
        for (QToolButton* b : grid()->viewport()->findChildren<QToolButton*>())
            if (b->isVisible())
                button = b;
        ASSERT_NE(button, nullptr);
        // With a modal editor this click returns only after the dialog has closed, so a whenModal
        // callback must already be waiting. The file-name popup is not modal and is still open
        // afterwards.
        QTest::mouseClick(button, Qt::LeftButton);
        spin(5);
    }
};

} // namespace

TEST_F(MainWindowDrawingEditors, FileNameCellComposesAndStoresTheName)
{
    openDrawing();
    const int row = rowWithEditor(EditorDrawingFileName);
    ASSERT_GE(row, 0);
    pressCellButton(row);
    // The popup is looked for among the top-level windows, and a hidden instance is passed over.
    frmDrawFileName* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmDrawFileName*>(w); p && p->isVisible())
            popup = p;
    ASSERT_NE(popup, nullptr);
    render(window.get(), "frmMain-fileName-popup");
    render(popup, "frmDrawFileName-main");
    popup->Box(FileNamePart::LifeCycle)->setEditText("D");
    popup->Box(FileNamePart::Type)->setEditText("PL");
    QTest::mouseClick(popup->RevisionButton(), Qt::LeftButton);
    QTest::mouseClick(popup->OkButton(), Qt::LeftButton);
    spin(5);
    EXPECT_FALSE(popup->isVisible());
    // Only the beginning is compared: D and PL come from the boxes set above, and whatever follows
    // the Z is left open.
    EXPECT_TRUE(grid()->CellText(row, 2).startsWith(QStringLiteral("D1PL001Z"))) << grid()->CellText(row, 2).toStdString();
    // The two columns are joined so that the check holds whichever of them received the name.
    const QString stored = mdlDBAccess::ProjectDatabase()->scalar("SELECT ZumenFileName FROM tDRAWING_S WHERE zumenid = 1").toString()
                         + mdlDBAccess::ProjectDatabase()->scalar("SELECT OutputFileName FROM tDRAWING_S WHERE zumenid = 1").toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("D1PL001Z"))) << stored.toStdString();
}

TEST_F(MainWindowDrawingEditors, NewLayerCellAddsALayer)
{
    openDrawing();
    const int row = rowWithEditor(EditorNewLayers);
    ASSERT_GE(row, 0);
    // The outer callback handles the layer list. It sets up the inner one before pressing Add,
    // since that click does not return until the layer's own dialog has closed; only then is the
    // list confirmed.
    whenModal([](QWidget* modal) {
        auto* list = qobject_cast<frmDrawLayers*>(modal);
        ASSERT_TRUE(list);
        whenModal([](QWidget* inner) {
            auto* d = qobject_cast<frmDrawLayer*>(inner);
            ASSERT_TRUE(d);
            d->LifeCycleBox()->setEditText("C");
            d->ObjectBox()->setEditText("STR");
            d->ElementBox()->setEditText("LINE");
            d->NoteBox()->setEditText("仮設構造物");
            QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(list->AddButton(), Qt::LeftButton);
        QTest::mouseClick(list->OkButton(), Qt::LeftButton);
    });
    pressCellButton(row);
    spin(5);
    // The three parts C, STR and LINE are joined with hyphens to form the layer name in the cell.
    EXPECT_TRUE(grid()->CellText(row, 2).contains(QStringLiteral("C-STR-LINE"))) << grid()->CellText(row, 2).toStdString();
    render(window.get(), "frmMain-after-layers");
    EXPECT_EQ(mdlDBAccess::ProjectDatabase()->scalar("SELECT COUNT(*) FROM tDRAWING_S_LAYER").toInt(), 1);
}

TEST_F(MainWindowDrawingEditors, DataCommandsMaintainWorkTypesAndSubFolders)
{
    // No drawing is opened in this test: both commands must be enabled with just the project open.
    QAction* kosyu = window->Tool(QStringLiteral("DATA_DRAWS_KOSYU"));
    QAction* folders = window->Tool(QStringLiteral("DATA_DRAWF_FOLDERS"));
    ASSERT_NE(kosyu, nullptr);
    ASSERT_NE(folders, nullptr);
    EXPECT_TRUE(kosyu->isEnabled());
    EXPECT_TRUE(folders->isEnabled());

    whenModal([](QWidget* modal) {
        auto* list = qobject_cast<frmDrawTargetKoshus*>(modal);
        ASSERT_TRUE(list);
        // Opened from the command, the dialog offers only the added list, so the standard option
        // is disabled.
        EXPECT_FALSE(list->Option(0)->isEnabled());
        whenModal([](QWidget* inner) {
            auto* d = qobject_cast<frmDrawTargetKoshu*>(inner);
            ASSERT_TRUE(d);
            d->SummaryBox()->setEditText("仮設工");
            QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(list->AddButton(), Qt::LeftButton);
        QTest::mouseClick(list->OkButton(), Qt::LeftButton);
    });
    kosyu->trigger();
    spin(5);
    // The first added work type is numbered 100; value and note are joined to check both with one
    // query.
    EXPECT_EQ(mdlDBAccess::ProjectDatabase()->scalar("SELECT AddKosyuValue || AddKosyuNote FROM tDRAWING_S_KOSYU").toString(),
              QStringLiteral("100仮設工"));

    // Set up only after the first command has finished, so that this callback meets the folder
    // list and not the work-type list.
    whenModal([](QWidget* modal) {
        auto* list = qobject_cast<frmEditDrawFolders*>(modal);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("完成図サブフォルダ"));
        whenModal([](QWidget* inner) {
            auto* d = qobject_cast<frmEditDrawFolder*>(inner);
            ASSERT_TRUE(d);
            d->NameBox()->setEditText("SUB01");
            d->NoteBox()->setEditText("仮設");
            QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(list->AddButton(), Qt::LeftButton);
        QTest::mouseClick(list->OkButton(), Qt::LeftButton);
    });
    folders->trigger();
    spin(5);
    EXPECT_EQ(mdlDBAccess::ProjectDatabase()->scalar("SELECT SubFolderName FROM tDRAWING_F_FOLDER").toString(),
              QStringLiteral("SUB01"));
    render(window.get(), "frmMain-after-folders");
}

// The cell shows mark, two blanks and note; reopening it hands the dialog the
// stored mark and note, so confirming it again changes nothing.
TEST_F(MainWindowDrawingEditors, AddedTypeCellKeepsItsTextThroughRepeatedOk)
{
    // A one-character mark is the delicate case: the dialog pads "X" to two characters, and if
    // that blank were stored or shown, the text would no longer match after OK. "XY" needs no
    // padding and serves as the comparison.
    for (const QString& mark : {QStringLiteral("X"), QStringLiteral("XY")}) {
        SCOPED_TRACE(mark.toStdString());
        // Emptied for each mark, so the second pass does not start from the first one's values.
        project->db().exec("UPDATE tDRAWING_S SET AddedZumenTypeMark = '', AddedZumenTypeNote = '' WHERE zumenid = 1");
        openDrawing();
        const int row = rowWithEditor(EditorAddedDrawingTypes);
        ASSERT_GE(row, 0);
        QStringList seenMarks, seenSummaries;
        // Only round 0 enters anything. Rounds 1 and 2 press OK on what the dialog was handed, and
        // the cell must read the same each time.
        for (int round = 0; round < 3; ++round) {
            whenModal([&, round](QWidget* modal) {
                auto* d = qobject_cast<frmDrawAddedZumenType*>(modal);
                ASSERT_TRUE(d);
                seenMarks << d->MarkBox()->currentText();
                seenSummaries << d->SummaryBox()->currentText();
                if (round == 0) {
                    d->MarkBox()->setEditText(mark);
                    d->SummaryBox()->setEditText(QStringLiteral("仮設図"));
                }
                QTest::mouseClick(d->OkButton(), Qt::LeftButton);
            });
            pressCellButton(row);
            spin(5);
            EXPECT_EQ(grid()->CellText(row, 2), mark + QStringLiteral("  仮設図")) << "round " << round;
        }
        // The first entry is skipped because it was recorded before the mark and note were filled
        // in; the remaining two are the reopened rounds.
        EXPECT_EQ(seenMarks.mid(1), QStringList({mark, mark}));
        EXPECT_EQ(seenSummaries.mid(1), QStringList({QStringLiteral("仮設図"), QStringLiteral("仮設図")}));
        // The slash marks where the mark ends, so a padded "X " would show up as "X /" and fail.
        EXPECT_EQ(mdlDBAccess::ProjectDatabase()
                      ->scalar("SELECT AddedZumenTypeMark || '/' || AddedZumenTypeNote FROM tDRAWING_S WHERE zumenid = 1")
                      .toString(),
                  mark + QStringLiteral("/仮設図"));
    }
}

// Maintenance keeps the list only: deleting its last work type is saved by OK.
TEST_F(MainWindowDrawingEditors, MaintenanceSavesTheDeletionOfTheLastWorkType)
{
    // Inserted while the window already has the project open, so the dialog has to read the table
    // when it is opened.
    project->db().exec("INSERT INTO tDRAWING_S_KOSYU (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES (1, '100', '仮設工', 1)");
    // Both start at the opposite of what is expected, so the checks fail if the callback never
    // runs.
    bool okBeforeDelete = true, okAfterDelete = false;
    whenModal([&](QWidget* modal) {
        auto* list = qobject_cast<frmDrawTargetKoshus*>(modal);
        ASSERT_TRUE(list);
        list->List()->clearSelection();
        // With no row selected and the list unchanged, OK has nothing to save or hand back and
        // must be disabled.
        list->UpdateButtons();
        okBeforeDelete = list->OkButton()->isEnabled();
        list->SelectPosition(1);
        QTest::mouseClick(list->DeleteButton(), Qt::LeftButton);
        EXPECT_EQ(list->Count(), 0);
        // The list is now empty and nothing can be selected, so the deletion alone has to enable
        // OK.
        okAfterDelete = list->OkButton()->isEnabled();
        QTest::mouseClick(list->OkButton(), Qt::LeftButton);
        // Were the dialog still open here, the trigger() call below would not return and the test
        // would hang instead of failing.
        closeIfStillShown(list, "OK after deleting the last work type");
    });
    window->Tool(QStringLiteral("DATA_DRAWS_KOSYU"))->trigger();
    spin(5);
    EXPECT_FALSE(okBeforeDelete) << "nothing changed and nothing selected";
    EXPECT_TRUE(okAfterDelete);
    EXPECT_EQ(mdlDBAccess::ProjectDatabase()->scalar("SELECT COUNT(*) FROM tDRAWING_S_KOSYU").toInt(), 0);
}
