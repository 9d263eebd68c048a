// Texts brought into the number boxes of the station pop-up, the
// latitude/longitude pop-up and the reference-point dialog: each goes in as
// the same keys typed in turn would leave the boxes, or is refused whole and
// told; never cut to a box's length, never kept where the keys cannot make
// it, and a refused one leaves the box as it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "EditorUiSupport.h"
#include "NumberBox.h"
#include "PromptService.h"
#include "TextArrival.h"
#include "TextBoxGuard.h"
#include "frmDrawCoordinateBLs.h"
#include "frmInputCoordinate.h"
#include "frmInputSokuten.h"

using namespace ob;
using namespace ob::test;

namespace {

// The prompts shown while a row ran, each once its queued notice is out.
struct Told {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    Told()
    {
        RefuseControlCharactersInTextBoxes();
        SetPromptService(prompts);
    }
    ~Told() { SetPromptService(nullptr); }
    QStringList texts()
    {
        QApplication::processEvents();
        QStringList out;
        for (const Prompt& p : prompts->shown)
            out << p.text;
        return out;
    }
};

// An input method's composition over the box's selection, then its commit.
void composeAndCommit(QWidget* box, const QString& commit)
{
    box->setFocus();
    QInputMethodEvent compose(QStringLiteral("あ"), {});
    QApplication::sendEvent(box, &compose);
    QInputMethodEvent done;
    done.setCommitString(commit);
    QApplication::sendEvent(box, &done);
}

const char* const kRunRefused = "数字が度・分・秒の欄に収まりません";
const char* const kInvisibleTold = "見えない文字 (ゼロ幅スペース (U+200B)) を取り除きました";

} // namespace

// The station pop-up: a cell's value pasted whole into the first box fills
// both. Before, "1353015" became 1353 + 000 without a word.
TEST(PastedRuns, StationPopupTakesARunAsItsKeys)
{
    const struct {
        const char* brought;
        const char* reported; // what OK hands on
        bool told;
    } rows[] = {
        {"1353015", "1353|015", false},
        {"1353", "1353|", false},
        {"13530150", "|", true}, // more than both boxes hold: refused whole
    };
    for (const auto& r : rows) {
        for (obtest::Arrival how : obtest::kArrivals) {
            SCOPED_TRACE(std::string(r.brought) + " by " + obtest::arrivalName(how));
            Told told;
            frmInputSokuten w(nullptr);
            QStringList clicks;
            w.Click = [&](const QString& a, const QString& b) { clicks << a + "|" + b; };
            w.SetPalam1Len(4);
            w.SetPalam2Len(3);
            w.SetPalam1("");
            w.SetPalam2("");
            w.ShowAt(nullptr, QPoint(10, 10));
            activate(&w);
            obtest::bringText(w.Box1(), QString::fromLatin1(r.brought), how);
            EXPECT_EQ(told.texts().size(), r.told ? 1 : 0) << told.texts().join('\n').toStdString();
            QTest::mouseClick(w.OkButton(), Qt::LeftButton);
            EXPECT_EQ(clicks, QStringList({QString::fromLatin1(r.reported)}));
        }
    }
}

