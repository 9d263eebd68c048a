// The layer checker on the hand-written drawings: what each text holds under
// each standard, with and without the drawing's new layers.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "sxf/SxfLayerChecker.h"
#include "TreePath.h"

using namespace ob;

namespace {

QString fixture(const char* name) { return ob::test::TreePath(OB_SXF_FIXTURES "/") + QLatin1String(name); }

} // namespace

TEST(SxfLayerChecker, JudgesLayerNamesAndCharacters)
{
    struct Case {
        const char* file;
        int code;
        QStringList added;
        const char* errLayer;
        const char* discuss;
        const char* errString;
    };
    const Case cases[] = {
        {"standard.p21", 5, {}, "", "", ""},
        {"standard.p21", 6, {}, "", "", ""},
        {"standard.sfc", 5, {}, "", "", ""},
        {"mixed.p21", 5, {}, "「D-XYZ-LINE」「C-BMK-NEW1」「D'QUOTE」「Ｄ-STR-LINE」", "「D-STR-OTR1」",
         "「①」「ｱ」「Ｄ」"},
        {"mixed.p21", 5, {"C-BMK-NEW1", " D-XYZ-LINE "}, "「D'QUOTE」「Ｄ-STR-LINE」", "「D-STR-OTR1」",
         "「①」「ｱ」「Ｄ」"},
        // An added name is taken as it is registered, not as a near match.
        {"mixed.p21", 5, {"c-bmk-new1", "D-STR-OTR1"}, "「D-XYZ-LINE」「C-BMK-NEW1」「D'QUOTE」「Ｄ-STR-LINE」", "",
         "「①」「ｱ」「Ｄ」"},
        {"mixed.sfc", 5, {}, "「D-CBL-LINE」「D-OTRS-TXT1」", "", "「ｹ」「ｰ」「ﾌ」「ﾞ」「ﾙ」"},
        {"mixed.sfc", 6, {}, "", "「D-OTRS-TXT1」", "「ｹ」「ｰ」「ﾌ」「ﾞ」「ﾙ」"},
    };
    for (const Case& c : cases) {
        SxfLayerChecker checker(c.code);
        checker.ClearLayer();
        for (const QString& a : c.added)
            checker.AddLayer(a);
        EXPECT_EQ(checker.CheckFile(fixture(c.file)), 1) << c.file;
        EXPECT_EQ(checker.ErrLayer(), QString::fromUtf8(c.errLayer)) << c.file << " " << c.code;
        EXPECT_EQ(checker.DisscussLayer(), QString::fromUtf8(c.discuss)) << c.file << " " << c.code;
        EXPECT_EQ(checker.ErrString(), QString::fromUtf8(c.errString)) << c.file << " " << c.code;
    }
}

TEST(SxfLayerChecker, AnUnreadableDrawingIsNotChecked)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.p21"));
    QFile(empty).open(QIODevice::WriteOnly);
    SxfLayerChecker checker(5);
    // Findings of an earlier file must not stay with a file that was not read.
    ASSERT_EQ(checker.CheckFile(fixture("mixed.p21")), 1);
    ASSERT_FALSE(checker.ErrLayer().isEmpty());
    for (const QString& path : {fixture("truncated.p21"), empty, dir.filePath(QStringLiteral("missing.p21"))}) {
        EXPECT_EQ(checker.CheckFile(path), 0) << path.toStdString();
        EXPECT_TRUE(checker.ErrLayer().isEmpty());
        EXPECT_TRUE(checker.DisscussLayer().isEmpty());
        EXPECT_TRUE(checker.ErrString().isEmpty());
    }
    SxfLayerChecker small(5, 100);
    EXPECT_EQ(small.CheckFile(fixture("standard.p21")), 0);
}

TEST(SxfLayerChecker, ClearLayerForgetsTheAddedNames)
{
    SxfLayerChecker checker(5);
    checker.AddLayer(QStringLiteral("D-XYZ-LINE"));
    checker.ClearLayer();
    ASSERT_EQ(checker.CheckFile(fixture("mixed.p21")), 1);
    EXPECT_TRUE(checker.ErrLayer().startsWith(QStringLiteral("「D-XYZ-LINE」")));
}

// A stopped checker reads no further and gives no texts, and says that the
// stop, not the file, is why nothing was checked; the stop stays for every
// later file of the object. A file that cannot be read is not a stop.
TEST(SxfLayerChecker, AStoppedCheckIsNeitherCleanNorUnreadable)
{
    SxfLayerChecker checker(5);
    ASSERT_EQ(checker.CheckFile(fixture("truncated.p21")), 0);
    EXPECT_FALSE(checker.CheckStopped());
    ASSERT_EQ(checker.CheckFile(fixture("mixed.p21")), 1);
    EXPECT_FALSE(checker.CheckStopped());
    checker.StopCheck();
    for (const char* file : {"mixed.p21", "standard.sfc", "truncated.p21"}) {
        EXPECT_EQ(checker.CheckFile(fixture(file)), 0) << file;
        EXPECT_TRUE(checker.CheckStopped()) << file;
        EXPECT_EQ(checker.ErrLayer(), QString()) << file;
        EXPECT_EQ(checker.DisscussLayer(), QString()) << file;
        EXPECT_EQ(checker.ErrString(), QString()) << file;
    }
}
