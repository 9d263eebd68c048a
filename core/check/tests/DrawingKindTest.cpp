// The drawing kinds of the installed drawing standard: the work-type groups,
// the lookup, and what a file that is absent or cannot be read gives.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "basRegCtrl2.h"
#include "check/checkers/CCheckXMLDRAWING_03.h"
#include "check/checkers/DrawingKindLookup.h"
#include "check/testing/GoldenFindings.h"
#include "mdlAppCommon.h"
#include "sql/Sqlite.h"
#include "TreePath.h"

using namespace ob;

namespace {

void useInstallation(const QString& folder)
{
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), folder);
    ResetAppCommonCache();
}

class DrawingKindTest : public ::testing::Test {
protected:
    void SetUp() override { useInstallation(app.path()); }
    void TearDown() override { useInstallation(QString::fromLocal8Bit(std::getenv("OB_APP_DIR"))); }

    QString datPath() const { return app.filePath(QStringLiteral("Drawing.dat")); }

    // A small standard: civil (6) group 1 with PL, LC, a kind without a
    // name and GV with an empty name; group 2 with ST; telecommunication (7)
    // group 12 with LC.
    void installDatabase()
    {
        QFile schema(ob::test::TreePath(OB_DRAWING_SQL));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        sql::Database db;
        db.open(datPath(), sql::Database::Mode::Create);
        db.execScript(QString::fromUtf8(schema.readAll()));
        const QVariantList rows[] = {
            {6, 1, 1, QStringLiteral("PL"), QStringLiteral("平面図")}, {6, 1, 2, QStringLiteral("LC"), QStringLiteral("位置図")},
            {6, 1, 3, QStringLiteral("XX"), QVariant()},              {6, 1, 4, QStringLiteral("GV"), QString()},
            {6, 2, 1, QStringLiteral("ST"), QStringLiteral("構造図")}, {7, 12, 1, QStringLiteral("LC"), QStringLiteral("位置図")},
        };
        for (const QVariantList& r : rows)
            db.exec(QStringLiteral("INSERT INTO tZumen (Code1, Code2, Code3, FileName, ZumenName) VALUES (?, ?, ?, ?, ?)"), r);
    }

    std::unique_ptr<CCheckXMLDRAWING_03> checker(int code)
    {
        auto c = std::make_unique<CCheckXMLDRAWING_03>();
        c->SetIsS(true);
        c->SetStandardType(code);
        return c;
    }

    QTemporaryDir app;
};

} // namespace

TEST(DrawingKindGroupTest, WorkTypeGroups)
{
    const int civil[][2] = {{1, 1}, {6, 1}, {7, 2}, {14, 9}, {15, 10}, {17, 10}, {18, 11}, {24, 11},
                            {25, 12}, {29, 12}, {30, 13}, {31, 13}, {32, 14}, {34, 14}, {35, 0}, {36, 0}};
    for (const auto& r : civil)
        EXPECT_EQ(DrawingKindLookup::WorkTypeGroup(5, r[0]), r[1]) << r[0];
    EXPECT_EQ(DrawingKindLookup::WorkTypeGroup(6, 1), 1);
    EXPECT_EQ(DrawingKindLookup::WorkTypeGroup(6, 24), 24);
    EXPECT_EQ(DrawingKindLookup::WorkTypeGroup(6, 25), 0);
    EXPECT_EQ(DrawingKindLookup::WorkTypeGroup(2, 1), 0);
}

TEST(DrawingKindGroupTest, LayerNames)
{
    const std::pair<const char*, bool> names[] = {{"D-BMK-STR", true}, {"S-a1-B2", true}, {"D-BMK", false},
                                                  {"D-B-M-K", false},  {"X-BMK-STR", false}, {"", false},
                                                  {"d-BMK-STR", false}, {"D-BMK_STR-", false}, {"D--", true}};
    for (const auto& [name, ok] : names)
        EXPECT_EQ(CCheckXMLDRAWING_03::CheckLayerName(QString::fromUtf8(name)), ok) << name;
}

TEST_F(DrawingKindTest, LookupByStandardAndGroup)
{
    installDatabase();
    auto civil = checker(5);
    QString found;
    EXPECT_EQ(civil->LookupDrawingKind(QStringLiteral("001"), QStringLiteral("PL"), &found), 1);
    EXPECT_EQ(found, QStringLiteral("平面図"));
    EXPECT_EQ(civil->LookupDrawingKind(QStringLiteral("007"), QStringLiteral("ST"), &found), 1);
    EXPECT_EQ(found, QStringLiteral("構造図"));
    EXPECT_EQ(civil->LookupDrawingKind(QStringLiteral("007"), QStringLiteral("PL"), &found), 2);
    EXPECT_EQ(civil->LookupDrawingKind(QStringLiteral("001"), QStringLiteral("XX"), &found), 2); // no name: skipped
    EXPECT_EQ(civil->LookupDrawingKind(QStringLiteral("001"), QStringLiteral("pl"), &found), 2);  // exact
    for (const char* target : {"035", "036", "101", "01", "0a1"})
        EXPECT_EQ(civil->LookupDrawingKind(QString::fromLatin1(target), QStringLiteral("PL"), &found), 0) << target;
    EXPECT_EQ(civil->LookupDrawingKind(QStringLiteral("001"), QString(), &found), 0);
    EXPECT_EQ(civil->LookupDrawingKind(QStringLiteral("001"), QStringLiteral("ﾍﾟ"), &found), 0);

    auto electric = checker(6);
    EXPECT_EQ(electric->LookupDrawingKind(QStringLiteral("012"), QStringLiteral("LC"), &found), 1);
    EXPECT_EQ(electric->LookupDrawingKind(QStringLiteral("001"), QStringLiteral("LC"), &found), 2);
    EXPECT_EQ(electric->LookupDrawingKind(QStringLiteral("025"), QStringLiteral("LC"), &found), 0);
    EXPECT_EQ(civil->ErrorLogs()->Count() + electric->ErrorLogs()->Count(), 0);
}

TEST_F(DrawingKindTest, KindsOfTheDrawingsInAFile)
{
    installDatabase();
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/drawing_03_kinds.golden"), golden::CheckerRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST_F(DrawingKindTest, ADatabaseThatCannotBeReadOrIsAbsentIsSaidOncePerFile)
{
    const golden::Runner checker = golden::CheckerRunner();
    const QString path = datPath();
    const golden::Runner runner = [&checker, &path](const golden::Fixture& fx, const golden::Case& c,
                                                    const QString& root, const QString& project) {
        QFile::remove(path);
        if (fx.header.value(QStringLiteral("dat")) == QLatin1String("unreadable")) {
            QFile bad(path);
            bad.open(QIODevice::WriteOnly);
            bad.write("this is not a database, only some text of the wrong kind");
        }
        return checker(fx, c, root, project);
    };
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/drawing_03_no_database.golden"), runner);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}
