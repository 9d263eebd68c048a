// The register search's walk over its hits, on a scripted host.

#include <gtest/gtest.h>

#include <QHash>

#include "SearchWalk.h"

using namespace ob;

namespace {

// Stands in for the shell: it answers the walk from its fields and logs what the walk asks for.
// Jumps, messages and the dialog share one list, so the tests can check their order as well.
struct ScriptedSearch : ISearchHost {
    std::optional<SearchValues> values = SearchValues{QStringLiteral("擁壁"), 0, 0, 0, 0};
    QHash<int, QList<qint32>> results;
    QString node = QStringLiteral("root");
    std::optional<QString> parent;
    int indexC = 7;
    QStringList events;
    QList<int> searched;

    std::optional<SearchValues> DialogValues() override { return values; }
    void OpenSearchDialog() override { events << QStringLiteral("dialog"); }
    QString SelectedNodeKey() override { return node; }
    std::optional<QString> SelectedParentKey() override { return parent; }
    int IndexC() override { return indexC; }
    // One made-up id is enough: the tests only look at whether a list was handed to Search, not at
    // what it holds.
    QStringList ListedIds(const QString& prefix) override { return {prefix + QStringLiteral(":5")}; }
    QList<qint32> Search(int category, const SearchValues&, const QStringList* ids) override
    {
        // The sign records whether an id list came along, so -3 is category 3 narrowed to listed
        // ids. A category without scripted results yields an empty list, that is, no hit.
        searched << (ids ? -category : category);
        return results.value(category);
    }
    void Inform(const QString& text) override { events << text; }
    void Jump(const QString& key, qint32 id) override { events << key + QString::number(id); }
};

} // namespace

TEST(SearchWalk, OneHitJumpsThenEndsThenSearchesAgain)
{
    ScriptedSearch host;
    host.results[4] = {2};
    SearchWalk walk(host);
    walk.RunSearch(1);
    walk.FindNextHit();
    walk.FindNextHit();
    // The second call finds the walk ended and starts over, which brings the same jump again.
    EXPECT_EQ(host.events, (QStringList{"plan2", QStringLiteral("検索が終了しました。"), "plan2"}));
    EXPECT_EQ(host.searched.size(), 16); // searched twice, all eight categories
}

TEST(SearchWalk, WalksEveryCategoryInOrderAndNoneFound)
{
    ScriptedSearch host;
    host.results[1] = {1, 4};
    host.results[7] = {3};
    SearchWalk walk(host);
    walk.RunSearch(1);
    walk.FindNextHit();
    walk.FindNextHit();
    walk.FindNextHit();
    EXPECT_EQ(host.events, (QStringList{"drawings1", "drawings4", "othrs3", QStringLiteral("検索が終了しました。")}));

    ScriptedSearch none;
    SearchWalk empty(none);
    empty.RunSearch(0);
    EXPECT_EQ(none.events, QStringList{QStringLiteral("検索する文字列が見つかりませんでした。")});
    EXPECT_TRUE(empty.Stale());
    empty.FindNextHit(); // searches again
    EXPECT_EQ(none.searched.size(), 16);

    // Without a search text the dialog opens.
    ScriptedSearch blank;
    SearchWalk fresh(blank);
    // This walk has not run a search yet, so it asks for the dialog although the host has values
    // to offer.
    fresh.FindNextHit();
    EXPECT_EQ(blank.events, QStringList{"dialog"});
}

TEST(SearchWalk, CurrentFolderScope)
{
    struct Case {
        const char* node;
        const char* parent;
        int indexC;
        QList<int> searched; // negative: with the listed ids
    };
    // The parent matters as well as the node: dirmeet4 under meet_kyogi is narrowed to listed ids,
    // while dirplan3 under plan searches the whole of category 4.
    const Case cases[] = {
        {"drawings", "root", 7, {1, 2}},
        {"spec", "drawings", 7, {2}},
        {"meet", "root", 7, {3}},
        {"dirplan3", "plan", 7, {4}},
        {"drawingf", "root", 7, {5}},
        {"photo", "root", 7, {6}},
        {"othrs", "root", 7, {7}},
        {"facility", "root", 6, {}},
        {"dirfacility1", "facility", 2, {8}},
        {"meet_kyogi", "meet", 7, {-3}},
        {"dirmeet4", "meet_kyogi", 7, {-3}},
        {"othrs_folder2", "othrs", 7, {-7}},
        {"root", "", 7, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        ScriptedSearch host;
        // Target 1 limits the search to the selected folder; the other tests leave it at 0.
        host.values->target = 1;
        host.node = QString::fromLatin1(c.node);
        // An empty parent leaves the optional unset, as for the root.
        if (*c.parent)
            host.parent = QString::fromLatin1(c.parent);
        host.indexC = c.indexC;
        SearchWalk walk(host);
        walk.RunSearch(1);
        // No results are scripted, so no hit stops the search early and the list shows the full
        // scope.
        EXPECT_EQ(host.searched, c.searched) << c.node;
    }
}

TEST(SearchWalk, SameValuesContinueChangedValuesRestart)
{
    ScriptedSearch host;
    host.results[3] = {1, 2};
    SearchWalk walk(host);
    walk.RunSearch(1);
    walk.RunSearch(1); // the same values: the walk goes on
    EXPECT_EQ(host.events, (QStringList{"meet1", "meet2"}));
    host.values->text = QStringLiteral("側溝");
    walk.RunSearch(0);
    EXPECT_EQ(host.events.last(), "meet1");
    // Without this the walk would go on to meet2.
    walk.SetStale(); // a stored grid value
    walk.FindNextHit();
    EXPECT_EQ(host.events.last(), "meet1");
    // Three searches of eight categories each: the first run, the changed text and the stale walk.
    EXPECT_EQ(host.searched.size(), 24);
    EXPECT_EQ(NextHitId(1, {1, 5, 9}), 5);
    // 0 means that no id follows the given one.
    EXPECT_EQ(NextHitId(9, {1, 5, 9}), 0);
}
