#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>

#include <sys/stat.h>

#include "ChooserService.h"
#include "Cp932TextFile.h"
#include "FailingListing.h"
#include "LackingFileSystem.h"
#include "DesktopShell.h"
#include "ProcessRunner.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "basShell.h"

using namespace ob;

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Services {
    std::shared_ptr<ScriptedPromptService> prompts = std::make_shared<ScriptedPromptService>();
    std::shared_ptr<RecordingDesktopShell> desktop = std::make_shared<RecordingDesktopShell>();
    Services()
    {
        SetPromptService(prompts);
        SetDesktopShell(desktop);
    }
    ~Services()
    {
        SetPromptService(nullptr);
        SetDesktopShell(nullptr);
    }
};

} // namespace

TEST(ShellTest, ShellErrorTexts)
{
    Services s;
    ShowShellError(42);
    ShowShellError(0);
    EXPECT_TRUE(s.prompts->shown.empty());
    for (int code : {2, 3, 5, 8, 11, 26, 27, 28, 29, 30, 31, 32})
        EXPECT_FALSE(ShellErrorText(code).isEmpty()) << code;
    ShowShellError(31);
    ASSERT_EQ(s.prompts->shown.size(), 1u);
    EXPECT_EQ(s.prompts->shown[0].title, "Orbisk 2.0"); // the program's title
    EXPECT_EQ(s.prompts->shown[0].text, "指定されたファイル拡張子に関連付けられたアプリケーションがありません。");
    EXPECT_EQ(s.prompts->shown[0].icon(), vbExclamation);
}

TEST(ShellTest, OpenGoesToTheDesktopOrStartsAProgramWithArguments)
{
    Services s;
    QTemporaryDir dir;
    EXPECT_EQ(OpenFile(dir.filePath("missing.pdf"), {}, {}, true), 0);
    EXPECT_TRUE(s.desktop->openedPaths.empty());
    EXPECT_TRUE(s.prompts->shown.empty());

    const QString doc = dir.filePath("a.pdf");
    writeFile(doc, "x");
    EXPECT_EQ(OpenFile(doc, {}, {}, true), SE_ERR_NOASSOC); // nobody installed a desktop that accepts
    EXPECT_EQ(s.prompts->shown.size(), 1u);
    s.desktop->answer = true;
    EXPECT_EQ(OpenFile(doc), SHELL_OPENED);
    EXPECT_EQ(s.desktop->openedPaths.back(), doc);
    // A "no program" after the return: said only when errors are shown.
    EXPECT_EQ(OpenFile(doc, {}, {}, true), SHELL_OPENED);
    ASSERT_EQ(s.desktop->noProgramAnswers.size(), 2u);
    EXPECT_FALSE(s.desktop->noProgramAnswers[0]);
    s.desktop->noProgramAnswers[1]();
    ASSERT_EQ(s.prompts->shown.size(), 2u);
    EXPECT_EQ(s.prompts->shown[1].text, "指定されたファイル拡張子に関連付けられたアプリケーションがありません。");

    // Parameters make the path a program; a document with parameters is refused,
    // and nothing of the parameters reaches a shell.
    EXPECT_EQ(OpenFile(doc, "--x"), SE_ERR_BADFORMAT);
    const QString marker = dir.filePath("marker");
    EXPECT_EQ(OpenFile("/bin/true", "\"; touch " + marker + "\""), SHELL_OPENED);

    EXPECT_EQ(OpenMailTo("a@example.jp", false), SHELL_OPENED);
    EXPECT_EQ(s.desktop->openedUrls.back(), "mailto:a@example.jp");
    // What the user typed stays the recipient: no header, no second line.
    const struct {
        const char* address;
        const char* url;
    } mails[] = {
        {"a@example.jp?subject=x&cc=b@example.jp", "mailto:a@example.jp%3Fsubject=x&cc=b@example.jp"},
        {"a b@example.jp", "mailto:a%20b@example.jp"},
        {"担当@example.jp", "mailto:%E6%8B%85%E5%BD%93@example.jp"},
        {"a%41@example.jp", "mailto:a%2541@example.jp"},
    };
    for (const auto& m : mails) {
        EXPECT_EQ(OpenMailTo(QString::fromUtf8(m.address), false), SHELL_OPENED) << m.address;
        EXPECT_EQ(s.desktop->openedUrls.back(), QString::fromUtf8(m.url)) << m.address;
    }
    const size_t urls = s.desktop->openedUrls.size();
    EXPECT_EQ(OpenMailTo("a@example.jp\r\nBcc: c@example.jp", false), SE_ERR_BADFORMAT);
    EXPECT_EQ(OpenMailTo(QStringLiteral("a@example.jp") + QChar(0x7f), false), SE_ERR_BADFORMAT);
    EXPECT_EQ(s.desktop->openedUrls.size(), urls);
    EXPECT_EQ(ShowFileProperties(dir.filePath("missing")), 0);
    EXPECT_EQ(ShowFileProperties(doc), 1);
    EXPECT_EQ(s.desktop->propertiesShown.back(), doc);

    s.desktop->answer = false;
    const size_t before = s.prompts->shown.size();
    EXPECT_EQ(OpenURL("https://example.jp/", true), 0);
    ASSERT_EQ(s.prompts->shown.size(), before + 1);
    EXPECT_EQ(s.prompts->shown.back().text,
              "オペレーティングシステムによりアクセスが拒否されたため表示できませんでした。\r\n"
              "Web ブラウザを起動し、アドレスに https://example.jp/ を指定して下さい。");
    EXPECT_FALSE(QFileInfo::exists(marker));
}

