// Full-width digits in the drawing register's latitude/longitude cell of the
// 2003 drawing edition, as a user brings them: through the cell's degrees
// pop-up, and typed into the cell itself. A full-width digit is the digit
// it is; an Arabic-Indic one is refused as a letter is.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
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
#include "MainViews.h"
#include "NumberBox.h"
#include "PropertyGrid.h"
#include "TextArrival.h"
#include "TextBoxGuard.h"
#include "WaitForState.h"
#include "basMSComctlLib.h"
#include "frmInputCoordinate.h"
#include "frmMain.h"

using namespace ob;
using namespace ob::test;
using obtest::Arrival;

namespace {

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct CoordinateDigits : ::testing::Test {
    std::unique_ptr<ProjectFixture> project;
    std::unique_ptr<frmMain> window;

    void SetUp() override
    {
        RegisterDrawingEditorWindows();
        // The main program's start guards every box of the process.
        RefuseControlCharactersInTextBoxes();
        // The 2003 drawing edition: its register has the lat/long cells.
        project = std::make_unique<ProjectFixture>(2, 2);
        const QString folder = mdlDBAccess::ProjectFolder();
        MainViews v(DefaultRegisterHost());
        ListViewModel list;
        v.drawingS.AddDocument(&list, QStringLiteral("平面図"), QString());
        mdlDBAccess::CloseProject();
        window = std::make_unique<frmMain>(CreateProjectDatabase());
        window->resize(1000, 700);
        window->show();
        spin(10);
        window->OpenProjectFolder(folder);
        spin(10);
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
    void TearDown() override
    {
        window->CloseCurrentProject();
        window.reset();
        project.reset();
    }
    PropertyGrid* grid() { return window->DetailView(); }
    int westRow()
    {
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->CellText(r, 1).startsWith(QStringLiteral("西側境界座標経度")))
                return r;
        return -1;
    }
    QString stored() { return project->db().scalar("SELECT PlaceDW FROM tDRAWING_S WHERE zumenid = 1").toString(); }
    // The cell's editor opened and its "..." pressed, as the user does; the pop-up shown.
    frmInputCoordinate* openPopup(int row)
    {
        grid()->setFocus();
        grid()->setCurrentCell(row, 2);
        spin(1);
        if (!grid()->StartEditing())
            return nullptr;
        QToolButton* button = nullptr;
        for (QToolButton* b : grid()->viewport()->findChildren<QToolButton*>())
            if (b->isVisible())
                button = b;
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        spin(5);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmInputCoordinate*>(w); p && p->isVisible()) {
                // Its boxes move the focus on only while it is active.
                activate(p);
                return p;
            }
        return nullptr;
    }
    int refusalsTold() const
    {
        int n = 0;
        for (const Prompt& p : project->prompts->shown)
            n += p.text.startsWith(QStringLiteral("貼り付けられた文字列はこの欄に入力できません。"));
        return n;
    }
};

} // namespace

// The degrees box of the pop-up by every way a text comes: the minutes and
// seconds typed after it (30, 15), OK, and the cell and its column hold the
// digits. A run of a whole value fills the three boxes as its keys would.
TEST_F(CoordinateDigits, ThePopupsDegreesTakeFullWidthDigitsAsDigits)
{
    const struct {
        const char16_t* brought;
        bool typeRest;         // 30 and 15 typed into the minutes and seconds
        const char* degrees;   // the degrees box afterwards ("": refused)
        const char* value;     // the cell's stored value ("": the pop-up cancelled)
    } rows[] = {
        {u"\uFF11\uFF13\uFF15", true, "135", "1353015"},
        {u"\uFF11\uFF12", true, "12", "0123015"},
        {u"\u0663\u0665", false, "", ""},
        {u"1354530", false, "135", "1354530"},
    };
    const int row = westRow();
    ASSERT_GE(row, 0);
    for (const auto& r : rows) {
        for (Arrival how : obtest::kEveryWay) {
            SCOPED_TRACE(QString::fromUtf16(r.brought).toStdString() + " by " + obtest::arrivalName(how));
            project->db().exec("UPDATE tDRAWING_S SET PlaceDW = '' WHERE zumenid = 1");
            grid()->SetCellText(row, 2, QString());
            const int toldBefore = refusalsTold();
            frmInputCoordinate* popup = openPopup(row);
            ASSERT_NE(popup, nullptr);
            obtest::bringText(popup->DegreesBox(), QString::fromUtf16(r.brought), how);
            spin(1);
            EXPECT_EQ(popup->DegreesBox()->text(), QString::fromLatin1(r.degrees));
            if (QString::fromLatin1(r.value).isEmpty()) {
                // Refused as a letter: a paste, a drop or a commit says why.
                if (how != Arrival::Keys) {
                    EXPECT_TRUE(obtest::waitFor([&] { return refusalsTold() == toldBefore + 1; }));
                }
                QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
                spin(5);
                EXPECT_EQ(stored(), QString());
                continue;
            }
            if (r.typeRest) {
                popup->MinutesBox()->setFocus();
                obtest::bringText(popup->MinutesBox(), QStringLiteral("30"), Arrival::Keys);
                obtest::bringText(popup->SecondsBox(), QStringLiteral("15"), Arrival::Keys);
            }
            QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            spin(5);
            EXPECT_FALSE(popup->isVisible());
            EXPECT_EQ(stored(), QString::fromLatin1(r.value));
            EXPECT_EQ(refusalsTold(), toldBefore);
        }
    }
}

// The register's number cell itself, typed into or given a text: the value
// stored holds the digits.
TEST_F(CoordinateDigits, TheCellTakesFullWidthDigitsAsDigits)
{
    const int row = westRow();
    ASSERT_GE(row, 0);
    for (Arrival how : obtest::kEveryWay) {
        SCOPED_TRACE(obtest::arrivalName(how));
        project->db().exec("UPDATE tDRAWING_S SET PlaceDW = '' WHERE zumenid = 1");
        grid()->SetCellText(row, 2, QString());
        grid()->setFocus();
        grid()->setCurrentCell(row, 2);
        spin(1);
        ASSERT_TRUE(grid()->StartEditing());
        QLineEdit* line = nullptr;
        for (QLineEdit* l : grid()->viewport()->findChildren<QLineEdit*>())
            if (l->isVisible())
                line = l;
        ASSERT_NE(line, nullptr);
        line->clear();
        obtest::bringText(line, QString::fromUtf16(u"\uFF11\uFF13\uFF15\uFF13\uFF10\uFF11\uFF15"), how);
        EXPECT_EQ(line->text(), QStringLiteral("1353015"));
        EXPECT_TRUE(grid()->CommitOpenEditor());
        spin(5);
        EXPECT_EQ(stored(), QStringLiteral("1353015"));
    }
}
