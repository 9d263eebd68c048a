#pragma once
// The SXF layer checker behind ISxfLayerChecker: reads a drawing's layer
// names and texts (SxfLayerReader) and judges them by the layer naming of the
// CAD drawing standard. The civil checker and the one of the telecommunication
// standard differ only in the drawing guideline code whose tables they apply.

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

#include "check/files/ISxfLayerChecker.h"

namespace ob {

class SxfLayerChecker : public ISxfLayerChecker, public ISxfCheckStop {
public:
    // Drawings past this size are not read: the check answers "not checked".
    static constexpr qint64 kMaxFileBytes = qint64(512) << 20;

    // guidelineCode picks the standard's tables (3 or 6: telecommunication).
    explicit SxfLayerChecker(int guidelineCode, qint64 maxFileBytes = kMaxFileBytes);

    void ClearLayer() override;
    void AddLayer(const QString& layerName) override;
    // 1 when the file was read to its end, 0 when it could not be read (the
    // texts are then empty).
    int CheckFile(const QString& path) override;
    // Each as 「name」「name」…, every name or character once, in the order of
    // first appearance.
    QString ErrLayer() const override { return errLayer_; }
    QString DisscussLayer() const override { return discussLayer_; }
    QString ErrString() const override { return errString_; }

    // The read looks at the stop before each block of the file.
    void StopCheck() override { stop_.store(true, std::memory_order_relaxed); }
    bool CheckStopped() const override { return stopped_; }

private:
    void judgeLayer(const QString& name);
    void judgeText(const QString& text);

    int guidelineCode_;
    qint64 maxFileBytes_;
    QSet<QString> added_;
    QSet<QString> seenLayers_;
    QSet<char32_t> seenChars_;
    QString errLayer_, discussLayer_, errString_;
    std::atomic<bool> stop_{false};
    bool stopped_ = false;
};

} // namespace ob
