#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ChooserService.h"
#include "QtDiskChangeQuestion.h"
#include "basScreen.h"
#include "frmReplaceDiskEx.h"
#include "media/LocateMediaFile.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::media;

namespace {

// Runs action on the dialog once it is shown modally.
void whenShown(std::function<void(frmReplaceDiskEx*)> action)
{
    QTimer::singleShot(0, [action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmReplaceDiskEx*>(w); d && d->isVisible()) {
                action(d);
                return;
            }
        ADD_FAILURE() << "no dialog shown";
    });
}

} // namespace

TEST(ReplaceDiskDialogTest, ButtonsAndBothLayouts)
{
    frmReplaceDiskEx d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("ディスクの交換"));
    EXPECT_EQ(d.Message(), QStringLiteral("メディアを交換してください。"));
    EXPECT_EQ(d.lblMessage->textFormat(), Qt::PlainText);
    EXPECT_TRUE(d.cmdResume->isDefault());
    EXPECT_EQ(d.cmdResume->text(), QStringLiteral("続行(&C)"));
    EXPECT_EQ(d.cmdIgnore->text(), QStringLiteral("無視(&I)"));
    EXPECT_EQ(d.cmdIgnoreAll->text(), QStringLiteral("全て無視(&A)"));
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("キャンセル"));

    const int cancelX = d.cmdCancel->x();
    d.SetUseIgnoreAll(true);
    EXPECT_FALSE(d.cmdIgnoreAll->isHidden());
    EXPECT_TRUE(d.cmdIgnoreAll->isEnabled());
    EXPECT_EQ(d.cmdResume->x(), TwipsToPixelsX(1845));
    EXPECT_EQ(d.cmdIgnore->x(), TwipsToPixelsX(3135));
    EXPECT_LT(d.cmdIgnore->geometry().right(), d.cmdIgnoreAll->x());
    EXPECT_LT(d.cmdIgnoreAll->geometry().right(), d.cmdCancel->x());
    d.SetUseIgnoreAll(false);
    EXPECT_TRUE(d.cmdIgnoreAll->isHidden());
    EXPECT_FALSE(d.cmdIgnoreAll->isEnabled());
    EXPECT_EQ(d.cmdResume->x(), TwipsToPixelsX(3135));
    EXPECT_EQ(d.cmdIgnore->x(), TwipsToPixelsX(4425));
    EXPECT_EQ(d.cmdCancel->x(), cancelX);
}

TEST(ReplaceDiskDialogTest, EachWayOutSetsItsFlag)
{
    struct Row {
        const char* name;
        std::function<void(frmReplaceDiskEx*)> press;
        bool cancel, ignore, ignoreAll;
    };
    const Row rows[] = {
        {"resume", [](frmReplaceDiskEx* d) { d->cmdResume->click(); }, false, false, false},
        {"enter", [](frmReplaceDiskEx* d) { QTest::keyClick(d, Qt::Key_Return); }, false, false, false},
        {"ignore", [](frmReplaceDiskEx* d) { d->cmdIgnore->click(); }, false, true, false},
        {"ignore all", [](frmReplaceDiskEx* d) { d->cmdIgnoreAll->click(); }, false, false, true},
        {"cancel", [](frmReplaceDiskEx* d) { d->cmdCancel->click(); }, true, false, false},
        {"escape", [](frmReplaceDiskEx* d) { QTest::keyClick(d, Qt::Key_Escape); }, true, false, false},
        {"close box", [](frmReplaceDiskEx* d) { d->close(); }, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmReplaceDiskEx d;
        d.SetUseIgnoreAll(true);
        d.SetIgnore(true); // a stale flag does not survive the showing
        d.SetIgnoreAll(true);
        d.SetCancel(true);
        whenShown(row.press);
        d.exec();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.Cancel(), row.cancel);
        EXPECT_EQ(d.Ignore(), row.ignore);
        EXPECT_EQ(d.IgnoreAll(), row.ignoreAll);
    }
}

