// The list editors' button rule and keys.

#include <gtest/gtest.h>

#include "ListEditorRules.h"

using namespace ob;

TEST(ListEditorRules, ButtonsForEveryCountAndPosition)
{
    struct Case {
        int n, p;
        bool edit, remove, up, down;
    };
    const Case cases[] = {
        {0, 0, false, false, false, false},
        {1, 0, false, true, false, false}, {1, 1, true, true, false, false},
        {3, 0, false, true, false, false}, {3, 1, true, true, false, true},
        {3, 2, true, true, true, true},    {3, 3, true, true, true, false},
    };
    for (const Case& c : cases) {
        const ListButtonState s = ListButtons(c.n, c.p);
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " p=" << c.p);
        EXPECT_TRUE(s.add);
        EXPECT_EQ(s.edit, c.edit);
        EXPECT_EQ(s.remove, c.remove);
        EXPECT_EQ(s.up, c.up);
        EXPECT_EQ(s.down, c.down);
    }
}

TEST(ListEditorRules, KeysNeedTheirModifierState)
{
    EXPECT_EQ(ListKeyAction(Qt::Key_Insert, Qt::NoModifier), ListKeyCommand::Add);
    EXPECT_EQ(ListKeyAction(Qt::Key_Insert, Qt::ShiftModifier), ListKeyCommand::None);
    EXPECT_EQ(ListKeyAction(Qt::Key_Return, Qt::NoModifier), ListKeyCommand::Edit);
    EXPECT_EQ(ListKeyAction(Qt::Key_Enter, Qt::KeypadModifier), ListKeyCommand::Edit);
    EXPECT_EQ(ListKeyAction(Qt::Key_F2, Qt::NoModifier), ListKeyCommand::Edit);
    EXPECT_EQ(ListKeyAction(Qt::Key_Delete, Qt::NoModifier), ListKeyCommand::Delete);
    EXPECT_EQ(ListKeyAction(Qt::Key_Delete, Qt::ControlModifier), ListKeyCommand::None);
    EXPECT_EQ(ListKeyAction(Qt::Key_Up, Qt::NoModifier), ListKeyCommand::None);
    for (Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        EXPECT_EQ(ListKeyAction(Qt::Key_Up, m), ListKeyCommand::Up);
        EXPECT_EQ(ListKeyAction(Qt::Key_Down, m), ListKeyCommand::Down);
    }
    EXPECT_EQ(ListKeyAction(Qt::Key_F1, Qt::NoModifier), ListKeyCommand::Help);
    EXPECT_EQ(ListKeyAction(Qt::Key_A, Qt::NoModifier), ListKeyCommand::None);

    const ListButtonState first = ListButtons(3, 1);
    EXPECT_FALSE(ListCommandEnabled(ListKeyCommand::Up, first));
    EXPECT_TRUE(ListCommandEnabled(ListKeyCommand::Down, first));
}
