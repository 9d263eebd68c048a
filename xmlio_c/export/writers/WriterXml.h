#pragma once
// Building the management-file documents on the element builder of
// common/xml. Values pass through the management-file text conversion where
// the layout says "converted"; Null columns arrive here as empty texts.

#include <QString>
#include <QStringList>

#include <memory>

#include "ExportErrorLogs.h"
#include "xml/XmlElements.h"

namespace ob::writers {

using xml::Node;

// The value as written into a management file (mdlStringConv.ConvertXMLText).
// A character Shift_JIS cannot carry becomes 〓 there, and a character the
// conversion table gives nothing for (an IBM extension such as 髙) is taken
// out; the value is noted for TellUnwritableCharacters, on this thread,
// while an UnwritableCharacters scope stands.
QString Conv(const QString& value);

// The values of one document being built: what Conv noted on this thread
// from the scope's start is forgotten at its end, whichever way the build
// ends.
class UnwritableCharacters {
public:
    UnwritableCharacters();
    ~UnwritableCharacters();
    UnwritableCharacters(const UnwritableCharacters&) = delete;
    UnwritableCharacters& operator=(const UnwritableCharacters&) = delete;
};

// A finding for each element of document whose value holds a character that
// Shift_JIS cannot carry and is written as 〓: one the conversion replaced
// (noted by Conv) or one still in the text, which the file's encoder
// replaces. The element is named with fileName, each character by its
// name and code point, each element once. A 〓 the value itself holds is
// a character of the code page and is not told. The characters the
// conversion took out are told the same way, by element, in a finding of
// their own; a value taken out whole has no text to find its element by and
// is told by its file. The findings are character findings
// (AddCharacterFinding).
void TellUnwritableCharacters(const xml::Node& document, const QString& fileName, CErrorLogs& logs);

// The element builder of common/xml, named here for the writers.
using xml::AddEach;
using xml::AddOptional;
using xml::AddText;
using xml::AddTextWithComment;
using xml::Append;
using xml::AppendIfHasChild;
using xml::NewElement;

// How the ソフトウェア情報 of an older-edition file treats an empty value: the
// index file writes every element; the others leave empty ones out and drop
// a group left without any.
enum class EmptyValues { Written, LeftOut };

// ソフトウェア情報: this software's name, the given version text, the maker,
// its contact and the component's revision.
Node* AppendSoftwareInfo(Node* parent, const QString& version, EmptyValues empty);

} // namespace ob::writers
