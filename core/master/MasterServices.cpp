/*
 * Passes messages from the master-database code to the shared message and run-time error boxes,
 * supplying the product title and, for an SqlError, the conversion through DatabaseError.
 */
#include "master/MasterServices.h"

#include "project/DbErrors.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "mdlAppCommon.h"

namespace ob::master {

void ShowWarning(const QString& text)
{
    MsgBox(text, vbExclamation, Title());
}

void ShowError(int number, const QString& description)
{
    RuntimeError error;
    error.number = number;
    error.description = description;
    error.source = Title();
    ShowRuntimeError(error);
}

void ShowDatabaseError(const sql::SqlError& error)
{
    ShowRuntimeError(DatabaseError(error));
}

} // namespace ob::master
