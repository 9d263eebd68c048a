// Full-width digits in the construction editors' number boxes, by every way
// a text comes (keys, paste, input method, drop): each is the digit it is
// before any rule or byte limit of the box counts it, another script's
// digit is refused as a letter is, and a run of a whole coordinate fills
// degrees, minutes and seconds as its keys would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "KojiEditorFixture.h"
#include "TextArrival.h"
#include "TextBoxWalk.h"
#include "WaitForState.h"

using namespace ob;
using namespace ob::mgmtinfo;
using obtest::Arrival;

namespace {

struct KojiDigits : kojitest::KojiEditorFixture {
    int run = 0;

    void openFresh(KojiEdition edition)
    {
        form.reset();
        mdlOB1DB::CloseProjectDatabase();
        const QString parent = dir.path() + QStringLiteral("/d%1").arg(++run);
        QDir().mkpath(parent);
        folder = kojitest::makeProject(parent, 6);
        open(edition);
    }
    QLineEdit* line(const char* name)
    {
        auto* w = child<QWidget>(name);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    // selected: over the box's whole text, selected once its page shows.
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
    // The refused texts told so far.
    int refusalsTold() const
    {
        int n = 0;
        for (const Prompt& p : prompts->shown)
            n += p.text.startsWith(QStringLiteral("貼り付けられた文字列はこの欄に入力できません。"));
        return n;
    }
    void saveAndClose()
    {
        button("cmdOK")->setFocus();
        button("cmdOK")->click();
        ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
    }
};

const char* const kCoordinates[] = {
    "txtPlaceDWDo", "txtPlaceDWFun", "txtPlaceDWByou", "txtPlaceDEDo", "txtPlaceDEFun", "txtPlaceDEByou",
    "txtPlaceDNDo", "txtPlaceDNFun", "txtPlaceDNByou", "txtPlaceDSDo", "txtPlaceDSFun", "txtPlaceDSByou",
};

} // namespace

// Each side's degrees take one text, the minutes and seconds then typed (30
// and 15) where the text leaves them open; every box then refuses an
// Arabic-Indic 35 and keeps its value; OK stores the four sides.
TEST_F(KojiDigits, BoundaryBoxesTakeFullWidthDigitsByEveryWay)
{
    const struct {
        const char* degrees;
        const char16_t* brought;
        const char* minutes; // typed after it (nullptr: the text filled them)
        const char* seconds;
    } sides[] = {
        {"txtPlaceDWDo", u"\uFF11\uFF13\uFF15", "txtPlaceDWFun", "txtPlaceDWByou"},
        {"txtPlaceDEDo", u"\uFF11\uFF12", "txtPlaceDEFun", "txtPlaceDEByou"},
        {"txtPlaceDNDo", u"\uFF0D\uFF15", "txtPlaceDNFun", "txtPlaceDNByou"},
        {"txtPlaceDSDo", u"1354530", nullptr, nullptr},
    };
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        for (Arrival how : obtest::kEveryWay) {
            SCOPED_TRACE(std::string(edition == KojiEdition::Newer ? "newer " : "older ") + obtest::arrivalName(how));
            openFresh(edition);
            for (const auto& s : sides) {
                bring(s.degrees, QString::fromUtf16(s.brought), how);
                if (s.minutes) {
                    bring(s.minutes, QStringLiteral("30"), Arrival::Keys);
                    bring(s.seconds, QStringLiteral("15"), Arrival::Keys);
                }
            }
            const int told = refusalsTold();
            for (const char* name : kCoordinates) {
                QLineEdit* box = line(name);
                const QString held = box->text();
                bring(name, QString::fromUtf16(u"\u0663\u0665"), how, true);
                EXPECT_EQ(box->text(), held) << name;
            }
            // A point is no part of minutes or seconds in either edition.
            bring("txtPlaceDWFun", QStringLiteral("3.5"), how);
            EXPECT_EQ(line("txtPlaceDWFun")->text(), QStringLiteral("30"));
            // Keys are refused with a beep; what a paste, a drop or an input
            // method brought is refused with a word.
            if (how != Arrival::Keys) {
                EXPECT_TRUE(obtest::waitFor([&] { return refusalsTold() == told + 13; })) << refusalsTold() - told;
            }
            saveAndClose();
            EXPECT_EQ(scalar(QStringLiteral("SELECT PlaceDW || ' ' || PlaceDE || ' ' || PlaceDN || ' ' || PlaceDS "
                                            "FROM tKOJI"))
                          .toString(),
                      QStringLiteral("1353015 0123015 -0053015 1354530"));
        }
    }
    EXPECT_EQ(refusalsTold(), 2 * 3 * 13);
}

