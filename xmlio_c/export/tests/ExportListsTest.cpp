/*
 * Exercises the lists and side files an export writes: the file list, the log of recent
 * destinations, free file names and the stylesheet extras. Each test works in temporary folders,
 * prepares its input with touch and compares the results, often byte for byte through readAll, so
 * encoding, line ends and quoting all count.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Cp932.h"
#include "PromptService.h"
#include "mdlExportLists.h"
#include "mdlXMLExport.h"

using namespace ob;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so compare against
// non-empty content when the file has to exist.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing parent folders first and replaces earlier content, so a test can reuse a path.
void touch(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
}

} // namespace

TEST(ExportLists, FileListIsCp932WithCrLfAndQuotesOnlyWhereNeeded)
{
    QTemporaryDir dir;
    CFiles files;
    // A row holds the last argument, the serial number, the name and the source; the medium and
    // the size are not written. This entry becomes 1,1 and its two paths.
    files.Add(QStringLiteral("/媒体/DRAWINGS/D0001.P21"), 1, 10, 1, QStringLiteral("/工事/DRAWINGS/平面図.p21"), 1);
    files.Add(QStringLiteral("/媒体/MEET/ORG"), 1, 2048, 0, QString(), 2);
    // The comma forces quotes around both paths, and each quote inside the source is doubled.
    files.Add(QStringLiteral("/媒体/OTHRS/ORG001/A,B.PDF"), 2, 10, 3, QStringLiteral("/工事/OTHRS/ORG/\"引用\",1.pdf"), 6);
    // A line break in a path (the project folder's own name) is quoted too.
    files.Add(QStringLiteral("/媒体/PLAN/ORG/P.DOC"), 1, 10, 4, QStringLiteral("/工\r\n事/PLAN/ORG/p\n.doc"), 3);
    touch(dir.path() + QStringLiteral("/xmlFileList.log"), "old content that must go");
    ASSERT_TRUE(WriteFileList(dir.path() + QStringLiteral("/"), files));

    const QByteArray expected = Cp932::encode(QStringLiteral(
        "4\r\n"
        "1,1,/媒体/DRAWINGS/D0001.P21,/工事/DRAWINGS/平面図.p21\r\n"
        "2,0,/媒体/MEET/ORG,\r\n"
        "6,3,\"/媒体/OTHRS/ORG001/A,B.PDF\",\"/工事/OTHRS/ORG/\"\"引用\"\",1.pdf\"\r\n"
        "3,4,/媒体/PLAN/ORG/P.DOC,\"/工\r\n事/PLAN/ORG/p\n.doc\"\r\n"));
    EXPECT_EQ(readAll(dir.path() + QStringLiteral("/xmlFileList.log")), expected);

    // A folder that cannot take the file reports it.
    EXPECT_FALSE(WriteFileList(dir.path() + QStringLiteral("/missing/folder"), files));
}

TEST(ExportLists, ExportLogKeepsTheLastTenDestinations)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/ExportLog.log");
    // Eleven writes against a limit of ten push out day 1, leaving days 2 to 11 with the oldest
    // first.
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(WriteExportLog(QStringLiteral("/media/usb/提出%1").arg(i), QDate(2026, 12, i), path));
    const QStringList entries = ReadExportLog(path);
    // Stops the test on a wrong count, since front and back need a non-empty list.
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries.front(), QStringLiteral("2026/12/02 /media/usb/提出2"));
    EXPECT_EQ(entries.back(), QStringLiteral("2026/12/11 /media/usb/提出11"));
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("10\r\n2026/12/02 "));
    EXPECT_TRUE(bytes.endsWith(Cp932::encode(QStringLiteral("提出11\r\n"))));

    // A count line with blanks around it is read; an unwritable place shows
    // the run-time error.
    touch(path, " 1 \r\n2026/01/01 /a\r\n");
    EXPECT_EQ(ReadExportLog(path), QStringList{QStringLiteral("2026/01/01 /a")});
    auto prompts = std::make_shared<ScriptedPromptService>();
    SetPromptService(prompts);
    touch(dir.path() + QStringLiteral("/file"));
    // The parent here is a regular file, so the log cannot be created below it. The scripted
    // service records the one message this shows.
    EXPECT_FALSE(WriteExportLog(QStringLiteral("/x"), QDate(2026, 1, 2), dir.path() + QStringLiteral("/file/ExportLog.log")));
    // Detaches the scripted service so that later tests do not run with it; the local pointer
    // keeps its record readable.
    SetPromptService(nullptr);
    EXPECT_EQ(prompts->shown.size(), 1u);
}

TEST(ExportLists, UniqueFileNamesAvoidFilesAndTheirBareNames)
{
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a.txt");
    EXPECT_EQ(GetUniqueFileName(a), a);
    touch(a);
    EXPECT_EQ(GetUniqueFileName(a), dir.path() + QStringLiteral("/a-1.txt"));
    touch(dir.path() + QStringLiteral("/a-1")); // the bare name blocks a-1.txt too
    EXPECT_EQ(GetUniqueFileName(a), dir.path() + QStringLiteral("/a-2.txt"));
    // A file without an extension.
    const QString b = dir.path() + QStringLiteral("/b");
    touch(b);
    EXPECT_EQ(GetUniqueFileName(b), dir.path() + QStringLiteral("/b-1"));
    // The bare name alone makes the name taken.
    QDir().mkpath(dir.path() + QStringLiteral("/c"));
    // The folder c occupies the bare name of c.doc, so a folder blocks a name just as a file does.
    EXPECT_EQ(GetUniqueFileName(dir.path() + QStringLiteral("/c.doc")), dir.path() + QStringLiteral("/c-1.doc"));
}

TEST(ExportLists, StyleSheetExtrasByIndexCode)
{
    QTemporaryDir xsl;
    // Each file contains its own name, so its size is the length of that name and its content
    // later tells which source was copied.
    for (const char* name : {"INDEX.XSL", "INDEX2.XSL", "Menu.htm", "Menu_EC.htm", "Menu1.htm", "Menu1_EC.htm", "Menu2_EC.htm",
                             "Autorun.inf"})
        touch(xsl.path() + QLatin1Char('/') + QString::fromLatin1(name), QByteArray(name));
    // Code 6 misses Menu2.htm, which counts 0 and is skipped.
    EXPECT_EQ(StyleSheetExtrasSize(6, xsl.path()), 9 + 10 + 8 + 9 + 11);
    // Code 7 takes the _EC menus: Menu_EC.htm gives 11 and the two numbered ones 12 each, 65 in
    // total with the shared files.
    EXPECT_EQ(StyleSheetExtrasSize(7, xsl.path()), 9 + 10 + 11 + 12 + 12 + 11);
    EXPECT_EQ(StyleSheetExtrasSize(2, xsl.path()), 0);

    QTemporaryDir medium;
    QStringList written;
    EXPECT_TRUE(CopyStyleSheetExtras(7, medium.path() + QStringLiteral("/"), xsl.path(), &written));
    EXPECT_EQ(written.size(), 6);
    // The _EC sources lose their suffix on the medium, and the numbered menus go into XSLS while
    // Menu.htm and Autorun.inf stay at the root.
    EXPECT_EQ(readAll(medium.path() + QStringLiteral("/XSLS/Menu1.htm")), QByteArray("Menu1_EC.htm"));
    EXPECT_EQ(readAll(medium.path() + QStringLiteral("/XSLS/Menu2.htm")), QByteArray("Menu2_EC.htm"));
    EXPECT_EQ(readAll(medium.path() + QStringLiteral("/Autorun.inf")), QByteArray("Autorun.inf"));
    EXPECT_EQ(readAll(medium.path() + QStringLiteral("/Menu.htm")), QByteArray("Menu_EC.htm"));

    QTemporaryDir six;
    // A source that is absent does not make the copy fail: Menu2.htm is simply not written. The
    // medium path works without a trailing slash too.
    EXPECT_TRUE(CopyStyleSheetExtras(6, six.path(), xsl.path()));
    EXPECT_EQ(readAll(six.path() + QStringLiteral("/XSLS/Menu1.htm")), QByteArray("Menu1.htm"));
    EXPECT_EQ(readAll(six.path() + QStringLiteral("/Menu.htm")), QByteArray("Menu.htm"));
    EXPECT_FALSE(QFile::exists(six.path() + QStringLiteral("/XSLS/Menu2.htm")));
}
