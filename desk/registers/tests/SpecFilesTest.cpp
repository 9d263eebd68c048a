/*
 * Runs the register of specification files against a test host with a real database and folder,
 * and follows files through adding, listing, deleting and reordering. Three things must agree
 * after each operation: the rows of tDRAWING_S_SPECFILES, the files in DRAWINGS/SPEC and the keys
 * shown in the list. Rows, ListKeys and SpecPath give the tests a short view of each. Failures are
 * provoked through SQL triggers and switches on the host, and the host's recorded prompts, errors
 * and trashed paths show what the user would have been told and what was moved.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "QtPrinters.h"
#include "RegisterFixture.h"
#include "FileListRows.h"
#include "mdlRuleSpec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

using namespace ob;
using ob::testing::TestHost;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Each test gets a fresh fixture, so ids start at 1 and the prompts and errors counted are those
// of that test alone.
class SpecFilesTest : public ::testing::Test {
protected:
    // Makes a file to be added, kept apart from the register's own folder. The size can be chosen
    // because many tests recognise a copy by its length. EXPECT is used since ASSERT cannot stand
    // in a function that returns a value.
    QString Source(const QString& name, qint64 bytes = 10)
    {
        const QString path = sources.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'y'));
        return path;
    }
    // "id/vno/FileName" in id order.
    QStringList Rows()
    {
        QStringList out;
        auto st = host.db.prepare("SELECT id, vno, FileName, flags1 FROM tDRAWING_S_SPECFILES ORDER BY id");
        // A star is appended when flags1 is not zero, so each expected text without a star also
        // states that the flag is not set.
        while (st.step())
            out << QStringLiteral("%1/%2/%3%4").arg(st.text(0), st.text(1), st.text(2), st.int32(3) ? "*" : "");
        return out;
    }
    // Follows the order of the list and not of the ids, which lets a test see whether rows were
    // moved or only given new keys.
    QStringList ListKeys() const
    {
        QStringList out;
        for (const ListRow& r : list.Rows())
            out << r.key + "=" + list.Cell(r.key, "vno") + ":" + list.Cell(r.key, "FileName");
        return out;
    }
    QString SpecPath(const QString& name) const { return host.folder + "/DRAWINGS/SPEC/" + name; }

    // Members are built in the order they are declared, and reg is built from host, so host has to
    // stay in front of it.
    TestHost host;
    mdlRuleSpec reg{host};
    ListViewModel list;
    QTemporaryDir sources;
};

TEST_F(SpecFilesTest, AddCopiesUnderFreeNamesAndNumbers)
{
    host.MakeFile("DRAWINGS/SPEC/A.PDF", 3);
    reg.FillDocumentList(&list);
    // The missing file is skipped without using up a number: B.txt gets id 2 and not 3.
    const QStringList paths{Source("A.PDF", 1025), sources.filePath("missing.pdf"), Source("B.txt", 1)};
    EXPECT_EQ(reg.AddFiles(paths, &list), 2);
    EXPECT_EQ(Rows(), (QStringList{"1/1/A-1.PDF", "2/2/B.txt"}));
    EXPECT_EQ(QFileInfo(SpecPath("A.PDF")).size(), 3);       // the registered file is untouched
    EXPECT_EQ(QFileInfo(SpecPath("A-1.PDF")).size(), 1025);
    EXPECT_EQ(ListKeys(), (QStringList{"docspec1=1:A-1.PDF", "docspec2=2:B.txt"}));
    EXPECT_EQ(list.Cell("docspec1", "FileSize"), "2 KB");
    EXPECT_EQ(list.Cell("docspec2", "FileSize"), "1 KB");
    EXPECT_EQ(list.Rows()[0].tag, SpecPath("A-1.PDF"));
    EXPECT_EQ(list.Rows()[0].smallIcon, "PDF");
    EXPECT_EQ(reg.CountDocuments(), 2);

    // The next add continues after the last id and finds A-2.PDF.
    EXPECT_EQ(reg.AddFiles({Source("A.PDF", 5)}, &list), 1);
    EXPECT_EQ(Rows().last(), "3/3/A-2.PDF");
}

TEST_F(SpecFilesTest, AddSkipsWithAMessageWhenEveryNameIsTaken)
{
    const QString registered = host.MakeFile("DRAWINGS/SPEC/A.PDF", 3);
    // Together with A.PDF itself this takes every numbered name up to A-10000.PDF, after which the
    // search gives up. The file behind it in the same add is still registered, as number 1.
    for (int n = 1; n <= 10000; ++n)
        host.MakeFile(QStringLiteral("DRAWINGS/SPEC/A-%1.PDF").arg(n), 0);
    EXPECT_EQ(reg.AddFiles({Source("A.PDF", 7), Source("C.PDF")}, &list), 1);
    EXPECT_EQ(QFileInfo(registered).size(), 3);
    EXPECT_EQ(Rows(), QStringList{"1/1/C.PDF"});
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_TRUE(host.prompts[0].text.contains("A.PDF"));
    // The mask 0x70 keeps only the icon part of a message box style, so the buttons do not matter
    // to this check.
    EXPECT_EQ(host.prompts[0].style & 0x70, vbExclamation);
}

TEST_F(SpecFilesTest, AddFailureRollsBackAndReports)
{
    // The trigger aborts the insert inside the database, so the add fails at its row. Neither a
    // row nor a list entry may remain, and the error is reported once.
    host.db.execScript("CREATE TRIGGER fail BEFORE INSERT ON tDRAWING_S_SPECFILES "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    EXPECT_EQ(reg.AddFiles({Source("A.PDF")}, &list), 0);
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(list.Rows().isEmpty());
    host.open = false;
    EXPECT_EQ(reg.AddFiles({Source("B.PDF")}, &list), 0);
    // The earlier failure is still recorded in errors, which is why only the last entry is looked
    // at.
    EXPECT_EQ(host.errors.back().first, kErrNoDatabase);
}

TEST_F(SpecFilesTest, ANameTakenMeanwhileIsPassedOverAndNeverRegistered)
{
    // The host puts a file of its own at the chosen name just before the copy, twice. A.PDF and
    // A-1.PDF are lost that way, and the third try gets A-2.PDF.
    host.takenBeforeCopy = 2;
    EXPECT_EQ(reg.AddFiles({Source("A.PDF", 4)}, &list), 1);
    EXPECT_EQ(Rows(), QStringList{"1/1/A-2.PDF"});
    for (const char* name : {"A.PDF", "A-1.PDF"}) {
        QFile f(SpecPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        // The content "other" must still be there: a copy that replaced an existing file would
        // leave the source's bytes instead.
        EXPECT_EQ(f.readAll(), QByteArray("other")) << name;
    }
    EXPECT_EQ(QFileInfo(SpecPath("A-2.PDF")).size(), 4);
    EXPECT_TRUE(host.prompts.empty());

    // Taken at every try: told, nothing more registered, the other files kept.
    host.takenBeforeCopy = 1000;
    // With 1000 names to be taken the add runs out of tries and has to give up. The list of rows
    // below still shows only the file of the first add.
    EXPECT_EQ(reg.AddFiles({Source("B.PDF")}, &list), 0);
    EXPECT_EQ(Rows(), QStringList{"1/1/A-2.PDF"});
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0].text, "ファイル 'B.PDF' は、同じ名前のファイルが多すぎるため追加できませんでした。");
}

// A copy that fails is told with why, once for all the files of the add, and
// the files copied are registered.
TEST_F(SpecFilesTest, ACopyThatFailsIsToldWithWhy)
{
    const struct {
        int error;
        const char* why;
    } cases[] = {
        {ENOSPC, "ディスクの空き容量が足りません。"},
        {EIO, "読み書き中に入出力エラーが発生しました。"},
        {EACCES, "アクセスが拒否されました。"},
        // What a file system without a way of the copy answers: in words, never a number.
        {EINVAL, "このファイルまたはファイル システムでは、この操作を行えません。"},
        {EOPNOTSUPP, "このファイル システムは、この操作に対応していません。"},
        {ENOSYS, "このファイル システムは、この操作に対応していません。"},
        {EMLINK, "ファイルのリンクの数が上限に達しています。"},
        {ENOLCK, "ファイルをロックできませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A host of its own for each case keeps the count of prompts at one. The host answers
        // every copy with the given error.
        TestHost failing;
        failing.copyFailing = c.error;
        mdlRuleSpec reg2(failing);
        const QString a = Source("A.PDF"), b = Source("B.PDF");
        // Without a list to update the add takes nullptr, and the register works on the database
        // and the folder alone.
        EXPECT_EQ(reg2.AddFiles({a, b}, nullptr), 0);
        EXPECT_EQ(failing.db.scalar("SELECT COUNT(*) FROM tDRAWING_S_SPECFILES", {}, 0).toInt(), 0);
        // Two files fail but only one message appears, holding one sentence with its reason for
        // each file, parted by a line break.
        ASSERT_EQ(failing.prompts.size(), 1u);
        EXPECT_EQ(failing.prompts[0].text, "ファイル '" + a + "' をコピーできなかったため、追加できませんでした。" + c.why
                                               + "\r\nファイル '" + b + "' をコピーできなかったため、追加できませんでした。"
                                               + c.why);
        EXPECT_EQ(failing.prompts[0].style & 0x70, vbExclamation);
    }
}

// A name no file of the folder can have is refused, its characters named
// and never shown as themselves; the other files of the add are registered.
TEST_F(SpecFilesTest, ANameNoFileCanHaveIsRefusedNamingItsCharacters)
{
    // Characters that cannot be seen are replaced in the shown name by their description and code.
    // The zero-width space is described there too, but it is not in the list of refused
    // characters, which holds only the two control characters. The backslash is visible and stays
    // as it is.
    const struct {
        QString name;
        QString told;
    } cases[] = {
        {"a\nb.pdf", "ファイル 'a[改行 (U+000A)]b.pdf' は使用できない文字 (改行 (U+000A)) を含むため追加できませんでした。"},
        {QStringLiteral(u"x\u0003\u200B\u007F.pdf"),
         "ファイル 'x[制御文字 (U+0003)][ゼロ幅スペース (U+200B)][制御文字 (U+007F)].pdf' は使用できない文字 "
         "(制御文字 (U+0003)、制御文字 (U+007F)) を含むため追加できませんでした。"},
        {"a\\b.pdf", "ファイル 'a\\b.pdf' は使用できない文字 (\\) を含むため追加できませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        TestHost fresh;
        mdlRuleSpec reg2(fresh);
        // Source creates a real file under the odd name, so this needs a file system that allows
        // line breaks and backslashes in names. The refused file uses no number, and ok.pdf
        // becomes 1.
        EXPECT_EQ(reg2.AddFiles({Source(c.name), Source("ok.pdf")}, nullptr), 1);
        auto st = fresh.db.prepare("SELECT id || '/' || vno || '/' || FileName FROM tDRAWING_S_SPECFILES ORDER BY id");
        QStringList rows;
        while (st.step())
            rows << st.text(0);
        EXPECT_EQ(rows, QStringList{"1/1/ok.pdf"});
        // Hidden entries are listed as well, so that a leftover of the refused file would be
        // noticed under any name.
        EXPECT_EQ(QDir(fresh.folder + "/DRAWINGS/SPEC").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"ok.pdf"});
        ASSERT_EQ(fresh.prompts.size(), 1u);
        EXPECT_EQ(fresh.prompts[0].text, c.told);
        EXPECT_EQ(fresh.prompts[0].style & 0x70, vbExclamation);
    }
}

// An entry of the file's name that leads out of the folder is someone
// else's: passed over for the next free name, never followed.
TEST_F(SpecFilesTest, AnEntryLeadingOutOfTheFolderIsPassedOver)
{
    QTemporaryDir outside;
    const QString theirs = outside.filePath("A.PDF");
    {
        QFile f(theirs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs");
    }
    // The link stands in the register's folder under the very name the add would choose first, and
    // it points to a file outside.
    ASSERT_TRUE(QFile::link(theirs, SpecPath("A.PDF")));
    EXPECT_EQ(reg.AddFiles({Source("A.PDF", 4)}, &list), 1);
    EXPECT_EQ(Rows(), QStringList{"1/1/A-1.PDF"});
    EXPECT_EQ(QFileInfo(SpecPath("A-1.PDF")).size(), 4);
    // Six bytes is the length of "theirs"; a copy written through the link would have left four.
    EXPECT_EQ(QFileInfo(theirs).size(), 6);
    EXPECT_TRUE(host.prompts.empty());
}

TEST_F(SpecFilesTest, ListShowsSizeTypeAndBrokenLinks)
{
    host.MakeFile("DRAWINGS/SPEC/empty.txt", 0);
    host.MakeFile("DRAWINGS/SPEC/one.txt", 1);
    host.MakeFile("DRAWINGS/SPEC/big.txt", 1025 * 1024);
    // Row 4 names a file that is not there, and row 5 climbs out of the folder. Both must show as
    // broken links.
    host.db.execScript("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES "
                       "(1, 'empty.txt', 1), (2, 'one.txt', 2), (3, 'big.txt', 3), (4, 'gone.pdf', 4), "
                       "(5, '../index.dt', 5);");
    reg.FillDocumentList(&list);
    ASSERT_EQ(list.columns.size(), 5);
    EXPECT_EQ(list.columns[1].key, "vno");
    EXPECT_EQ(list.columns[1].position, 1);
    QStringList sizes;
    for (const ListRow& r : list.Rows())
        sizes << list.Cell(r.key, "FileSize");
    // Sizes are padded to the longest, "1,025 KB" with eight characters, so the column lines up on
    // the right. A missing size is padded like the others.
    EXPECT_EQ(sizes, (QStringList{"    0 KB", "    1 KB", "1,025 KB", "    - KB", "    - KB"}));
    const ListRow* gone = list.Find("docspec4");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->smallIcon, "UNKNOWN");
    EXPECT_EQ(gone->tag, QString());
    EXPECT_EQ(list.Cell("docspec4", "FileType"), QStringLiteral("( ! ) リンク切れ"));
    EXPECT_EQ(list.Cell("docspec4", "Date"), QString());
    EXPECT_EQ(list.Cell("docspec4", "FileName"), "gone.pdf");
    // A stored name that leaves the folder is never resolved to a file.
    EXPECT_EQ(list.Find("docspec5")->tag, QString());
    EXPECT_EQ(list.Cell("docspec5", "FileType"), QStringLiteral("( ! ) リンク切れ"));
    EXPECT_FALSE(list.Cell("docspec2", "FileType").isEmpty());
    EXPECT_FALSE(list.Cell("docspec2", "Date").isEmpty());
}

TEST_F(SpecFilesTest, DeleteClosesGapRekeysAndTrashesAfterCommit)
{
    for (const char* f : {"a.pdf", "b.pdf", "c.pdf"})
        host.MakeFile(QStringLiteral("DRAWINGS/SPEC/") + f);
    host.db.execScript("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES "
                       "(1, 'a.pdf', 1), (2, 'b.pdf', 2), (3, 'c.pdf', 3);");
    reg.FillDocumentList(&list);
    host.answers = {vbYes};
    // The unknown id 99 is passed over, so the question names the single file b.pdf instead of
    // counting two.
    ASSERT_TRUE(reg.DeleteFiles({"2", "99"}, &list));
    // c.pdf moves up from 3 to 2 in both id and vno, and its list key follows from docspec3 to
    // docspec2.
    EXPECT_EQ(Rows(), (QStringList{"1/1/a.pdf", "2/2/c.pdf"}));
    EXPECT_EQ(ListKeys(), (QStringList{"docspec1=1:a.pdf", "docspec2=2:c.pdf"}));
    EXPECT_EQ(host.trashed, QStringList{SpecPath("b.pdf")});
    EXPECT_FALSE(QFileInfo::exists(SpecPath("b.pdf")));
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0].text, QStringLiteral("選択されたファイル 'b.pdf' を削除してもよろしいですか?") + kCrLf + kCrLf
                                        + QStringLiteral("(削除したファイルはごみ箱へ移動します。)"));
    EXPECT_EQ(host.prompts[0].title, QStringLiteral("削除確認"));
    // The second button is preselected, so pressing Enter at once means No.
    EXPECT_EQ(host.prompts[0].style, vbYesNo | vbExclamation | vbDefaultButton2);
}

TEST_F(SpecFilesTest, DeleteQuestionCountsSeveralAndNoKeepsAll)
{
    host.db.execScript("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES "
                       "(1, 'a.pdf', 1), (2, 'b.pdf', 2), (3, 'c.pdf', 3);");
    EXPECT_FALSE(reg.DeleteFiles({"1", "3"}, &list));   // default answer: No
    EXPECT_TRUE(host.prompts[0].text.startsWith(QStringLiteral("選択された 2 個のファイルを削除してもよろしいですか?")));
    EXPECT_EQ(Rows().size(), 3);

    host.answers = {vbYes};
    // With 1 and 3 gone the remaining row is renumbered from 2 to 1, even though none of the files
    // exists.
    ASSERT_TRUE(reg.DeleteFiles({"1", "3"}, nullptr));
    EXPECT_EQ(Rows(), QStringList{"1/1/b.pdf"});
    EXPECT_TRUE(host.trashed.isEmpty());   // none of them was on disk
}

TEST_F(SpecFilesTest, DeleteKeepsAFileARemainingRowNames)
{
    host.MakeFile("DRAWINGS/SPEC/a.pdf");
    // The two names differ only in case. They count as the same file, so deleting the first row
    // must leave a.pdf on disk for the row that remains.
    host.db.execScript("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, 'a.pdf', 1), (2, 'A.PDF', 2);");
    host.answers = {vbYes};
    ASSERT_TRUE(reg.DeleteFiles({"1"}, nullptr));
    EXPECT_EQ(Rows(), QStringList{"1/1/A.PDF"});
    EXPECT_TRUE(host.trashed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(SpecPath("a.pdf")));
}

TEST_F(SpecFilesTest, DeleteOfNothingRegisteredRenumbersNothing)
{
    host.db.execScript("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, 'a.pdf', 1), (2, 'b.pdf', 2);");
    host.answers = {vbYes};
    // Zero, text, an unknown number and a negative one match no row, so the user is not even
    // asked.
    EXPECT_FALSE(reg.DeleteFiles({"0", "x", "99", "-2"}, nullptr));
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_EQ(Rows(), (QStringList{"1/1/a.pdf", "2/2/b.pdf"}));
}

TEST_F(SpecFilesTest, DeleteFailureKeepsFiles)
{
    host.MakeFile("DRAWINGS/SPEC/a.pdf");
    // The trigger lets the deletion of row 1 through and fails the UPDATE that would renumber row
    // 2. Row 1 must therefore come back by rollback, and its file may not have been trashed before
    // the commit.
    host.db.execScript("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, 'a.pdf', 1), (2, 'b.pdf', 2);"
                       "CREATE TRIGGER fail BEFORE UPDATE ON tDRAWING_S_SPECFILES BEGIN SELECT RAISE(ABORT, 'io'); END;");
    host.answers = {vbYes};
    EXPECT_FALSE(reg.DeleteFiles({"1"}, nullptr));
    EXPECT_EQ(Rows(), (QStringList{"1/1/a.pdf", "2/2/b.pdf"}));
    EXPECT_TRUE(QFileInfo::exists(SpecPath("a.pdf")));
    EXPECT_TRUE(host.trashed.isEmpty());
}

TEST_F(SpecFilesTest, ReorderKeepsNamesAndRekeys)
{
    host.db.execScript("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES "
                       "(1, 'a.pdf', 1), (2, 'b.pdf', 2), (3, 'c.pdf', 3);");
    reg.FillDocumentList(&list);
    // The index is the old number and the value the new one, with slot 0 unused: 1 becomes 2, 2
    // becomes 3 and 3 becomes 1.
    reg.ReorderDocuments({0, 2, 3, 1}, &list);
    EXPECT_EQ(Rows(), (QStringList{"1/1/c.pdf", "2/2/a.pdf", "3/3/b.pdf"}));
    // The rows keep their places in the list and only their keys and vno change. Each new key here
    // is still held by another row at the start, and Rekey refuses a key in use, so the order of
    // the changes matters.
    EXPECT_EQ(ListKeys(), (QStringList{"docspec2=2:a.pdf", "docspec3=3:b.pdf", "docspec1=1:c.pdf"}));
    reg.ReorderDocuments({0, 1, 2, 3}, &list);
    EXPECT_EQ(Rows(), (QStringList{"1/1/c.pdf", "2/2/a.pdf", "3/3/b.pdf"}));
}

} // namespace

// The lists show file dates in the program's Japanese form, whatever the
// user's locale: under C a date must not read "17 Dec 2026".
TEST_F(SpecFilesTest, ListDatesAreJapaneseUnderAnyLocale)
{
    // Holds the default locale in force before the change, to be restored at the end, since the
    // default applies to the whole process.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const QString path = host.MakeFile("DRAWINGS/SPEC/one.txt", 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A morning hour with a single-digit minute tells the forms apart: the hour is written without
    // a leading zero and the minute with one, 9:05.
    const QDateTime when(QDate(2026, 12, 17), QTime(9, 5));
    // Qt sets the time through the open file, so this has to come before close.
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    host.db.exec("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, 'one.txt', 1)");
    reg.FillDocumentList(&list);
    EXPECT_EQ(list.Cell("docspec1", "Date"), QStringLiteral("2026/12/17 9:05"));

    // The original-file lists go through the shared row formatter.
    FileRowFormatter rows;
    ListViewModel files;
    ListColumn date;
    date.key = QStringLiteral("Date");
    files.columns.append(date);
    ListRow& row = files.Add(QStringLiteral("f1"), QStringLiteral("DOCUMENT"));
    ListedFile listed;
    listed.path = path;
    listed.exists = true;
    listed.modified = when;
    // This path formats the date from the listed.modified value it is given, while the register's
    // list above reads it from the file. Both must give the same text.
    rows.Fill(files, row, {}, listed, 1);
    EXPECT_EQ(files.Cell(QStringLiteral("f1"), QStringLiteral("Date")), QStringLiteral("2026/12/17 9:05"));
    QLocale::setDefault(before);
}
