// What a paste, a drop or an input method brings into the construction
// editors' boxes: the value saved holds none of its control characters,
// tabs or byte-order marks, and the reserve keeps its lines, one row each.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>

#include "KojiEditorFixture.h"
#include "TextArrival.h"
#include "TextBoxWalk.h"
#include "WaitForState.h"
#include "basRegCtrl2.h"

using namespace ob;
using namespace ob::mgmtinfo;
using obtest::Arrival;

namespace {

// Every refused character and each kind of line break.
const QString kBrought = QString::fromUtf16(u"工\u0003事\u000B名\u001F称\u007F\t一\r\n二\uFEFF三");

struct KojiPastedText : kojitest::KojiEditorFixture {
    void SetUp() override
    {
        KojiEditorFixture::SetUp();
        // Stored as given: the boxes alone keep the characters out.
        ob::WriteSetting(QStringLiteral("Options"), QStringLiteral("AutoConvert"), QStringLiteral("0"));
    }
};

} // namespace

TEST_F(KojiPastedText, NoBroughtControlCharacterReachesTheStoredValue)
{
    struct Box {
        const char* name;
        const char* stored;
        QString kept;
    };
    const QString one = QStringLiteral("工事名称一二三");
    const Box boxes[] = {
        {"txtKojiName", "SELECT KojiName FROM tKOJI", one},
        {"txtKojiNaiyo", "SELECT KojiNaiyo FROM tKOJI", one},
        {"txtOrderName", "SELECT GyomuOrderName FROM tKOJI", one},
        {"txtOrderChargeName", "SELECT OrderChargeName FROM tKOJI", one},
        {"txtOrderChargeEmail", "SELECT OrderChargeEmail FROM tKOJI", one},
        {"cboCompName", "SELECT CompName FROM tKOJI", one},
        {"txtKojiReserve", "SELECT group_concat(Reserve, '|') FROM tKOJI_RESERVE", QStringLiteral("工事名称一|二三")},
    };
    int run = 0;
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        for (Arrival how : obtest::kArrivals) {
            SCOPED_TRACE(std::string(edition == KojiEdition::Newer ? "newer " : "older ") + obtest::arrivalName(how));
            form.reset();
            const QString parent = dir.path() + QStringLiteral("/p%1").arg(++run);
            QDir().mkpath(parent);
            folder = kojitest::makeProject(parent, 6);
            open(edition);
            for (const Box& b : boxes) {
                auto* box = child<QWidget>(b.name);
                ASSERT_NE(box, nullptr) << b.name;
                kojitest::showPageOf(tabs(), box);
                kojitest::spin(5);
                obtest::bringText(box, kBrought, how);
            }
            button("cmdOK")->setFocus();
            button("cmdOK")->click();
            ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
            for (const Box& b : boxes)
                EXPECT_EQ(scalar(QString::fromLatin1(b.stored)).toString(), b.kept) << b.name;
        }
    }
}

// Every box of both editions, those named above or not: a paste leaves it
// holding no refused character.
TEST_F(KojiPastedText, EveryBoxOfBothEditionsRefusesThem)
{
    folder = kojitest::makeProject(dir.path(), 6);
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        open(edition);
        EXPECT_GE(kojitest::expectEveryBoxRefuses(form.get(), tabs()), 30u);
        form.reset();
    }
}
