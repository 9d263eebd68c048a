// The drawing-standard data shipped as Drawing_<Code1>.sql: each edition file
// read into the layout must give complete tables (a missing or malformed row
// makes the data check report a correct drawing kind as not defined), and the
// staged Drawing.dat exists exactly when there is an edition to ship.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "MasterTestSupport.h"
#include "TreePath.h"

namespace ob::test {

namespace {

// Turns each rule about the drawing-standard tables into a query that returns one line of text per
// fault, so data is accepted when the collected list is empty. FilledLayout runs the layout script
// and then a set of inserts in a temporary database, and drawingDataFaults reads that database
// back. The first test proves the rules on hand-made rows, the second applies them to each edition
// script, and the third to the staged Drawing.dat. The last two share editionFiles, so the scripts
// in the source folder decide what is expected of the staged file.
QString readText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty text and raises no error here. An unreadable
    // edition therefore shows up later, when its tables hold no Code1 to match the file name.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList editionFiles()
{
    const QDir dir(ob::test::TreePath(OB_MASTER_SQL_DIR));
    QStringList files;
    // The underscore in the filter keeps out Drawing.sql, which holds the layout and no edition.
    // Sorting by name keeps the order of the runs stable.
    for (const QString& name : dir.entryList({QStringLiteral("Drawing_*.sql")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// Steps through the whole result and keeps the first column only, so a query has to build its
// complete message in that column. No rows gives an empty list, which the fault rules read as no
// fault.
QStringList column(sql::Database& db, const QString& query)
{
    QStringList out;
    sql::Statement st = db.prepare(query);
    while (st.step())
        out << st.text(0);
    return out;
}

// The size is tested first because at() needs a valid index. Only ASCII A to Z passes: 'pf' fails
// for its case, and the full-width 'ＣＳ' fails although it also has two characters.
bool isTwoCapitals(const QString& s)
{
    return s.size() == 2 && s.at(0) >= u'A' && s.at(0) <= u'Z' && s.at(1) >= u'A' && s.at(1) <= u'Z';
}

// What is wrong with the data of a filled layout; empty when nothing.
QStringList drawingDataFaults(sql::Database& db)
{
    QStringList faults;
    faults << column(db, QStringLiteral("SELECT 'edition ' || Code1 || ' without a name' FROM tStandard "
                                        "WHERE StandardName IS NULL OR trim(StandardName) = ''"));
    // Independent of the rule before it, so one edition can be reported twice: edition 7 in the
    // test below has neither a name nor a group.
    faults << column(db, QStringLiteral("SELECT 'edition ' || s.Code1 || ' without groups' FROM tStandard s "
                                        "WHERE NOT EXISTS (SELECT 1 FROM tGroup g WHERE g.Code1 = s.Code1)"));
    faults << column(db, QStringLiteral("SELECT 'group ' || Code1 || '/' || Code2 || ' outside the editions' "
                                        "FROM tGroup WHERE Code1 NOT IN (SELECT Code1 FROM tStandard)"));
    faults << column(db, QStringLiteral("SELECT 'group ' || Code1 || '/' || Code2 || ' without a name' FROM tGroup "
                                        "WHERE GroupName IS NULL OR trim(GroupName) = ''"));
    faults << column(db, QStringLiteral("SELECT 'group ' || g.Code1 || '/' || g.Code2 || ' without drawings' "
                                        "FROM tGroup g WHERE NOT EXISTS (SELECT 1 FROM tZumen z "
                                        "WHERE z.Code1 = g.Code1 AND z.Code2 = g.Code2)"));
    // Looks for the group only, not for the edition. Drawing 9/1/1 in the test below passes
    // because group 9/1 exists, and the missing edition 9 is reported once, for the group.
    faults << column(db, QStringLiteral("SELECT 'drawing ' || Code1 || '/' || Code2 || '/' || Code3 || ' outside the groups' "
                                        "FROM tZumen z WHERE NOT EXISTS (SELECT 1 FROM tGroup g "
                                        "WHERE g.Code1 = z.Code1 AND g.Code2 = z.Code2)"));
    faults << column(db, QStringLiteral("SELECT 'drawing ' || Code1 || '/' || Code2 || '/' || Code3 || ' without a name' "
                                        "FROM tZumen WHERE ZumenName IS NULL OR trim(ZumenName) = ''"));
    // Case matters here although the column compares without it: the data
    // check compares the code exactly.
    faults << column(db, QStringLiteral("SELECT 'code ' || a.FileName || ' twice in ' || a.Code1 || '/' || a.Code2 "
                                        "FROM tZumen a JOIN tZumen b ON a.Code1 = b.Code1 AND a.Code2 = b.Code2 "
                                        "AND a.Code3 < b.Code3 AND a.FileName = b.FileName COLLATE BINARY"));
    sql::Statement st = db.prepare(QStringLiteral("SELECT Code1, Code2, Code3, FileName FROM tZumen"));
    // The form of the code is checked row by row in C++. Column 3 is the code and columns 0 to 2
    // the key, so the bad row 6/1/3 reads "code 'pf' of 6/1/3".
    while (st.step())
        if (!isTwoCapitals(st.text(3)))
            faults << QStringLiteral("code '%1' of %2/%3/%4").arg(st.text(3)).arg(st.int64(0)).arg(st.int64(1)).arg(st.int64(2));
    return faults;
}

// The layout filled with the given inserts, in a database of its own.
struct FilledLayout {
    // Members are destroyed in reverse order, so the database goes before the folder that holds
    // its file. Keep dir declared first; the constructor also needs it to build the path.
    QTemporaryDir dir;
    sql::Database db;
    explicit FilledLayout(const QString& inserts)
    {
        db.open(dir.filePath(QStringLiteral("Drawing.dat")), sql::Database::Mode::Create);
        // The layout has to run before the inserts, which name its tables.
        db.execScript(readText(ob::test::TreePath(OB_MASTER_SQL_DIR "/Drawing.sql")));
        db.execScript(inserts);
    }
};

} // namespace

TEST(DrawingDataTest, TheConsistencyRulesFindEachFault)
{
    // Most rows break one rule each. The two 'PL' rows give a single line because the join takes
    // only pairs with a.Code3 < b.Code3, here 1 and 2. Group 9/1 has a drawing, so it is reported
    // as outside the editions but not as lacking drawings.
    FilledLayout bad(QStringLiteral(
        "INSERT INTO tStandard VALUES (6, 'CAD製図基準(案) 平成16年6月 国土交通省');"
        "INSERT INTO tStandard VALUES (7, '');"
        "INSERT INTO tGroup VALUES (6, 1, '道路', NULL);"
        "INSERT INTO tGroup VALUES (6, 2, '橋梁', NULL);"
        "INSERT INTO tGroup VALUES (9, 1, '河川', NULL);"
        "INSERT INTO tZumen VALUES (6, 1, 1, 'PL', '平面図', NULL);"
        "INSERT INTO tZumen VALUES (6, 1, 2, 'PL', '平面図(2)', NULL);"
        "INSERT INTO tZumen VALUES (6, 1, 3, 'pf', '縦断図', NULL);"
        "INSERT INTO tZumen VALUES (6, 1, 4, 'ＣＳ', '横断図', NULL);"
        "INSERT INTO tZumen VALUES (6, 1, 5, 'LC', '', NULL);"
        "INSERT INTO tZumen VALUES (6, 3, 1, 'ST', '構造図', NULL);"
        "INSERT INTO tZumen VALUES (9, 1, 1, 'GV', '一般図', NULL);"));
    QStringList faults = drawingDataFaults(bad.db);
    // The faults arrive grouped by rule, and the queries give no order of their own, so both lists
    // are sorted before they are compared.
    faults.sort();
    QStringList expected{QStringLiteral("edition 7 without a name"),     QStringLiteral("edition 7 without groups"),
                         QStringLiteral("group 9/1 outside the editions"), QStringLiteral("group 6/2 without drawings"),
                         QStringLiteral("drawing 6/3/1 outside the groups"), QStringLiteral("drawing 6/1/5 without a name"),
                         QStringLiteral("code PL twice in 6/1"),          QStringLiteral("code 'pf' of 6/1/3"),
                         QStringLiteral("code 'ＣＳ' of 6/1/4")};
    expected.sort();
    EXPECT_EQ(faults, expected);

    // The opposite case: complete rows must produce no line, otherwise a rule that always fires
    // would go unnoticed.
    FilledLayout good(QStringLiteral("INSERT INTO tStandard VALUES (6, 'CAD製図基準(案) 平成16年6月 国土交通省');"
                                     "INSERT INTO tGroup VALUES (6, 1, '道路', NULL);"
                                     "INSERT INTO tZumen VALUES (6, 1, 1, 'PL', '平面図', NULL);"
                                     "INSERT INTO tZumen VALUES (6, 1, 2, 'LC', '位置図', NULL);"));
    EXPECT_TRUE(drawingDataFaults(good.db).isEmpty());
}

TEST(DrawingDataTest, EveryShippedEditionIsComplete)
{
    // With no edition script the loop does not run and the test passes; the next test covers that
    // state of the staged file.
    for (const QString& file : editionFiles()) {
        SCOPED_TRACE(file.toStdString());
        FilledLayout edition(readText(file));
        // One file, one edition, named by the file.
        const QString code = QFileInfo(file).completeBaseName().section(u'_', 1);
        // For Drawing_6.sql the base name is "Drawing_6", and the part after the first underscore
        // gives "6". A second edition in the script, or none, makes the list differ from that one
        // code.
        EXPECT_EQ(column(edition.db, QStringLiteral("SELECT DISTINCT Code1 FROM tStandard")), QStringList{code});
        EXPECT_EQ(column(edition.db, QStringLiteral("SELECT DISTINCT Code1 FROM tZumen")), QStringList{code});
        EXPECT_EQ(drawingDataFaults(edition.db), QStringList());
    }
}

TEST(DrawingDataTest, DrawingDatIsStagedExactlyWithEditions)
{
    const QString staged = StagedApp() + QStringLiteral("/Drawing.dat");
    const QStringList files = editionFiles();
    // Compares two truth values, so both a missing Drawing.dat with editions present and a
    // leftover one without them fail. It asserts because the rest opens the file.
    ASSERT_EQ(QFileInfo::exists(staged), !files.isEmpty());
    if (files.isEmpty())
        return;
    sql::Database db;
    db.open(staged, sql::Database::Mode::ReadOnly);
    EXPECT_EQ(drawingDataFaults(db), QStringList());
    // Each script holds one edition, so the number of rows in tStandard has to equal the number of
    // scripts. The count is read as text and therefore compared with a text number.
    EXPECT_EQ(column(db, QStringLiteral("SELECT count(*) FROM tStandard")), QStringList{QString::number(files.size())});
}

} // namespace ob::test
