#pragma once
// What every management-file writer offers the export driver. A writer is made
// for one export, given its members, built once with CreateXMLDoc, saved with
// SaveXMLDoc (the index writer once per medium, the photo writer again after
// UpdateXMLMediaNo), read for ExportXML, ErrorLogs, Files and the space figures,
// and released by the driver.
//
// Files of a writer's list carry paths inside the deliverable, '/'-separated
// and beginning with '/'; each part is a single name. The driver refuses an
// entry whose parts are not, or whose source lies outside the project folder.

#include <QString>

#include <atomic>

#include "CFiles.h"
#include "ExportErrorLogs.h"

namespace ob {

// Writers that can put the stylesheet processing instruction into their file.
class IStyleSheet {
public:
    virtual ~IStyleSheet() = default;
    virtual bool ExportStyleSheet() const = 0;
    virtual void SetExportStyleSheet(bool value) = 0;
};

// The user's choice of categories for one export: the driver takes them from
// its caller and hands them to the index writer, which lists only what is
// exported.
struct ExportChoices {
    bool ExportMeet = true;
    bool ExportPlan = true;
    bool ExportOthrs = true;
    bool ExportFacility = true;
    bool ExportDrawingS = true;
    bool ExportDrawingF = true;
    bool ExportPhoto = true;
};

inline const QString kDefaultUpperStandardName = QStringLiteral("土木200406-01");

// Members shared by the category writers and the special-specification list.
class CExportListBuilder {
public:
    virtual ~CExportListBuilder() = default;

    // Full path of the database the writer reads; also fixes the project folder
    // (the folder part) from which source paths are made.
    const QString& DatabaseFile() const { return databaseFile_; }
    virtual void SetDatabaseFile(const QString& path);
    const QString& ProjectFolder() const { return projectFolder_; }

    bool DataCheck() const { return dataCheck_; }
    void SetDataCheck(bool value) { dataCheck_ = value; }
    qint32 StandardType() const { return standardType_; }
    void SetStandardType(qint32 value) { standardType_ = value; }
    bool AbortFlag() const { return abortFlag_; }
    // May be called from another thread than the one building.
    void Abort() { abortFlag_ = true; }
    const QString& SaveFolder() const { return saveFolder_; }
    void SetSaveFolder(const QString& value) { saveFolder_ = value; }
    bool MediaDivide() const { return mediaDivide_; }
    void SetMediaDivide(bool value) { mediaDivide_ = value; }
    qint32 SectorSize() const { return sectorSize_; }
    void SetSectorSize(qint32 value) { sectorSize_ = value; }
    qint32 FirstMediaNo() const { return firstMediaNo_; }
    void SetFirstMediaNo(qint32 value) { firstMediaNo_ = value; }

    // Read by the driver.
    CErrorLogs& ErrorLogs() { return errorLogs_; }
    CFiles& Files() { return files_; }
    qint64 NeedSpace() const { return needSpace_; }
    virtual qint32 NeedMediaCount() const { return needMediaCount_; }

protected:
    QString databaseFile_;
    QString projectFolder_;
    bool dataCheck_ = false;
    qint32 standardType_ = 0;
    std::atomic<bool> abortFlag_ = false;
    QString saveFolder_;
    bool mediaDivide_ = false;
    qint32 sectorSize_ = 4096;
    qint32 firstMediaNo_ = 1;
    CErrorLogs errorLogs_;
    CFiles files_;
    qint64 needSpace_ = 0;
    qint32 needMediaCount_ = 0;
};

// A management-file writer (drawings, meeting records, plans, others,
// facility, photos; the index writers extend it below).
class CExportWriter : public CExportListBuilder {
public:
    // Builds the whole document in memory; false when the database or the
    // document cannot be had.
    virtual bool CreateXMLDoc() = 0;
    // Writes the document to fileName; false when there is no document or the
    // file cannot be written completely.
    virtual bool SaveXMLDoc(const QString& fileName) = 0;
    // True when the writer found data and built a file worth writing.
    bool ExportXML() const { return exportXML_; }

    // The writer's stylesheet switch, when it has one.
    virtual IStyleSheet* StyleSheet() { return nullptr; }

    const QString& UpperStandardName() const { return upperStandardName_; }
    void SetUpperStandardName(const QString& value) { upperStandardName_ = value; }

    // Drawings: False order drawings, True completion drawings.
    bool TypeFinish() const { return typeFinish_; }
    void SetTypeFinish(bool value) { typeFinish_ = value; }

    // Photos.
    qint64 FirstMediaSize() const { return firstMediaSize_; }
    void SetFirstMediaSize(qint64 value) { firstMediaSize_ = value; }
    qint64 MediaSize() const { return mediaSize_; }
    void SetMediaSize(qint64 value) { mediaSize_ = value; }
    qint64 UseSpace() const { return useSpace_; }
    // Spreads the photos over the media, fills Files and writes each photo's
    // medium number into the document; false when a photo fits no medium.
    virtual bool UpdateXMLMediaNo() { return false; }
    bool Portal() const { return portal_; }
    void SetPortal(bool value) { portal_ = value; }
    const QString& MediaInfo() const { return mediaInfo_; }
    void SetMediaInfo(const QString& value) { mediaInfo_ = value; }

protected:
    bool exportXML_ = false;
    QString upperStandardName_ = kDefaultUpperStandardName;
    bool typeFinish_ = false;
    qint64 firstMediaSize_ = 0;
    qint64 mediaSize_ = 0;
    qint64 useSpace_ = 0;
    bool portal_ = false;
    QString mediaInfo_;
};

// The index writers: one index file per medium, whose 基礎情報 carries the
// medium's number and the number of media.
class CExportIndexWriter : public CExportWriter, public ExportChoices {
public:
    qint32 MediaNo() const { return mediaNo_; }
    // Setting these also rewrites the matching text of 基礎情報 in the built
    // document.
    virtual void SetMediaNo(qint32 value) { mediaNo_ = value; }
    virtual void SetNeedMediaCount(qint32 value) { needMediaCount_ = value; }

    // The ExportChoices are read by the newer index writer.

protected:
    qint32 mediaNo_ = 1;
};

// The order drawings' special-specification files (a companion of the drawing
// writers without a management file of its own).
class CExportSPECFilesBase : public CExportListBuilder {
public:
    // Builds Files; in a data-check export also writes xmlSpecFileList.log.
    virtual bool CreateSPECFiles() = 0;
};

} // namespace ob
