/*
 * Keeps the two file paths and the portal value that the main program sets, and hands them to a
 * new wizard window on each StartWizard call, so they have to be set before it.
 */
#pragma once
// obxmltools.XMLExport: the main program's handle on the export wizard.

#include "IXMLExport.h"

namespace ob {

class XMLExport : public IXMLExport {
public:
    QString CurrentEditOBFile() const override { return obFile_; }
    void SetCurrentEditOBFile(const QString& path) override { obFile_ = path; }
    QString CurrentEditGXFile() const override { return gxFile_; }
    void SetCurrentEditGXFile(const QString& path) override { gxFile_ = path; }
    qint32 Portal() const override { return portal_; }
    void SetPortal(qint32 value) override { portal_ = value; }
    void StartWizard(QObject* ownerForm) override;

private:
    QString obFile_;
    QString gxFile_;
    qint32 portal_ = 0;
};

} // namespace ob
