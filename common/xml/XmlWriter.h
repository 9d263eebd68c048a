#pragma once
// The serialiser of the management files: CP932, CR LF, one blank of
// indentation per level below the root, an element with a single text child on
// one line. It escapes & < > in text and & < " in attribute values, drops
// control characters other than TAB, CR and LF (DEL too: XML lets it
// through, but no management file may hold it), and writes comments (the
// source-path comments of a data-check export) %-escaped, so that every file
// it writes is well formed.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "XmlDom.h"
#include "obcommon_export.h"

namespace ob::xml {

// The declaration line every management file begins with.
inline const QString kXmlDeclarationLine = QStringLiteral("<?xml version=\"1.0\" encoding=\"shift_jis\" ?>");

// What becomes of U+007F in values. A deliverable never holds it; the data
// check's own copy of the management files keeps it, so that the check
// reports the value that holds it instead of passing what the export drops.
enum class DeleteCharacter { Drop, Keep };

// Appends node and everything below it to out.
OBCOMMON_EXPORT void WriteNode(const Node& node, QByteArray& out);

// The header lines (each followed by CR LF) and then the serialised document.
OBCOMMON_EXPORT QByteArray SerializeDocument(const Node& document, const QStringList& headerLines = {},
                                             DeleteCharacter del = DeleteCharacter::Drop);
// The same into out, replacing its content; out keeps its allocation, so a
// document serialised again costs no new buffer.
OBCOMMON_EXPORT void SerializeDocument(const Node& document, const QStringList& headerLines, QByteArray& out,
                                       DeleteCharacter del = DeleteCharacter::Drop);

// Writes the file through a temporary file that replaces path only when every
// byte was written. False, with the reason in *error, when there is no
// document or the file cannot be opened, written or committed.
OBCOMMON_EXPORT bool SaveDocument(const Node* document, const QString& path, const QStringList& headerLines = {},
                                  QString* error = nullptr, DeleteCharacter del = DeleteCharacter::Drop);

} // namespace ob::xml
