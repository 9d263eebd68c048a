#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "basChildFolder.h"
#include "basPathSafety.h"

using namespace ob;

// The folder-at-once check gives ChildPath's answer for every kind of entry,
// and what stands there.
TEST(PathSafetyTest, ChildFolderAgreesWithChildPath)
{
    QTemporaryDir dir, outside;
    const QString folder = dir.filePath("p");
    QDir().mkpath(folder + "/sub");
    QFile plain(folder + "/plain.jpg");
    plain.open(QIODevice::WriteOnly);
    plain.write("12345");
    plain.close();
    QFile secret(outside.filePath("secret.jpg"));
    secret.open(QIODevice::WriteOnly);
    secret.write("xx");
    secret.close();
    QFile::link(folder + "/plain.jpg", folder + "/alias.jpg");
    QFile::link(outside.filePath("secret.jpg"), folder + "/escape.jpg");
    QFile::link(outside.path(), folder + "/escapedir");
    QFile::link(folder + "/gone.jpg", folder + "/dangling.jpg");
    QFile::link("../p/plain.jpg", folder + "/relative.jpg");
    // A folder reached through a link: names inside it are still inside.
    QFile::link(folder, dir.filePath("viaLink"));

    struct Case {
        const char* name;
        bool accepted;
        bool isFile;
        qint64 size;
    };
    const Case cases[] = {
        {"plain.jpg", true, true, 5},     {"alias.jpg", true, true, 5},     {"relative.jpg", true, true, 5},
        {"escape.jpg", false, false, 0},  {"escapedir", false, false, 0},   {"dangling.jpg", false, false, 0},
        {"missing.jpg", true, false, 0},  {"sub", true, false, 0},          {"..", false, false, 0},
        {"../p/plain.jpg", false, false, 0}, {"", false, false, 0},        {"a\\b", false, false, 0},
    };
    for (const QString& base : {folder, dir.filePath("viaLink"), folder + "/"}) {
        const ChildFolder child(base);
        for (const Case& c : cases) {
            const QString name = QString::fromUtf8(c.name);
            const ChildEntry entry = child.entry(name);
            EXPECT_EQ(entry.path, ChildPath(base, name)) << c.name;
            EXPECT_EQ(!entry.path.isEmpty(), c.accepted) << c.name;
            EXPECT_EQ(entry.isFile, c.isFile) << c.name;
            EXPECT_EQ(entry.size, c.size) << c.name;
        }
    }
    EXPECT_TRUE(ChildFolder(QString()).entry("plain.jpg").path.isEmpty());

    // The names of a large folder looked up together (on several threads)
    // get entry()'s answers, in the order asked; links among them too.
    QStringList many;
    for (int round = 0; round < 400; ++round)
        for (const Case& c : cases)
            many.append(QString::fromUtf8(c.name));
    for (const QString& base : {folder, dir.filePath("viaLink")}) {
        const ChildFolder child(base);
        const std::vector<ChildEntry> all = child.entries(many);
        ASSERT_EQ(all.size(), std::size_t(many.size()));
        for (qsizetype i = 0; i < many.size(); ++i) {
            const ChildEntry one = child.entry(many[i]);
            ASSERT_EQ(all[std::size_t(i)].path, one.path) << many[i].toStdString();
            ASSERT_EQ(all[std::size_t(i)].exists, one.exists) << many[i].toStdString();
            ASSERT_EQ(all[std::size_t(i)].isFile, one.isFile) << many[i].toStdString();
            ASSERT_EQ(all[std::size_t(i)].size, one.size) << many[i].toStdString();
        }
    }
    // A folder that is not there: every single name is missing, the others refused.
    const std::vector<ChildEntry> gone = ChildFolder(folder + "/none").entries({"a.jpg", ".."});
    EXPECT_EQ(gone[0].path, folder + "/none/a.jpg");
    EXPECT_FALSE(gone[0].exists);
    EXPECT_TRUE(gone[1].path.isEmpty());
}

