#pragma once
// One SXF checker's CheckFile within a check run that the user may stop. A
// checker that can be stopped (ISxfCheckStop) reads on a thread of its own
// while the run's thread keeps passing its check point, so Cancel is answered
// while a drawing of hundreds of megabytes is read; a stop confirmed there
// stops the checker and waits for it. Any other checker, and any run whose
// check point never stops, is called on the run's thread and waited for.

#include <QString>

#include <memory>

namespace ob {

class CheckPoint;
class ISxfLayerChecker;

struct SxfCheckOutcome {
    int result = 0;       // CheckFile's answer
    bool stopped = false; // 0 because the user stopped the run before the file's end
};

SxfCheckOutcome RunSxfCheck(const std::shared_ptr<ISxfLayerChecker>& checker, const QString& path,
                            CheckPoint* points);

} // namespace ob
