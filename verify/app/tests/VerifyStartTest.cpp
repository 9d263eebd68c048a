// The checking program's start sets up the Japanese texts before its wizard:
// its file dialogs and dates read Japanese whatever the user's locale.

#include <gtest/gtest.h>

#include "JapaneseUiTexts.h"
#include "QtTranslation.h"
#include "VerifyMain.h"
#include "frmCheckXMLWis.h"

TEST(VerifyStart, SetsUpTheJapaneseTexts)
{
    ob::TakeDownJapaneseUi();
    ASSERT_EQ(obtest::japaneseUiTexts().mid(0, 2), (QStringList{"C", "Cancel"}));
    const auto wizard = ob::verify::StartVerify({"obverify"}, false);
    EXPECT_EQ(obtest::japaneseUiTexts(),
              (QStringList{"ja_JP", "キャンセル", "平文テキストドキュメント", "2026年12月17日木曜日"}));
    // The other tests of this process run as they were.
    ob::TakeDownJapaneseUi();
}
