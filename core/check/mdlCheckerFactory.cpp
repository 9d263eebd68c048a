/*
 * Chooses a checker class name from a guideline or drawing code and makes the checker that goes by
 * that name. The selectors give back text alone, so a name can be chosen for which no checker is
 * registered. Making one asks the replacement maker first and the registered table otherwise; both
 * are statics shared by the whole process.
 */
#include "check/mdlCheckerFactory.h"

#include <QHash>

namespace ob {

QString IndexCheckerClass(int indexC)
{
    return indexC == 6 || indexC == 7 ? QStringLiteral("CCheckXMLINDEXC_03") : QStringLiteral("CCheckXMLINDEXC_02");
}

QString DrawingCheckerClass(int drawingCode)
{
    return drawingCode == 5 || drawingCode == 6 ? QStringLiteral("CCheckXMLDRAWING_03")
                                                : QStringLiteral("CCheckXMLDRAWING_02");
}

static QString olderOrNewer(int indexC, const char* base)
{
    return QLatin1String(base) + (indexC == 6 || indexC == 7 ? QStringLiteral("_03") : QStringLiteral("_02"));
}

QString MeetCheckerClass(int indexC) { return olderOrNewer(indexC, "CCheckXMLMEET"); }
QString PlanCheckerClass(int indexC) { return olderOrNewer(indexC, "CCheckXMLPLAN"); }
QString OthrsCheckerClass(int indexC) { return olderOrNewer(indexC, "CCheckXMLOTHRS"); }

QString FacilityCheckerClass(int indexC)
{
    // Code 6 still gets _02 here, while the other selectors by index code give it _03.
    return indexC == 7 ? QStringLiteral("CCheckXMLFACILITY_03") : QStringLiteral("CCheckXMLFACILITY_02");
}

namespace {

QHash<QString, CheckerCreator>& builtInCheckers()
{
    // Built on the first call, so registrations that run during static initialisation find a ready
    // table whatever the order of the source files.
    static QHash<QString, CheckerCreator> table;
    return table;
}

CheckerMaker& overrideMaker()
{
    static CheckerMaker maker;
    return maker;
}

} // namespace

void RegisterChecker(const QString& className, CheckerCreator creator)
{
    // A second registration under the same name replaces the first.
    builtInCheckers().insert(className, std::move(creator));
}

void SetCheckerMaker(CheckerMaker maker) { overrideMaker() = std::move(maker); }

std::unique_ptr<CCheckXMLBase> MakeChecker(const QString& className)
{
    // While a replacement is set its answer is final: a null from it doesn't fall back to the
    // table.
    if (overrideMaker())
        return overrideMaker()(className);
    const auto it = builtInCheckers().constFind(className);
    if (it == builtInCheckers().constEnd())
        return nullptr;
    return (*it)();
}

} // namespace ob
