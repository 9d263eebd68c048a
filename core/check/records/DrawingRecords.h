#pragma once
// The drawing records a drawing checker keeps for the result report: one per
// 図面情報, keyed "K" + its number, with the drawing's new layers keyed the
// same way by their ordinal. Add of a key already present gives null; Item of
// an absent position or key gives null; nothing here throws.

#include <QString>
#include <QVariant>

#include <memory>

#include "photo/KeyedCollection.h"

namespace ob {

// The one collection shape of the records and the layers.
template <class T>
class KeyedRecords {
public:
    using Ptr = std::shared_ptr<T>;

    Ptr Add(qint32 id)
    {
        auto item = std::make_shared<T>();
        item->Key = QStringLiteral("K") + QString::number(id);
        item->setId(id);
        return items_.insert(item, item->Key) ? item : nullptr;
    }
    Ptr Item(int position) const { return items_.find(position); }
    Ptr Item(const QString& key) const { return items_.find(key); }
    int Count() const { return items_.Count(); }
    void Remove(int position) { items_.erase(position); }
    void Remove(const QString& key) { items_.erase(key); }
    void Clear() { items_.Clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    KeyedCollection<T> items_;
};

struct CLayer {
    QString Key;
    qint32 LayerID = 0;
    QString AddLayerName;
    QString AddLayerNote;

    void setId(qint32 id) { LayerID = id; }
};

class CLayers : public KeyedRecords<CLayer> {};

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

    void setId(qint32 id) { ZumenID = id; }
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
class CDrawingInfos : public KeyedRecords<CDrawingInfo2> {
public:
    virtual ~CDrawingInfos() = default;
};
class CDrawingSInfos : public CDrawingInfos {};
class CDrawingFInfos : public CDrawingInfos {};

} // namespace ob
