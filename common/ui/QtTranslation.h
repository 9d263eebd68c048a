#pragma once
// The program speaks Japanese whatever the user's locale: dates and numbers
// that Qt formats, the descriptions of file types, and Qt's own texts (the
// standard file and folder dialogs, their buttons, the context menus of edit
// boxes). Every program calls this once at its start, before its first window.

#include "obcommon_ui_export.h"

namespace ob {

// Makes Japanese the default locale and loads Qt's Japanese translation into
// the running application. False when the translation is not installed (Qt's
// own texts then stay in English; the locale is Japanese all the same).
OBCOMMON_UI_EXPORT bool SetUpJapaneseUi();

// Takes the translation out again and puts the C locale back: a test that a
// program's start sets the Japanese texts up begins from a process without them.
OBCOMMON_UI_EXPORT void TakeDownJapaneseUi();

} // namespace ob