// A run of a whole coordinate that the side's boxes cannot take as typed
// is refused whole and told, never cut to the degrees' last digits; the
// no-area nines go in as typed.
TEST_F(KojiDigits, ARunTheBoxesCannotTakeIsRefusedWhole)
{
    const struct {
        const char16_t* brought;
        const char* kept;    // degrees, minutes, seconds afterwards
        const char* dropped; // the same for a drop, which falls beside no text
    } rows[] = {
        {u"99999999", "9999 99 99", "9999 99 99"},
        {u"\uFF11\uFF13\uFF15\uFF14\uFF15\uFF13\uFF10", "135 45 30", "135 45 30"},
        {u"135453012", "007 08 09", " 08 09"}, // digits left after the seconds
        {u"1-354530", "007 08 09", " 08 09"},  // a minus inside
        {u"13545", "135 45 ", "135 45 "},      // typing stops in the seconds
    };
    for (Arrival how : {Arrival::Paste, Arrival::InputMethod, Arrival::Drop}) {
        SCOPED_TRACE(obtest::arrivalName(how));
        openFresh(KojiEdition::Newer);
        for (const auto& r : rows) {
            SCOPED_TRACE(QString::fromUtf16(r.brought).toStdString());
            line("txtPlaceDWDo")->setText(how == Arrival::Drop ? QString() : QStringLiteral("7"));
            line("txtPlaceDWFun")->setText(QStringLiteral("08"));
            line("txtPlaceDWByou")->setText(QStringLiteral("09"));
            line("txtPlaceDWDo")->selectAll();
            bring("txtPlaceDWDo", QString::fromUtf16(r.brought), how);
            if (QString::fromUtf16(r.brought) == QStringLiteral("13545")) {
                EXPECT_EQ(QApplication::focusWidget(), line("txtPlaceDWByou"));
            }
            // Leaving the side converts what it holds.
            line("txtOrderCode")->setFocus();
            kojitest::spin(2);
            EXPECT_EQ(line("txtPlaceDWDo")->text() + QLatin1Char(' ') + line("txtPlaceDWFun")->text() + QLatin1Char(' ')
                          + line("txtPlaceDWByou")->text(),
                      QString::fromLatin1(how == Arrival::Drop ? r.dropped : r.kept));
        }
        EXPECT_TRUE(obtest::waitFor([&] { return refusalsTold() == 2; })) << refusalsTold();
        prompts->shown.clear();
    }
}

// The boxes with a byte limit count the digits they make of full-width
// ones: a pasted or committed 年度 ２０２４ is 2024, 測地系 １２ is 12. A
// text still too long is refused and told why.
TEST_F(KojiDigits, ByteLimitedBoxesCountTheDigitsTheyMake)
{
    for (Arrival how : {Arrival::Paste, Arrival::InputMethod}) {
        SCOPED_TRACE(obtest::arrivalName(how));
        openFresh(KojiEdition::Newer);
        line("cboKojiNendo")->setText(QStringLiteral("2004"));
        bring("cboKojiNendo", QString::fromUtf16(u"\uFF12\uFF10\uFF12\uFF14"), how, true);
        bring("cboLand", QString::fromUtf16(u"\uFF11\uFF12"), how, true);
        EXPECT_EQ(line("cboKojiNendo")->text(), QStringLiteral("2024"));
        EXPECT_EQ(line("cboLand")->text(), QStringLiteral("12"));
        kojitest::spin(5);
        EXPECT_EQ(refusalsTold(), 0);
        bring("cboKojiNendo", QString::fromUtf16(u"\uFF12\uFF10\uFF12\uFF15\uFF11"), how, true);
        EXPECT_EQ(line("cboKojiNendo")->text(), QStringLiteral("2024"));
        ASSERT_TRUE(obtest::waitFor([&] { return refusalsTold() == 1; }));
        EXPECT_EQ(prompts->shown.back().text, QStringLiteral("貼り付けられた文字列はこの欄に入力できません。\r\n"
                                                             "この欄には半角 4 文字 (全角 2 文字) までしか入力できません。"));
        saveAndClose();
        EXPECT_EQ(scalar(QStringLiteral("SELECT KojiNendo || ' ' || Land FROM tKOJI")).toString(),
                  QStringLiteral("2024 12"));
        prompts->shown.clear();
    }
    // Typed, each full-width key counts as the digit it types.
    openFresh(KojiEdition::Newer);
    line("cboKojiNendo")->clear();
    bring("cboKojiNendo", QString::fromUtf16(u"\uFF12\uFF10\uFF12\uFF14"), Arrival::Keys);
    line("cboLand")->clear();
    bring("cboLand", QString::fromUtf16(u"\uFF11\uFF12"), Arrival::Keys);
    EXPECT_EQ(line("cboKojiNendo")->text(), QStringLiteral("2024"));
    EXPECT_EQ(line("cboLand")->text(), QStringLiteral("12"));
    saveAndClose();
    EXPECT_EQ(scalar(QStringLiteral("SELECT KojiNendo || ' ' || Land FROM tKOJI")).toString(), QStringLiteral("2024 12"));
}

