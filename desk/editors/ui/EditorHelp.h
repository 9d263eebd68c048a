#pragma once
// Help topics of the editor dialogs. The program ships no help file yet, so a
// topic opens nothing; the dialogs call this so that one place turns help on.

namespace ob {

void ShowHelpContext(int context);
// The topic last asked for (0 before any), for tests.
int LastHelpContext();

} // namespace ob
