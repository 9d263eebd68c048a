/*
 * Checks the helpers that give line edits key filters, byte limits and input method modes, and
 * tree widgets string keys, a walking order and item swaps, along with the turning of a chooser's
 * filter string into name filters. The filter rule is tested first as a bare function over a
 * table, then through key events sent to a box, then through texts brought in by other ways. Each
 * test builds its own widgets, so no state passes between tests. The widgets need a QApplication
 * that exists before the test bodies run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "QtChooserService.h"
#include "TextArrival.h"
#include "basIMEMode.h"
#include "basMSComctlLib.h"
#include "basStandardCtrl.h"

namespace {

using ob::KeyFilterKind;

TEST(KeyFilters, Table)
{
    // One keystroke: the box holds text, of which selected is the part the key would replace. That
    // part no longer counts against the rule, so a minus is refused beside "-12" but passes when
    // "-12" is selected.
    struct Case {
        KeyFilterKind kind;
        const char16_t* text;
        const char16_t* selected;
        char16_t key;
        // 0 refuses the key; anything else is the code to type, which may differ from the key
        // pressed, as U+FF15 comes back as '5'.
        int expected;
    } cases[] = {
        {KeyFilterKind::Digit, u"", u"", u'7', '7'},
        {KeyFilterKind::Digit, u"", u"", u'a', 0},
        {KeyFilterKind::Digit, u"", u"", 8, 8},
        {KeyFilterKind::Digit, u"", u"", u'-', 0},
        {KeyFilterKind::Digit, u"", u"", u'\uFF15', '5'},       // full-width 5 narrowed
        {KeyFilterKind::Integer, u"-12", u"", u'-', 0},         // a second minus
        {KeyFilterKind::Integer, u"-12", u"-12", u'-', '-'},    // replaces the selection
        {KeyFilterKind::Integer, u"12", u"", u'\uFF0D', '-'},   // full-width minus
        {KeyFilterKind::Integer, u"12", u"", u'.', 0},
        {KeyFilterKind::Integer, u"", u"", u' ', 0},
        {KeyFilterKind::Decimal, u"", u"", u'\uFF15', '5'},
        {KeyFilterKind::Decimal, u"1.5", u"", u'.', 0},
        {KeyFilterKind::Decimal, u"1.5", u".", u'.', '.'},
        {KeyFilterKind::Decimal, u"1.5", u"", u'-', '-'},       // position is not checked
        {KeyFilterKind::Decimal, u"", u"", u' ', 0},
        {KeyFilterKind::Decimal, u"", u"", u'\uFF0E', '.'},
        {KeyFilterKind::UnsignedDecimal, u"", u"", u' ', ' '},  // space passes
        {KeyFilterKind::UnsignedDecimal, u"", u"", 27, 27},     // other control keys pass
        {KeyFilterKind::UnsignedDecimal, u"", u"", 13, 0},
        {KeyFilterKind::UnsignedDecimal, u"", u"", u'-', 0},
        {KeyFilterKind::UnsignedDecimal, u"3", u"", u'.', '.'},
        {KeyFilterKind::UnsignedDecimal, u"3.", u"", u'.', 0},
        {KeyFilterKind::DottedNumber, u"5.0", u"", u'.', '.'},       // a version takes every point
        {KeyFilterKind::DottedNumber, u"5.0", u"", u'\uFF0E', '.'},
        {KeyFilterKind::DottedNumber, u"5", u"", u'-', 0},
        {KeyFilterKind::DottedNumber, u"5", u"", u'a', 0},
    };
    // The failure message gives the key as a number because control codes such as 8 or 27 would
    // not be readable as characters.
    for (const Case& c : cases) {
        EXPECT_EQ(ob::FilterKeyCode(c.kind, QString::fromUtf16(c.text), QString::fromUtf16(c.selected), c.key),
                  c.expected)
            << "kind " << int(c.kind) << " text " << QString::fromUtf16(c.text).toStdString() << " key "
            << int(c.key);
    }
}

TEST(KeyFilters, InstalledFilterTypesTheNarrowedCharacter)
{
    QLineEdit box;
    ob::InstallKeyFilter(&box, KeyFilterKind::Integer);
    auto type = [&](const QString& text) {
        // The key code is 0, so the character reaches the filter in the event's text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &press);
    };
    // Traced: the full-width digit is typed as "1", "x" is dropped, "2" gives "12", the first
    // minus gives "12-" since its position is not checked, and the second minus is refused because
    // one is already there.
    type(QStringLiteral("１"));
    type(QStringLiteral("x"));
    type(QStringLiteral("2"));
    type(QStringLiteral("-"));
    type(QStringLiteral("-"));
    EXPECT_EQ(box.text(), QStringLiteral("12-"));
}

// A paste, a drop or an input method brings into a filtered box only what
// its keys would have typed: a text with anything else is refused whole and
// the box keeps what it held.
TEST(KeyFilters, BroughtTextMeetsTheKeysRule)
{
    struct Case {
        KeyFilterKind kind;
        const char16_t* held;
        const char16_t* brought;
        const char16_t* kept;
    } cases[] = {
        {KeyFilterKind::Digit, u"7", u"AB", u"7"},
        {KeyFilterKind::Digit, u"7", u"12AB", u"7"},
        {KeyFilterKind::Digit, u"7", u"35\u00B0", u"7"},
        {KeyFilterKind::Digit, u"7", u"-1", u"7"},
        {KeyFilterKind::Digit, u"", u"\uFF11\uFF12", u"12"},        // a full-width digit is the digit
        {KeyFilterKind::Digit, u"7", u"\u0663\u0665", u"7"},        // an Arabic-Indic one is no digit
        {KeyFilterKind::Digit, u"7", u"\u0967\u0968", u"7"},        // nor a Devanagari one
        {KeyFilterKind::Digit, u"", u"1\u00032", u"12"},     // the guard's trimming comes first
        {KeyFilterKind::Integer, u"", u"-12", u"-12"},
        {KeyFilterKind::Integer, u"", u"\uFF0D\uFF15", u"-5"},
        {KeyFilterKind::Integer, u"7", u"-1-2", u"7"},
        {KeyFilterKind::Integer, u"7", u"1.5", u"7"},
        {KeyFilterKind::UnsignedDecimal, u"", u"12.5", u"12.5"},
        {KeyFilterKind::UnsignedDecimal, u"7", u"1.2.3", u"7"},
        {KeyFilterKind::UnsignedDecimal, u"7", u"12\u00B030", u"7"},
        {KeyFilterKind::DottedNumber, u"", u"5.0.1", u"5.0.1"},
        {KeyFilterKind::DottedNumber, u"7", u"v5", u"7"},
    };
    for (const Case& c : cases) {
        // Each way of arrival gets a new window and box, so a text accepted in one round cannot
        // hide a refusal in the next.
        for (obtest::Arrival how : obtest::kArrivals) {
            SCOPED_TRACE(QString::fromUtf16(c.brought).toStdString() + " by " + obtest::arrivalName(how));
            QWidget window;
            auto* box = new QLineEdit(&window);
            ob::InstallKeyFilter(box, c.kind);
            window.show();
            box->setText(QString::fromUtf16(c.held));
            // With the held text selected, a refusal must also leave the selection undeleted:
            // "12AB" over "7" has to end as "7", neither as an empty box nor as "12".
            box->selectAll();
            obtest::bringText(box, QString::fromUtf16(c.brought), how);
            EXPECT_EQ(box->text(), QString::fromUtf16(c.kept));
        }
    }
}

// A number box's byte limit holds whatever way a text comes in: a text that
// would make it longer than its keys could is refused whole, also from an
// input method; a value already longer (stored so) may shrink, never grow.
TEST(KeyFilters, BroughtTextKeepsTheBoxsByteLimit)
{
    // All rows run with a limit of 4. "20" and "05" make exactly four and pass; "2004" and "5"
    // make five and are refused. "12345" is over the limit too, yet it may replace "123456"
    // because the box gets shorter.
    const struct {
        const char16_t* held;
        bool selected;
        const char16_t* brought;
        const char16_t* kept;
    } cases[] = {
        {u"2004", false, u"5", u"2004"},
        {u"20", false, u"05", u"2005"},
        {u"2004", true, u"19", u"19"},
        {u"123456", false, u"7", u"123456"},
        {u"123456", true, u"12345", u"12345"},
        // The limit counts the digits the box makes of full-width ones.
        {u"", false, u"\uFF12\uFF10\uFF12\uFF14", u"2024"},
        {u"2004", true, u"\uFF11\uFF19", u"19"},
    };
    // At the caret or over the selection (a drop goes where it falls, which
    // the walks of the editors cover).
    for (const auto& c : cases) {
        for (obtest::Arrival how : {obtest::Arrival::Paste, obtest::Arrival::InputMethod}) {
            SCOPED_TRACE(QString::fromUtf16(c.held).toStdString() + " + " + QString::fromUtf16(c.brought).toStdString()
                         + " by " + obtest::arrivalName(how));
            QWidget window;
            auto* box = new QLineEdit(&window);
            // The held text goes in before the filter and the limit are installed, so an overlong
            // "123456" stands in the box as a stored value would.
            box->setText(QString::fromUtf16(c.held));
            ob::InstallKeyFilter(box, KeyFilterKind::Digit);
            ob::LimitBroughtBytes(box, 4);
            window.show();
            if (c.selected)
                box->selectAll();
            else
                box->end(false);
            obtest::bringText(box, QString::fromUtf16(c.brought), how);
            EXPECT_EQ(box->text(), QString::fromUtf16(c.kept));
        }
    }
}

TEST(IMEMode, OnOffAndHints)
{
    QLineEdit box;
    ob::SetIMEMode(&box, 2);
    EXPECT_EQ(ob::GetIMEMode(&box), 2);
    ob::SetIMEMode(&box, 4);
    // Mode 4 reads back as 1, so GetIMEMode does not always return the mode that was set, and a
    // caller cannot rely on it to restore one.
    EXPECT_EQ(ob::GetIMEMode(&box), 1);
    ob::SetIMEMode(&box, 8);
    EXPECT_TRUE(box.inputMethodHints() & Qt::ImhLatinOnly);
    ob::SetIMEMode(&box, 99); // unknown modes change nothing
    EXPECT_TRUE(box.inputMethodHints() & Qt::ImhLatinOnly);
    EXPECT_FALSE(ob::SetIMEMode(nullptr, 1));
}

// root1 ( a ( a1 a2 ( a2x ) ) b ) root2
struct Tree {
    // Owns every item added below; the raw pointers are valid only as long as this tree lives.
    QTreeWidget tree;
    QTreeWidgetItem *root1, *a, *a1, *a2, *a2x, *b, *root2;
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& key)
    {
        // Either constructor appends after the existing siblings, so the order of the add calls is
        // the sibling order. A null parent makes a top-level item.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        item->setText(0, key);
        ob::SetItemKey(item, key);
        return item;
    }
    Tree()
    {
        root1 = add(nullptr, "root1");
        a = add(root1, "a");
        a1 = add(a, "a1");
        a2 = add(a, "a2");
        a2x = add(a2, "a2x");
        b = add(root1, "b");
        root2 = add(nullptr, "root2");
    }
};

TEST(TreeOrder, PreOrderWalkBothWays)
{
    Tree t;
    const std::vector<QTreeWidgetItem*> order{t.root1, t.a, t.a1, t.a2, t.a2x, t.b, t.root2};
    // Each neighbouring pair is checked both ways. The hardest is a2x and b: forwards the walk
    // climbs two levels to find a's next sibling, and backwards it must go down to a's deepest
    // last item instead of stopping at a.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(ob::NextNodeInOrder(order[i]), order[i + 1]) << i;
        EXPECT_EQ(ob::PreviousNodeInOrder(order[i + 1]), order[i]) << i;
    }
    // The walk ends with null at both ends and does not wrap round.
    EXPECT_EQ(ob::NextNodeInOrder(t.root2), nullptr);
    EXPECT_EQ(ob::PreviousNodeInOrder(t.root1), nullptr);
    EXPECT_EQ(ob::LastDescendant(t.a), t.a2x);
    // Levels count from 1 at the top, so root1, a, a2, a2x gives 4, and 0 is left to mean no node.
    EXPECT_EQ(ob::NodeLevel(t.root1), 1);
    EXPECT_EQ(ob::NodeLevel(t.a2x), 4);
    EXPECT_EQ(ob::NodeLevel(nullptr), 0);
    EXPECT_EQ(ob::FindNode(&t.tree, "a2x"), t.a2x);
    EXPECT_EQ(ob::FindNode(&t.tree, "A2X"), nullptr); // exact match only
}

TEST(SwapListItems, ExchangesContentsAndKeys)
{
    QTreeWidget list;
    list.setColumnCount(2);
    auto* one = new QTreeWidgetItem(&list, {"one", "1"});
    auto* two = new QTreeWidgetItem(&list, {"two", "2"});
    ob::SetItemKey(one, "a");
    ob::SetItemKey(two, "b");
    // The tag is set on one item only and the bold font on the other only, so the swap has to
    // carry each across and also clear it where it came from.
    one->setData(0, ob::kItemTagRole, 11);
    QFont bold;
    bold.setBold(true);
    two->setFont(0, bold);
    EXPECT_TRUE(ob::SwapListItems(&list, one, two));
    EXPECT_EQ(one->text(0), "two");
    EXPECT_EQ(one->text(1), "2");
    EXPECT_EQ(ob::ItemKey(one), "b");
    EXPECT_EQ(ob::ItemKey(two), "a");
    EXPECT_EQ(two->data(0, ob::kItemTagRole).toInt(), 11);
    EXPECT_TRUE(one->font(0).bold());
    EXPECT_FALSE(two->font(0).bold());
    // The item objects keep their places and only their contents change, so a pointer held across
    // a swap now shows the other row; looking up by key finds the moved one.
    EXPECT_EQ(ob::FindListItem(&list, "a"), two);
    EXPECT_FALSE(ob::SwapListItems(&list, one, nullptr));
}

TEST(ItemKeyMap, FirstItemWins)
{
    QTreeWidget list;
    auto* x = new QTreeWidgetItem(&list);
    auto* y = new QTreeWidgetItem(&list);
    ob::ItemKeyMap map;
    map.insert("k", x);
    // The key already leads to x, so this insert is ignored and does not replace it.
    map.insert("k", y);
    map.insert("", y);
    EXPECT_EQ(map.find("k"), x);
    EXPECT_EQ(map.size(), 1);
    map.remove("k");
    // Removing the key does not bring back y, the item refused earlier under the same key.
    EXPECT_EQ(map.find("k"), nullptr);
}

} // namespace

TEST(QtChooserService, FiltersBecomeNameFilters)
{
    // The string is a run of label|patterns pairs. The patterns come out in brackets with spaces
    // in place of semicolons, and a label that already shows them in brackets does not get them
    // twice.
    EXPECT_EQ(ob::ChooserNameFilters(QStringLiteral("工事データファイル (index.dt;photo.dt)|index.dt;photo.dt|"
                                                    "すべてのファイル (*.*)|*.*")),
              (QStringList{QStringLiteral("工事データファイル (index.dt photo.dt)"),
                           QStringLiteral("すべてのファイル (*.*)")}));
    // A label without brackets gets its pattern appended, since Qt reads the patterns from the
    // bracketed part.
    EXPECT_EQ(ob::ChooserNameFilters(QStringLiteral("実行ファイル|*.sh")), QStringList{QStringLiteral("実行ファイル (*.sh)")});
    EXPECT_TRUE(ob::ChooserNameFilters(QString()).isEmpty());
    // A string already in Qt's own form is only split at ";;", its entries left as they are.
    EXPECT_EQ(ob::ChooserNameFilters(QStringLiteral("Orbisk ファイル (index.dt);;すべて (*)")),
              (QStringList{QStringLiteral("Orbisk ファイル (index.dt)"), QStringLiteral("すべて (*)")}));
}
