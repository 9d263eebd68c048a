#include "ListEditorRows.h"

#include "RuntimeErrors.h"
#include "mdlDBAccess.h"
#include "project/DbErrors.h"
#include "sql/Sqlite.h"

namespace ob {

bool SaveInProjectTransaction(const std::function<void()>& write)
{
    if (!mdlDBAccess::ProjectDatabase()) {
        ShowRuntimeError(NotInitializedError());
        return false;
    }
    if (!mdlDBAccess::BeginTrans())
        return false;
    try {
        write();
    } catch (const sql::SqlError& e) {
        mdlDBAccess::RollbackTrans();
        ShowRuntimeError(DatabaseError(e));
        return false;
    } catch (const RuntimeErrorException& e) {
        mdlDBAccess::RollbackTrans();
        ShowRuntimeError(e.error());
        return false;
    }
    return mdlDBAccess::CommitTrans();
}

} // namespace ob
