// Keys of the photo-record collections: found in any letter case, unique,
// and kept right through erasures, whether the collection is a short list
// or has grown large enough to be hashed.
#include <gtest/gtest.h>

#include "photo/KeyedCollection.h"

using namespace ob;

namespace {

struct Item {
    int n = 0;
};

using Items = KeyedCollection<Item>;

std::shared_ptr<Item> item(int n)
{
    auto p = std::make_shared<Item>();
    p->n = n;
    return p;
}

// The numbers of the entries found under k1..k<count> ("K3" asked as "k3"),
// 0 for a key not found.
std::vector<int> foundUnder(const Items& items, int count)
{
    std::vector<int> found;
    for (int k = 1; k <= count; ++k) {
        const auto p = items.find(QStringLiteral("k%1").arg(k));
        found.push_back(p ? p->n : 0);
    }
    return found;
}

TEST(KeyedCollection, KeysHoldInShortAndLongCollections)
{
    for (const int count : {3, 8, 9, 20}) {
        SCOPED_TRACE(count);
        Items items;
        for (int k = 1; k <= count; ++k)
            ASSERT_TRUE(items.insert(item(k), QStringLiteral("K%1").arg(k)));
        // Entries without key are counted and never found by a key.
        ASSERT_TRUE(items.insert(item(100), QString()));
        ASSERT_TRUE(items.insert(item(101), QString()));
        EXPECT_FALSE(items.insert(item(102), QStringLiteral("k2")));
        EXPECT_FALSE(items.contains(QString()));
        EXPECT_EQ(items.Count(), count + 2);

        EXPECT_TRUE(items.erase(QStringLiteral("K2")));
        EXPECT_TRUE(items.erase(1)); // K1
        EXPECT_FALSE(items.erase(QStringLiteral("K2")));
        std::vector<int> expected{0, 0};
        for (int k = 3; k <= count; ++k)
            expected.push_back(k);
        EXPECT_EQ(foundUnder(items, count), expected);
        EXPECT_EQ(items.find(1)->n, 3);
        EXPECT_EQ(items.find(items.Count())->n, 101);

        // An erased key can be used again, and goes to the end.
        EXPECT_TRUE(items.insert(item(200), QStringLiteral("K2")));
        EXPECT_EQ(items.find(QStringLiteral("k2"))->n, 200);
        EXPECT_EQ(items.find(items.Count())->n, 200);

        items.Clear();
        EXPECT_EQ(items.Count(), 0);
        EXPECT_EQ(foundUnder(items, 3), (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(items.insert(item(300), QStringLiteral("K3")));
        EXPECT_EQ(foundUnder(items, 3), (std::vector<int>{0, 0, 300}));
    }
}

} // namespace
