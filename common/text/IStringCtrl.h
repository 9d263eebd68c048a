#pragma once
// The text converter created as "obcomlib.StringCtrl": what the input
// conversion of every entered and exported value relies on.

#include <QString>

#include "ComponentFactory.h"

namespace ob {

class OB_INTERFACE IStringCtrl : public IComponent {
public:
    // Puts the text converted by `mode` into result, cut to maxLength CP932
    // bytes (0 = no limit) without splitting a character.
    virtual void ConvertString(QString& result, const QString& text, int mode, int maxLength, int flags) = 0;
    // What the last conversion changed, in Japanese; empty when nothing changed.
    virtual QString LastDescription() const = 0;
    // 0 when the last conversion changed nothing, 1 when it changed the text.
    virtual int LastResult() const = 0;
};

} // namespace ob
