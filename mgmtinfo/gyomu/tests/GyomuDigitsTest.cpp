// Full-width digits in the design-services editors' number boxes, by every
// way a text comes: each is the digit it is, an Arabic-Indic one is refused,
// and a whole coordinate brought into the degrees fills the side as its keys
// would.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "GyomuEditorFixture.h"
#include "TextArrival.h"
#include "TextBoxWalk.h"
#include "WaitForState.h"

using namespace ob;
using namespace ob::mgmtinfo;
using obtest::Arrival;

namespace {

struct GyomuDigits : gyomutest::GyomuEditorFixture {
    // Gives the edit that holds the text, so combo boxes and plain number boxes read alike. Pass
    // only line edits or editable combo boxes; other names give nullptr.
    QLineEdit* line(const char* name)
    {
        auto* w = child<QWidget>(name);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    // The box's page is shown and events are spun first, because focus needs a visible widget.
    // With selected, the new text meets a full selection and should replace it. The ASSERT leaves
    // only this helper, not the calling test.
    void bring(const char* name, const QString& text, Arrival how, bool selected = false)
    {
        QWidget* w = child<QWidget>(name);
        ASSERT_NE(w, nullptr) << name;
        kojitest::showPageOf(tabs(), w);
        kojitest::spin(2);
        if (selected) {
            line(name)->setFocus();
            line(name)->selectAll();
        }
        obtest::bringText(w, text, how);
        kojitest::spin(2);
    }
};

} // namespace

// Two sides get degrees alone, then 30 and 15 as keys; the third gets a seven-digit run that must
// fill all three boxes, 1354530 giving 135, 45 and 30.
TEST_F(GyomuDigits, BoundaryBoxesTakeFullWidthDigitsByEveryWay)
{
    const struct {
        const char* degrees;
        const char16_t* brought;
        const char* minutes; // typed after it (nullptr: the text filled them)
        const char* seconds;
    } sides[] = {
        {"txtPlaceDWDo", u"\uFF11\uFF13\uFF15", "txtPlaceDWFun", "txtPlaceDWByou"},
        {"txtPlaceDEDo", u"\uFF11\uFF12", "txtPlaceDEFun", "txtPlaceDEByou"},
        {"txtPlaceDSDo", u"1354530", nullptr, nullptr},
    };
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        for (Arrival how : obtest::kEveryWay) {
            SCOPED_TRACE(std::string(edition == GyomuEdition::Newer ? "newer " : "older ") + obtest::arrivalName(how));
            // Each way of arrival starts on a newly opened editor, so text left by one cannot make
            // the next pass.
            form.reset();
            open(edition);
            for (const auto& s : sides) {
                bring(s.degrees, QString::fromUtf16(s.brought), how);
                if (s.minutes) {
                    bring(s.minutes, QStringLiteral("30"), Arrival::Keys);
                    bring(s.seconds, QStringLiteral("15"), Arrival::Keys);
                }
            }
            for (const char* name : {"txtPlaceDWDo", "txtPlaceDWFun", "txtPlaceDEByou"}) {
                const QString held = line(name)->text();
                // The held text is selected, so a refusal that still deleted the selection would
                // show as a changed box.
                bring(name, QString::fromUtf16(u"\u0663\u0665"), how, true);
                EXPECT_EQ(line(name)->text(), held) << name;
            }
            if (edition == GyomuEdition::Newer) {
                bring("cboLand", QString::fromUtf16(u"\uFF11\uFF12"), how, true);
                EXPECT_EQ(line("cboLand")->text(), QStringLiteral("12"));
            }
            // click() does not move the focus. Setting it first makes the box last used lose it,
            // so that box is left before the save.
            child<QPushButton>("cmdOK")->setFocus();
            child<QPushButton>("cmdOK")->click();
            ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
            // 12 with 30 and 15 is stored as 0123015, the degrees padded to three digits. A NULL
            // in one column would make the whole concatenation NULL and fail the comparison.
            EXPECT_EQ(scalar(QStringLiteral("SELECT PlaceDW || ' ' || PlaceDE || ' ' || PlaceDS FROM tGYOMU")).toString(),
                      QStringLiteral("1353015 0123015 1354530"));
            if (edition == GyomuEdition::Newer) {
                EXPECT_EQ(scalar(QStringLiteral("SELECT Land FROM tGYOMU")).toString(), QStringLiteral("12"));
            }
        }
    }
}

// A run that fits the degrees box is still typed as its keys, in both
// editions: 1105 is 110° and 05′, never 105°; 262 is 26° and 2′. The keys'
// own result stands beside each row.
TEST_F(GyomuDigits, ARunThatFitsTheDegreesIsTypedAsItsKeys)
{
    const struct {
        const char* brought;
        const char* sides; // degrees, minutes, seconds once the side is left
    } rows[] = {
        {"1105", "110 05 "},
        {"262", "026 02 "},
    };
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        for (Arrival how : obtest::kEveryWay) {
            SCOPED_TRACE(std::string(edition == GyomuEdition::Newer ? "newer " : "older ") + obtest::arrivalName(how));
            form.reset();
            open(edition);
            for (const auto& r : rows) {
                SCOPED_TRACE(r.brought);
                // A drop is brought without a selection, so it starts from an empty box; the other
                // ways must replace a selected 007.
                line("txtPlaceDWDo")->setText(how == Arrival::Drop ? QString() : QStringLiteral("007"));
                line("txtPlaceDWFun")->clear();
                line("txtPlaceDWByou")->clear();
                bring("txtPlaceDWDo", QString::fromLatin1(r.brought), how, how != Arrival::Drop);
                // Moving to the next side leaves this one, which pads its boxes: 26 and 2 become
                // 026 and 02. The seconds stay empty, hence the blank ending the expected text.
                line("txtPlaceDEDo")->setFocus();
                kojitest::spin(2);
                EXPECT_EQ(line("txtPlaceDWDo")->text() + QLatin1Char(' ') + line("txtPlaceDWFun")->text()
                              + QLatin1Char(' ') + line("txtPlaceDWByou")->text(),
                          QString::fromLatin1(r.sides));
            }
        }
    }
}
