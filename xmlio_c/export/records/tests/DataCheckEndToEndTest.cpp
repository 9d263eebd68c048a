// A project with drawings, new layers and special specifications, checked the
// way the main window checks it: the check wrapper exports into its work
// folder and the data-check component, made through the component factory,
// checks the order drawings and their specification files.
#include <gtest/gtest.h>

#include <QSettings>

#include "Cp932.h"
#include "ExportTestSupport.h"
#include "PromptService.h"
#include "RecordTestSupport.h"
#include "XMLCheck.h"
#include "basRegCtrl2.h"

using namespace ob;
using namespace ob::test;

namespace {

struct Settings {
    explicit Settings(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        for (const auto& [k, v] : values) {
            s.setValue(QString::fromLatin1(k), QString::fromLatin1(v));
            keys << QString::fromLatin1(k);
        }
    }
    ~Settings()
    {
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        for (const QString& k : keys)
            s.remove(k);
    }
    QStringList keys;
};

void fillDrawings(Project& p, const QString& layerName)
{
    p.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', '舗装工事', '20040401')"));
    p.exec(QStringLiteral(
               "INSERT INTO tDRAWING_S (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, Maker, SoftwareName,"
               " ZumenSyakudo, TargetKosyu, Land, vno) VALUES"
               " (1, '1', '平面図', 'plan.p21', 'D0PL001Z.P21', '作者', 'CAD', '1:500', '001', '01', 1)"));
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S_COORDINATEBL (CoordinateBLID, LinkID, Latitude, Longitude, vno) VALUES"
                          " (1, 1, '354000', '1394500', 1)"));
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S_LAYER (LayerID, LinkID, LayerName, LayerNote, vno) VALUES (1, 1, ?, '仮設', 1)"),
           {layerName});
    p.touch(QStringLiteral("DRAWINGS/plan.p21"), "ISO-10303-21;");
    p.exec(QStringLiteral("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, '特記.txt', 1), (2, '無い.pdf', 2)"));
    p.touch(QStringLiteral("DRAWINGS/SPEC/特記.txt"), Cp932::encode(QStringLiteral("特記事項①\r\n")));
}

int checkOrderDrawings(Project& p)
{
    FixtureProject(p.folder()).SetCodes(6, 5, 5, 5);
    auto check = std::make_shared<XMLCheck>();
    check->SetStandardTypeIndexC(6);
    check->SetStandardTypeDrawingS(5);
    check->Start(p.database(), {}, {}, 2, 0);
    EXPECT_TRUE(check->CheckRanToEnd());
    return check->ErrorLogsCount();
}

} // namespace

TEST(DataCheckEndToEnd, OrderDrawingsAndSpecificationsThroughTheComponent)
{
    Settings edition({{"Common/DrawingSVersion", "5"}});
    // No drawing standard is installed here: each check also says once that
    // it looked up no drawing kinds.
    {
        // The guideline's settings test no content: only the missing file.
        Project p;
        fillDrawings(p, QStringLiteral("D-BMK-STR"));
        EXPECT_EQ(checkOrderDrawings(p), 1 + 1);
    }
    Settings settings({{"xmlchk/DSDataCheck", "0"}, {"xmlchk/DRAWINGS03/DRSpecCharacterCheck", "1"}});
    {
        // A clean drawing: the two specification findings (① in the text,
        // the registered file that is not there).
        Project p;
        fillDrawings(p, QStringLiteral("D-BMK-STR"));
        EXPECT_EQ(checkOrderDrawings(p), 2 + 1);
    }
    {
        // A layer name that breaks the rule adds its finding.
        Project p;
        fillDrawings(p, QStringLiteral("D-BMK"));
        EXPECT_EQ(checkOrderDrawings(p), 3 + 1);
    }
}

// A construction name holding 𠮷 (no Shift_JIS code) and 髙 (an IBM
// extension the conversion takes out), checked from the main window: the
// check reads its own export, which wrote 〓 and took 髙 out, so the closing
// box tells both, by file and element, before the check's own lines.
TEST(DataCheckEndToEnd, TheExportsCharacterNoticesReachTheUser)
{
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    Project p;
    p.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', ?, '20040401')"),
           {QString::fromUtf16(u"髙橋\U00020BB7舗装工事")});
    FixtureProject(p.folder()).SetCodes(6, 5, 5, 5);
    auto check = std::make_shared<XMLCheck>();
    check->SetStandardTypeIndexC(6);
    check->Start(p.database(), {}, {}, 1, 0);
    SetPromptService(nullptr);
    EXPECT_TRUE(check->CheckRanToEnd());
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_TRUE(prompts->shown[0].text.startsWith(
        QStringLiteral("管理ファイル (INDEX_C.XML) の工事名称に Shift_JIS で書けない文字があるため、〓 に置き換えて書き出しました: 𠮷 (U+20BB7)\r\n"
                       "管理ファイル (INDEX_C.XML) の工事名称に提出データで使えない文字があるため、削除して書き出しました: 髙 (U+9AD9)")))
        << prompts->shown[0].text.toStdString();
}
