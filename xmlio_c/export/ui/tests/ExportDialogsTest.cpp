/*
 * Drives two small export dialogs through their own widgets and checks what they report
 * afterwards. One picks a button layout by number and reports the index of the button chosen; the
 * other holds a medium size and a sector size, each in a text box paired with an up-down, plus a
 * preset list that fills both. Where a test needs a modal answer, it queues the action first,
 * because exec() blocks until the dialog ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "frmConfirm.h"
#include "frmExportDivide.h"

using namespace ob;

TEST(frmConfirm, LayoutsShowTheirButtonsAndStartOnTheCancelButton)
{
    struct Row {
        int type;
        QStringList captions;
    };
    const Row rows[] = {
        {0, {"すべて無視(&Y)", "無視(&I)", "再試行(&R)", "中止(&A)"}},
        {1, {"無視(&I)", "中止(&A)"}},
        {2, {"すべて無視(&Y)", "無視(&I)", "中止(&A)"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        frmConfirm dialog;
        dialog.SetBtnType(r.type);
        EXPECT_EQ(dialog.windowTitle(), "ファイルの確認");
        QStringList shown;
        // The dialog is not shown here, so isVisible() would be false for every button; isHidden()
        // tells which ones the layout hid.
        for (int i = 0; i < 4; ++i)
            if (!dialog.ButtonAt(i)->isHidden())
                shown << dialog.ButtonAt(i)->text();
        EXPECT_EQ(shown, r.captions);
        // The cancel button is the last one shown, so its index is the caption count less one: 3
        // for type 0, 1 for type 1.
        EXPECT_EQ(dialog.Button(), r.captions.size() - 1);
    }
}

TEST(frmConfirm, ClickStoresItsIndexAndTheCloseBoxCancels)
{
    frmConfirm dialog;
    dialog.SetBtnType(1);
    dialog.SetMessage(QStringLiteral("ディスクの空き容量が足りません。"));
    EXPECT_EQ(dialog.Message(), "ディスクの空き容量が足りません。");

    QTimer::singleShot(0, &dialog, [&] { dialog.ButtonAt(0)->click(); });
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_EQ(dialog.Button(), 0);

    // Shown again, closed by its frame: the cancel button of the layout.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    // Button() still holds 0 from the click above, so the 1 expected next proves that the earlier
    // answer does not survive a close.
    dialog.exec();
    EXPECT_EQ(dialog.Button(), 1);

    frmConfirm four;
    four.SetBtnType(0);
    QTimer::singleShot(0, &four, [&] { four.close(); });
    four.exec();
    EXPECT_EQ(four.Button(), 3);
}

// A question of a line keeps it whole: word wrap alone broke the drawing
// check's question inside a word ("があ / ります。").
TEST(frmConfirm, AOneLineQuestionStaysOnItsLine)
{
    frmConfirm dialog;
    dialog.SetBtnType(2);
    dialog.SetImageIcon(2);
    dialog.SetMessage(QStringLiteral("発注図に出力ファイル名の登録されてないデータがあります。"));
    dialog.show();
    // Lets the layout settle, since the label's width is measured next.
    QApplication::processEvents();
    const QLabel* label = dialog.MessageLabel();
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
    if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
        dialog.grab().save(QString::fromLocal8Bit(shots) + "/frmConfirm_one_line.png");
}

TEST(frmExportDivide, BoxesClampTheirValues)
{
    struct Row {
        const char* typed;
        bool media;
        int expected;
    };
    // The medium size is held to 1 to 2048 and the cluster size to 512 to 262144; empty text
    // counts as below the minimum and gives 1.
    const Row rows[] = {
        {"5000", true, 2048}, {"0", true, 1}, {"", true, 1}, {"640", true, 640},
        {"100", false, 512}, {"999999", false, 262144}, {"4096", false, 4096},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        frmExportDivide dialog;
        QLineEdit* box = r.media ? dialog.MediaBox() : dialog.ClusterBox();
        box->setText(QString::fromLatin1(r.typed));
        // setText() does not emit editingFinished, so the test emits it to trigger the clamping.
        emit box->editingFinished(); // leaving the box
        EXPECT_EQ(box->text(), QString::number(r.expected));
        EXPECT_EQ((r.media ? dialog.MediaUpDown() : dialog.ClusterUpDown())->value(), r.expected);
    }
}

TEST(frmExportDivide, PresetsFillBothSizesAndAnUpDownChangeGoesBackToCustom)
{
    frmExportDivide dialog;
    dialog.SetDiskSize(700);
    dialog.SetSectorSize(2048);
    EXPECT_EQ(dialog.Presets()->currentText(), "カスタマイズ");

    const int mo540 = dialog.Presets()->findText(QStringLiteral("MO (540MB) 形式"));
    dialog.Presets()->setCurrentIndex(mo540);
    // setCurrentIndex() does not emit activated, which Qt keeps for a user's choice.
    emit dialog.Presets()->activated(mo540);
    EXPECT_EQ(dialog.MediaBox()->text(), "520");
    EXPECT_EQ(dialog.ClusterBox()->text(), "512");
    // Filling the boxes from a preset must not itself count as a custom change.
    EXPECT_EQ(dialog.Presets()->currentIndex(), mo540);

    dialog.ClusterUpDown()->setValue(640);
    EXPECT_EQ(dialog.ClusterBox()->text(), "640");
    EXPECT_EQ(dialog.Presets()->currentText(), "カスタマイズ");

    QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
    dialog.exec();
    EXPECT_TRUE(dialog.Edit());
    // The preset's 520 survives; only the sector size changed, from 512 to 640.
    EXPECT_EQ(dialog.DiskSize(), 520);
    EXPECT_EQ(dialog.SectorSize(), 640);

    frmExportDivide cancelled;
    cancelled.SetDiskSize(100);
    QTimer::singleShot(0, &cancelled, [&] { cancelled.close(); });
    cancelled.exec();
    EXPECT_FALSE(cancelled.Edit());
}
