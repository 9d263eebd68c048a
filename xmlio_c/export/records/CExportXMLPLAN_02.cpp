#include "CExportXMLPLAN_02.h"

#include "mdlWriterFactory.h"

namespace ob {

QString CExportXMLPLAN_02::DtdVersion() const
{
    return QStringLiteral("02");
}

QStringList CExportXMLPLAN_02::HeaderLines() const
{
    if (standardType_ == 1 || standardType_ == 2)
        return MakeHeader(QStringLiteral("PLAN02.DTD"), QString());
    return {};
}

OB_REGISTER_EXPORT_WRITER(CExportXMLPLAN_02)

} // namespace ob
