#pragma once
// Tools of the main window that open an editor window: each stays disabled
// while no window of its form is registered, so no user meets a dead command.

#include <QString>

namespace ob {

// The form a tool opens; empty for tools without one.
QString EditorFormOfTool(const QString& toolKey);
// False only for a tool whose form has no registered window.
bool ToolWindowAvailable(const QString& toolKey);

} // namespace ob
