#include "ListEditorRules.h"

namespace ob {

ListButtonState ListButtons(int n, int p)
{
    ListButtonState s;
    s.add = true;
    s.edit = p > 0;
    s.remove = n > 0;
    s.up = n > 1 && p > 1;
    s.down = n > 1 && p > 0 && p < n;
    return s;
}

ListKeyCommand ListKeyAction(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool plain = mods == Qt::NoModifier;
    switch (key) {
    case Qt::Key_Insert:
        return plain ? ListKeyCommand::Add : ListKeyCommand::None;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        return plain ? ListKeyCommand::Edit : ListKeyCommand::None;
    case Qt::Key_Delete:
        return plain ? ListKeyCommand::Delete : ListKeyCommand::None;
    case Qt::Key_Up:
        return plain ? ListKeyCommand::None : ListKeyCommand::Up;
    case Qt::Key_Down:
        return plain ? ListKeyCommand::None : ListKeyCommand::Down;
    case Qt::Key_F1:
        return plain ? ListKeyCommand::Help : ListKeyCommand::None;
    default:
        return ListKeyCommand::None;
    }
}

bool ListCommandEnabled(ListKeyCommand command, const ListButtonState& state)
{
    switch (command) {
    case ListKeyCommand::Add:
        return state.add;
    case ListKeyCommand::Edit:
        return state.edit;
    case ListKeyCommand::Delete:
        return state.remove;
    case ListKeyCommand::Up:
        return state.up;
    case ListKeyCommand::Down:
        return state.down;
    case ListKeyCommand::Help:
        return true;
    case ListKeyCommand::None:
        return false;
    }
    return false;
}

} // namespace ob
