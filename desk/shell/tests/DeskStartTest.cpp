// The main program's start sets up the Japanese texts: the software name of
// an added file (a file type's description), the file dialogs and the dates
// read Japanese whatever the user's locale.

#include <gtest/gtest.h>

#include <QApplication>

#include "DeskStart.h"
#include "JapaneseUiTexts.h"
#include "QtTranslation.h"

TEST(DeskStart, NamesTheProgramAndSetsUpTheJapaneseTexts)
{
    ob::TakeDownJapaneseUi();
    ASSERT_EQ(obtest::japaneseUiTexts().mid(0, 2), (QStringList{"C", "Cancel"}));
    const QString name = QApplication::applicationName();
    ob::PrepareDeskProcess();
    EXPECT_EQ(QApplication::applicationName(), "obdesk");
    EXPECT_EQ(obtest::japaneseUiTexts(),
              (QStringList{"ja_JP", "キャンセル", "平文テキストドキュメント", "2026年12月17日木曜日"}));
    QApplication::setApplicationName(name);
    // The other tests of this process run as they were.
    ob::TakeDownJapaneseUi();
}