// A saved file or folder that the desktop cannot open: the user hears where
// it was saved; an opened one says nothing.
TEST(ShellTest, OpenSavedFileSaysWhereWhenNothingOpensIt)
{
    Services s;
    QTemporaryDir dir;
    const QString file = dir.filePath("一覧.xlsx");
    writeFile(file, "x");
    for (const QString& path : {file, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        s.prompts->shown.clear();
        s.desktop->answer = false;
        EXPECT_FALSE(OpenSavedFile(path));
        ASSERT_EQ(s.prompts->shown.size(), 1u);
        EXPECT_EQ(s.prompts->shown[0].text, "次の場所に保存しました。\r\n\r\n" + path
                                                 + "\r\n\r\nこれを開くプログラムが見つからないため、開くことができませんでした。");
        EXPECT_EQ(s.prompts->shown[0].icon(), vbInformation);
        EXPECT_EQ(s.prompts->shown[0].title, "Orbisk 2.0");
        s.desktop->answer = true;
        EXPECT_TRUE(OpenSavedFile(path));
        EXPECT_EQ(s.prompts->shown.size(), 1u);
        EXPECT_EQ(s.desktop->openedPaths.back(), path);
        // The desktop finds only later that it has no program: told then.
        ASSERT_TRUE(s.desktop->noProgramAnswers.back());
        s.desktop->noProgramAnswers.back()();
        ASSERT_EQ(s.prompts->shown.size(), 2u);
        EXPECT_EQ(s.prompts->shown[1].text, s.prompts->shown[0].text);
    }
    // Nothing saved there: nothing to say.
    s.prompts->shown.clear();
    EXPECT_FALSE(OpenSavedFile(dir.filePath("missing.xlsx")));
    EXPECT_TRUE(s.prompts->shown.empty());
}

TEST(ShellTest, CopyFilesIntoFoldersAndToNamedTargets)
{
    Services s;
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("src/sub"));
    writeFile(dir.filePath("src/a.txt"), "A");
    writeFile(dir.filePath("src/sub/b.txt"), "B");
    const QString out = dir.filePath("out");

    // Several sources go into the target folder, which is made; folders are copied whole.
    EXPECT_EQ(CopyFiles(JoinFileList({dir.filePath("src/a.txt"), dir.filePath("src/sub")}), JoinFileList({out}),
                        FOF_NOCONFIRMATION | FOF_ALLOWUNDO),
              0);
    EXPECT_EQ(readFile(out + "/a.txt"), "A");
    EXPECT_EQ(readFile(out + "/sub/b.txt"), "B");

    // Multiple destinations: each source to its own name, replacing without asking.
    writeFile(dir.filePath("src/a.txt"), "A2");
    EXPECT_EQ(CopyFiles(JoinFileList({dir.filePath("src/a.txt"), dir.filePath("src/sub/b.txt")}),
                        JoinFileList({out + "/a.txt", out + "/renamed.txt"}), 81),
              0);
    EXPECT_EQ(readFile(out + "/a.txt"), "A2");
    EXPECT_EQ(readFile(out + "/renamed.txt"), "B");
    EXPECT_TRUE(s.prompts->shown.empty());

    // Without "no confirmation" the user is asked; No keeps the old file.
    writeFile(dir.filePath("src/a.txt"), "A3");
    s.prompts->Answer(vbNo);
    EXPECT_EQ(CopyFiles(JoinFileList({dir.filePath("src/a.txt")}), JoinFileList({out}), FOF_ALLOWUNDO), 0);
    EXPECT_EQ(readFile(out + "/a.txt"), "A2");
    ASSERT_EQ(s.prompts->shown.size(), 1u);

    // A missing source fails, is reported unless told not to, and copies nothing.
    EXPECT_EQ(CopyFiles(JoinFileList({dir.filePath("src/none")}), JoinFileList({out}), 80), FO_FILE_NOT_FOUND);
    EXPECT_EQ(s.prompts->shown.size(), 2u);
    EXPECT_EQ(CopyFiles(JoinFileList({dir.filePath("src/none")}), JoinFileList({out}), 80 | FOF_NOERRORUI),
              FO_FILE_NOT_FOUND);
    EXPECT_EQ(s.prompts->shown.size(), 2u);
    // No temporary copies are left behind.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "renamed.txt"}));

    // A folder copied into its own sub-folder is refused before anything is written.
    EXPECT_EQ(CopyFiles(JoinFileList({dir.filePath("src")}), JoinFileList({dir.filePath("src/sub")}), 80),
              FO_DEST_SUBTREE);
    EXPECT_EQ(s.prompts->shown.size(), 3u);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("src/sub/src")));
    EXPECT_EQ(CopyFiles(JoinFileList({dir.filePath("src")}), JoinFileList({dir.filePath("src/sub/copy")}),
                        80 | FOF_NOERRORUI),
              FO_DEST_SUBTREE);
    EXPECT_EQ(s.prompts->shown.size(), 3u);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("src/sub/copy")));
    // A neighbour whose name merely begins with the source's is no sub-folder.
    EXPECT_EQ(CopyFiles(JoinFileList({dir.filePath("src")}), JoinFileList({dir.filePath("src2")}), 80), 0);
    EXPECT_EQ(readFile(dir.filePath("src2/sub/b.txt")), "B");
}

