#pragma once
// The rules every list editor shares: which buttons a list of n rows with the
// row at position p selected (1-based, 0 for none) enables, and which key
// runs which command. The rows themselves live in the dialog's list until OK.

#include <Qt>

namespace ob {

struct ListButtonState {
    bool add = true;
    bool edit = false;
    bool remove = false;
    bool up = false;
    bool down = false;
};

ListButtonState ListButtons(int n, int p);

enum class ListKeyCommand { None, Add, Edit, Delete, Up, Down, Help };

// Insert, Enter/F2, Delete and F1 act without a modifier; Up and Down only
// with one (Shift, Ctrl or Alt), so that the plain arrows keep moving the
// selection.
ListKeyCommand ListKeyAction(int key, Qt::KeyboardModifiers modifiers);

// Whether the command may run now under the button rule.
bool ListCommandEnabled(ListKeyCommand command, const ListButtonState& state);

} // namespace ob