// The reference-point dialog: a stored value pasted into a side's degrees
// fills its three boxes. Before, "-0053015" became -005 and OK took it.
TEST(PastedRuns, ReferencePointTakesARunAsItsKeys)
{
    const struct {
        int first; // 0 latitude degrees, 3 longitude degrees
        const char* brought;
        const char* boxes[3];
        bool told;
    } rows[] = {
        {3, "1353015", {"135", "30", "15"}, false},
        {0, "-0053015", {"-005", "30", "15"}, false},
        {0, "353015", {"35", "30", "15"}, false},
        {3, "13530151", {"", "", ""}, true}, // a digit left after the seconds
    };
    for (const auto& r : rows) {
        for (obtest::Arrival how : obtest::kArrivals) {
            SCOPED_TRACE(std::string(r.brought) + " by " + obtest::arrivalName(how));
            Told told;
            frmDrawCoordinateBL d(nullptr);
            d.SetCoordinateB(QString());
            d.SetCoordinateL(QString());
            d.show();
            activate(&d);
            auto* first = d.findChild<QLineEdit*>(r.first == 0 ? "txtBDegrees" : "txtLDegrees");
            auto* minutes = d.findChild<QLineEdit*>(r.first == 0 ? "txtBMinutes" : "txtLMinutes");
            auto* seconds = d.findChild<QLineEdit*>(r.first == 0 ? "txtBSeconds" : "txtLSeconds");
            ASSERT_TRUE(first && minutes && seconds);
            obtest::bringText(first, QString::fromLatin1(r.brought), how);
            EXPECT_EQ(first->text(), QString::fromLatin1(r.boxes[0]));
            EXPECT_EQ(minutes->text(), QString::fromLatin1(r.boxes[1]));
            EXPECT_EQ(seconds->text(), QString::fromLatin1(r.boxes[2]));
            const QStringList texts = told.texts();
            ASSERT_EQ(texts.size(), r.told ? 1 : 0) << texts.join('\n').toStdString();
            if (r.told) {
                EXPECT_TRUE(texts.first().contains(QString::fromUtf8(kRunRefused))) << texts.first().toStdString();
            }
        }
    }
}

// The latitude/longitude pop-up's two-wide minutes: digits around an
// invisible character go in whole, the character out, and the user is told.
// Before, "1", U+200B, "2" committed became 01.
TEST(PastedRuns, AnInvisibleCharacterBetweenDigitsIsRemovedAndTold)
{
    for (obtest::Arrival how : obtest::kArrivals) {
        SCOPED_TRACE(obtest::arrivalName(how));
        Told told;
        frmInputCoordinate w(nullptr);
        QStringList clicks;
        w.Click = [&](const QString& d, const QString& m, const QString& s) { clicks << d + "|" + m + "|" + s; };
        w.SetDegreesLen(3);
        w.SetDegrees("135");
        w.SetMinutes("");
        w.SetSeconds("");
        w.ShowAt(nullptr, QPoint(100, 100));
        activate(&w);
        obtest::bringText(w.MinutesBox(), QString::fromUtf16(u"1\u200B2"), how);
        EXPECT_EQ(w.MinutesBox()->text(), QStringLiteral("12"));
        const QStringList texts = told.texts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.first().contains(QString::fromUtf8(kInvisibleTold))) << texts.first().toStdString();
        QTest::mouseClick(w.OkButton(), Qt::LeftButton);
        EXPECT_EQ(clicks, QStringList({"135|12|"}));
    }
}

// An input method's composition over a selected value whose commit the box
// refuses leaves the value as it was, and says why. Before, the box was
// left empty.
TEST(PastedRuns, ARefusedCommitOverASelectionLeavesTheBox)
{
    const struct {
        const char* commit;
        const char* why;
    } rows[] = {
        {"AB", "数字"},
        {"13530151", kRunRefused},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.commit);
        Told told;
        frmInputCoordinate w(nullptr);
        w.SetDegreesLen(3);
        w.SetDegrees("135");
        w.SetMinutes("30");
        w.SetSeconds("15");
        w.ShowAt(nullptr, QPoint(100, 100));
        activate(&w);
        w.DegreesBox()->setFocus();
        w.DegreesBox()->selectAll();
        composeAndCommit(w.DegreesBox(), QString::fromLatin1(r.commit));
        EXPECT_EQ(w.DegreesBox()->text(), QStringLiteral("135"));
        EXPECT_EQ(w.DegreesBox()->selectedText(), QStringLiteral("135"));
        EXPECT_EQ(w.MinutesBox()->text(), QStringLiteral("30"));
        const QStringList texts = told.texts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.first().contains(QString::fromUtf8(r.why))) << texts.first().toStdString();
    }
}
