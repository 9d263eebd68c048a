#pragma once
// obxmltools.PhotoImport: the main program's handle on the photo import
// wizard.

#include "IPhotoImport.h"

namespace ob {

class PhotoImport : public IPhotoImport {
public:
    void SetReadType(qint16 type) override { readType_ = type; }
    qint16 ReadType() const { return readType_; }
    void SetCurrentEditOBFile(const QString& path) override { currentEditOBFile_ = path; }
    QString CurrentEditOBFile() const { return currentEditOBFile_; }
    void StartWizard(QObject* ownerForm) override;
    QString ThisFile() const override { return thisFile_; }
    // The open-the-result choice travels through Import/OpenFile.
    bool OpenThisFile() const { return false; }
    // Stored only.
    QString CurrentEditGXFile() const { return currentEditGXFile_; }
    void SetCurrentEditGXFile(const QString& path) { currentEditGXFile_ = path; }

private:
    qint16 readType_ = 0;
    QString currentEditOBFile_;
    QString currentEditGXFile_;
    QString thisFile_;
};

} // namespace ob
