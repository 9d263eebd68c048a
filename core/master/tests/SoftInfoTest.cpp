// The software text filled in when a file is registered, and the program
// that opens a file, both from the per-user SoftInfo.dat.
#include <QDir>

#include "MasterTestSupport.h"
#include "master/MasterPaths.h"

namespace ob::test {

// Checks what is looked up by file extension in the user's SoftInfo.dat: the text made of maker,
// name and version, and the program that opens a file. Tests fill the table through Rows, which
// first closes the connection the lookups use, and then call the lookups, which open the file
// again. Separator and space replacement come from settings that are written outside the test
// folder, so SetUp puts them back to known values before each test.
class SoftInfoTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        WriteSetting(QStringLiteral("SoftInfo"), QStringLiteral("Separator"), QStringLiteral(" "));
        WriteSetting(QStringLiteral("SoftInfo"), QStringLiteral("ReplaceSpace"), 0);
        WriteSetting(QStringLiteral("SoftInfo"), QStringLiteral("ReplaceText"), QStringLiteral("_"));
    }

    // Rows: ID, Enabled, FileExt, maker, name, version, program.
    void Rows(const QList<QVariantList>& rows)
    {
        // Drops the connection the lookups may hold, so that the next lookup reads the new rows.
        CloseSoftInfoDatabase();
        sql::Database db;
        db.open(SoftInfoDatabasePath());
        // Removes the rows already in the file, so a test sees nothing but its own.
        db.exec(QStringLiteral("DELETE FROM tSoftwareInfo"));
        for (const QVariantList& row : rows)
            db.exec(QStringLiteral("INSERT INTO tSoftwareInfo (ID, Enabled, FileExt, SoftwareMaker, SoftwareName, "
                                   "SoftwareVersion, FileName) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                    row);
    }

    // Creates an empty file with no execute permission; the lookup accepts it, so existing is
    // enough for a program to be chosen.
    QString Program(const QString& name)
    {
        const QString path = userHome.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
};

TEST_F(SoftInfoTest, MaskPicksTheTextsAndTheSettingsJoinThem)
{
    Rows({{1, 1, "DWG", "A", "B C", "1.0", ""}});
    // The mask adds 1 for the maker, 2 for the name and 4 for the version: 5 = 1 + 4 gives
    // "A/1.0". Spaces are replaced after joining, so the last case turns "A - B C - 1.0" into
    // "A_-_B_C_-_1.0", separator included.
    const struct {
        int mask;
        const char* separator;
        int replaceSpace;
        const char* expected;
    } cases[] = {
        {6, nullptr, 0, "B C 1.0"},
        {7, nullptr, 0, "A B C 1.0"},
        {1, nullptr, 0, "A"},
        {0, nullptr, 0, ""},
        {5, "/", 0, "A/1.0"},
        {6, nullptr, 1, "B_C_1.0"},
        {7, " - ", 1, "A_-_B_C_-_1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Written for each case, because the value from the case before would otherwise remain; a
        // null entry stands for one space.
        WriteSetting(QStringLiteral("SoftInfo"), QStringLiteral("Separator"),
                     c.separator ? QString::fromUtf8(c.separator) : QStringLiteral(" "));
        WriteSetting(QStringLiteral("SoftInfo"), QStringLiteral("ReplaceSpace"), c.replaceSpace);
        EXPECT_EQ(SoftwareTextForExtension(QStringLiteral("dwg"), c.mask), QString::fromUtf8(c.expected));
    }
}

TEST_F(SoftInfoTest, ExtensionMatchesWithoutCaseAndDisabledRowsAreSkipped)
{
    // Row 1 matches first but is disabled, so row 2 answers; row 3 matches too but comes later.
    // The quote in row 4 must be compared as plain text.
    Rows({{1, 0, "JWW", "Off", "", "", ""},
          {2, 1, "jww", "On", "", "", ""},
          {3, 1, "JWW", "Later", "", "", ""},
          {4, 1, "A'B", "Quote", "", "", ""}});
    EXPECT_EQ(SoftwareTextForExtension(QStringLiteral("JwW"), stMaker), QStringLiteral("On"));
    EXPECT_EQ(SoftwareTextForExtension(QStringLiteral("a'b"), stMaker), QStringLiteral("Quote"));
    // Taken as one odd extension, which no row has, so the result is empty rather than the first
    // row.
    EXPECT_EQ(SoftwareTextForExtension(QStringLiteral("x' OR '1'='1"), stMaker), QString());
    EXPECT_EQ(SoftwareTextForExtension(QStringLiteral("pdf"), stMaker), QString());
}

TEST_F(SoftInfoTest, FileTextFallsBackToTheTypeName)
{
    Rows({{1, 1, "DWG", "Maker", "CAD", "2", ""}});
    EXPECT_EQ(SoftwareTextForFile(QStringLiteral("/p/DRAWINGS/x.Dwg"), 7), QStringLiteral("Maker CAD 2"));
    // No row exists for zzq, so the text is made from the extension itself. An empty path has no
    // extension to name and gives an empty text.
    EXPECT_EQ(SoftwareTextForFile(QStringLiteral("/p/x.zzq"), 7), QStringLiteral("zzq ファイル"));
    EXPECT_EQ(SoftwareTextForFile(QString(), 7), QString());
}

TEST_F(SoftInfoTest, ProgramIsTheFirstRegisteredOneThatExists)
{
    const QString present = Program(QStringLiteral("viewer"));
    // Each row tests one reason to go on: the first names a missing file, the second is disabled.
    // The third matches once its surrounding blanks are removed, and the fourth shows that the
    // search stops there.
    Rows({{1, 1, "PDF", "", "", "", userHome.path() + QStringLiteral("/gone")},
          {2, 0, "PDF", "", "", "", Program(QStringLiteral("disabled"))},
          {3, 1, "PDF", "", "", "", QStringLiteral("  ") + present + QStringLiteral("  ")},
          {4, 1, "PDF", "", "", "", Program(QStringLiteral("second"))}});
    EXPECT_EQ(ProgramForExtension(QStringLiteral("pdf")), present);
    EXPECT_EQ(ProgramForExtension(QStringLiteral("doc")), QString());
}

TEST_F(SoftInfoTest, ARewrittenTableIsSeenAfterClosing)
{
    Rows({{1, 1, "TXT", "Old", "", "", ""}});
    EXPECT_EQ(SoftwareTextForExtension(QStringLiteral("txt"), stMaker), QStringLiteral("Old"));
    // Rows closes the lookup connection before rewriting, which is what makes the new text visible
    // here.
    Rows({{1, 1, "TXT", "New", "", "", ""}});
    EXPECT_EQ(SoftwareTextForExtension(QStringLiteral("txt"), stMaker), QStringLiteral("New"));
}

TEST_F(SoftInfoTest, MissingFileGivesEmptyTexts)
{
    QTemporaryDir empty;
    // The user's folder is still empty and this installation has no Data folder, so there is
    // nothing to copy or open. The lookups answer with empty texts and, unlike the master
    // database, show no message.
    UseInstallation(empty.path());
    EXPECT_EQ(SoftwareTextForExtension(QStringLiteral("dwg"), 7), QString());
    EXPECT_EQ(ProgramForExtension(QStringLiteral("dwg")), QString());
    EXPECT_TRUE(prompts->shown.empty());
}

} // namespace ob::test
