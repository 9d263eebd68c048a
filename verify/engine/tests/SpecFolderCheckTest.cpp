// Where the special-specification files of a medium are looked for: the
// DRAWINGS/SPEC folder of the medium that holds the management file, whatever the letter case
// of the names on the medium, and never through a link that leaves it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "checkers/SpecFolderCheck.h"

namespace ob::verify {
namespace {

struct FolderCase {
    const char* what;
    QStringList folders; // made under the medium
    QString link;        // "name=target folder outside the medium", made under DRAWINGS
    QString expected;    // relative to the medium; "-" for empty
};

TEST(SpecFolderCheck, FolderOfFindsDrawingsSpecOfTheMedium)
{
    const std::vector<FolderCase> cases = {
        {"exact names", {"DRAWINGS/SPEC"}, {}, "DRAWINGS/SPEC"},
        {"other letter case", {"drawings/Spec"}, {}, "drawings/Spec"},
        {"no SPEC folder yet", {"DRAWINGS"}, {}, "DRAWINGS/SPEC"},
        {"no DRAWINGS folder", {}, {}, "DRAWINGS/SPEC"},
        {"SPEC is a link out of the medium", {"DRAWINGS"}, "SPEC=outside", "-"},
    };
    for (const FolderCase& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString medium = dir.filePath(QStringLiteral("medium"));
        for (const QString& f : c.folders)
            ASSERT_TRUE(QDir().mkpath(medium + u'/' + f)) << c.what;
        if (!c.link.isEmpty()) {
            const QStringList parts = c.link.split(u'=');
            const QString target = dir.filePath(parts.at(1));
            ASSERT_TRUE(QDir().mkpath(target)) << c.what;
            ASSERT_TRUE(QFile::link(target, medium + QStringLiteral("/DRAWINGS/") + parts.at(0))) << c.what;
        }
        const QString found = SpecFolderCheck::FolderOf(medium + QStringLiteral("/DRAWINGS/DRAWINGS.XML"));
        EXPECT_EQ(found, c.expected == u"-" ? QString() : medium + u'/' + c.expected) << c.what;
    }
}

} // namespace
} // namespace ob::verify
