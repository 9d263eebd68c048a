/*
 * Checks the export's file list: lookup by name and medium, repeated entries, where an entry is
 * inserted, and that Add hands back the stored entry itself.
 */
#include <gtest/gtest.h>

#include "CFiles.h"

using namespace ob;

TEST(CFiles, KeysByNameAndMediumAndKeepsRepeats)
{
    CFiles files;
    files.Add(QStringLiteral("/A/x.p21"), 1, 10, 0, QStringLiteral("/p/x"), 1);
    EXPECT_TRUE(files.HasKey(QStringLiteral("/A/x.p21"), 1));
    EXPECT_FALSE(files.HasKey(QStringLiteral("/A/x.p21"), 2));
    EXPECT_EQ(CFiles::Key(QStringLiteral("/A/x.p21"), 12), QStringLiteral("/A/x.p21#12"));
    // The same name on the same medium is listed twice.
    files.Add(QStringLiteral("/A/x.p21"), 1, 10, 0, QStringLiteral("/p/x"), 1);
    EXPECT_EQ(files.Count(), 2);
    // A folder entry has no name key.
    files.Add(QString(), 1, 0, 0, QString(), 1);
    EXPECT_EQ(files.Count(), 3);
}

TEST(CFiles, BeforePositionPutsTheLastAddedFirst)
{
    CFiles files;
    files.Add(QStringLiteral("first"), 1, 0, 0, QString(), 1, 1); // empty list: appended
    files.Add(QStringLiteral("dtd"), 1, 0, 0, QString(), 1, 1);
    files.Add(QStringLiteral("xml"), 1, 0, 0, QString(), 1, 1);
    // Position 0 appends, and so does 99, which is past the end; only a position within the list
    // inserts before that entry.
    files.Add(QStringLiteral("tail"), 1, 0, 0, QString(), 1, 0);
    files.Add(QStringLiteral("beyond"), 1, 0, 0, QString(), 1, 99);
    QStringList order;
    for (const auto& f : files)
        order << f->FileName;
    EXPECT_EQ(order, (QStringList{"xml", "dtd", "first", "tail", "beyond"}));
    auto added = files.Add(QStringLiteral("changed"), 2, 5, 7, QStringLiteral("s"), 3);
    added->MediaNo = 4;
    // Item counts from 1, so the sixth entry is the one just added. Seeing 4 here instead of 2
    // proves the returned pointer shares the stored entry.
    EXPECT_EQ(files.Item(6).MediaNo, 4);
    EXPECT_EQ(files.Item(6).SerialNo, 7);
}
