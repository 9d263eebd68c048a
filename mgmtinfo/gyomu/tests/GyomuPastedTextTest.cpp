// What a paste, a drop or an input method brings into the design-services
// editors' boxes: the value saved holds none of its control characters, tabs
// or byte-order marks, and the reserve keeps its lines, one row each.
#include <gtest/gtest.h>

#include <QPushButton>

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
// holding no refused character.
TEST_F(GyomuPastedText, EveryBoxOfBothEditionsRefusesThem)
{
    for (GyomuEdition edition : {GyomuEdition::Newer, GyomuEdition::Older}) {
        open(edition);
        EXPECT_GE(kojitest::expectEveryBoxRefuses(form.get(), tabs()), 20u);
        form.reset();
    }
}
