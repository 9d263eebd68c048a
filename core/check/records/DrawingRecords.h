#pragma once
// The drawing records a drawing checker keeps for the result report: one per
// 図面情報, keyed "K" + its number, with the drawing's new layers keyed the
// same way by their ordinal. Add of a key already present gives null; Item of
// an absent position or key gives null; nothing here throws.

#include <QString>
#include <QVariant>

#include <memory>

#include "check/records/KeyedRecords.h"

namespace ob {

struct CLayer {
    QString Key;
    qint32 LayerID = 0;
    QString AddLayerName;
    QString AddLayerNote;
};

class CLayers : public KeyedRecords<CLayer, &CLayer::LayerID> {};

struct CDrawingInfo2 {
    QString Key;
    qint32 ZumenID = 0;
    QString ZumenName;
    QString ZumenFileName;
    QString Maker;
    QString SoftWareName;
    QString ZumenRatio;
    QString ZumenNo;
    QString TargetKosyu;
    QString AddZumenMark;
    QString AddZumenNote;
    QString SubFolder;

    // Made on the first read and kept from then on.
    const std::shared_ptr<CLayers>& Layers()
    {
        if (!layers_)
            layers_ = std::make_shared<CLayers>();
        return layers_;
    }
    bool HasLayers() const { return layers_ != nullptr; }

private:
    std::shared_ptr<CLayers> layers_;
};

// The records of the order-drawing and of the completion-drawing file; the
// result report tells the two apart by their type.
class CDrawingInfos : public KeyedRecords<CDrawingInfo2, &CDrawingInfo2::ZumenID> {
public:
    virtual ~CDrawingInfos() = default;
};
class CDrawingSInfos : public CDrawingInfos {};
class CDrawingFInfos : public CDrawingInfos {};

} // namespace ob
