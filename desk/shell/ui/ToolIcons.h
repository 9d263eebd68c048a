#pragma once
// The pictures of the tools, the folder tree and the window, drawn here.

#include <QIcon>
#include <QString>

namespace ob {

// The picture of a tool key; a null icon for tools without one.
QIcon ToolIcon(const QString& key);
// Tree pictures: "koji", "close", "open", "docclose", "docopen".
QIcon TreeIcon(const QString& key);
// The window's icon ("FORM") and the hint icon ("HELP").
QIcon FormIcon();
QIcon HelpIcon();

} // namespace ob
