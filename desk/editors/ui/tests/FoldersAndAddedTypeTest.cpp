// The drawing sub-folder list and the added drawing type dialog.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "DrawFolderRules.h"
#include "EditorUiSupport.h"
#include "frmDrawAddedZumenType.h"
#include "frmEditDrawFolders.h"
#include "master/InputHistoryTable.h"
#include "master/MasterDatabase.h"

using namespace ob;
using namespace ob::test;

// Checks the folder-name comparison on its own, then drives the sub-folder list and the added-type
// dialog through their widgets over a ProjectFixture database. For a modal dialog the whenModal
// callback is set up first, because the call that opens the dialog returns only once it has
// closed. The callback fills in the boxes and presses OK; afterwards the test reads the outcome
// from the list window, the prompts, the tables and the shared input history.
TEST(DrawFolderRules, NamesCompareWithoutAsciiCase)
{
    EXPECT_TRUE(SameFolderName("abc", "ABC"));
    EXPECT_TRUE(SameFolderName(" abc", "abc "));
    EXPECT_FALSE(SameFolderName("abc", "abd"));
    EXPECT_FALSE(SameFolderName(QStringLiteral("ａ"), QStringLiteral("Ａ"))); // full-width letters stay apart
}

TEST(DrawFolders, DuplicateRefusedMovesRenumberAndCaption)
{
    ProjectFixture project;
    // The ids start at 5, so the 1..3 expected after OK shows that ids are rewritten along with
    // vno.
    project.db().exec("INSERT INTO tDRAWING_F_FOLDER (SubFolderID, SubFolderName, SubFolderNote, vno) VALUES "
                      "(5, 'ABC', '構造', 1), (6, 'DEF', '付帯', 2)");
    frmEditDrawFolders w(nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("発注図サブフォルダ"));
    w.SetFolderType(1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("完成図サブフォルダ"));
    w.show();
    ASSERT_EQ(w.Count(), 2);

    // "abc" beside "ABC" is refused and the property dialog stays open.
    bool stayed = false;
    whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<frmEditDrawFolder*>(modal);
        ASSERT_TRUE(d);
        // The bracket and the plus sign are dropped as they are typed, which leaves "abc".
        QTest::keyClicks(d->NameBox()->lineEdit(), "a[b+c");
        EXPECT_EQ(d->NameBox()->currentText(), QStringLiteral("abc"));
        d->NoteBox()->setEditText("重複");
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
        // Kept in a local because the second OK closes the dialog, and its visibility then no
        // longer tells whether the first one was refused.
        stayed = d->isVisible();
        d->NameBox()->setEditText("GHI");
        d->NoteBox()->setEditText("[土工]");
        render(d, "frmEditDrawFolder");
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w.AddButton(), Qt::LeftButton);
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(project.prompts->shown.empty());
    EXPECT_EQ(project.prompts->shown.front().text, QStringLiteral("フォルダ名には重複しない内容を記入して下さい。"));
    ASSERT_EQ(w.Count(), 3);
    EXPECT_EQ(w.List()->topLevelItem(2)->text(1), QStringLiteral("[土工]"));

    // The third moved to the top: ids and vno 1..3 in the new order.
    w.SelectPosition(3);
    // Two steps take GHI from ABC, DEF, GHI to ABC, GHI, DEF and then GHI, ABC, DEF, so the
    // selection has to follow the moved row.
    w.RunUp();
    w.RunUp();
    render(&w, "frmEditDrawFolders");
    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(w.Edit());
    sql::Statement st = project.db().prepare("SELECT SubFolderID, SubFolderName, vno FROM tDRAWING_F_FOLDER ORDER BY vno");
    QStringList got;
    while (st.step())
        got << QStringLiteral("%1 %2 %3").arg(st.int32(0)).arg(st.text(1)).arg(st.int32(2));
    EXPECT_EQ(got, QStringList({"1 GHI 1", "2 ABC 2", "3 DEF 3"}));
    // Confirming a folder also puts its name and note into the history as a pair.
    const auto history = GetPairHistoryList(hpDrawingfSubFolder);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back(), std::make_pair(QStringLiteral("GHI"), QStringLiteral("[土工]")));
}

TEST(AddedZumenType, MarkIsTwoCharactersAndHistoryFillsTheSummary)
{
    ProjectFixture project;
    AddPairHistoryItem(hpDrawingsUserZumenType, "QQ", "既定の概要", 1);
    frmDrawAddedZumenType w(nullptr);
    w.SetFolderType(false);
    w.SetAddedZumenTypeMark("X");
    // A one-character mark is padded with a blank to two.
    EXPECT_EQ(w.AddedZumenTypeMark(), QStringLiteral("X "));
    w.SetAddedZumenTypeMark("");
    w.SetAddedZumenTypeSummary("");
    whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<frmDrawAddedZumenType*>(modal);
        ASSERT_TRUE(d);
        const int at = d->MarkBox()->findText("QQ");
        ASSERT_GE(at, 0);
        d->MarkBox()->setCurrentIndex(at);
        // Setting the index from code does not emit activated, so the test emits it to stand for
        // the user's pick, which brings in the summary.
        emit d->MarkBox()->activated(at);
        EXPECT_EQ(d->SummaryBox()->currentText(), QStringLiteral("既定の概要"));
        d->SummaryBox()->setEditText("新しい概要");
        QTest::keyClicks(d->MarkBox()->lineEdit(), "/;");
        EXPECT_EQ(d->MarkBox()->currentText(), QStringLiteral("QQ"));
        render(d, "frmDrawAddedZumenType");
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    });
    w.ShowModal(nullptr);
    EXPECT_TRUE(w.Edit());
    EXPECT_EQ(w.AddedZumenTypeMark() + "  " + w.AddedZumenTypeSummary(), QStringLiteral("QQ  新しい概要"));
    const auto history = GetPairHistoryList(hpDrawingsUserZumenType);
    // The mark QQ was already in the history, so its new summary replaces the old one and no
    // second entry appears.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].second, QStringLiteral("新しい概要"));
}
