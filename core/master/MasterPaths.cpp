/*
 * Builds the full paths of the database files from two roots: UserDataFile for the three files
 * under Data, AppPath for the code databases. The paths are returned without a check here that the
 * file exists, so a caller has to test for it before opening.
 */
#include "master/MasterPaths.h"

#include "mdlAppCommon.h"
#include "mdlAppDataFolder.h"

namespace ob {

QString MasterDatabasePath()
{
    return UserDataFile(QStringLiteral("Data/KojiInfo.dat"));
}

QString SoftInfoDatabasePath()
{
    return UserDataFile(QStringLiteral("Data/SoftInfo.dat"));
}

QString DsgnInfoDatabasePath()
{
    return UserDataFile(QStringLiteral("Data/DsgnInfo.dat"));
}

QString CodeDatabaseFileName(CodeDatabase which)
{
    switch (which) {
    case CodeDatabase::Corins: return QStringLiteral("Corins.dat");
    case CodeDatabase::Tecris: return QStringLiteral("Tecris.dat");
    case CodeDatabase::Address: return QStringLiteral("Address.dat");
    case CodeDatabase::Order: return QStringLiteral("Order.dat");
    case CodeDatabase::Order3: return QStringLiteral("Order3.dat");
    case CodeDatabase::Drawing: return QStringLiteral("Drawing.dat");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

QString CodeDatabasePath(CodeDatabase which)
{
    return AppPath() + u'/' + CodeDatabaseFileName(which);
}

} // namespace ob
