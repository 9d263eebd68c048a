#include "GyomuTecrisImport.h"

#include <QDir>

#include "RegistrationImport.h"
#include "koji/mdlOB1DB.h"

namespace ob::mgmtinfo {

bool ReadGyomuRegistrationFile(QWidget* owner, GyomuEdition edition, bool corins, const GyomuConvert& convert,
                               GyomuImportTarget& target)
{
    GyomuImport import;
    RegistrationOffers offers;
    offers.rows = &GyomuImportRows();
    offers.corins = [&import](const CorinsFile& file) {
        import = GyomuCorinsImport(file);
        return import.offer;
    };
    offers.tecris = [&import, edition](const TecrisFile& file) {
        using mdlOB1DB::CodeDb;
        // Opened read-only on first use and kept, as the editor's pickers do.
        if (!mdlOB1DB::CodeDbHandle(CodeDb::Tecris))
            mdlOB1DB::OpenCodeDb(CodeDb::Tecris, true);
        import = GyomuTecrisImport(file, edition, mdlOB1DB::CodeDbHandle(CodeDb::Tecris));
        return import.offer;
    };
    const auto ticked = RunRegistrationImport(owner, corins, offers, QDir::homePath());
    if (!ticked)
        return false;
    ApplyGyomuImport(import, edition, *ticked, convert, target);
    return true;
}

} // namespace ob::mgmtinfo
