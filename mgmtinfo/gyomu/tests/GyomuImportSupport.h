// A design-services project (IndexC 0, IndexD 4) in the temporary
// installation, with the import code databases and the design-field and
// keyword rows of GyomuPickerFixture.h, opened in the data layer.
#pragma once

#include <QString>

#include "GyomuPickerFixture.h"
#include "KojiTestSupport.h"
#include "RegistrationTestSupport.h"
#include "koji/mdlOB1DB.h"

namespace gyomutest {

// False when the project does not open.
inline bool openDesignProject(const QString& parent)
{
    kojitest::makeImportCodeDatabases();
    {
        ob::sql::Database tecris;
        tecris.open(ob::CodeDatabasePath(ob::CodeDatabase::Tecris));
        for (const QString& row : tecrisRows())
            tecris.exec(row);
    }
    ob::mgmtinfo::mdlOB1DB::InitializeDataLayer();
    const QString folder = kojitest::makeProject(parent, 0);
    kojitest::setGuideline(folder + "/index.dt", 0, 4);
    return ob::mgmtinfo::mdlOB1DB::OpenProjectDatabase(folder + "/index.dt");
}

} // namespace gyomutest
