// Every list editor walked row by row through its widgets: each row reached
// by the mouse and by the keys, given Space, and edited by a double-click and
// by F2 with its property dialog confirmed. The dialog lives on with its rows
// as they were, and OK stores them unchanged. A handler that rebuilt the list
// under the item still sending its signal ends the program here.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "EditorUiSupport.h"
#include "PropertyDialog.h"
#include "frmDrawCoordinateBLs.h"
#include "frmDrawCoordinateXYs.h"
#include "frmDrawLayers.h"
#include "frmDrawTargetKoshus.h"
#include "frmEditDrawFolders.h"

using namespace ob;
using namespace ob::test;

namespace {

struct ListDialogCase {
    const char* name;
    const char* seed;
    std::function<std::unique_ptr<ListEditorDialog>()> make;
    const char* stored; // one text per row, in list order
    QStringList expected;
};

QStringList rowTexts(QTreeWidget* list)
{
    QStringList out;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(r)->text(c);
        out << cells.join(u'|');
    }
    return out;
}

// Confirms the property dialog that the edit opened, as it was filled.
void confirmProperty(bool* seen)
{
    whenModal([seen](QWidget* modal) {
        auto* d = qobject_cast<PropertyDialog*>(modal);
        ASSERT_TRUE(d) << modal->metaObject()->className();
        *seen = true;
        EXPECT_TRUE(d->OkButton()->isEnabled());
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        closeIfStillShown(d, "OK on an unchanged row");
    });
}

const ListDialogCase kCases[] = {
    {"layers",
     "INSERT INTO tDRAWING_S_LAYER (LayerID, LinkID, LayerName, LayerNote, vno) VALUES "
     "(7, 3, 'C-STR-LINE', '一', 1), (8, 3, 'C-STR-TXT1', '二', 2), (9, 3, 'C-BGD-FRAM', '三', 3)",
     [] {
         auto w = std::make_unique<frmDrawLayers>(nullptr);
         w->SetFolderType(false);
         w->SetLinkID(3);
         return std::unique_ptr<ListEditorDialog>(std::move(w));
     },
     "SELECT LayerName || ' ' || LayerNote FROM tDRAWING_S_LAYER WHERE LinkID = 3 ORDER BY vno",
     {"C-STR-LINE 一", "C-STR-TXT1 二", "C-BGD-FRAM 三"}},
    {"latitude and longitude",
     "INSERT INTO tDRAWING_S_COORDINATEBL (CoordinateBLID, LinkID, Latitude, Longitude, vno) VALUES "
     "(4, 2, '0354012', '-1352000', 1), (5, 2, '-0053015', '1353015', 2)",
     [] {
         auto w = std::make_unique<frmDrawCoordinateBLs>(nullptr);
         w->SetLinkID(2);
         return std::unique_ptr<ListEditorDialog>(std::move(w));
     },
     "SELECT Latitude || ' ' || Longitude FROM tDRAWING_S_COORDINATEBL WHERE LinkID = 2 ORDER BY vno",
     {"0354012 -1352000", "-0053015 1353015"}},
    {"plane coordinates",
     "INSERT INTO tDRAWING_F_COORDINATEXY (CoordinateXYID, LinkID, ZoneNo, X, Y, vno) VALUES "
     "(4, 3, '07', '12.346', '100', 1), (5, 3, '09', '-3.5', '0.25', 2)",
     [] {
         auto w = std::make_unique<frmDrawCoordinateXYs>(nullptr);
         w->SetFolderType(true);
         w->SetLinkID(3);
         return std::unique_ptr<ListEditorDialog>(std::move(w));
     },
     "SELECT ZoneNo || ' ' || X || ' ' || Y FROM tDRAWING_F_COORDINATEXY WHERE LinkID = 3 ORDER BY vno",
     {"07 12.346 100", "09 -3.5 0.25"}},
    {"added work types",
     "INSERT INTO tDRAWING_S_KOSYU (AddKosyuID, AddKosyuValue, AddKosyuNote, vno) VALUES "
     "(100, '100', 'A', 1), (101, '101', 'B', 2), (102, '102', 'C', 3)",
     [] {
         auto w = std::make_unique<frmDrawTargetKoshus>(nullptr);
         w->SetFolderType(false);
         w->SetEditMode(1);
         return std::unique_ptr<ListEditorDialog>(std::move(w));
     },
     "SELECT AddKosyuValue || ' ' || AddKosyuNote FROM tDRAWING_S_KOSYU ORDER BY vno",
     {"100 A", "101 B", "102 C"}},
    {"drawing subfolders",
     "INSERT INTO tDRAWING_F_FOLDER (SubFolderID, SubFolderName, SubFolderNote, vno) VALUES "
     "(5, 'ABC', '構造', 1), (6, 'DEF', '付帯', 2)",
     [] {
         auto w = std::make_unique<frmEditDrawFolders>(nullptr);
         w->SetFolderType(1);
         return std::unique_ptr<ListEditorDialog>(std::move(w));
     },
     "SELECT SubFolderName || ' ' || SubFolderNote FROM tDRAWING_F_FOLDER ORDER BY vno",
     {"ABC 構造", "DEF 付帯"}},
};

} // namespace

TEST(EveryListDialog, EveryRowReachedAndEditedByMouseAndKeysKeepsTheDialogAndItsRows)
{
    for (const ListDialogCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ProjectFixture project;
        project.db().exec(c.seed);
        std::unique_ptr<ListEditorDialog> w = c.make();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        activate(w.get());
        QTreeWidget* list = w->List();
        const int rows = int(c.expected.size());
        ASSERT_EQ(w->Count(), rows);
        const QStringList shown = rowTexts(list);
        list->setFocus();
        for (int p = 1; p <= rows; ++p) {
            SCOPED_TRACE(p);
            QTreeWidgetItem* item = list->topLevelItem(p - 1);
            // The mouse on the row.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            EXPECT_EQ(w->SelectedPosition(), p);
            // The keys down to the row from the top, then Space on it.
            QTest::keyClick(list, Qt::Key_Home);
            for (int i = 1; i < p; ++i)
                QTest::keyClick(list, Qt::Key_Down);
            EXPECT_EQ(w->SelectedPosition(), p);
            QTest::keyClick(list, Qt::Key_Space);
            ASSERT_EQ(w->Count(), rows);
            EXPECT_EQ(w->SelectedPosition(), p);
            // Edited by a double-click and by F2, the property dialog confirmed.
            bool seen = false;
            confirmProperty(&seen);
            item = list->topLevelItem(p - 1);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
            EXPECT_TRUE(seen) << "double-click";
            ASSERT_EQ(w->Count(), rows);
            EXPECT_EQ(w->SelectedPosition(), p);
            seen = false;
            confirmProperty(&seen);
            QTest::keyClick(list, Qt::Key_F2);
            EXPECT_TRUE(seen) << "F2";
            ASSERT_EQ(w->Count(), rows);
            EXPECT_EQ(w->SelectedPosition(), p);
            EXPECT_TRUE(w->isVisible());
        }
        EXPECT_EQ(rowTexts(list), shown);
        QTest::mouseClick(w->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(w->Edited());
        sql::Statement st = project.db().prepare(c.stored);
        QStringList stored;
        while (st.step())
            stored << st.text(0);
        EXPECT_EQ(stored, c.expected);
    }
}