// With a root, the folder itself must stay inside it once its links are
// resolved: a project's document folder made a link to elsewhere gives no
// file at all, while a folder linked to another place inside the root serves.
TEST(PathSafetyTest, ChildFolderStaysInsideItsRoot)
{
    QTemporaryDir dir, outside;
    const QString root = dir.filePath("proj");
    QDir().mkpath(root + "/MEET/ORG");
    QDir().mkpath(root + "/PLAN");
    QDir().mkpath(root + "/store");
    for (const QString& f : {root + "/MEET/ORG/a.doc", outside.filePath("a.doc"), root + "/store/a.doc"}) {
        QFile file(f);
        file.open(QIODevice::WriteOnly);
        file.write("abc");
    }
    QFile::link(outside.path(), root + "/PLAN/ORG");
    QDir().mkpath(root + "/OTHRS");
    QFile::link(root + "/store", root + "/OTHRS/ORG");

    const ChildFolder meet(root + "/MEET/ORG", root);
    EXPECT_TRUE(meet.confined());
    EXPECT_TRUE(meet.entry("a.doc").isFile);
    const ChildFolder plan(root + "/PLAN/ORG", root);
    EXPECT_FALSE(plan.confined());
    EXPECT_TRUE(plan.entry("a.doc").path.isEmpty());
    // Without the root the same folder is taken as it is.
    EXPECT_FALSE(ChildFolder(root + "/PLAN/ORG").entry("a.doc").path.isEmpty());
    const ChildFolder others(root + "/OTHRS/ORG", root);
    EXPECT_TRUE(others.entry("a.doc").isFile);
    // Looked up together, the names of a folder leading outside are refused all the same.
    for (const ChildEntry& entry : plan.entries(QStringList(3000, QStringLiteral("a.doc"))))
        ASSERT_TRUE(entry.path.isEmpty());
    // A folder that is not there is inside: its names are missing, not refused.
    const ChildFolder gone(root + "/FACILITY/ORG", root);
    const ChildEntry missing = gone.entry("a.doc");
    EXPECT_FALSE(missing.path.isEmpty());
    EXPECT_FALSE(missing.exists);
    // Climbing out by name is refused before anything is looked at.
    EXPECT_FALSE(ChildFolder(root + "/../x", root).confined());
}

// Names looked up without regard to case, one at a time or together: the
// spelling as asked first, else the first of the folder's spellings in sorted
// order; a spelling that leads outside is refused, not passed over. The
// folder is listed once for all of them.
TEST(PathSafetyTest, ChildFolderNamesWithoutCase)
{
    QTemporaryDir dir, outside;
    const QString folder = dir.filePath("org");
    QDir().mkpath(folder + "/sub");
    for (const char* name : {"EXACT.DOC", "lower.doc", "B.doc", "b.DOC", "C.DOC", "c.doc"}) {
        QFile file(folder + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(name);
    }
    QFile secret(outside.filePath("secret.doc"));
    secret.open(QIODevice::WriteOnly);
    secret.write("x");
    secret.close();
    QFile::link(outside.filePath("secret.doc"), folder + "/escape.doc");

    struct Case {
        const char* asked;
        const char* path; // below the folder; null: refused
        bool exists;
        bool isFile;
    };
    const Case cases[] = {
        {"EXACT.DOC", "EXACT.DOC", true, true}, {"exact.doc", "EXACT.DOC", true, true},
        {"LOWER.DOC", "lower.doc", true, true}, {"b.doc", "B.doc", true, true},
        {"b.DOC", "b.DOC", true, true},         {"c.doc", "c.doc", true, true},
        {"C.doc", "C.DOC", true, true},         {"SUB", "sub", true, false},
        {"ESCAPE.DOC", nullptr, false, false},  {"none.doc", "none.doc", false, false},
        {"..", nullptr, false, false},
    };
    QStringList asked;
    for (int round = 0; round < 300; ++round)
        for (const Case& c : cases)
            asked.append(QString::fromUtf8(c.asked));
    const ChildFolder child(folder);
    const std::vector<ChildEntry> together = child.entriesNoCase(asked);
    ASSERT_EQ(together.size(), std::size_t(asked.size()));
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const Case& c = cases[i % std::size(cases)];
        const QString expected = c.path ? folder + "/" + QString::fromUtf8(c.path) : QString();
        for (const ChildEntry& entry : {together[std::size_t(i)], child.entryNoCase(asked[i])}) {
            ASSERT_EQ(entry.path, expected) << c.asked;
            ASSERT_EQ(entry.exists, c.exists) << c.asked;
            ASSERT_EQ(entry.isFile, c.isFile) << c.asked;
        }
    }
    EXPECT_EQ(CaseBlindListings(folder), 1);
}
