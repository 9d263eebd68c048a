/*
 * Supplies the version and header of the newer facility file; only code 7 gets header lines, and
 * the base builds the records.
 */
#include "CExportXMLFACILITY_03.h"

#include "mdlWriterFactory.h"

namespace ob {

QString CExportXMLFACILITY_03::DtdVersion() const
{
    return QStringLiteral("03");
}

QStringList CExportXMLFACILITY_03::HeaderLines() const
{
    if (standardType_ == 7)
        return MakeHeader(QStringLiteral("FCL03.DTD"), QStringLiteral("FACILITY.XSL"));
    return {};
}

OB_REGISTER_EXPORT_WRITER(CExportXMLFACILITY_03)

} // namespace ob
