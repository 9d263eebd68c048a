/*
 * Checks the numbered table of field rules and the small helpers that interpret its entries. A
 * lookup takes two steps: a code, paired with a category except for drawings, picks a block such
 * as 12000, and then block + field × 10 + offset addresses one entry. The block number itself
 * holds the field count as text. The tests follow that path from choosing a block, through reading
 * entries, to splitting help text and judging editor codes. They use no fixture, since the lookups
 * are static calls.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "FieldRuleTable.h"

using namespace ob;

TEST(FieldRuleTable, BlockChoiceByGuideline)
{
    // Codes 1 and 2 lead to a category's lower block, and the other codes tried lead to the block
    // 10000 above it. Plan with 2 gives 2000, while Plan with 6, 7, 5 or 0 gives 12000.
    struct Case { RuleCategory category; int indexC; int block; };
    const Case cases[] = {
        {RuleCategory::Plan, 1, 2000}, {RuleCategory::Plan, 2, 2000}, {RuleCategory::Plan, 6, 12000},
        {RuleCategory::Plan, 7, 12000}, {RuleCategory::Plan, 5, 12000}, {RuleCategory::Plan, 0, 12000},
        {RuleCategory::Facility, 2, 4000}, {RuleCategory::Facility, 7, 14000},
        {RuleCategory::Meet, 1, 1000}, {RuleCategory::Meet, 6, 11000},
        {RuleCategory::Others, 2, 3000}, {RuleCategory::Others, 7, 13000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldRuleTable::BlockFor(c.category, c.indexC), c.block) << c.indexC;
    // Drawings have three layouts instead of two, and 0 lands in the same block as 5. Only the
    // first element names std::pair; the list's element type is deduced from it.
    for (auto [code, block] : {std::pair{2, 31000}, {3, 31000}, {6, 33000}, {5, 32000}, {0, 32000}})
        EXPECT_EQ(FieldRuleTable::DrawingBlockFor(code), block) << code;
}

TEST(FieldRuleTable, PlanAndFacilityBlocks)
{
    // base, name caption, name max bytes, name help context, serial help context
    struct Case { int base; const char16_t* nameCaption; int nameMax; int nameHelp; int serialHelp; };
    // The older and newer blocks of a category differ here in the name's byte limit and help
    // context. The serial number's help context stays the same in both.
    const Case cases[] = {
        {2000, u"施工計画書名称", 80, 1402, 1401},
        {12000, u"施工計画書名称", 254, 2402, 1401},
        {4000, u"設備図書名称", 80, 1702, 1701},
        {14000, u"設備図書名称", 254, 2702, 1701},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // A wrong count ends the whole test, so the remaining blocks are not checked in that run.
        ASSERT_EQ(FieldRuleTable::FieldCount(c.base), 5);
        EXPECT_EQ(FieldRuleTable::Entry(c.base), "5");
        // Field 1: serial number, read-only, half-width digits of 15 bytes.
        EXPECT_EQ(FieldRuleTable::Entry(c.base + 10), QStringLiteral("シリアル番号"));
        EXPECT_EQ(FieldRuleTable::Entry(c.base + 11), QStringLiteral("◎"));
        EXPECT_EQ(FieldRuleTable::Number(c.base + 12), 15);
        EXPECT_EQ(FieldRuleTable::Number(c.base + 13), 7);
        // Offset 4 holds the editor kind. The serial number is locked here, while the name field
        // below has kind "1", which EditorKinds lists as editable.
        EXPECT_EQ(FieldRuleTable::Number(c.base + 14), kEditorReadOnly);
        EXPECT_EQ(FieldRuleTable::Number(c.base + 19), c.serialHelp);
        // Field 2: the name.
        EXPECT_EQ(FieldRuleTable::Entry(c.base + 20), QString::fromUtf16(c.nameCaption));
        // Limits count bytes, while the help text speaks of full-width characters at two bytes
        // each: 80 bytes read as 40 文字 and 254 bytes as 127 文字.
        EXPECT_EQ(FieldRuleTable::Number(c.base + 22), c.nameMax);
        EXPECT_EQ(FieldRuleTable::Number(c.base + 23), 6);
        EXPECT_EQ(FieldRuleTable::Entry(c.base + 24), "1");
        EXPECT_EQ(FieldRuleTable::Number(c.base + 29), c.nameHelp);
        // Field 5: reserve lines without a limit, optional.
        EXPECT_EQ(FieldRuleTable::Entry(c.base + 50), QStringLiteral("予備"));
        EXPECT_EQ(FieldRuleTable::Entry(c.base + 51), QStringLiteral("△"));
        EXPECT_EQ(FieldRuleTable::Number(c.base + 52), 0);
        // Unused offsets and fields past the count are empty.
        EXPECT_EQ(FieldRuleTable::Entry(c.base + 15), QString());
        EXPECT_EQ(FieldRuleTable::Entry(c.base + 60), QString());
    }
    // An unknown block is an ordinary miss: the lookup gives an empty string.
    EXPECT_FALSE(FieldRuleTable::HasBlock(35000));
    EXPECT_EQ(FieldRuleTable::Entry(35000), QString());
}

TEST(FieldRuleTable, DrawingBlocks)
{
    EXPECT_EQ(FieldRuleTable::Entry(31000), "30");
    EXPECT_EQ(FieldRuleTable::Entry(32000), "17");
    EXPECT_EQ(FieldRuleTable::Entry(33000), "16");
    // Layout C is B without 追加図面種類: its ninth field is B's tenth.
    EXPECT_EQ(FieldRuleTable::Entry(32000 + 90), QStringLiteral("追加図面種類"));
    EXPECT_EQ(FieldRuleTable::Entry(33000 + 90), QStringLiteral("格納サブフォルダ"));
    // Offset 4 is compared across the shift: field 9 of layout C (94) must carry the same editor
    // kind as field 10 of layout B (104).
    EXPECT_EQ(FieldRuleTable::Entry(33000 + 94), FieldRuleTable::Entry(32000 + 104));
    EXPECT_EQ(FieldRuleTable::Number(32000 + 24), qint32(EditorOriginalFile));
    // Help texts: the caption, then characters, limit and requirement.
    struct Case { int entry; QString title, body; };
    const Case cases[] = {
        {31000 + 10, QStringLiteral("図面名"),
         QStringLiteral("※全角文字／半角英数字\n※20 文字以内 (半角文字は 2 つで 1 文字)\n※必須記入")},
        {31000 + 80, QStringLiteral("起点側測点"), QStringLiteral("※半角数字\n※7 文字以内\n※条件付必須記入")},
        {32000 + 20, QStringLiteral("オリジナルファイル名"), QStringLiteral("※半角英数字")},
        {32000 + 170, QStringLiteral("その他/予備"), QStringLiteral("※全角文字／半角英数字\n※任意記入")},
    };
    for (const Case& c : cases) {
        // c.entry is the address of a field's caption, offset 0, so adding RuleHelp reaches the
        // help text of the same field.
        const HelpText h = SplitHelpText(FieldRuleTable::Entry(c.entry + RuleHelp));
        EXPECT_EQ(h.title, c.title);
        EXPECT_EQ(h.body, c.body);
    }
    EXPECT_EQ(FieldRuleTable::Entry(32000 + 29), "0");
    EXPECT_EQ(FieldRuleTable::Entry(33000 + 89), "2234");
}

TEST(FieldRuleTable, HelpTextIsTitleNulBody)
{
    // Address 12000 + 20 + RuleHelp is the help of field 2, the name. Its title carries a group
    // prefix before the caption, unlike the drawing titles above.
    const HelpText h = SplitHelpText(FieldRuleTable::Entry(12000 + 20 + RuleHelp));
    EXPECT_EQ(h.title, QStringLiteral("施工計画書情報: 施工計画書名称"));
    EXPECT_EQ(h.body, QStringLiteral("※全角文字／半角英数字\n※127 文字以内 (半角文字は2つで1文字)\n※必須記入\n\n"
                                     "施工計画書の標題を記入します。"));
    const HelpText older = SplitHelpText(FieldRuleTable::Entry(2000 + 20 + RuleHelp));
    EXPECT_TRUE(older.body.startsWith(QStringLiteral("※全角文字／半角英数字\n※40 文字以内")));

    // Text without a NUL becomes the title as a whole. QString compares null and empty as equal,
    // so the body may be either.
    const HelpText noNul = SplitHelpText(QStringLiteral("タイトルだけ"));
    EXPECT_EQ(noNul.title, QStringLiteral("タイトルだけ"));
    EXPECT_EQ(noNul.body, QString());
}

TEST(FieldRuleTable, EditorKinds)
{
    struct Case { const char* kind; bool readOnly; };
    const Case cases[] = {
        {"-1", true}, {"abc", true}, {"", true},
        {"0", false}, {"1", false}, {"2", false}, {"&H80000001", false}, {"&H80002003", false},
    };
    // Text that is no number counts as read-only, and so does -1. The sign alone cannot decide it,
    // because &H80000001 is negative as a 32-bit value and is still editable.
    for (const Case& c : cases)
        EXPECT_EQ(EditorKindIsReadOnly(QString::fromUtf8(c.kind)), c.readOnly) << c.kind;
    // The editor codes read back as negative 32-bit numbers.
    EXPECT_LT(EditorDate, 0);
    // Both sides are cast so that the comparison is between signed values: 0x8000000B is
    // 2147483659 unsigned and -2147483637 as qint32.
    EXPECT_EQ(qint32(EditorNewLayers), qint32(0x8000000B));
    EXPECT_EQ(qint32(EditorMeetPhotoLinks), qint32(0x80002003));
}
