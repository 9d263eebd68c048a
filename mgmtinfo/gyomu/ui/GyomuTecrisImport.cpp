#include "GyomuTecrisImport.h"

#include "RegistrationImport.h"
#include "koji/mdlOB1DB.h"

namespace ob::mgmtinfo {

bool ReadGyomuRegistrationFile(QWidget* owner, GyomuEdition edition, bool corins, const GyomuConvert& convert,
                               GyomuImportTarget& target, QString* notes, GyomuAreaTaken* area)
{
    if (area)
        *area = {};
    GyomuImport import;
    RegistrationOffers offers;
    offers.rows = &GyomuImportRows();
    offers.corins = [&import](const CorinsFile& file) {
        import = GyomuCorinsImport(file);
        return import.offer;
    };
    offers.tecris = [&import, edition](const TecrisFile& file) {
        // The handle opens the code database read-only on first use and keeps
        // it, as the editor's pickers do.
        import = GyomuTecrisImport(file, edition, mdlOB1DB::CodeDbHandle(mdlOB1DB::CodeDb::Tecris));
        return import.offer;
    };
    const auto ticked = RunRegistrationImport(owner, corins, offers);
    if (!ticked)
        return false;
    ApplyGyomuImport(import, edition, *ticked, convert, target, notes);
    if (area)
        for (const TickedRow& row : *ticked) {
            if (row.row != 5)
                continue;
            // A code that is not five digits is told as that alone, not
            // also as a code without a name or an unlisted one.
            if (!import.areaCode.isEmpty() && !IsFiveDigitAddressCode(import.areaCode)) {
                area->odd = import.areaCode;
            } else {
                area->nameless = import.namelessAreaCode;
                area->changed = import.namelessAreaChanged;
            }
        }
    return true;
}

} // namespace ob::mgmtinfo
