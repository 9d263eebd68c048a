#pragma once
// Which checker class serves a guideline code, and the making of it. Each
// checker class enters itself in the checker table with OB_REGISTER_CHECKER in
// its own source file; a class not in the table gives no checker, and the
// driver skips its step without a finding.

#include <QString>

#include <functional>
#include <memory>

#include "check/CCheckXMLBase.h"

namespace ob {

QString IndexCheckerClass(int indexC);
QString DrawingCheckerClass(int drawingCode);
QString MeetCheckerClass(int indexC);
QString PlanCheckerClass(int indexC);
QString OthrsCheckerClass(int indexC);
QString FacilityCheckerClass(int indexC);

using CheckerCreator = std::function<std::unique_ptr<CCheckXMLBase>()>;
void RegisterChecker(const QString& className, CheckerCreator creator);

// Makes a checker by class name. Tests replace it to drive a run with scripted
// checkers; an empty function restores the built-in table.
using CheckerMaker = std::function<std::unique_ptr<CCheckXMLBase>(const QString& className)>;
void SetCheckerMaker(CheckerMaker maker);
std::unique_ptr<CCheckXMLBase> MakeChecker(const QString& className);

} // namespace ob

// In a checker's source file, at namespace scope:
//   OB_REGISTER_CHECKER(CCheckXMLINDEXC_03)
#define OB_REGISTER_CHECKER(Class)                                                            \
    namespace {                                                                               \
    [[maybe_unused]] const bool obCheckerRegistered_##Class = (::ob::RegisterChecker(        \
        QStringLiteral(#Class),                                                               \
        []() -> std::unique_ptr<::ob::CCheckXMLBase> { return std::make_unique<Class>(); }), \
        true);                                                                                \
    }
