#pragma once
// What the main program sets up in its process before anything else: its
// name (settings, the single-instance server) and the Japanese texts of its
// windows, whatever the user's locale.

namespace ob {

void PrepareDeskProcess();

} // namespace ob
