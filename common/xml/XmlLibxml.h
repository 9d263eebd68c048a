#pragma once
// libxml2 plumbing shared by the stream, the reader and the DTD validator
// (not part of the public XML API).

#include <QByteArray>
#include <QString>

#include <memory>

#include <libxml/tree.h>

#include "XmlDom.h"

namespace ob::xml {

int SafeParseOptions();
// A parsed libxml2 document (caller frees) or nullptr with reason and position.
xmlDocPtr ParseLibxml(const QByteArray& bytes, const QString& url, QString* reason, int* line, int* column);
// A text of libxml2 (UTF-8) as a string holding exactly its characters.
QString StringFromXml(const xmlChar* s);

} // namespace ob::xml
