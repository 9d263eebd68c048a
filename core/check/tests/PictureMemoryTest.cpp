// The pictures' decoding room: a reading waits while others hold the room it
// needs, holding none itself meanwhile, and takes it once they give it back;
// one no longer wanted gives up waiting; more than the whole room is never
// given.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "check/files/PictureMemory.h"

using namespace ob;

namespace {

constexpr quint64 kMiB = quint64(1) << 20;

} // namespace

TEST(PictureMemoryTest, AReadingWaitsForRoomRatherThanExceedIt)
{
    ASSERT_EQ(PictureMemory::Reserved(), quint64(0));
    auto first = std::make_unique<PictureMemory::Room>();
    ASSERT_TRUE(first->Take(768 * kMiB, {}));
    std::atomic<bool> waited{false};
    std::atomic<bool> taken{false};
    PictureMemory::Room second;
    std::thread reader([&] {
        // Asked only while it waits: the first still holds its room.
        taken = second.Take(512 * kMiB, [&] {
            waited = true;
            return true;
        });
    });
    while (!waited.load() && !taken.load())
        std::this_thread::yield();
    EXPECT_FALSE(taken.load());
    EXPECT_EQ(PictureMemory::Reserved(), 768 * kMiB);
    first.reset();
    reader.join();
    EXPECT_TRUE(taken.load());
    EXPECT_EQ(PictureMemory::Reserved(), 512 * kMiB);
    EXPECT_EQ(second.Bytes(), 512 * kMiB);
}

TEST(PictureMemoryTest, WhatCannotBeGivenIsRefused)
{
    PictureMemory::Room held;
    ASSERT_TRUE(held.Take(900 * kMiB, {}));
    const struct {
        const char* what;
        quint64 bytes;
        bool stillWanted;
    } cases[] = {
        {"more than the whole room", PictureMemory::kBytes + 1, true},
        {"a reading no longer wanted while it waits", 200 * kMiB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureMemory::Room room;
        EXPECT_FALSE(room.Take(c.bytes, [&] { return c.stillWanted; }));
        EXPECT_EQ(room.Bytes(), quint64(0));
        EXPECT_EQ(PictureMemory::Reserved(), 900 * kMiB);
    }
    // Taking again gives back what a room held first.
    ASSERT_TRUE(held.Take(100 * kMiB, {}));
    EXPECT_EQ(PictureMemory::Reserved(), 100 * kMiB);
}
