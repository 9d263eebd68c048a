#include "CExportXMLMEET_02.h"

#include "mdlWriterFactory.h"

namespace ob {

QStringList CExportXMLMEET_02::HeaderLines() const
{
    if (standardType_ == 1 || standardType_ == 2)
        return MakeHeader(QStringLiteral("MEET02.DTD"), QString());
    return {};
}

OB_REGISTER_EXPORT_WRITER(CExportXMLMEET_02)

} // namespace ob
