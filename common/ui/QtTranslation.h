#pragma once
// The program speaks Japanese whatever the user's locale: dates and numbers
// that Qt formats, the sizes, dates and types in the file dialogs, the
// descriptions of file types, and Qt's own texts (the standard file and
// folder dialogs, their buttons, the context menus of edit boxes). Every
// program calls PrepareJapaneseLocale first thing, before its application
// object, and SetUpJapaneseUi once that object exists, before its first window.

#include "obcommon_ui_export.h"

namespace ob {

// Qt's file dialogs format sizes and dates with the system locale, which Qt
// reads from the locale variables once, while the application object is made,
// and which QLocale::setDefault does not reach. This makes those variables
// Japanese for that one reading; SetUpJapaneseUi puts the user's own back, so
// that the C library and the programs this one starts keep them.
OBCOMMON_UI_EXPORT void PrepareJapaneseLocale();

// Makes Japanese the default locale and loads Qt's Japanese translation into
// the running application, with our own Japanese for the few texts Qt's
// catalogue lacks (the file dialog's "Folder" among them). False when Qt's
// translation is not installed (Qt's own texts then stay in English; the
// locale is Japanese all the same).
OBCOMMON_UI_EXPORT bool SetUpJapaneseUi();

// Takes the translation out again and puts the C locale back: a test that a
// program's start sets the Japanese texts up begins from a process without them.
OBCOMMON_UI_EXPORT void TakeDownJapaneseUi();

} // namespace ob
