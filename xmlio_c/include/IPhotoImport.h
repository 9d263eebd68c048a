#pragma once
// obxmltools.PhotoImport: reads a deliverable's photo management file or the
// photo program's data file into a project; made for one import.

#include <QString>

#include "ComponentFactory.h"

class QObject;

namespace ob {

class OB_INTERFACE IPhotoImport : public IComponent {
public:
    // 0 a deliverable's photo management file, 1 the photo program's data file.
    virtual void SetReadType(qint16 type) = 0;
    // The open project's index.dt; empty when none is open.
    virtual void SetCurrentEditOBFile(const QString& path) = 0;
    virtual void StartWizard(QObject* ownerForm) = 0;
    // After the wizard: the folder of the project that received the photos.
    virtual QString ThisFile() const = 0;
};

} // namespace ob
