#pragma once
// The document type declaration of a whole, well-formed XML file, found
// without building its tree: the edition of a deliverable's management file is
// told by its declaration alone, and a photo file can hold tens of thousands
// of records. The file is read as a stream, in the little memory of the other
// streaming reads.

#include <QString>

#include "obcommon_export.h"

namespace ob::xml {

struct OBCOMMON_EXPORT DoctypeRead {
    bool wellFormed = false; // the file was read and parses as a whole
    bool declared = false;   // it has a document type declaration
    QString name;            // the declared root name
    QString publicId;        // null when the declaration has none
    QString systemId;        // null when the declaration has none
    QString reason;          // why the read stopped, when it is not well formed
    int line = 0;            // and where (0 when no line is known)
};

// The same verdict and declaration as LoadXmlFile followed by
// Document::doctype(), with the same parser options.
OBCOMMON_EXPORT DoctypeRead ReadDoctype(const QString& path);

} // namespace ob::xml