// A folder whose entries cannot be read, at its opening or part-way, is not
// copied as an empty or a shorter one: the copy fails, saying which source
// and why.
TEST(ShellTest, CopyingAFolderThatCannotBeListedFails)
{
    for (const ListingStep step : {ListingStep::Open, ListingStep::Read}) {
        SCOPED_TRACE(step == ListingStep::Open ? "open" : "read");
        Services s;
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("src/sub"));
        writeFile(dir.filePath("src/sub/b.txt"), "B");
        writeFile(dir.filePath("src/sub/c.txt"), "C");
        int result = 0;
        {
            const test::FailingListing failing(step, dir.filePath("src/sub"), step == ListingStep::Open ? 1 : 2, EIO);
            result = CopyFiles(JoinFileList({dir.filePath("src")}), JoinFileList({dir.filePath("out")}), 80);
            EXPECT_TRUE(failing.Fired());
        }
        EXPECT_EQ(result, FO_NOT_READY);
        ASSERT_EQ(s.prompts->shown.size(), 1u);
        EXPECT_EQ(s.prompts->shown[0].text,
                  "'" + dir.filePath("src") + "' をコピーできませんでした。\r\nデバイスが準備されていません。");
    }
}

TEST(ShellTest, CopyFileReplacingKeepsTimesAndFailsCleanly)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("s"), dst = dir.filePath("d");
    writeFile(src, QByteArray(300000, 'x'));
    const QDateTime when(QDate(2010, 1, 2), QTime(3, 4, 5));
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.setFileTime(when, QFileDevice::FileModificationTime);
    }
    writeFile(dst, "old");
    int err = -1;
    EXPECT_TRUE(CopyFileReplacing(src, dst, &err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(readFile(dst).size(), 300000);
    EXPECT_EQ(QFileInfo(dst).lastModified(), when);
    EXPECT_FALSE(CopyFileReplacing(dir.filePath("none"), dst, &err));
    EXPECT_EQ(err, ENOENT);
    EXPECT_EQ(readFile(dst).size(), 300000);
    EXPECT_FALSE(CopyFileReplacing(src, dir.filePath("no/dir/d"), &err));
}

// A copy to a name that must be free: a file standing there, a link or one
// put there meanwhile stays as it is; only a regular file is read, and a
// FIFO in its place is refused without waiting for a writer.
TEST(ShellTest, CopyFileNewNeverReplacesAndReadsOnlyARegularFile)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("s"), dst = dir.filePath("d");
    writeFile(src, "new");
    int err = -1;
    EXPECT_TRUE(CopyFileNew(src, dst, &err));
    EXPECT_EQ(err, 0);
    EXPECT_EQ(readFile(dst), QByteArray("new"));

    writeFile(dst, "theirs");
    EXPECT_FALSE(CopyFileNew(src, dst, &err));
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(readFile(dst), QByteArray("theirs"));
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), link));
    EXPECT_FALSE(CopyFileNew(src, link, &err));
    EXPECT_EQ(err, EEXIST);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));

    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(CopyFileNew(fifo, dir.filePath("f2"), &err));
    EXPECT_EQ(err, EINVAL);
    EXPECT_FALSE(CopyFileNew(dir.path(), dir.filePath("f3"), &err));
    EXPECT_EQ(err, EISDIR);
    EXPECT_FALSE(CopyFileNew(dir.filePath("none"), dir.filePath("f4"), &err));
    EXPECT_EQ(err, ENOENT);
    // Nothing but the files made here is left, no temporary copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"d", "fifo", "link", "s"}));
}

