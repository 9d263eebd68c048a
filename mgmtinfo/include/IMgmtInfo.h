#pragma once
// obmgmtinfo.Info: the management-information editor of a project, made for
// one use. It opens the project's index.dt with a connection of its own, so
// the caller closes its connection first and reopens the project afterwards.

#include <QString>

#include "ComponentFactory.h"

class QObject;

namespace ob {

class OB_INTERFACE IMgmtInfo : public IComponent {
public:
    // The path of the project's index.dt.
    virtual void SetDataFile(const QString& path) = 0;
    // The editor of the project's guideline edition, modal over owner; cursorPos
    // is the field it opens at (0 from the toolbar, a finding's position).
    virtual void Show(QObject* owner, qint32 cursorPos) = 0;
};

} // namespace ob
