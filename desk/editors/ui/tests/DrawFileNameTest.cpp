// The file-name pop-up and the drawing-type chooser.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../../drawing/tests/DrawingDatFixture.h"
#include "EditorUiSupport.h"
#include "frmDrawFileName.h"

using namespace ob;
using namespace ob::test;

TEST(DrawFileName, PartsKeysButtonsAndOk)
{
    ProjectFixture project(5, 6);
    const QString dat = project.dir.filePath("Drawing.dat");
    MakeDrawingDat(dat);
    frmSelectDrawing::SetDefaultPath(dat);

    frmDrawFileName w(nullptr);
    QStringList clicks;
    int hides = 0;
    w.Click = [&](const QString& name) { clicks << name; };
    w.Hide = [&] { ++hides; };
    w.SetFileExt("P21");
    w.SetNumber("1");
    w.SetFileName("D1PL0011.P21");
    w.SetFolderType(false);
    EXPECT_EQ(w.Preview()->text(), QStringLiteral("D1PL0011.P21"));
    w.ShowAt(nullptr, QPoint(20, 20));
    activate(&w);

    QLineEdit* life = w.Box(FileNamePart::LifeCycle)->lineEdit();
    life->setFocus();
    life->selectAll();
    QTest::keyClicks(life, "x");
    EXPECT_EQ(life->text(), QStringLiteral("D")); // replaced only by an accepted key
    QTest::keyClick(life, Qt::Key_End);
    QTest::keyClicks(life, "m");
    EXPECT_EQ(life->text(), QStringLiteral("D")); // no room without a selection
    life->selectAll();
    QTest::keyClicks(life, "m");
    EXPECT_EQ(life->text(), QStringLiteral("M"));
    QLineEdit* type = w.Box(FileNamePart::Type)->lineEdit();
    type->setFocus();
    type->clear();
    QTest::keyClicks(type, "1gsx");
    EXPECT_EQ(type->text(), QStringLiteral("GS"));
    QTest::mouseClick(w.RevisionButton(), Qt::LeftButton);
    EXPECT_EQ(w.Composed(), QStringLiteral("M1GS001Z.P21"));

    // The type chooser keeps the pop-up open and hands back the chosen code.
    whenModal([&](QWidget* modal) {
        auto* d = qobject_cast<frmSelectDrawing*>(modal);
        ASSERT_TRUE(d);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(d->StandardBox()->currentText(), QStringLiteral("新要領")); // code 5 → edition 6
        EXPECT_EQ(d->NameList()->count(), 2);
        d->NameList()->setCurrentRow(1);
        EXPECT_EQ(d->Note()->text(), QStringLiteral("道路の図面\r\n"));
        render(d, "frmSelectDrawing");
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w.TypeButton(), Qt::LeftButton);
    EXPECT_EQ(w.Box(FileNamePart::Type)->currentText(), QStringLiteral("LS"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(hides, 0);
    QTest::qWait(250);
    EXPECT_EQ(w.Preview()->text(), QStringLiteral("M1LS001Z.P21"));
    render(&w, "frmDrawFileName");

    QTest::mouseClick(w.OkButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, QStringList({"M1LS001Z.P21"}));
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(w.FileName(), QStringLiteral("M1LS001Z.P21"));
    frmSelectDrawing::SetDefaultPath({});
}

TEST(DrawFileName, ChooserWithoutTheDatabaseOnlyCancels)
{
    frmSelectDrawing d(nullptr, QStringLiteral("/nonexistent/Drawing.dat"));
    d.SetStdType(99);
    EXPECT_EQ(d.StandardBox()->count(), 0);
    EXPECT_FALSE(d.OkButton()->isEnabled());
    d.accept();
    EXPECT_FALSE(d.Selected());
}

TEST(DrawFileName, ChooserPreselectsTheEditionOfTheGuideline)
{
    QTemporaryDir dir;
    const QString dat = dir.filePath("Drawing.dat");
    MakeDrawingDat(dat);
    frmSelectDrawing d(nullptr, dat);
    d.SetStdType(6);
    EXPECT_EQ(d.StandardBox()->currentText(), QStringLiteral("電気通信編"));
    d.SetStdType(4); // outside the table: the second edition
    EXPECT_EQ(d.StandardBox()->currentText(), QStringLiteral("新要領"));
    d.SetStdType(1);
    EXPECT_EQ(d.StandardBox()->currentText(), QStringLiteral("旧要領"));
    // A type code of one letter comes back as it stands.
    EXPECT_EQ(d.GroupList()->count(), 1);
    EXPECT_EQ(d.SelectName(), QStringLiteral("X"));
    EXPECT_TRUE(d.OkButton()->isEnabled());
}