TEST(ReplaceDiskDialogTest, TheFolderButtonStartsAtTheNearestExistingFolder)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("disc2"));
    auto chooser = std::make_shared<ScriptedChooserService>();
    SetChooserService(chooser);
    frmReplaceDiskEx d;
    d.SetPath(dir.filePath("disc1/MEET/MEET.XML"));
    d.cmdFolder->click(); // cancelled: the text stays
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].kind, ChooserKind::Folder);
    EXPECT_EQ(chooser->requests[0].startPath, dir.path());
    EXPECT_EQ(d.Path(), dir.filePath("disc1/MEET/MEET.XML"));
    chooser->Answer(dir.filePath("disc2"));
    d.SetPath(dir.filePath("disc2"));
    d.cmdFolder->click();
    EXPECT_EQ(chooser->requests[1].startPath, dir.filePath("disc2"));
    EXPECT_EQ(d.Path(), dir.filePath("disc2"));
    SetChooserService(nullptr);
}

TEST(ReplaceDiskDialogTest, ThePathIsSelectedWhenItGetsTheFocus)
{
    frmReplaceDiskEx d;
    d.SetPath(QStringLiteral("/media/cdrom/MEET/MEET.XML"));
    d.show();
    QApplication::setActiveWindow(&d);
    d.cmdResume->setFocus();
    d.txtPath->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(d.txtPath->selectedText(), QStringLiteral("/media/cdrom/MEET/MEET.XML"));
}

TEST(ReplaceDiskDialogTest, TheQtQuestionAnswersWithTheTypedPath)
{
    QtDiskChangeQuestion q;
    whenShown([](frmReplaceDiskEx* d) {
        EXPECT_FALSE(d->cmdIgnoreAll->isVisible());
        EXPECT_EQ(d->Path(), QStringLiteral("/a/MEET.XML"));
        d->txtPath->setText(QStringLiteral("/b"));
        d->cmdResume->click();
    });
    DiskChangeReply r = q.Ask(MissingMediaMessage("/a/MEET.XML"), "/a/MEET.XML", false);
    EXPECT_EQ(r.answer, DiskChangeAnswer::Resume);
    EXPECT_EQ(r.path, QStringLiteral("/b"));
    whenShown([](frmReplaceDiskEx* d) { d->cmdIgnoreAll->click(); });
    EXPECT_EQ(q.Ask("m", "/a", true).answer, DiskChangeAnswer::IgnoreAll);
    whenShown([](frmReplaceDiskEx* d) { d->close(); });
    EXPECT_EQ(q.Ask("m", "/a", true).answer, DiskChangeAnswer::Cancel);
}

TEST(ReplaceDiskDialogTest, ALongPathPushesTheRestDown)
{
    frmReplaceDiskEx d;
    const int height = d.height();
    const int buttons = d.cmdResume->y();
    const QString longPath = QStringLiteral("/media/cdrom/") + QString(12, u'x') + QStringLiteral("/") + QString(120, u'y')
                             + QStringLiteral("/DRAWINGS/DRAWINGS.XML");
    d.SetMessage(MissingMediaMessage(longPath));
    EXPECT_GE(d.lblMessage->height(), d.lblMessage->heightForWidth(d.lblMessage->width()));
    EXPECT_GT(d.height(), height);
    EXPECT_EQ(d.cmdResume->y() - buttons, d.height() - height);
    EXPECT_GE(d.txtPath->y(), d.lblMessage->geometry().bottom());
    d.SetMessage(QStringLiteral("短い"));
    EXPECT_EQ(d.height(), height);
}

TEST(ReplaceDiskDialogTest, Renders)
{
    QDir().mkpath(ob::test::TreePath(OB_RENDER_DIR));
    for (bool all : {false, true}) {
        frmReplaceDiskEx d;
        d.SetMessage(MissingMediaMessage(QStringLiteral("/media/cdrom/DRAWINGS/DRAWINGS.XML")));
        d.SetPath(QStringLiteral("/media/cdrom/DRAWINGS/DRAWINGS.XML"));
        d.SetUseIgnoreAll(all);
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(ob::test::TreePath(OB_RENDER_DIR "/frmReplaceDiskEx_%1.png").arg(all ? "all" : "three")));
    }
    frmReplaceDiskEx d;
    const QString path = QStringLiteral("/media/cdrom/工事完成図書/令和六年度/国道改良工事その二/第二回提出/DRAWINGS/DRAWINGS.XML");
    d.SetMessage(MissingMediaMessage(path));
    d.SetPath(path);
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(d.grab().save(ob::test::TreePath(OB_RENDER_DIR "/frmReplaceDiskEx_long.png")));
}
