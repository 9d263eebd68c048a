#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "mdlRuleCommon.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ob;

namespace {

void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(MakeUniqueFileName, FirstFreeNameWithHyphenAndNumber)
{
    struct Case {
        QStringList files;     // existing files
        QStringList folders;   // existing folders
        const char* path;
        const char* expected;
        QStringList links = {}; // links leading nowhere
    };
    const Case cases[] = {
        {{}, {}, "A.PDF", "A.PDF"},                                  // free: the path itself
        {{"A.PDF"}, {}, "A.PDF", "A-1.PDF"},
        {{"A.PDF", "A-1.PDF"}, {}, "A.PDF", "A-2.PDF"},
        {{"A.PDF", "A-1"}, {}, "A.PDF", "A-2.PDF"},                  // a file named like the bare candidate
        {{"A.PDF"}, {"A-1"}, "A.PDF", "A-2.PDF"},                    // a folder named like it
        {{"A"}, {}, "A.PDF", "A-1.PDF"},                             // the bare path taken counts as taken
        {{"README"}, {}, "README", "README-1"},                      // no extension
        {{"a.b.txt"}, {}, "a.b.txt", "a.b-1.txt"},                   // the last dot starts the extension
        {{"A.PDF"}, {}, "A.PDF", "A-2.PDF", {"A-1.PDF"}},            // a link leading nowhere takes its name
        {{}, {}, "A.PDF", "A-1.PDF", {"A.PDF"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        for (const QString& f : c.files)
            Touch(dir.filePath(f));
        for (const QString& d : c.folders)
            QDir(dir.path()).mkdir(d);
        for (const QString& l : c.links)
            ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath(l)));
        EXPECT_EQ(MakeUniqueFileName(dir.filePath(QString::fromUtf8(c.path))), dir.filePath(QString::fromUtf8(c.expected)))
            << c.path << " with " << c.files.join(',').toStdString();
    }
}

TEST(MakeUniqueFileName, AllNamesTakenGivesNoName)
{
    // Returning the path itself here made the copy overwrite a registered file.
    QTemporaryDir dir;
    Touch(dir.filePath("A.PDF"));
    for (int n = 1; n <= 10000; ++n)
        Touch(dir.filePath(QStringLiteral("A-%1.PDF").arg(n)));
    EXPECT_EQ(MakeUniqueFileName(dir.filePath("A.PDF")), QString());
    QFile::remove(dir.filePath("A-10000.PDF"));
    EXPECT_EQ(MakeUniqueFileName(dir.filePath("A.PDF")), dir.filePath("A-10000.PDF"));
}
