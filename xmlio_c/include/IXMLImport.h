#pragma once
// obxmltools.XMLImport: reads a deliverable into a new project; made for one
// import and released after it.

#include <QString>

#include "ComponentFactory.h"

class QObject;

namespace ob {

class OB_INTERFACE IXMLImport : public IComponent {
public:
    // The import wizard, modal over ownerForm; the owner is refreshed after it.
    virtual void StartWizard(QObject* ownerForm) = 0;
    // After the wizard: the folder of the project it made, empty after a cancel.
    // The user's open-the-result choice is stored as Import/OpenFile.
    virtual QString ThisFile() const = 0;
};

} // namespace ob