namespace {

// A text pasted or committed where the user does it: to the widget that has
// the focus, which for an editable combo box is the combo itself (its line
// edit hands the focus to it).
void bringToFocus(QWidget* box, const QString& text, Arrival how)
{
    box->setFocus();
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : box;
    if (how == Arrival::Paste) {
        QApplication::clipboard()->setText(text);
        obtest::pressX(focus, obtest::kXCtrlV);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(focus, &commit);
    }
}

} // namespace

// A run that fits the degrees box is still typed as its keys: 1105 is 110°
// and 05′, 262 is 26° and 2′ (the keys move on from 18 up). Before, a paste
// kept 1105 (105° once left) and 262. The keys' own result stands beside
// each row.
TEST_F(KojiDigits, ARunThatFitsTheDegreesIsTypedAsItsKeys)
{
    const struct {
        const char* brought;
        const char* sides; // degrees, minutes, seconds once the side is left
    } rows[] = {
        {"1105", "110 05 "},
        {"262", "026 02 "},
        {"1353015", "135 30 15"},
        {"12", "012  "},
    };
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        for (Arrival how : obtest::kEveryWay) {
            SCOPED_TRACE(std::string(edition == KojiEdition::Newer ? "newer " : "older ") + obtest::arrivalName(how));
            openFresh(edition);
            for (const auto& r : rows) {
                SCOPED_TRACE(r.brought);
                line("txtPlaceDWDo")->setText(QStringLiteral("007"));
                line("txtPlaceDWFun")->clear();
                line("txtPlaceDWByou")->clear();
                if (how == Arrival::Drop)
                    line("txtPlaceDWDo")->clear(); // a drop falls beside no text
                bring("txtPlaceDWDo", QString::fromLatin1(r.brought), how, true);
                line("txtOrderCode")->setFocus();
                kojitest::spin(2);
                EXPECT_EQ(line("txtPlaceDWDo")->text() + QLatin1Char(' ') + line("txtPlaceDWFun")->text()
                              + QLatin1Char(' ') + line("txtPlaceDWByou")->text(),
                          QString::fromLatin1(r.sides));
            }
            kojitest::spin(5);
            EXPECT_EQ(refusalsTold(), 0);
            prompts->shown.clear();
        }
    }
}

// The editable combo boxes (年度, 測地系) told of a refused paste or commit
// made where the user makes it: on the combo that has the focus. Before, the
// combo handed it to its line edit past the guard, which refused it
// without a word.
TEST_F(KojiDigits, AComboBoxTellsWhatItRefuses)
{
    const struct {
        const char* name;
        const char* held;
        const char* brought;
    } rows[] = {
        {"cboKojiNendo", "2004", "20051"},
        {"cboKojiNendo", "2004", "AB"},
        {"cboLand", "12", "123"},
    };
    for (Arrival how : {Arrival::Paste, Arrival::InputMethod}) {
        SCOPED_TRACE(obtest::arrivalName(how));
        openFresh(KojiEdition::Newer);
        int told = 0;
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.name) + " " + r.brought);
            auto* combo = child<QComboBox>(r.name);
            ASSERT_NE(combo, nullptr);
            kojitest::showPageOf(tabs(), combo);
            line(r.name)->setText(QString::fromLatin1(r.held));
            line(r.name)->selectAll();
            bringToFocus(combo, QString::fromLatin1(r.brought), how);
            kojitest::spin(2);
            EXPECT_EQ(line(r.name)->text(), QString::fromLatin1(r.held));
            EXPECT_TRUE(obtest::waitFor([&] { return refusalsTold() == told + 1; })) << refusalsTold();
            told = refusalsTold();
        }
        prompts->shown.clear();
    }
}