// The same copies on file systems that lack the no-replace flag, unnamed
// files or hard links: a free name takes the copy, a taken one stays as it
// was (EEXIST), a replacing copy replaces, and no temporary copy is left.
TEST(ShellTest, CopiesWorkOnEveryFileSystem)
{
    for (const test::Lacking& lacking : test::kLackingFileSystems) {
        SCOPED_TRACE(lacking.what);
        const test::LackingFileSystem fs(lacking.lacks);
        QTemporaryDir dir;
        const QString src = dir.filePath("s");
        writeFile(src, "new");
        ASSERT_EQ(::chmod(QFile::encodeName(src).constData(), 0640), 0);
        int err = -1;
        EXPECT_TRUE(CopyFileNew(src, dir.filePath("d"), &err));
        EXPECT_EQ(err, 0);
        EXPECT_EQ(readFile(dir.filePath("d")), QByteArray("new"));
        EXPECT_EQ(QFileInfo(dir.filePath("d")).permissions(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        writeFile(dir.filePath("t"), "theirs");
        EXPECT_FALSE(CopyFileNew(src, dir.filePath("t"), &err));
        EXPECT_EQ(err, EEXIST);
        EXPECT_EQ(readFile(dir.filePath("t")), QByteArray("theirs"));
        EXPECT_TRUE(CopyFileReplacing(src, dir.filePath("t"), &err));
        EXPECT_EQ(readFile(dir.filePath("t")), QByteArray("new"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"d", "s", "t"}));
    }
}

TEST(ShellTest, DeleteFilesToTrashOrForGood)
{
    Services s;
    EXPECT_EQ(DeleteFiles(QString(), 84), 1);
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    writeFile(a, "A");
    QDir().mkpath(dir.filePath("folder/x"));
    EXPECT_EQ(DeleteFiles(JoinFileList({a}), 84), 0);
    EXPECT_FALSE(QFileInfo::exists(a));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    EXPECT_FALSE(QDir(trash).entryList({"a*.txt"}, QDir::Files).isEmpty());

    EXPECT_EQ(DeleteFiles(JoinFileList({dir.filePath("folder")}), FOF_NOCONFIRMATION), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("folder")));

    EXPECT_EQ(DeleteFiles(JoinFileList({dir.filePath("gone")}), 84 | FOF_NOERRORUI), FO_FILE_NOT_FOUND);
    EXPECT_TRUE(s.prompts->shown.empty());
}

// A fresh account has no data folder yet: deleting to the trash makes it
// instead of moving the path into the current directory.
TEST(ShellTest, DeleteToTrashWithoutADataFolder)
{
    Services s;
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("fresh/data")));
    QDir().mkpath(dir.filePath("work/project/PHOTO"));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.filePath("work"));
    const int rc = DeleteFiles(JoinFileList({dir.filePath("work/project")}), 84);
    QDir::setCurrent(cwd);
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("work/project")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("work/files")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("fresh/data/Trash/files/project/PHOTO")));
}

