#pragma once
// The tool keys of the main window: one entry per command of the menu bar,
// toolbar and pop-up menus, with its caption, tooltip, the menu that holds it,
// and whether this build can run it yet.

#include <QString>
#include <QStringList>

#include <vector>

namespace ob {

struct ToolKeyInfo {
    QString key;
    QString caption;   // menu caption with its access key
    QString tooltip;   // toolbar tooltip; empty for tools without a button
    QString menu;      // the MENU_* header or sub-menu key that holds it; empty: no menu
    bool toolbar = false;
    bool checkable = false;
    bool built = true; // false: its subsystem is not part of this build, so it stays disabled
};

// Every tool key, in menu order.
const std::vector<ToolKeyInfo>& ToolKeyTable();
const ToolKeyInfo* FindToolKey(const QString& key);

// Menu headers of the menu bar, left to right.
QStringList MenuHeaderKeys();
// The sub-menu headers (inside a MENU_* header).
QStringList SubMenuKeys();
// The pop-up menus and their contents; an empty text is a separator.
QStringList PopupMenuKeys();
QStringList PopupMenuContents(const QString& popupKey);
// The toolbar's buttons, left to right; an empty text is a separator.
QStringList ToolbarKeys();

// The tools that UpdateCommandStates switches with the open project.
const QStringList& ProjectCommandKeys();

// The editing tools that get their shortcut while a menu of the bar is open
// and lose it while a pop-up menu is open, with that shortcut.
struct EditShortcut {
    QString key;
    QString shortcut; // portable text form ("Ctrl+K", "Del")
};
const std::vector<EditShortcut>& EditShortcuts();

} // namespace ob
