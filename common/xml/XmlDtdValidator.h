#pragma once
// Validates a document in-process against one of our own DTD files (xmllint
// cannot: it reads shift_jis with the wrong table). Nothing else is loaded.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "obcommon_export.h"

namespace ob::xml {

struct OBCOMMON_EXPORT DtdValidation {
    bool valid = false;
    QStringList errors; // "line N: message"
    // The DTD itself could not be read (missing or no DTD): nothing was judged.
    bool dtdUnreadable = false;
};

OBCOMMON_EXPORT DtdValidation ValidateAgainstDtd(const QByteArray& document, const QString& dtdPath);
OBCOMMON_EXPORT DtdValidation ValidateFileAgainstDtd(const QString& documentPath, const QString& dtdPath);

} // namespace ob::xml
