/*
 * Checks how prompts and run-time errors reach the user. A Prompt works out its buttons, default
 * answer and Escape answer from one style number, and MsgBox sends the question to the installed
 * prompt service. Error numbers are derived from errno or a Qt file error and turned into a text,
 * which ShowRuntimeError shows through the same service. That service and the pending error in Err
 * outlive a single call, so a test that installs a service puts nullptr back at its end.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>

#include "PromptService.h"
#include "RuntimeErrors.h"

using namespace ob;

namespace {
// The caller holds the same object the program now uses, so it can queue answers and read what was
// shown.
std::shared_ptr<ScriptedPromptService> installScripted()
{
    auto s = std::make_shared<ScriptedPromptService>();
    SetPromptService(s);
    return s;
}
} // namespace

TEST(PromptServiceTest, ButtonSetsAndDefaults)
{
    // Escape answers Cancel where the set has it, otherwise the default button: vbRetryCancel
    // gives vbCancel although its default is vbRetry, and vbYesNo with the second button as
    // default gives vbNo. Icon bits in the style must not change the buttons.
    const struct {
        int style;
        std::vector<int> buttons;
        int defaultResult;
        int escapeResult;
    } cases[] = {
        {vbOKOnly, {vbOK}, vbOK, vbOK},
        {vbOKCancel | vbDefaultButton2, {vbOK, vbCancel}, vbCancel, vbCancel},
        {vbAbortRetryIgnore | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore, vbIgnore},
        {vbYesNoCancel, {vbYes, vbNo, vbCancel}, vbYes, vbCancel},
        {vbYesNo | vbQuestion | vbDefaultButton2, {vbYes, vbNo}, vbNo, vbNo},
        {vbYesNo | vbDefaultButton3, {vbYes, vbNo}, vbYes, vbYes}, // out of range: first
        {vbRetryCancel | vbCritical, {vbRetry, vbCancel}, vbRetry, vbCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Prompt p;
        p.style = c.style;
        EXPECT_EQ(p.buttons(), c.buttons);
        EXPECT_EQ(p.defaultResult(), c.defaultResult);
        EXPECT_EQ(p.escapeResult(), c.escapeResult);
    }
    Prompt p;
    p.style = vbYesNo | vbExclamation | vbDefaultButton2;
    EXPECT_EQ(p.icon(), vbExclamation);
    EXPECT_EQ(p.buttonSet(), vbYesNo);
}

TEST(PromptServiceTest, ScriptedAnswersThenDefaults)
{
    auto s = installScripted();
    // One prompt uses up a queued answer. q1 takes this vbNo, q2 gets vbNo because its second
    // button is the default, and q3 falls back to vbOK.
    s->Answer(vbNo);
    EXPECT_EQ(MsgBox("q1", vbYesNo, "T"), vbNo);
    EXPECT_EQ(MsgBox("q2", vbYesNo | vbDefaultButton2, "T"), vbNo);
    EXPECT_EQ(MsgBox("q3", vbOKCancel), vbOK);
    ASSERT_EQ(s->shown.size(), 3u);
    EXPECT_EQ(s->shown[0].text, "q1");
    EXPECT_EQ(s->shown[0].title, "T");
    SetPromptService(nullptr);
    // The headless default answers the default button and never blocks.
    EXPECT_EQ(MsgBox("x", vbYesNoCancel | vbDefaultButton3), vbCancel);
    EXPECT_NE(PromptService(), nullptr);
}

TEST(RuntimeErrorsTest, MessageTexts)
{
    const QString crlf = "\r\n";
    // A number with a fixed text ignores the caller's description, 20477 puts its advice after it,
    // and an unknown number such as 1234 shows it alone.
    const struct {
        int number;
        QString text;
    } cases[] = {
        {7, "メモリが不足しています。" + crlf + "他のウインドウを閉じてもう一度実行してください。"},
        {52, "ファイル名が正しくありません。"},
        {64, "ファイル名が正しくありません。"},
        {53, "ファイルが見つかりません。"},
        {54, "このアクセスモードではファイルを開けません。"},
        {55, "ファイルは既に開いています。"},
        {57, "ディスクがいっぱいです。"},
        {68, "デバイスが準備されていません。"},
        {71, "ディスクが準備されていません。"},
        {75, "指定されたファイルを上書きできません。" + crlf + "他のアプリケーションで使われているか、読み取り専用です。"},
        {76, "指定されたパスが存在しません。"},
        {20477, "desc" + crlf + "ファイル名、ディレクトリが正しいか確認して下さい。"},
        {1234, "desc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ErrorText(c.number, "desc"), c.text);
    }
    EXPECT_EQ(ErrorText(999, QString()), QString());
}

TEST(RuntimeErrorsTest, ErrnoAndQtTable)
{
    // The kind of path matters for ENOENT: 53 for a file, 76 for a folder. ENOTDIR is 76 even for
    // a file, since a part of the path leading to it is not a folder.
    const struct {
        int errnum;
        PathKind kind;
        int number;
    } cases[] = {
        {0, PathKind::File, 0},
        {ENOENT, PathKind::File, 53},
        {ENOENT, PathKind::Folder, 76},
        {ENOTDIR, PathKind::File, 76},
        {EEXIST, PathKind::File, 75},
        {EACCES, PathKind::File, 75},
        {EROFS, PathKind::File, 75},
        {ENOSPC, PathKind::File, 57},
        {EDQUOT, PathKind::File, 57},
        {ENAMETOOLONG, PathKind::File, 52},
        {EINVAL, PathKind::File, 52},
        {ENOMEM, PathKind::File, 7},
        {ENOMEDIUM, PathKind::File, 71},
        {EIO, PathKind::File, 68},
        {EMFILE, PathKind::File, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errnum);
        EXPECT_EQ(ErrorNumberFromErrno(c.errnum, c.kind), c.number);
    }
    const RuntimeError e = ErrorFromErrno(ENOSPC, "src");
    EXPECT_EQ(e.number, 57);
    EXPECT_EQ(e.source, "src");
    EXPECT_EQ(e.description, "ディスクがいっぱいです。");

    QTemporaryDir dir;
    EXPECT_EQ(ErrorNumberFromFileError(QFileDevice::NoError), 0);
    // OpenError alone does not tell the cause, so the path decides: a missing parent folder gives
    // 76, a missing file in an existing folder 53, and a folder standing at the name itself 75.
    EXPECT_EQ(ErrorNumberFromFileError(QFileDevice::OpenError, dir.filePath("nofolder/x")), 76);
    EXPECT_EQ(ErrorNumberFromFileError(QFileDevice::OpenError, dir.filePath("x")), 53);
    EXPECT_EQ(ErrorNumberFromFileError(QFileDevice::OpenError, dir.path()), 75);
    EXPECT_EQ(ErrorNumberFromFileError(QFileDevice::ResourceError), 57);
    EXPECT_EQ(ErrorNumberFromFileError(QFileDevice::WriteError), 75);
}

TEST(RuntimeErrorsTest, ShowRuntimeErrorGoesThroughThePromptService)
{
    auto s = installScripted();
    ShowRuntimeError(); // nothing pending
    EXPECT_TRUE(s->shown.empty());

    // A cancelled dialog is nothing to report: no prompt appears and the pointer is left alone,
    // but the pending error is still cleared.
    Err::Raise(errDialogCancelled, "dlg", "cancel");
    ShowRuntimeError();
    EXPECT_TRUE(s->shown.empty());
    EXPECT_EQ(s->pointerResets, 0); // an hourglass stays as it is
    EXPECT_EQ(Err::Number(), 0);

    // 57 has a text of its own, so the description given here is not shown; the source becomes the
    // title.
    Err::Raise(57, "mdlDB", "Device I/O error", "help.chm", 17);
    ShowRuntimeError();
    ASSERT_EQ(s->shown.size(), 1u);
    EXPECT_EQ(s->shown[0].text, "ディスクがいっぱいです。");
    EXPECT_EQ(s->shown[0].title, "mdlDB");
    EXPECT_EQ(s->shown[0].style, vbOKOnly | vbExclamation);
    EXPECT_EQ(s->shown[0].helpFile, "help.chm");
    EXPECT_EQ(s->shown[0].helpContext, 17);
    EXPECT_EQ(s->pointerResets, 1);
    EXPECT_EQ(Err::Number(), 0);

    Err::Set(RuntimeError{4242, QString(), "x", {}, 0});
    ShowRuntimeError();
    ASSERT_EQ(s->shown.size(), 2u);
    EXPECT_EQ(s->shown[1].text, ""); // an empty description outside the table

    try {
        throw RuntimeErrorException(RuntimeError{20477, "DB open failed", "db", {}, 0});
    } catch (const RuntimeErrorException& ex) {
        ShowRuntimeError(ex.error());
    }
    ASSERT_EQ(s->shown.size(), 3u);
    EXPECT_TRUE(s->shown[2].text.startsWith("DB open failed\r\n"));
    SetPromptService(nullptr);
}
