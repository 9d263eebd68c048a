// The registers' adds on file systems without the rename's no-replace flag
// (NFS, FUSE mounts such as bindfs, sshfs, ntfs-3g), without unnamed files,
// or without hard links either: the file is added, and a name another
// program takes just before the copy is passed over for the next free one,
// its file untouched.
#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "LackingFileSystem.h"
#include "QtPrinters.h"
#include "RegisterFixture.h"
#include "mdlRuleCommon.h"
#include "mdlRuleFiles.h"
#include "mdlRuleSpec.h"

using namespace ob;
using ob::testing::TestHost;

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Every entry of the folder, hidden ones too: what an add may leave.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList Column(TestHost& host, const QString& sql)
{
    QStringList out;
    auto st = host.db.prepare(sql);
    while (st.step())
        out << st.text(0);
    return out;
}

} // namespace

TEST(NoReplaceAddsTest, AnOriginalFileIsAddedOnEveryFileSystem)
{
    for (const ob::test::Lacking& lacking : ob::test::kLackingFileSystems) {
        SCOPED_TRACE(lacking.what);
        const ob::test::LackingFileSystem fs(lacking.lacks);
        TestHost host;
        mdlRuleFiles files{host};
        ListViewModel list;
        host.MakeFile("MEET/ORG/x.dwg", 3); // a file of the name stands already
        const QString src = host.MakeFile("src/x.dwg", 5);
        EXPECT_EQ(files.AddFiles(kOrgFilesMeet, 3, {src}, &list), 1);
        host.plantedBeforeCopy = 1; // x-2.dwg is taken just before the copy
        EXPECT_EQ(files.AddFiles(kOrgFilesMeet, 3, {src}, &list), 1);
        EXPECT_EQ(Column(host, "SELECT FileName FROM tMEET_ORGFILES ORDER BY id"), (QStringList{"x-1.dwg", "x-3.dwg"}));
        const QString folder = host.folder + "/MEET/ORG";
        EXPECT_EQ(Entries(folder), (QStringList{"x-1.dwg", "x-2.dwg", "x-3.dwg", "x.dwg"}));
        EXPECT_EQ(QFileInfo(folder + "/x-1.dwg").size(), 5);
        EXPECT_EQ(Read(folder + "/x-2.dwg"), QByteArray("other"));
        EXPECT_EQ(QFileInfo(folder + "/x-3.dwg").size(), 5);
        EXPECT_TRUE(host.prompts.empty());
    }
}

TEST(NoReplaceAddsTest, ASpecialSpecificationIsAddedOnEveryFileSystem)
{
    for (const ob::test::Lacking& lacking : ob::test::kLackingFileSystems) {
        SCOPED_TRACE(lacking.what);
        const ob::test::LackingFileSystem fs(lacking.lacks);
        TestHost host;
        mdlRuleSpec reg{host};
        ListViewModel list;
        const QString src = host.MakeFile("src/A.PDF", 7);
        EXPECT_EQ(reg.AddFiles({src}, &list), 1);
        host.plantedBeforeCopy = 2; // A-1.PDF and A-2.PDF taken just before each copy
        EXPECT_EQ(reg.AddFiles({src}, &list), 1);
        EXPECT_EQ(Column(host, "SELECT FileName FROM tDRAWING_S_SPECFILES ORDER BY id"), (QStringList{"A.PDF", "A-3.PDF"}));
        const QString folder = host.folder + "/DRAWINGS/SPEC";
        EXPECT_EQ(Entries(folder), (QStringList{"A-1.PDF", "A-2.PDF", "A-3.PDF", "A.PDF"}));
        EXPECT_EQ(Read(folder + "/A-2.PDF"), QByteArray("other"));
        EXPECT_EQ(QFileInfo(folder + "/A-3.PDF").size(), 7);
        EXPECT_TRUE(host.prompts.empty());
    }
}
