#pragma once
// What the user reads of a management file that is not well formed: the
// parser's reason in the user's words, and the one sentence every program
// shows for such a file.

#include <QString>

#include "obcommon_export.h"

namespace ob::xml {

// The parser's reason for a file that is not well formed, in Japanese and
// without the line the parser writes into some of its reasons (the caller
// names the line once). A reason that is already the system's own (an
// undecodable byte, a FIFO under the name, a declared entity, a sentence
// this function gave) is kept as it is; one the table does not know reads
// as a fault of the XML's form.
OBCOMMON_EXPORT QString XmlReasonText(const QString& reason);

} // namespace ob::xml

namespace ob {

// The finding or warning for an XML file that cannot be read: the parser's
// reason in Japanese (as XmlReasonText words it), after the line it stopped
// at when there is one (a FIFO or a folder under the name has none). Every
// program words an unreadable file through here, so that the wizards, the
// imports and both checks read alike. With a path, the file is named on a
// line of its own; without, the finding belongs to a file the reader
// already names.
OBCOMMON_EXPORT QString UnreadableXmlText(int line, const QString& reason, const QString& path = {});

} // namespace ob
