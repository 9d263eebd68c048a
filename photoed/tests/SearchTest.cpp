#include "GXFixture.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "basFileVersion.h"

namespace {

using obtest::GXFixture;

// Between the texts a search child gives back: found in none of them.
const QChar kSeparator(0x1f);

QStringList listed()
{
    return ob::GetGXAppList().NewEnum();
}

TEST_F(GXFixture, EachVersionIsLookedForInItsSettingsThenOnPathThenInItsFixedFolder)
{
    const QString bySettings = installBySettings("6.0", dir.path() + "/own6", "gx60.exe");
    const QString onPath = installOnPath("gx60.exe");
    const QString fixed = installFixed(6);
    EXPECT_EQ(ob::GetGX60Path(), bySettings);
    QFile::remove(bySettings);
    EXPECT_EQ(ob::GetGX60Path(), onPath);
    QFile::remove(onPath);
    EXPECT_EQ(ob::GetGX60Path(), fixed);
    QFile::remove(fixed);
    EXPECT_EQ(ob::GetGX60Path(), QString());

    // A folder that is not absolute would depend on the current folder.
    QDir::setCurrent(dir.path());
    install(dir.path() + "/rel", "gx50.exe");
    ob::SetRegValue("SOFTWARE\\Talvern Corporation\\Lumetra\\5.0\\Common", "Path", "rel");
    EXPECT_EQ(ob::GetGX50Path(), QString());
    registerInstallation("rel/gx50.exe");
    EXPECT_EQ(ob::GetGXAppPath(), QString());
}

TEST_F(GXFixture, OnlyOneInstalledIsTakenWithoutAskingAndForgetsTheKeptChoice)
{
    ob::WriteSetting("Common", "GXAppExe", dir.path() + "/old/gx60.exe");
    const QString gx50 = installFixed(5);
    EXPECT_EQ(listed(), QStringList{gx50});
    answerDialog(gx50, false);
    EXPECT_EQ(ob::ChooseGXApp(), gx50);
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(setting("GXAppExe"), QString());
    EXPECT_TRUE(prompts->shown.empty());
}

TEST_F(GXFixture, SeveralInstalledAreOfferedInSearchOrder)
{
    const QString gx40 = installOnPath("gx40.exe");
    const QString gx60 = installBySettings("6.0", dir.path() + "/six", "gx60.exe");
    EXPECT_EQ(listed(), (QStringList{gx60, gx40}));

    struct Case {
        const char* what;
        QString answer; // "" cancels
        bool dontAsk;
        QString started, keptExe, selectAppExe;
    };
    const Case cases[] = {
        {"cancelled", "", false, "", "<absent>", "<absent>"},
        {"OK", gx40, false, gx40, "", "<absent>"},
        {"OK, don't ask again", gx40, true, gx40, gx40, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetChoice();
        dialogsShown = 0;
        answerDialog(c.answer, c.dontAsk);
        EXPECT_EQ(ob::ChooseGXApp(), c.started);
        EXPECT_EQ(dialogsShown, 1);
        EXPECT_EQ(setting("GXAppExe"), c.keptExe);
        EXPECT_EQ(setting("GXSelectAppExe"), c.selectAppExe);
        EXPECT_TRUE(prompts->shown.empty()); // a cancel ends silently
    }
}

TEST_F(GXFixture, AKeptChoiceIsStartedWithoutAskingWhileItIsInstalled)
{
    const QString gx40 = installOnPath("gx40.exe");
    const QString gx60 = installFixed(6);
    installFixed(5);
    answerDialog(gx40, true);
    EXPECT_EQ(ob::ChooseGXApp(), gx40);
    EXPECT_EQ(ob::ChooseGXApp(), gx40);
    EXPECT_EQ(dialogsShown, 1);

    // Deleted, two others installed: asked again although the settings say not to ask.
    QFile::remove(gx40);
    answerDialog(gx60, false);
    EXPECT_EQ(ob::ChooseGXApp(), gx60);
    EXPECT_EQ(dialogsShown, 1 + 1);
    EXPECT_EQ(setting("GXSelectAppExe"), "0"); // OK without the box leaves it
    EXPECT_EQ(setting("GXAppExe"), "");

    // A kept file that exists but is none of the installations is never
    // started: the user is asked.
    installOnPath("gx40.exe");
    const QString elsewhere = obtest::WriteFakeProgram(dir.path() + "/elsewhere", "gx40.exe");
    folders << dir.path() + "/elsewhere";
    ob::WriteSetting("Common", "GXAppExe", elsewhere);
    answerDialog(gx40, false);
    EXPECT_EQ(ob::ChooseGXApp(), gx40);
    EXPECT_EQ(dialogsShown, 3);
}

TEST_F(GXFixture, OneInstallationUnderTwoNamesIsListedOnceInTheRegisteredPlace)
{
    const QString real = installFixed(6);
    const QString link = dir.path() + "/linked";
    ASSERT_TRUE(QFile::link(QFileInfo(real).path(), link));
    // Registered under its real name, found for 6.0 through the link.
    registerInstallation(real);
    ob::SetRegValue("SOFTWARE\\Talvern Corporation\\Lumetra\\6.0\\Common", "Path", link);
    EXPECT_EQ(ob::GetGX60Path(), link + "/gx60.exe");
    EXPECT_EQ(listed(), QStringList{real});
    // Registered through the link, found for 6.0 in its fixed folder.
    registerInstallation(link + "/gx60.exe");
    ob::SetRegValue("SOFTWARE\\Talvern Corporation\\Lumetra\\6.0\\Common", "Path", "");
    EXPECT_EQ(listed(), QStringList{link + "/gx60.exe"});
    // Another version stays beside it.
    const QString gx50 = installFixed(5);
    EXPECT_EQ(listed(), (QStringList{link + "/gx60.exe", gx50}));
}

TEST_F(GXFixture, NothingInstalledSaysSoAndEnds)
{
    answerDialog(dir.path() + "/x/gx60.exe", true);
    EXPECT_EQ(ob::ChooseGXApp(), QString());
    EXPECT_EQ(dialogsShown, 0);
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text,
              QStringLiteral("Lumetra が見つかりませんでした。最新の Lumetra をインストールして下さい。"));
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("Lumetra インストールの確認"));
    EXPECT_EQ(prompts->shown[0].icon(), ob::vbInformation);
    EXPECT_EQ(prompts->shown[0].buttonSet(), ob::vbOKOnly);
}

