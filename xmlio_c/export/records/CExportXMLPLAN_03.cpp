/*
 * Supplies the version and header of the newer PLAN.XML: codes 6 and 7 share the DTD but name
 * different stylesheets, and other codes get no header lines.
 */
#include "CExportXMLPLAN_03.h"

#include "mdlWriterFactory.h"

namespace ob {

QString CExportXMLPLAN_03::DtdVersion() const
{
    return QStringLiteral("03");
}

QStringList CExportXMLPLAN_03::HeaderLines() const
{
    if (standardType_ == 6)
        return MakeHeader(QStringLiteral("PLAN03.DTD"), QStringLiteral("PLAN_03.XSL"));
    if (standardType_ == 7)
        return MakeHeader(QStringLiteral("PLAN03.DTD"), QStringLiteral("PLAN.XSL"));
    return {};
}

OB_REGISTER_EXPORT_WRITER(CExportXMLPLAN_03)

} // namespace ob
