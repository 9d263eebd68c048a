/*
 * Runs the character converter first directly and then through mdlStringConv, which gets its
 * converter from the class registered under StringCtrl::kProgId. The two StringCtrl tests own
 * their converter. The MdlStringConvTest tests change state that outlives a test body, namely the
 * class registration, the auto-convert provider, the converter in use, the prompt service and a
 * user setting, and the fixture's TearDown puts back all but the setting. The last two tests cover
 * the zero-stripping helpers and the pending flag, which need no converter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ComponentFactory.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "text/IStringCtrl.h"
#include "text/StringCtrl.h"
#include "text/mdlStringConv.h"

using namespace ob;

TEST(TextConvStringCtrl, ModesTable)
{
    // max counts bytes rather than characters: in mode 0, あいう with max 5 gives あい, as each kana
    // takes two and the third would end at 6. For mode 0, a max of 0 sets no limit.
    struct Case {
        int mode;
        int max;
        QString input;
        QString expected;
    };
    // The mark expected in place of a character that has no accepted form, here é and the kanji
    // U+20BB7.
    const QString geta = u"〓"_qs;
    const Case cases[] = {
        {0, 0, u"①ｶﾞ&<é"_qs, u"(1)ガ&<"_qs + geta},
        {0, 0, u"ＡＢＣ漢字"_qs, u"ＡＢＣ漢字"_qs},
        {0, 5, u"あいう"_qs, u"あい"_qs},
        {0, 0, QString::fromUcs4(U"\U00020BB7"), geta},
        {1, 0, u"１２a3-"_qs, u"123"_qs},
        {1, 12, u"6.0"_qs, u"6.0"_qs},
        {1, 12, u"５．０．０"_qs, u"5.0.0"_qs},
        {1, 3, u"12.5"_qs, u"12."_qs},
        {3, 2, u"ab1"_qs, u"AB"_qs},
        {3, 10, u"１：１００"_qs, u"1:100"_qs},
        {3, 11, u"－１２.５<"_qs, u"-12.5"_qs},
        {6, 0, u"ＡＢ①é<"_qs, u"AB(1)"_qs + geta},
        {6, 5, u"あいう"_qs, u"あい"_qs},
        {7, 3, u"１２３４"_qs, u"123"_qs},
        {8, 2, u"a1ｂc"_qs, u"AB"_qs},
        {10, 1, u"-x9"_qs, u"X"_qs},
        {10, 0, u"９x"_qs, u"9"_qs},
        {11, 8, u"ab-1_ｃ"_qs, u"AB-1C"_qs},
        {15, 0, u"ＡＢ①é<"_qs, u"AB(1)"_qs + geta},
        {15, 5, u"あいう"_qs, u"あい"_qs},
        {16, 4, u"-12-3"_qs, u"-123"_qs},
        {16, 0, u"1-2"_qs, u"12"_qs},
        {17, 11, u"－１２.５.６"_qs, u"-12.56"_qs},
        {17, 0, u"3..1"_qs, u"3.1"_qs},
        {99, 3, u"abcd"_qs, u"abc"_qs},
    };
    // One converter serves all rows, so a result flag or description left over from the row before
    // would show up as a failure.
    StringCtrl ctrl;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 input %2").arg(c.mode).arg(c.input).toStdString());
        QString result;
        // The last argument is 1 for the mode 0 rows and 0 for the others.
        ctrl.ConvertString(result, c.input, c.mode, c.max, c.mode == 0 ? 1 : 0);
        EXPECT_EQ(result, c.expected);
        // Any difference from the input counts as a change, a mere cut included: abcd in mode 99
        // with max 3 becomes abc and must report 1 with a description. An input that passes as it
        // is, such as 6.0 in mode 1, must report 0 and an empty one.
        EXPECT_EQ(ctrl.LastResult(), result != c.input ? 1 : 0);
        EXPECT_EQ(ctrl.LastDescription().isEmpty(), result == c.input);
    }
}

TEST(TextConvStringCtrl, DescriptionNamesReplacements)
{
    StringCtrl ctrl;
    QString result;
    ctrl.ConvertString(result, u"㈱テスト①é"_qs, 0, 0, 1);
    EXPECT_EQ(result, u"(株)テスト(1)〓"_qs);
    const QString d = ctrl.LastDescription();
    EXPECT_TRUE(d.contains(u"㈱→(株)"_qs)) << d.toStdString();
    EXPECT_TRUE(d.contains(u"①→(1)"_qs)) << d.toStdString();
    EXPECT_TRUE(d.contains(u"é"_qs)) << d.toStdString();
    // The same converter is used again on text with nothing to replace, to see that the
    // description of the first conversion is cleared.
    ctrl.ConvertString(result, u"問題なし"_qs, 6, 254, 0);
    EXPECT_TRUE(ctrl.LastDescription().isEmpty());
    EXPECT_EQ(ctrl.LastResult(), 0);
}

namespace {

// Records the modes the converter was asked for.
class SpyCtrl : public IStringCtrl {
public:
    // Hands the text back unchanged, so that a test learns what was asked for from the list of
    // modes alone.
    void ConvertString(QString& result, const QString& text, int mode, int, int) override
    {
        modes.push_back(mode);
        result = text;
    }
    QString LastDescription() const override { return description; }
    int LastResult() const override { return 0; }
    std::vector<int> modes;
    QString description;
};

class MdlStringConvTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The order matters: the converter in use is dropped before the real class is registered
        // again, so that the next test does not go on with a spy or with what a broken
        // registration left.
        mdlStringConv::SetAutoConvertProvider(nullptr);
        mdlStringConv::ReleaseStringConverter();
        StringCtrl::RegisterClass();
        SetPromptService(nullptr);
    }
};

} // namespace

TEST_F(MdlStringConvTest, AutoConversionOffPassesModeZeroUnlessForced)
{
    auto spy = std::make_shared<SpyCtrl>();
    // The factory returns the same spy at each call, so the test's pointer sees the modes
    // whichever call created the converter. Registration comes before creation for that reason.
    RegisterInProcessClass(StringCtrl::kProgId, [spy] { return spy; });
    mdlStringConv::CreateStringConverter();
    mdlStringConv::SetAutoConvertProvider([] { return false; });
    mdlStringConv::ConvertInput(u"x"_qs, 6, 254, 0, false);
    mdlStringConv::ConvertInput(u"x"_qs, 6, 254, 0, true);
    mdlStringConv::SetAutoConvertProvider([] { return true; });
    mdlStringConv::ConvertInput(u"x"_qs, 6, 254, 0, false);
    // Provider off and not forced gives 0; off but forced gives the caller's 6; on and not forced
    // gives 6.
    EXPECT_EQ(spy->modes, (std::vector<int>{0, 6, 6}));
}

TEST_F(MdlStringConvTest, WithoutProviderTheUserOptionDecides)
{
    mdlStringConv::SetAutoConvertProvider(nullptr);
    // Conversion is expected to be on before this test has written the setting.
    EXPECT_TRUE(mdlStringConv::AutoConvertEnabled());
    WriteSetting(u"Options"_qs, u"AutoConvert"_qs, 0);
    EXPECT_FALSE(mdlStringConv::AutoConvertEnabled());
    EXPECT_EQ(mdlStringConv::ConvertInput(u"ab"_qs, 8, 2, 0, false), u"ab"_qs);
    EXPECT_EQ(mdlStringConv::ConvertInput(u"ab"_qs, 8, 2, 0, true), u"AB"_qs);
    // Leaves the option on. TearDown does not restore settings, and the unforced conversion of ab
    // to AB in the next test depends on it.
    WriteSetting(u"Options"_qs, u"AutoConvert"_qs, 1);
    EXPECT_TRUE(mdlStringConv::AutoConvertEnabled());
}

TEST_F(MdlStringConvTest, ConvertsThroughTheFactoryClass)
{
    // Starts without a converter, so the call below has to obtain one by itself.
    mdlStringConv::ReleaseStringConverter();
    EXPECT_EQ(mdlStringConv::ConvertXMLText(u"ｱ①"_qs), u"ア(1)"_qs);
    EXPECT_FALSE(mdlStringConv::LastConversionDescription().isEmpty());
    EXPECT_EQ(mdlStringConv::LastConversionResult(), 1);
    // A value with nothing to change leaves nothing of the one before.
    EXPECT_EQ(mdlStringConv::ConvertXMLText(u"工事 A-1"_qs), u"工事 A-1"_qs);
    EXPECT_TRUE(mdlStringConv::LastConversionDescription().isEmpty());
    EXPECT_EQ(mdlStringConv::LastConversionResult(), 0);
    EXPECT_EQ(mdlStringConv::ConvertInput(u"ab"_qs, 8, 2, 0, false), u"AB"_qs);
}

TEST_F(MdlStringConvTest, BrokenRegistrationIsRepairedAndNoticeTellsTheChange)
{
    mdlStringConv::ReleaseStringConverter();
    // The factory answers, but with a null component. The conversion below must still give ア, so a
    // null from the factory may not end the attempt.
    RegisterInProcessClass(StringCtrl::kProgId, [] { return std::shared_ptr<IComponent>(); });
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    EXPECT_EQ(mdlStringConv::ConvertInput(u"ｱ"_qs, 6, 0, 0, true), u"ア"_qs);
    mdlStringConv::ShowConversionNotice();
    // An assertion that ends the test, because the lines below index the first prompt.
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].title, u"文字の自動変換"_qs);
    EXPECT_TRUE(prompts->shown[0].text.startsWith(
        u"要領・基準(案)に沿わない文字が存在したため自動変換されました。\n\n詳細:\n"_qs));
    EXPECT_EQ(prompts->shown[0].icon(), vbInformation);

    // A converter that changed nothing shows no box.
    mdlStringConv::ConvertInput(u"ア"_qs, 6, 0, 0, true);
    mdlStringConv::ShowConversionNotice();
    EXPECT_EQ(prompts->shown.size(), 1u);
}

// Management files are built on several threads at once: each converts with
// a converter of its own, so that what one thread's last conversion changed
// is never another's.
TEST_F(MdlStringConvTest, ThreadsConvertWithConvertersOfTheirOwn)
{
    mdlStringConv::ReleaseStringConverter();
    EXPECT_EQ(mdlStringConv::ConvertXMLText(u"ｱ"_qs), u"ア"_qs);
    const QString mine = mdlStringConv::LastConversionDescription();
    // Were this empty, the comparison at the end could pass without proving anything.
    ASSERT_FALSE(mine.isEmpty());
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 2000; ++i) {
                // Neighbouring threads are out of step: at i = 0, threads 0 and 2 convert ｶ while
                // 1 and 3 pass カ through. Both inputs give カ, so a mix-up between threads shows
                // only in the description, which must be empty exactly when nothing changed.
                const bool changes = (i + t) % 2 == 0;
                const QString out = mdlStringConv::ConvertXMLText(changes ? u"ｶ"_qs : u"カ"_qs);
                if (out != u"カ"_qs || mdlStringConv::LastConversionDescription().isEmpty() == changes)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    // After 8,000 conversions elsewhere, this thread still sees the description of its own.
    EXPECT_EQ(mdlStringConv::LastConversionDescription(), mine);
}

TEST_F(MdlStringConvTest, NoConverterLeavesTextAndDescriptionEmpty)
{
    mdlStringConv::ReleaseStringConverter();
    EXPECT_TRUE(mdlStringConv::LastConversionDescription().isEmpty());
    EXPECT_EQ(mdlStringConv::LastConversionResult(), 0);
}

TEST(TextConvStripZeros, Table)
{
    using namespace mdlStringConv;
    // The helpers work on characters, not on the number's value: 100 loses both zeros and becomes
    // 1, and a lone 0 becomes empty. The leading variant keeps one digit before a point or at the
    // end, so 00.5 gives 0.5 and 000 gives 0.
    EXPECT_EQ(StripTrailingZeros(u"1.500"_qs), u"1.5"_qs);
    EXPECT_EQ(StripTrailingZeros(u"100"_qs), u"1"_qs);
    EXPECT_EQ(StripTrailingZeros(u"0"_qs), u""_qs);
    EXPECT_EQ(StripLeadingZeros(u"007"_qs), u"7"_qs);
    EXPECT_EQ(StripLeadingZeros(u"00.5"_qs), u"0.5"_qs);
    EXPECT_EQ(StripLeadingZeros(u"0"_qs), u"0"_qs);
    EXPECT_EQ(StripLeadingZeros(u"000"_qs), u"0"_qs);
}

TEST(TextConvPending, FlagRoundTrip)
{
    EXPECT_FALSE(mdlStringConv::GetStrConvMessagePending());
    mdlStringConv::SetStrConvMessagePending(true);
    EXPECT_TRUE(mdlStringConv::GetStrConvMessagePending());
    // Cleared again, since the flag outlives the test and the first check expects it unset.
    mdlStringConv::SetStrConvMessagePending(false);
}
