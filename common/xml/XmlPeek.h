#pragma once
// A few values of a management file without loading it: the stream stops as
// soon as they are known, so a file of any size costs the same little memory
// and time, and a file whose later part is damaged still gives them.

#include <QString>
#include <QStringList>

#include "XmlReader.h"
#include "obcommon_export.h"

namespace ob::xml {

// The value of the root element's first attribute whose name equals name
// without regard to case; empty when the file cannot be read up to the end
// of the root's start tag, declares an entity before it, or the root has no
// such attribute. Nothing after that tag is read.
OBCOMMON_EXPORT QString ReadRootAttribute(const QString& path, const QString& name);

// A document of the root element (name, attributes, line) and, for each path
// of element names below the root ("工事件名等/工事名称"), the element a look-up
// of the first child of each name would find in the whole file, with
// everything inside it; elements on no path are left out. Reading ends as
// soon as every path is settled, so the result fails (reason and line as
// LoadXmlFile gives them) only when the file breaks before that.
// *rootHasElements, when given, tells whether the root has any child element.
OBCOMMON_EXPORT ParseResult LoadXmlElements(const QString& path, const QStringList& paths,
                                            bool* rootHasElements = nullptr);

} // namespace ob::xml
