// The Japanese texts that every program's start sets up, and their removal
// that the tests of those starts begin with. (Each program's own test checks
// that its start calls the routine.)

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>

#include "JapaneseUiTexts.h"
#include "QtTranslation.h"

TEST(JapaneseUi, SetUpGivesJapaneseTextsUnderTheCLocaleAndTakeDownTakesThemAway)
{
    ob::TakeDownJapaneseUi();
    EXPECT_EQ(obtest::japaneseUiTexts(),
              (QStringList{"C", "Cancel", "plain text document", "Thursday, 17 December 2026"}));

    ASSERT_TRUE(ob::SetUpJapaneseUi());
    EXPECT_TRUE(ob::SetUpJapaneseUi()) << "a second call keeps the one translation";
    EXPECT_EQ(obtest::japaneseUiTexts(),
              (QStringList{"ja_JP", "キャンセル", "平文テキストドキュメント", "2026年12月17日木曜日"}));
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.join(u'|').contains(QStringLiteral("ファイル名"))) << labels.join(u'|').toStdString();

    ob::TakeDownJapaneseUi();
    EXPECT_EQ(obtest::japaneseUiTexts().mid(0, 2), (QStringList{"C", "Cancel"}));
}
