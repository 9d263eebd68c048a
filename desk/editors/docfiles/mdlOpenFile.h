#pragma once
// Opens a document with the program the user registered for its extension,
// else with the desktop's handler.

#include <QString>

namespace ob::mdlOpenFile {

// False, silently, when path is not an existing file. The registered program
// is started with the document as its one argument, in the document's folder,
// and only when it is an executable file; otherwise (or when it cannot be
// started) the desktop's handler opens the document, and its failure is
// shown with the shell's error text. True when something was started.
bool OpenFile(const QString& path);

} // namespace ob::mdlOpenFile
