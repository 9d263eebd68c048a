/*
 * Supplies the newer register's header: codes 6 and 7 share the DTD but name different style
 * sheets, and others get none.
 */
#include "CExportXMLMEET_03.h"

#include "mdlWriterFactory.h"

namespace ob {

QStringList CExportXMLMEET_03::HeaderLines() const
{
    if (standardType_ == 6)
        return MakeHeader(QStringLiteral("MEET03.DTD"), QStringLiteral("MEET_03.XSL"));
    if (standardType_ == 7)
        return MakeHeader(QStringLiteral("MEET03.DTD"), QStringLiteral("MEET.XSL"));
    return {};
}

OB_REGISTER_EXPORT_WRITER(CExportXMLMEET_03)

} // namespace ob
