#pragma once
// The modeless degrees/minutes/seconds window of latitude and longitude cells.

#include "EditorWindow.h"
#include <QString>

#include <functional>

namespace ob {

class IInputCoordinate : public IModelessEditor {
public:
    static constexpr const char* kFormName = "frmInputCoordinate";

    virtual QString Degrees() const = 0;
    virtual void SetDegrees(const QString& value) = 0;
    virtual QString Minutes() const = 0;
    virtual void SetMinutes(const QString& value) = 0;
    virtual QString Seconds() const = 0;
    virtual void SetSeconds(const QString& value) = 0;
    virtual qint32 DegreesLen() const = 0;
    virtual void SetDegreesLen(qint32 value) = 0;
    virtual qint32 MinutesLen() const = 0;
    virtual void SetMinutesLen(qint32 value) = 0;
    virtual qint32 SecondsLen() const = 0;
    virtual void SetSecondsLen(qint32 value) = 0;

    std::function<void(const QString& degrees, const QString& minutes, const QString& seconds)> Click;
};

} // namespace ob
