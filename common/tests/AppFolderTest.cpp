#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

#include "FailingListing.h"

#include "basRegCtrl2.h"
#include "mdlAppCommon.h"
#include "mdlAppDataFolder.h"

using namespace ob;

namespace {

// Points Common/Path at a folder for one test and puts the original back.
class AppPathScope {
public:
    explicit AppPathScope(const QString& path)
        : saved_(ReadSetting("Common", "Path", QString()).toString())
    {
        WriteSetting("Common", "Path", path);
        ResetAppCommonCache();
    }
    ~AppPathScope()
    {
        WriteSetting("Common", "Path", saved_);
        ResetAppCommonCache();
    }

private:
    QString saved_;
};

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AppCommon, PathFromSettingsWithoutTrailingSlash)
{
    {
        AppPathScope scope("/opt/orbisk/");
        EXPECT_EQ(AppPath(), "/opt/orbisk");
        EXPECT_EQ(DefineFolder(), "/opt/orbisk/define");
        EXPECT_EQ(InstalledDataFolder(), "/opt/orbisk/Data");
    }
    {
        AppPathScope scope("/");
        EXPECT_EQ(AppPath(), "/");
    }
    // The test run points Common/Path at the staged installation.
    EXPECT_EQ(AppPath(), QString::fromLocal8Bit(qgetenv("OB_APP_DIR")));
}

TEST(AppCommon, TitlesDefaultAndFromSettings)
{
    ResetAppCommonCache();
    EXPECT_EQ(Title(), "Orbisk 2.0");
    EXPECT_EQ(TitleNoVer(), "Orbisk");
    EXPECT_EQ(FormalTitle(), "Brenlow Orbisk 2.0");
    EXPECT_EQ(FormalTitleNoVer(), "Brenlow Orbisk");
    WriteSetting("Common", "TitleNoVer", "Custom");
    EXPECT_EQ(TitleNoVer(), "Orbisk"); // cached for the life of the process
    ResetAppCommonCache();
    EXPECT_EQ(TitleNoVer(), "Custom");
    WriteSetting("Common", "TitleNoVer", "Orbisk");
    ResetAppCommonCache();
}

TEST(AppDataFolder, DataRootCases)
{
    QTemporaryDir tmp;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);

    WriteSetting("Common", "DataPath", tmp.path());
    EXPECT_EQ(DataRoot(true), tmp.path()); // as it stands, no sub-folder
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("工事データ")));

    WriteSetting("Common", "DataPath", tmp.filePath("gone"));
    EXPECT_EQ(DataRoot(true), documents + "/工事データ");
    EXPECT_TRUE(QFileInfo(documents + "/工事データ").isDir());
    EXPECT_EQ(DataRoot(false), documents);

    WriteSetting("Common", "DataPath", QString());
}

// A fresh account without a documents folder gets one; projects never go
// into the installation.
TEST(AppDataFolder, DataRootMakesTheDocumentsFolder)
{
    QTemporaryDir home;
    const QByteArray saved = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home.path()));
    ASSERT_FALSE(QFileInfo::exists(documents));
    const QString root = DataRoot(true);
    qputenv("HOME", saved);
    EXPECT_EQ(root, documents + "/工事データ");
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_FALSE(QFileInfo::exists(AppPath() + "/工事データ"));
}

TEST(AppDataFolder, UserCopiesAreSeededOnceAndConfined)
{
    QTemporaryDir install;
    AppPathScope scope(install.path());
    writeFile(install.filePath("Data/KojiInfo.dat"), "installed");
    writeFile(install.filePath("Data/SoftInfo.dat"), "soft");
    QFile::setPermissions(install.filePath("Data/KojiInfo.dat"), QFile::ReadOwner);

    const QString data = DataFolder();
    EXPECT_TRUE(data.startsWith(UserDataFolder()));
    EXPECT_NE(data, install.filePath("Data"));
    EXPECT_EQ(readFile(data + "/KojiInfo.dat"), "installed");
    EXPECT_TRUE(QFileInfo(data + "/KojiInfo.dat").isWritable());

    // A copy the user has changed is never replaced by the installed original.
    writeFile(data + "/KojiInfo.dat", "user");
    EXPECT_EQ(DataFolder(), data);
    EXPECT_EQ(readFile(data + "/KojiInfo.dat"), "user");

    writeFile(install.filePath("export.log"), "log");
    const QString log = UserDataFile("export.log");
    EXPECT_EQ(log, UserDataFolder() + "/export.log");
    EXPECT_EQ(readFile(log), "log");
    EXPECT_EQ(UserDataFile("missing/new.txt"), UserDataFolder() + "/missing/new.txt");

    for (const char* bad : {"../escape", "/etc/passwd", "a/../../b", "", "a\\b"})
        EXPECT_EQ(UserDataFile(bad), QString()) << bad;
}

// An installed data folder whose names cannot be read, at its opening or
// part-way, is read where it stands: never a user folder that silently
// lacks some of its files.
TEST(AppDataFolder, AnInstalledFolderThatCannotBeListedIsReadInPlace)
{
    QTemporaryDir install;
    AppPathScope scope(install.path());
    writeFile(install.filePath("Data/Listed1.dat"), "one");
    writeFile(install.filePath("Data/Listed2.dat"), "two");
    for (const ListingStep step : {ListingStep::Open, ListingStep::Read}) {
        SCOPED_TRACE(step == ListingStep::Open ? "open" : "read");
        const test::FailingListing failing(step, install.filePath("Data"), step == ListingStep::Open ? 1 : 2, EIO);
        EXPECT_EQ(DataFolder(), install.filePath("Data"));
        EXPECT_TRUE(failing.Fired());
    }
    EXPECT_FALSE(QFileInfo::exists(UserDataFolder() + "/Data/Listed1.dat"));
    EXPECT_EQ(DataFolder(), UserDataFolder() + "/Data");
    EXPECT_EQ(readFile(UserDataFolder() + "/Data/Listed2.dat"), "two");
}
