#pragma once
// What the main program sets up in its process before anything else: its
// name (settings, the single-instance server), the Japanese texts of its
// windows, whatever the user's locale, and text boxes that refuse control
// characters.

namespace ob {

void PrepareDeskProcess();

} // namespace ob
