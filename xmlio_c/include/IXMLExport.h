#pragma once
// obxmltools.XMLExport: the export component's public class, created by the
// main program for one export and released after it.

#include <QString>

#include "ComponentFactory.h"

class QObject;

namespace ob {

class OB_INTERFACE IXMLExport : public IComponent {
public:
    // Full paths of the open project's index.dt and photo.dt.
    virtual QString CurrentEditOBFile() const = 0;
    virtual void SetCurrentEditOBFile(const QString& path) = 0;
    virtual QString CurrentEditGXFile() const = 0;
    virtual void SetCurrentEditGXFile(const QString& path) = 0;
    // Non-zero: the wizard exports only the project of CurrentEditOBFile.
    virtual qint32 Portal() const = 0;
    virtual void SetPortal(qint32 value) = 0;
    // Runs the export wizard over ownerForm (a window, or none).
    virtual void StartWizard(QObject* ownerForm) = 0;
};

} // namespace ob
