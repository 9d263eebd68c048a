#pragma once
// Enters the document-file editor windows into the editor-window registry.

namespace ob {

void RegisterDocumentFileEditors();

} // namespace ob