TEST(ProcessRunnerTest, ArgumentsReachTheProgramUntouched)
{
    const ProcessResult r = RunProgram("/bin/echo", {"a b", "$HOME", "`x`;|"});
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "a b $HOME `x`;|\n");
    EXPECT_EQ(SplitArguments("prog \"a b\" c"), (QStringList{"prog", "a b", "c"}));
    EXPECT_FALSE(RunProgram("/no/such/program", {}).started);
    EXPECT_FALSE(StartProgram("", {}));

    QTemporaryDir dir;
    const ProcessResult pwd = RunProgram("/bin/pwd", {}, dir.path());
    EXPECT_EQ(pwd.output.trimmed(), QFileInfo(dir.path()).canonicalFilePath().toLocal8Bit());
}

TEST(ProcessRunnerTest, TimeLimitKillsTheProgram)
{
    const ProcessResult r = RunProgram("/bin/sleep", {"30"}, {}, 50);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
}

TEST(ProcessRunnerTest, AQuestionThatStandsDoesNotCountAgainstTheTimeLimit)
{
    // The runner's clock moves only as each case moves it, so how busy the
    // machine is decides nothing: by a step at every look at it, and by the
    // time a question stands (the check's Cancel question, answered No) at
    // the first check. What counts is what was waited for the program alone.
    struct Case {
        const char* what;
        QString seconds; // the program's own time, in real seconds
        qint64 stepMs;   // the clock's step at each look
        qint64 askedMs;  // how long the question stands at the first check
        bool finished;
    };
    // A program the limit must end runs far longer than the few steps of
    // 20 ms the limit takes on the case's clock, yet not so long that a
    // broken limit keeps the test waiting: it fails instead.
    const Case cases[] = {
        // It ends on its own, though the question stood past the limit.
        {"a question standing past the limit", "0.3", 0, 800, true},
        // The limit still ends a program that runs past it, asked or not.
        {"no question", "20", 100, 0, false},
        {"a question, then the program past the limit", "20", 100, 800, false},
    };
    // Far more checks than any case needs (the limit is passed within a
    // dozen, the short program ends within a few seconds of them): the
    // watchdog then stops the program, and the case fails.
    constexpr int kWatchdogChecks = 250;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 now = 0;
        SetProcessClock([&] { return now += c.stepMs; });
        int checks = 0;
        const ProcessResult r = RunProgram("/bin/sleep", {c.seconds}, {}, 600, [&] {
            if (++checks == 1)
                now += c.askedMs;
            return checks < kWatchdogChecks;
        });
        SetProcessClock({});
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.finished, c.finished);
        EXPECT_FALSE(r.stopped) << "the watchdog stopped the program after " << checks << " checks";
        EXPECT_GE(checks, 1); // the program was still running at the first check
    }
}

