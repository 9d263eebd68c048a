// The Japanese texts that every program's start sets up, and their removal
// that the tests of those starts begin with; the file dialog of a program
// started under another locale. (Each program's own test checks
// that its start calls the routine.)

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include "JapaneseUiTexts.h"
#include "QtTranslation.h"

TEST(JapaneseUi, SetUpGivesJapaneseTextsUnderTheCLocaleAndTakeDownTakesThemAway)
{
    ob::TakeDownJapaneseUi();
    EXPECT_EQ(obtest::japaneseUiTexts(),
              (QStringList{"C", "Cancel", "plain text document", "Thursday, 17 December 2026"}));

    ASSERT_TRUE(ob::SetUpJapaneseUi());
    EXPECT_TRUE(ob::SetUpJapaneseUi()) << "a second call keeps the one translation";
    EXPECT_EQ(obtest::japaneseUiTexts(),
              (QStringList{"ja_JP", "キャンセル", "平文テキストドキュメント", "2026年12月17日木曜日"}));
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.join(u'|').contains(QStringLiteral("ファイル名"))) << labels.join(u'|').toStdString();

    ob::TakeDownJapaneseUi();
    EXPECT_EQ(obtest::japaneseUiTexts().mid(0, 2), (QStringList{"C", "Cancel"}));
}

namespace {

// Sets a file's or folder's modification time.
bool setModified(const QString& path, const QDateTime& when)
{
    const struct timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

// Qt's file dialog takes its sizes and dates from the system locale, which a
// program reads once at its start: a start under an English or C locale still
// shows them, and the type of a folder, in Japanese.
TEST(JapaneseUi, FileDialogOfAProgramStartedUnderTheCLocaleReadsJapanese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime when(QDate(2026, 12, 17), QTime(16, 5));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    QFile file(dir.filePath("report.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(559, 'a'));
    file.close();
    ASSERT_TRUE(setModified(dir.filePath("report.txt"), when));
    ASSERT_TRUE(setModified(dir.filePath("sub"), when));

    const struct Case {
        const char* lcAll; // nullptr: not set
        const char* lang;
    } cases[] = {{"C", "C"}, {nullptr, "C"}, {nullptr, "en_US.UTF-8"}};
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("LC_ALL");
        env.remove("LANGUAGE");
        if (c.lcAll)
            env.insert("LC_ALL", c.lcAll);
        env.insert("LANG", c.lang);
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QCoreApplication::applicationDirPath() + "/japanese_file_dialog_probe", {dir.path()});
        ASSERT_TRUE(probe.waitForFinished(60000)) << c.lang;
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        const QString lines = QString::fromUtf8(probe.readAllStandardOutput());
        EXPECT_EQ(lines.toStdString(), QStringList({
                             "header:名前|サイズ|タイプ|更新日",
                             "row:report.txt|559 バイト|平文テキストドキュメント|2026/12/17 16:05",
                             "row:sub||フォルダ|2026/12/17 16:05",
                             // Programs started from here get the user's own locale.
                             QString("LC_ALL:") + (c.lcAll ? c.lcAll : "(unset)"),
                         }).join(u'\n').append(u'\n').toStdString())
            << c.lang;
    }
}
