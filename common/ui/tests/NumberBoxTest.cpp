// The number box of the pop-ups and reference-point dialogs by every way a
// text comes: a full-width digit, minus or point is the narrow one, another
// script's digit is refused as a letter is, and a refused paste says why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "NumberBox.h"
#include "PromptService.h"
#include "TextArrival.h"
#include "TextBoxGuard.h"
#include "WaitForState.h"

using obtest::Arrival;

TEST(NumberBox, FullWidthDigitsAreDigitsByEveryWay)
{
    const struct {
        bool minus;
        bool point;
        const char16_t* brought;
        const char* kept;
        const char* typed; // what the keys leave, each judged alone (nullptr: kept)
    } rows[] = {
        {false, false, u"\uFF11\uFF13\uFF15", "135", nullptr},
        {false, false, u"\uFF11\uFF12", "12", nullptr},
        {false, false, u"\u0663\u0665", "", nullptr},      // Arabic-Indic
        {false, false, u"\u0967\u0968", "", nullptr},      // Devanagari
        {false, false, u"\uFF0D\uFF15", "", "5"},          // no minus in this box
        {true, false, u"\uFF0D\uFF15", "-5", nullptr},
        {true, false, u"\uFF15\uFF0D", "", "5"},           // a minus only in front
        {false, true, u"\uFF11\uFF0E\uFF15", "1.5", nullptr},
    };
    ob::RefuseControlCharactersInTextBoxes();
    for (const auto& r : rows) {
        for (Arrival how : obtest::kEveryWay) {
            SCOPED_TRACE(QString::fromUtf16(r.brought).toStdString() + " by " + obtest::arrivalName(how));
            QWidget window;
            auto* box = new ob::NumberBox(&window, "box", 4);
            box->allowMinus = r.minus;
            box->allowPoint = r.point;
            window.show();
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            obtest::bringText(box, QString::fromUtf16(r.brought), how);
            EXPECT_EQ(box->text(), QString::fromLatin1(how == Arrival::Keys && r.typed ? r.typed : r.kept));
        }
    }
}

// A paste the box takes after narrowing is one undo step; one it refuses is
// told with what the box takes.
TEST(NumberBox, APasteIsOneUndoStepOrToldWhyItWasRefused)
{
    auto prompts = std::make_shared<ob::ScriptedPromptService>();
    ob::SetPromptService(prompts);
    ob::RefuseControlCharactersInTextBoxes();
    QWidget window;
    window.setWindowTitle(QStringLiteral("度分秒"));
    auto* box = new ob::NumberBox(&window, "box", 4);
    window.show();
    box->setText(QStringLiteral("7"));
    box->end(false);
    obtest::bringText(box, QString::fromUtf16(u"\uFF11\uFF12"), Arrival::Paste);
    EXPECT_EQ(box->text(), QStringLiteral("712"));
    box->undo();
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    obtest::bringText(box, QString::fromUtf16(u"\u0663\u0665"), Arrival::Paste);
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    ASSERT_TRUE(obtest::waitFor([&] { return !prompts->shown.empty(); }));
    EXPECT_EQ(prompts->shown.back().title, QStringLiteral("度分秒"));
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("貼り付けられた文字列はこの欄に入力できません。\r\n"
                                                         "この欄には数字 (0～9) だけを入力できます。"));
    ob::SetPromptService(nullptr);
}
