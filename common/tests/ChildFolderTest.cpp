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
}
