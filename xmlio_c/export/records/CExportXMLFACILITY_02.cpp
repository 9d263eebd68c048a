#include "CExportXMLFACILITY_02.h"

#include "mdlWriterFactory.h"

namespace ob {

// The telecommunications edition of 2003 numbers its facility file "01"; the
// older writer serves no other edition that has a facility file.
QString CExportXMLFACILITY_02::DtdVersion() const
{
    return standardType_ == 2 ? QStringLiteral("01") : QStringLiteral("02");
}

QStringList CExportXMLFACILITY_02::HeaderLines() const
{
    if (standardType_ == 2)
        return MakeHeader(QStringLiteral("FCL01.DTD"), QString());
    return {};
}

OB_REGISTER_EXPORT_WRITER(CExportXMLFACILITY_02)

} // namespace ob
