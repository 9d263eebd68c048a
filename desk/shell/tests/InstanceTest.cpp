#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "SingleInstance.h"

namespace {

using obtest::waitFor;

TEST(SingleInstance, SecondStartSignalsTheFirstAndGivesWay)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/obdesk.sock";
    ob::SingleInstance first(name);
    ASSERT_TRUE(first.Claim());
    int activations = 0;
    QObject::connect(&first, &ob::SingleInstance::activationRequested, [&] { ++activations; });
    ob::SingleInstance second(name);
    EXPECT_FALSE(second.Claim());
    EXPECT_FALSE(second.IsPrimary());
    EXPECT_TRUE(waitFor([&] { return activations == 1; }));
}

TEST(SingleInstance, StaleSocketIsTakenOver)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/obdesk.sock";
    // A socket file nobody listens on, as a crashed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, name.toLocal8Bit().constData(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(name));

    ob::SingleInstance instance(name);
    EXPECT_TRUE(instance.Claim());
    EXPECT_TRUE(instance.IsPrimary());
    int activations = 0;
    QObject::connect(&instance, &ob::SingleInstance::activationRequested, [&] { ++activations; });
    ob::SingleInstance later(name);
    EXPECT_FALSE(later.Claim());
    EXPECT_TRUE(waitFor([&] { return activations == 1; }));
}

// A socket that cannot be made (an unwritable runtime folder) with no other
// copy running lets the program start, without the service.
TEST(SingleInstance, UnwritableSocketFolderStillStarts)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/no/such/folder/obdesk.sock";
    ob::SingleInstance instance(name);
    EXPECT_TRUE(instance.Claim());
    EXPECT_FALSE(instance.IsPrimary());
}

} // namespace