TEST(Cp932TextFileTest, LineEndsAndRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    writeFile(path, QByteArray("\x82\xA0\r\nb\nc\rd\r\n\r\ne"));
    QStringList lines;
    ASSERT_TRUE(ReadCp932Lines(path, lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("あ"), "b", "c", "d", "", "e"}));

    bool replaced = true;
    ASSERT_TRUE(WriteCp932Lines(path, {QStringLiteral("①～"), "x"}, &replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(readFile(path), QByteArray("\x87\x40\x81\x60\r\nx\r\n"));
    ASSERT_TRUE(WriteCp932Lines(path, {QStringLiteral("caf\u00E9")}, &replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(readFile(path), QByteArray("caf\x81\xAC\r\n"));
    EXPECT_FALSE(ReadCp932Lines(dir.filePath("none"), lines));
}

TEST(Cp932TextFileTest, CancelledWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    writeFile(path, "old\r\n");
    Cp932LineWriter w;
    ASSERT_TRUE(w.open(path));
    w.writeLine("new");
    w.cancel();
    EXPECT_EQ(readFile(path), "old\r\n");
    EXPECT_FALSE(WriteCp932Lines(dir.filePath("no/folder/x.txt"), {"a"}));
    // The failure is handed back, so that callers can word it.
    QFileDevice::FileError error = QFileDevice::NoError;
    EXPECT_FALSE(WriteCp932Lines(dir.filePath("no/folder/x.txt"), {"a"}, nullptr, &error));
    EXPECT_NE(error, QFileDevice::NoError);
    EXPECT_TRUE(WriteCp932Lines(path, {"a"}, nullptr, &error));
    EXPECT_EQ(error, QFileDevice::NoError);
}

TEST(ChooserServiceTest, ScriptedAnswersAndTheHeadlessDefault)
{
    ob::SetChooserService(nullptr);
    EXPECT_TRUE(ob::ChooseFolder(QStringLiteral("場所"), QStringLiteral("/tmp")).isEmpty()); // nobody answers: cancelled
    auto scripted = std::make_shared<ob::ScriptedChooserService>();
    ob::SetChooserService(scripted);
    scripted->Answer(QStringLiteral("/data/x.exe"));
    EXPECT_EQ(ob::ChooseOpenFile(QStringLiteral("実行ファイル"), QString(), QStringLiteral("すべて|*")),
              QStringLiteral("/data/x.exe"));
    EXPECT_TRUE(ob::ChooseSaveFile(QStringLiteral("保存"), QStringLiteral("/a/b.csv"), QString(), "csv").isEmpty());
    ASSERT_EQ(scripted->requests.size(), 2u);
    EXPECT_EQ(scripted->requests[0].kind, ob::ChooserKind::OpenFile);
    EXPECT_EQ(scripted->requests[0].filter, QStringLiteral("すべて|*"));
    EXPECT_EQ(scripted->requests[1].kind, ob::ChooserKind::SaveFile);
    EXPECT_EQ(scripted->requests[1].defaultSuffix, QStringLiteral("csv"));
    ob::SetChooserService(nullptr);
}

// A chooser that keeps its folder starts where the last choice in it was,
// else in the documents folder, else at home; a place its caller gives
// comes first, and a bare file name is picked in the chooser's folder.
TEST(ChooserServiceTest, AChooserStartsWhereItsLastChoiceWas)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString h = home.path();
    ASSERT_TRUE(QDir().mkpath(h + "/a") && QDir().mkpath(h + "/b"));
    auto scripted = std::make_shared<ob::ScriptedChooserService>();
    ob::SetChooserService(scripted);
    const ob::ChooserFolderMemory memory{QStringLiteral("Options"), QStringLiteral("ProbeFolder")};
    WriteSetting(memory.section, memory.name, QString());

    const struct Step {
        const char* what;
        const char* make;   // a folder made before, or removed with a leading '-'
        QString given;      // the caller's start
        QString answer;     // empty: cancelled
        QString start;      // where the chooser starts
        const char* kept;   // the folder kept afterwards
    } steps[] = {
        {"nothing kept, no documents folder", "", "", "", h, ""},
        {"nothing kept", "Documents", "", h + "/a/x.txt", h + "/Documents", "a"},
        {"kept, a name to pick", "", "INDEX_C.XML", "", h + "/a/INDEX_C.XML", "a"},
        {"the caller's own place", "", h + "/b/INDEX_C.XML", h + "/b/INDEX_C.XML", h + "/b/INDEX_C.XML", "b"},
        {"several chosen: the first one's folder", "", "", h + "/a/1.pdf" + QChar(0) + h + "/b/2.pdf", h + "/b",
         "a"},
        {"the kept folder gone", "-a", "", "", h + "/Documents", "a"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QString make = QString::fromUtf8(step.make);
        if (make.startsWith(u'-')) {
            ASSERT_TRUE(QDir(h + "/" + make.mid(1)).removeRecursively());
        } else if (!make.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(h + "/" + make));
        }
        if (!step.answer.isEmpty())
            scripted->Answer(step.answer);
        const QStringList chosen = ob::ChooseOpenFiles(QStringLiteral("ファイルの追加"), step.given, QString(),
                                                       nullptr, memory);
        ASSERT_FALSE(scripted->requests.empty());
        EXPECT_EQ(scripted->requests.back().startPath, step.start);
        EXPECT_EQ(chosen.size(), step.answer.count(QChar(0)) + (step.answer.isEmpty() ? 0 : 1));
        const QString kept = QString::fromUtf8(step.kept);
        EXPECT_EQ(ReadSetting(memory.section, memory.name, QString()).toString(),
                  kept.isEmpty() ? QString() : h + "/" + kept);
    }
    // A chooser that keeps nothing starts where its caller says and stores nothing.
    scripted->Answer(h + "/b/y.txt");
    EXPECT_EQ(ob::ChooseOpenFile(QStringLiteral("実行ファイル"), QString(), QString()), h + "/b/y.txt");
    EXPECT_EQ(scripted->requests.back().startPath, QString());
    EXPECT_EQ(ReadSetting(memory.section, memory.name, QString()).toString(), h + "/a");

    qputenv("HOME", savedHome);
    ob::SetChooserService(nullptr);
}
