#pragma once
// libxml2 plumbing shared by the reader and the DTD validator (not part of
// the public XML API).

#include <QByteArray>
#include <QString>

#include <memory>

#include <libxml/tree.h>

#include "XmlDom.h"

namespace ob::xml {

int SafeParseOptions();
// A parsed libxml2 document (caller frees) or nullptr with reason and position.
xmlDocPtr ParseLibxml(const QByteArray& bytes, const QString& url, QString* reason, int* line, int* column);
std::unique_ptr<Document> ConvertLibxml(xmlDocPtr doc);

} // namespace ob::xml
