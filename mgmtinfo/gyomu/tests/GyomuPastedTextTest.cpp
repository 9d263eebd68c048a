// What a paste, a drop or an input method brings into the design-services
// editors' boxes: the value saved holds none of its control characters, tabs
// or byte-order marks, and the reserve keeps its lines, one row each.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <iterator>
#include <vector>

#include "GyomuEditorFixture.h"
#include "TextArrival.h"
#include "TextBoxWalk.h"
#include "WaitForState.h"
#include "basRegCtrl2.h"

using namespace ob;
using namespace ob::mgmtinfo;
using obtest::Arrival;

namespace {

// Every refused character and each kind of line break.
const QString kBrought = QString::fromUtf16(u"業\u0003務\u000B名\u001F称\u007F\t一\r\n二\uFEFF三");

struct GyomuPastedText : gyomutest::GyomuEditorFixture {
    void SetUp() override
    {
        GyomuEditorFixture::SetUp();
        // Stored as given: the boxes alone keep the characters out.
        ob::WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), QStringLiteral("0"));
    }
};

} // namespace

TEST_F(GyomuPastedText, NoBroughtControlCharacterReachesTheStoredValue)
{
    struct Box {
        const char* name;
        const char* stored;
        QString kept;
    };
    const QString one = QStringLiteral("業務名称一二三");
    const Box boxes[] = {
        {"txtGyomuName", "SELECT GyomuName FROM tGYOMU", one},
        {"txtOrderName", "SELECT OrderName FROM tGYOMU", one},
        {"txtOrderChargeName", "SELECT OrderChargeName FROM tGYOMU", one},
        {"txtOrderChargeEmail", "SELECT OrderChargeEmail FROM tGYOMU", one},
        {"cboCompName", "SELECT CompName FROM tGYOMU", one},
        {"txtGyomuGaiyo", "SELECT GyomuGaiyo FROM tGYOMU", one},
        {"txtReserve", "SELECT group_concat(Reserve, '|') FROM tGYOMU_RESERVE", QStringLiteral("業務名称一|二三")},
    };
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        for (Arrival how : obtest::kArrivals) {
            SCOPED_TRACE(std::string(edition == GyomuEdition::Newer ? "newer " : "older ") + obtest::arrivalName(how));
            form.reset();
            open(edition);
            for (const Box& b : boxes) {
                auto* box = child<QWidget>(b.name);
                ASSERT_NE(box, nullptr) << b.name;
                kojitest::showPageOf(tabs(), box);
                kojitest::spin(5);
                obtest::bringText(box, kBrought, how);
            }
            child<QPushButton>("cmdOK")->setFocus();
            child<QPushButton>("cmdOK")->click();
            ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
            for (const Box& b : boxes)
                EXPECT_EQ(scalar(QString::fromLatin1(b.stored)).toString(), b.kept) << b.name;
        }
    }
}

// Every box of both editions, those named above or not: a paste leaves it
// holding the digits around the refused characters.
TEST_F(GyomuPastedText, EveryBoxOfBothEditionsKeepsWhatIsLeft)
{
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        open(edition);
        // The road division takes one digit: two refused whole, as its keys
        // refuse a second.
        EXPECT_GE(kojitest::expectEveryBoxKeepsTheRest(form.get(), tabs(), {{QStringLiteral("cboDivision"), QString()}}),
                  20u);
        form.reset();
    }
}

// Every box of both editions that takes numbers only: a paste or a drop of
// letters, of digits followed by letters or of digits with a degree mark is
// refused whole, as the box refuses those keys; the box keeps its value and
// OK stores that.
TEST_F(GyomuPastedText, NumberBoxesRefuseWhatTheirKeysRefuse)
{
    struct Box {
        const char* name;
        const char* held;
    };
    const Box coordinates[] = {
        {"txtPlaceDWDo", "135"}, {"txtPlaceDWFun", "30"}, {"txtPlaceDWByou", "15"},
        {"txtPlaceDEDo", "136"}, {"txtPlaceDEFun", "10"}, {"txtPlaceDEByou", "05"},
        {"txtPlaceDNDo", "036"}, {"txtPlaceDNFun", "40"}, {"txtPlaceDNByou", "20"},
        {"txtPlaceDSDo", "035"}, {"txtPlaceDSFun", "50"}, {"txtPlaceDSByou", "45"},
        {"txtOrderCode", "12345678"},
    };
    const Box stations[] = {
        {"txtPlacePSn", "0012"}, {"txtPlacePSm", "005"}, {"txtPlacePEn", "0034"}, {"txtPlacePEm", "010"},
        {"txtPlaceMSn", "001"},  {"txtPlaceMSm", "200"}, {"txtPlaceMEn", "002"},  {"txtPlaceMEm", "300"},
    };
    struct Stored {
        const char* query;
        const char* value;
    };
    const Stored common[] = {
        {"SELECT PlaceDW || ' ' || PlaceDE || ' ' || PlaceDN || ' ' || PlaceDS FROM tGYOMU",
         "1353015 1361005 0364020 0355045"},
        {"SELECT OrderCode FROM tGYOMU", "12345678"},
    };
    const Stored older[] = {
        {"SELECT PlacePSn || '+' || PlacePSm || ' ' || PlacePEn || '+' || PlacePEm || ' ' || PlaceMSn || '+' || "
         "PlaceMSm || ' ' || PlaceMEn || '+' || PlaceMEm FROM tGYOMU",
         "0012+005 0034+010 001+200 002+300"},
    };
    const QString brought[] = {QStringLiteral("AB"), QStringLiteral("12AB"), QString::fromUtf16(u"35\u00B0")};
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        for (Arrival how : {Arrival::Paste, Arrival::Drop}) {
            SCOPED_TRACE(std::string(edition == GyomuEdition::Newer ? "newer " : "older ") + obtest::arrivalName(how));
            form.reset();
            open(edition);
            std::vector<Box> boxes(std::begin(coordinates), std::end(coordinates));
            if (edition == GyomuEdition::Older)
                boxes.insert(boxes.end(), std::begin(stations), std::end(stations));
            for (const Box& b : boxes) {
                auto* box = child<QLineEdit>(b.name);
                ASSERT_NE(box, nullptr) << b.name;
                kojitest::showPageOf(tabs(), box);
                box->setText(QString::fromLatin1(b.held));
                for (const QString& text : brought) {
                    box->selectAll();
                    obtest::bringText(box, text, how);
                    EXPECT_EQ(box->text(), QString::fromLatin1(b.held)) << b.name << " " << text.toStdString();
                }
            }
            child<QPushButton>("cmdOK")->setFocus();
            child<QPushButton>("cmdOK")->click();
            ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
            for (const Stored& s : common)
                EXPECT_EQ(scalar(QString::fromLatin1(s.query)).toString(), QString::fromLatin1(s.value)) << s.query;
            if (edition == GyomuEdition::Older) {
                for (const Stored& s : older)
                    EXPECT_EQ(scalar(QString::fromLatin1(s.query)).toString(), QString::fromLatin1(s.value))
                        << s.query;
            }
        }
    }
}
