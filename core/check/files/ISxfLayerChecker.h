#pragma once
// The drawing-standard checker of SXF drawings (.p21, .sfc), a component made
// by programmatic identifier: it is told the drawing's new layers, checks the
// file and gives the layer names and characters it objects to. The program's
// own are libobsxfchk.so and libobsxfelc.so (sxfchk_c, logic in core/sxf).

#include <QString>

#include "ComponentFactory.h"

namespace ob {

class OB_INTERFACE ISxfLayerChecker : public IComponent {
public:
    virtual void ClearLayer() = 0;
    virtual void AddLayer(const QString& layerName) = 0;
    // 0 when the file was not checked.
    virtual int CheckFile(const QString& path) = 0;
    virtual QString ErrLayer() const = 0;
    virtual QString DisscussLayer() const = 0;
    virtual QString ErrString() const = 0;
};

// What a checker may have besides ISxfLayerChecker: a stop of its CheckFile.
// A drawing of hundreds of megabytes is read for seconds; a checker with the
// stop is run on a thread of its own while the check run keeps answering its
// window, and is stopped when the user stops the run. A checker without it is
// called on the run's thread and waited for.
class OB_INTERFACE ISxfCheckStop {
public:
    virtual ~ISxfCheckStop() = default;
    // From any thread, also while CheckFile runs on another: that CheckFile
    // and every later one of the object ends within a block of the file and
    // answers 0, with no texts.
    virtual void StopCheck() = 0;
    // The last CheckFile answered 0 because of StopCheck, not because the
    // file could not be read. Read once CheckFile has returned.
    virtual bool CheckStopped() const = 0;
};

// The checker for the telecommunication standard (drawing codes 3 and 6) and
// the one for every other code.
inline constexpr char kSxfCheckerElectric[] = "VKSXFELC.CheckMain";
inline constexpr char kSxfCheckerCivil[] = "VKSXFChk.CheckMain";

} // namespace ob
