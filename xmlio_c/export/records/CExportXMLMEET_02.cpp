/*
 * Supplies the older register's header, which names a DTD but no style sheet and is limited to
 * older index editions.
 */
#include "CExportXMLMEET_02.h"

#include "mdlWriterFactory.h"
#include "project/GuidelineEditions.h"

namespace ob {

QStringList CExportXMLMEET_02::HeaderLines() const
{
    if (GuidelineEditions::IsOlderIndexEdition(standardType_))
        return MakeHeader(QStringLiteral("MEET02.DTD"), QString());
    return {};
}

OB_REGISTER_EXPORT_WRITER(CExportXMLMEET_02)

} // namespace ob
