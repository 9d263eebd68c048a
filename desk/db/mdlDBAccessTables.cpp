// Table access by table code and the transaction depth of the project connection.
#include "mdlDBAccess.h"

#include "project/DbErrors.h"
#include "mdlDBAccessState.h"

namespace ob::mdlDBAccess {

using detail::S;

namespace {

sql::Database& ProjectOrThrow()
{
    if (!S().project)
        throw RuntimeErrorException(NotInitializedError());
    return *S().project;
}

} // namespace

std::optional<sql::Statement> OpenTable(int tableCode, const QString& columns, const QString& where,
                                        const QString& order, const QVariantList& params)
{
    if (!IsProjectTableCode(tableCode))
        return std::nullopt;
    return ProjectTables::OpenTable(ProjectOrThrow(), tableCode, columns, where, order, params);
}

void DeleteRows(int tableCode, const QString& where, const QVariantList& params)
{
    if (!IsProjectTableCode(tableCode) || tableCode == tcOTHRS_SUBFOLDER)
        return;
    ProjectTables::DeleteRows(ProjectOrThrow(), tableCode, where, params);
}

bool BeginTrans()
{
    auto& s = S();
    if (!s.project)
        return false;
    try {
        s.project->execScript(QStringLiteral("SAVEPOINT ") + detail::LevelName(s.depth + 1));
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        return false;
    }
    ++s.depth;
    return true;
}

bool CommitTrans()
{
    auto& s = S();
    if (!s.project || s.depth <= 0)
        return false;
    try {
        s.project->execScript(QStringLiteral("RELEASE ") + detail::LevelName(s.depth));
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        return false;
    }
    --s.depth;
    return true;
}

bool RollbackTrans()
{
    auto& s = S();
    if (!s.project || s.depth <= 0)
        return false;
    const QString name = detail::LevelName(s.depth);
    try {
        s.project->execScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name));
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        return false;
    }
    --s.depth;
    return true;
}

int TransactionDepth()
{
    return S().depth;
}

} // namespace ob::mdlDBAccess
