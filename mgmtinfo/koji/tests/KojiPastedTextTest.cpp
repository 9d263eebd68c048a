// What a paste, a drop or an input method brings into the construction
// editors' boxes: the value saved holds none of its control characters,
// tabs or byte-order marks, and the reserve keeps its lines, one row each.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "ExportedAddresses.h"
#include "KojiEditorFixture.h"
#include "TextArrival.h"
#include "TextBoxWalk.h"
#include "WaitForState.h"
#include "basRegCtrl2.h"

#include <iterator>
#include <vector>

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
// holding the digits around the refused characters.
TEST_F(KojiPastedText, EveryBoxOfBothEditionsKeepsWhatIsLeft)
{
    folder = kojitest::makeProject(dir.path(), 6);
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        open(edition);
        // The road division takes one digit: two refused whole, as its keys
        // refuse a second.
        EXPECT_GE(kojitest::expectEveryBoxKeepsTheRest(form.get(), tabs(), {{QStringLiteral("cboDivision"), QString()}}),
                  30u);
        form.reset();
    }
}

// Every box of both editions that takes numbers only: a paste or a drop of
// letters, of digits followed by letters or of digits with a degree mark is
// refused whole, as the box refuses those keys; the box keeps its value and
// OK stores that.
TEST_F(KojiPastedText, NumberBoxesRefuseWhatTheirKeysRefuse)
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
        {"txtOrderCode", "12345678"}, {"cboCompCode", "4321"}, {"cboKojiNendo", "2004"},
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
        {"SELECT PlaceDW || ' ' || PlaceDE || ' ' || PlaceDN || ' ' || PlaceDS FROM tKOJI",
         "1353015 1361005 0364020 0355045"},
        {"SELECT OrderCode FROM tKOJI", "12345678"},
        {"SELECT CompCode FROM tKOJI", "4321"},
        {"SELECT KojiNendo FROM tKOJI", "2004"},
    };
    const Stored older[] = {
        {"SELECT PlacePSn || '+' || PlacePSm || ' ' || PlacePEn || '+' || PlacePEm || ' ' || PlaceMSn || '+' || "
         "PlaceMSm || ' ' || PlaceMEn || '+' || PlaceMEm FROM tKOJI",
         "0012+005 0034+010 001+200 002+300"},
    };
    const QString brought[] = {QStringLiteral("AB"), QStringLiteral("12AB"), QString::fromUtf16(u"35\u00B0")};
    const char* const kExportedBoundaries[] = {
        "<西側境界座標経度>1353015</西側境界座標経度>", "<東側境界座標経度>1361005</東側境界座標経度>",
        "<北側境界座標緯度>0364020</北側境界座標緯度>", "<南側境界座標緯度>0355045</南側境界座標緯度>",
    };
    int run = 0;
    for (KojiEdition edition : {KojiEdition::Newer, KojiEdition::Older}) {
        for (Arrival how : {Arrival::Paste, Arrival::Drop}) {
            SCOPED_TRACE(std::string(edition == KojiEdition::Newer ? "newer " : "older ") + obtest::arrivalName(how));
            form.reset();
            const QString parent = dir.path() + QStringLiteral("/n%1").arg(++run);
            QDir().mkpath(parent);
            folder = kojitest::makeProject(parent, 6);
            // The export reads the photo data's counts into the index file.
            ASSERT_TRUE(QFile::copy(kojitest::stagedApp() + "/photo.tpl", folder + "/photo.dt"));
            QFile(folder + "/photo.dt").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            open(edition);
            std::vector<Box> boxes(std::begin(coordinates), std::end(coordinates));
            if (edition == KojiEdition::Older)
                boxes.insert(boxes.end(), std::begin(stations), std::end(stations));
            for (const Box& b : boxes) {
                auto* box = child<QWidget>(b.name);
                ASSERT_NE(box, nullptr) << b.name;
                kojitest::showPageOf(tabs(), box);
                QLineEdit* line = qobject_cast<QLineEdit*>(box);
                if (auto* combo = qobject_cast<QComboBox*>(box))
                    line = combo->lineEdit();
                ASSERT_NE(line, nullptr) << b.name;
                line->setText(QString::fromLatin1(b.held));
                for (const QString& text : brought) {
                    line->selectAll();
                    obtest::bringText(box, text, how);
                    EXPECT_EQ(line->text(), QString::fromLatin1(b.held)) << b.name << " " << text.toStdString();
                }
            }
            button("cmdOK")->setFocus();
            button("cmdOK")->click();
            ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
            for (const Stored& s : common)
                EXPECT_EQ(scalar(QString::fromLatin1(s.query)).toString(), QString::fromLatin1(s.value)) << s.query;
            if (edition == KojiEdition::Older) {
                for (const Stored& s : older)
                    EXPECT_EQ(scalar(QString::fromLatin1(s.query)).toString(), QString::fromLatin1(s.value))
                        << s.query;
            }
            form.reset();
            mdlOB1DB::CloseProjectDatabase();
            kojitest::TempInstallation::use(kojitest::stagedApp());
            QString failure;
            const QString exported =
                kojitest::ExportedIndexText(folder, dir.path() + QStringLiteral("/out%1").arg(run), &failure);
            ASSERT_FALSE(exported.isEmpty()) << failure.toStdString();
            for (const char* element : kExportedBoundaries)
                EXPECT_TRUE(exported.contains(QString::fromUtf8(element))) << element;
        }
    }
}

// A number box's byte limit holds for what is brought as for the keys: more
// digits than the box takes are refused whole, as many as it takes go in.
// Before, "20051" pasted over the year 2004 was kept and stored.
TEST_F(KojiPastedText, NumberBoxesRefuseMoreDigitsThanTheirKeysTake)
{
    struct Row {
        const char* name;
        const char* held;
        const char* tooLong;
        const char* fits;
    };
    const Row rows[] = {
        {"cboKojiNendo", "2004", "20051", "2005"},
        {"cboCorinsVer", "1", "1234567890123", "123456789012"},
        {"cboLand", "12", "123", "34"},
    };
    int run = 0;
    for (Arrival how : {Arrival::Paste, Arrival::Drop}) {
        SCOPED_TRACE(obtest::arrivalName(how));
        form.reset();
        const QString parent = dir.path() + QStringLiteral("/b%1").arg(++run);
        QDir().mkpath(parent);
        folder = kojitest::makeProject(parent, 6);
        open(KojiEdition::Newer);
        for (const Row& r : rows) {
            auto* combo = child<QComboBox>(r.name);
            ASSERT_NE(combo, nullptr) << r.name;
            ASSERT_NE(combo->lineEdit(), nullptr) << r.name;
            kojitest::showPageOf(tabs(), combo);
            QLineEdit* line = combo->lineEdit();
            line->setText(QString::fromLatin1(r.held));
            line->selectAll();
            obtest::bringText(combo, QString::fromLatin1(r.tooLong), how);
            EXPECT_EQ(line->text(), QString::fromLatin1(r.held)) << r.name;
            // A drop goes in where it falls, beside what the box holds.
            line->clear();
            obtest::bringText(combo, QString::fromLatin1(r.fits), how);
            EXPECT_EQ(line->text(), QString::fromLatin1(r.fits)) << r.name;
        }
        button("cmdOK")->setFocus();
        button("cmdOK")->click();
        ASSERT_TRUE(obtest::waitFor([&] { return !form->isVisible(); }));
        EXPECT_EQ(scalar(QStringLiteral("SELECT KojiNendo FROM tKOJI")).toString(), QStringLiteral("2005"));
    }
}
