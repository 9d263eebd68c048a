/*
 * Supplies the version and header of the older PLAN.XML; codes outside the older index edition get
 * no header lines.
 */
#include "CExportXMLPLAN_02.h"

#include "mdlWriterFactory.h"
#include "project/GuidelineEditions.h"

namespace ob {

QString CExportXMLPLAN_02::DtdVersion() const
{
    return QStringLiteral("02");
}

QStringList CExportXMLPLAN_02::HeaderLines() const
{
    if (GuidelineEditions::IsOlderIndexEdition(standardType_))
        return MakeHeader(QStringLiteral("PLAN02.DTD"), QString());
    return {};
}

OB_REGISTER_EXPORT_WRITER(CExportXMLPLAN_02)

} // namespace ob
