#include "ElementNameTable.h"

namespace ob::verify {

QHash<int, QString> NameBlock(std::initializer_list<NameRun> runs)
{
    QHash<int, QString> table;
    for (const NameRun& run : runs) {
        int id = run.first;
        for (const char16_t* name : run.names)
            table.insert(id++, QString::fromUtf16(name));
    }
    return table;
}

QString ElementNameTable(int id)
{
    if (id >= 31001 && id <= 31262)
        return ElementNamesINDEX_C03(id);
    if (id >= 21001 && id <= 21201)
        return ElementNamesINDEX_C02(id);
    if (id >= 24001 && id <= 24094)
        return ElementNamesDRAWING02(id);
    if (id >= 10001 && id <= 10108)
        return ElementNamesPhotoValues(id);
    if (id >= 20501 && id <= 20595)
        return ElementNamesPHOTO01(id);
    if (id >= 20001 && id <= 20302)
        return ElementNamesPHOTO02(id);
    if (id >= 36001 && id <= 36122)
        return ElementNamesPHOTO03(id);
    if ((id >= 22001 && id <= 23063) || (id >= 25001 && id <= 25063))
        return ElementNamesRecords02(id);
    return ElementNamesReport(id);
}

} // namespace ob::verify
