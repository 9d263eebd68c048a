#pragma once
// The program's start: the services its windows answer through, then the
// wizard on the index file named by the command line.

#include <QStringList>

#include <memory>

namespace ob::verify {

class frmCheckXMLWis;

// The arguments after the program's name and Qt's own, joined by one blank,
// as the whole command line the wizard takes.
QString CommandLineOf(const QStringList& arguments);

// Sets up the Japanese texts, installs the Qt prompt, chooser and
// disk-change services (unless a caller, such as a test, installed its own:
// installServices false) and shows the wizard.
std::unique_ptr<frmCheckXMLWis> StartVerify(const QStringList& arguments, bool installServices = true);

} // namespace ob::verify
