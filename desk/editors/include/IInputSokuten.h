#pragma once
// The modeless two-part number window of stations and kilo-posts. A positive
// length becomes the box's maximum length, 0 none, a negative one is ignored.
// Click carries both parts converted and zero-padded (an empty part stays empty).

#include "EditorWindow.h"
#include <QString>

#include <functional>

namespace ob {

class IInputSokuten : public IModelessEditor {
public:
    static constexpr const char* kFormName = "frmInputSokuten";

    virtual qint32 Palam1Len() const = 0;
    virtual void SetPalam1Len(qint32 value) = 0;
    virtual qint32 Palam2Len() const = 0;
    virtual void SetPalam2Len(qint32 value) = 0;
    virtual QString Palam1() const = 0;
    virtual void SetPalam1(const QString& value) = 0;
    virtual QString Palam2() const = 0;
    virtual void SetPalam2(const QString& value) = 0;

    std::function<void(const QString& palam1, const QString& palam2)> Click;
};

} // namespace ob
