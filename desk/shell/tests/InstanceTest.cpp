#include <gtest/gtest.h>

#include "ShellTestSupport.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QThread>

#include <atomic>
#include <cstring>
#include <latch>
#include <memory>
#include <vector>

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

// Three starts at the same moment, each through the whole claim in its own
// thread with its own socket and lock file descriptor, as three processes
// have them: exactly one becomes the first instance and the other two hand
// over to it. A few rounds, since the race is a matter of timing.
TEST(SingleInstance, ThreeStartsAtOnceMakeOneFirstInstance)
{
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString name = dir.path() + "/obdesk.sock";
        constexpr int kStarts = 3;
        std::latch ready(kStarts);
        std::latch claimed(kStarts);
        std::atomic<int> firsts{0};
        std::atomic<int> handedOver{0};
        std::atomic<bool> activated{false};
        std::vector<std::unique_ptr<QThread>> starts;
        for (int i = 0; i < kStarts; ++i) {
            starts.emplace_back(QThread::create([&] {
                ob::SingleInstance instance(name);
                int asked = 0;
                QObject::connect(&instance, &ob::SingleInstance::activationRequested, [&] { ++asked; });
                ready.arrive_and_wait();
                const bool first = instance.Claim();
                if (first)
                    ++firsts;
                else
                    ++handedOver;
                // The first keeps listening until every start has claimed,
                // and is asked to come forward by each of the others.
                claimed.arrive_and_wait();
                if (first && waitFor([&] { return asked == kStarts - 1; }, 15000))
                    activated = true;
            }));
            starts.back()->start();
        }
        for (auto& start : starts)
            ASSERT_TRUE(start->wait(60000));
        EXPECT_EQ(firsts.load(), 1);
        EXPECT_EQ(handedOver.load(), 2);
        EXPECT_TRUE(activated.load());
    }
}

} // namespace