// A FIFO under the program's name is no installation wherever it stands: the
// search passes it by and says nothing was found, instead of waiting on it
// for a writer while reading its version.
TEST_F(GXFixture, AFifoNamedLikeTheProgramIsNoInstallation)
{
    const struct Case {
        const char* what;
        QString folder;
        bool bySettings;
    } cases[] = {
        {"in the folder of its settings", dir.path() + "/own6", true},
        {"on PATH", pathFolder(), false},
        {"in its fixed folder", opt() + "/Brenlow/Lumetra6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->shown.clear();
        ASSERT_TRUE(QDir().mkpath(c.folder));
        const QString fifo = c.folder + "/gx60.exe";
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0700), 0);
        if (c.bySettings)
            ob::SetRegValue("SOFTWARE\\Talvern Corporation\\Lumetra\\6.0\\Common", "Path", c.folder);
        // In a child: a search that waits on the FIFO fails here, and is killed.
        const std::optional<QByteArray> searched = ob::test::RunInBoundedChild([this] {
            QStringList out{ob::GetGX60Path(), ob::ChooseGXApp()};
            for (const auto& shown : prompts->shown)
                out << shown.text;
            return out.join(kSeparator).toUtf8();
        });
        ASSERT_TRUE(searched) << "the search waited on the FIFO";
        const QStringList got = QString::fromUtf8(*searched).split(kSeparator);
        ASSERT_GE(got.size(), 2);
        EXPECT_EQ(got[0], QString());
        EXPECT_EQ(got[1], QString());
        ASSERT_EQ(got.size() - 2, 1);
        EXPECT_EQ(got[2], QStringLiteral("Lumetra が見つかりませんでした。最新の Lumetra をインストールして下さい。"));
        QFile::remove(fifo);
        ob::SetRegValue("SOFTWARE\\Talvern Corporation\\Lumetra\\6.0\\Common", "Path", "");
    }
}

// The version of a name that is no regular file is not read, and not waited for.
TEST_F(GXFixture, NoVersionIsReadFromAFifo)
{
    const QString fifo = dir.path() + "/gx60.exe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0700), 0);
    ob::FileVersion version{1, 2, 3, 4};
    // In a child: a read that waits on the FIFO fails here, and is killed.
    const std::optional<QByteArray> read = ob::test::RunInBoundedChild([&] {
        return QByteArray(ob::GetFileVersion(fifo, version) ? "read" : "not read");
    });
    ASSERT_TRUE(read) << "the read waited on the FIFO";
    EXPECT_EQ(*read, QByteArray("not read"));
}

TEST(GXAppDisplayName, NamesFollowTheFileName)
{
    const std::pair<QString, QString> cases[] = {
        {"/opt/Brenlow/Lumetra6/gx60.exe", "Lumetra 6.0"},
        {"/a/GX50.EXE", "Lumetra 5.0"},
        {"/a/Gx40.Exe", "Lumetra 4.0"},
        {"/usr/local/bin/lumetra-Pro.bin", "LUMETRA-PRO.BIN"},
        {"/a/gx70.exe", "GX70.EXE"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ob::GXAppDisplayName(path), name) << path.toStdString();
}

} // namespace
