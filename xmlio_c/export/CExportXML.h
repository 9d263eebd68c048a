#pragma once
// The export driver: one object per export run. The caller (the wizard, or the
// data-check wrapper) sets the choices and calls ExportXML, which builds the
// management files with one writer each, lays the deliverable out over one or
// more media, copies the files and writes the export list.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "CExportWriter.h"
#include "CFiles.h"
#include "ExportErrorLogs.h"
#include "FolderIdentity.h"
#include "project/SettingsRecords.h"
#include "IExportOwner.h"
#include "mdlManagementFileCheck.h"
#include "project/SettingsRecords.h"

class QTemporaryDir;

namespace ob {

class CExportXML : public ExportChoices {
public:
    CExportXML();
    ~CExportXML();
    CExportXML(const CExportXML&) = delete;
    CExportXML& operator=(const CExportXML&) = delete;

    // Receives progress and status, answers the cancel question and gives the
    // division settings. Not owned; must outlive the run.
    IExportOwner* Owner = nullptr;
    // The run is the first step of a data check: the management files with
    // their DTD and XSL are written, no document is copied and no
    // xmlFileList.log is written.
    bool DataCheck = false;
    QString SaveFolder;
    // The save folder as the user chose it (the wizard's page 4): the folder
    // and the mounted file system it was on. When given, the run starts only
    // while that very folder stands at SaveFolder, and writes into it alone;
    // a medium pulled or exchanged since, its mount point left as a plain
    // folder of the computer's disk, is told and gets nothing.
    std::optional<FolderIdentity> SaveFolderSeen;
    QString KojiFolder;
    QString MediaInfo;
    // Kept for the data-check wrapper; the run does not consult it.
    bool XMLFileOnly = false;
    // The categories (ExportChoices) and the stylesheets.
    bool ExportStyleSheet = false;
    bool ExportStyleSheetEx = false;

    CErrorLogs& ErrorLogs() { return errorLogs_; }
    // Every file placed in the deliverable, with its absolute target.
    const CFiles& OutputFiles() const { return output_; }
    // Number of media of the last run.
    int MediaCount() const { return mediaCount_; }

    // Runs the export; True only when every medium was written to the end.
    bool ExportXML();

    // The category folders a medium may hold (DRAWINGS, MEET, ...), from the
    // run's own category table.
    static QStringList CategoryFolders();

    // The bytes of what a run writes besides the registered files, before
    // anything is built: the index file and the management file of each
    // category with records (records: their count by category number, an
    // allowance per record), the DTD of each as the installation holds it,
    // and, when chosen, their stylesheets and the stylesheet extras.
    static qint64 OwnFilesBytes(const GuidelineSettings& codes, const std::map<int, int>& records, bool styleSheet,
                                bool styleSheetEx);

    // Which guideline code picks a category's writer and files.
    enum class CodeKind { IndexC, DrawingS, DrawingF, Photo };
    // How one category's management file is made; kCategoryDefs lists them.
    struct CategoryDef {
        int number;
        const char* folder;      // category folder, also the stem of its file
        const char* olderFolder; // folder the older guidelines require
        bool olderFolderAlways;
        CodeKind code;
        bool ExportChoices::*chosen;
        float progress;          // when its preparation starts
        float placedProgress;    // once its files are placed
        const char* label;       // in the status text; drawings: their kind
        const char* noData;      // finding without data; drawings: kind for %1
        QString (*dtd)(int code);
        QString (*xsl)(int code);
        QString (*xslSource)(int code, bool styleSheetEx);
        std::unique_ptr<CExportWriter> (*create)(int code);
        QString (*writerClass)(int code);
        bool (*applies)(int code); // nullptr: every code has the file
    };

private:
    struct Category;
    struct Run;

    static const std::array<CategoryDef, 7> kCategoryDefs;

    bool buildManagementFiles(Run& run);
    // Whether now (what stands at the save folder, or the folder the run
    // holds there) is the folder the user chose; else the refusal is a
    // finding. True when the caller gave no choice to compare with.
    bool saveFolderAsSeen(const Run& run, const FolderIdentity& now);
    // The save folder holds nothing a deliverable would stand beside; else
    // the refusal is a finding. clearCopies also clears the partial copies
    // at its root through the same held folder, as partialCopiesCleared.
    bool saveFolderFree(Run& run, bool clearCopies = false);
    // A finding for each partial copy that could not be cleared.
    void copiesStayed(const QStringList& stayed);
    // Clears the partial copies a killed run left at folder's root; false
    // with a finding for each that stays.
    bool partialCopiesCleared(const QString& folder);
    std::vector<ManagementFile> managementFiles(const Run& run) const;
    void setUpCategory(Run& run, const CategoryDef& def, Category& cat, const QString& upper);
    bool prepareCategory(Run& run, const CategoryDef& def, Category& cat);
    void startBuilding(Run& run, Category& cat);
    void waitForBuilding(Category& cat);
    void stopBuilding(Run& run);
    bool buildSpecFiles(Run& run);
    bool buildCategory(Run& run, Category& cat);
    bool placeMedia(Run& run);
    bool chooseMediaSize(Run& run);
    bool checkFileSizes(Run& run);
    bool placeCategory(Run& run, Category& cat);
    bool placeSpecFiles(Run& run);
    bool placePhotos(Run& run, Category& cat);
    bool claimTarget(Run& run, const QString& relative, const QString& source, int medium = 0);
    void newMedium(Run& run);
    void tooLarge(const QString& source);
    bool saveIndexPerMedium(Run& run);
    bool writeMedia(Run& run);
    bool acceptRemovableMedium(Run& run, int medium, QString* folder);
    static int earlierMediumOf(const Run& run, const QString& folder);
    bool prepareFixedMedium(Run& run, int medium, const QString& folder);
    bool copyMedium(Run& run, int medium, const QString& folder);

    // Lets pending events run (at most every few hundredths of a second: a
    // point per copied file would spend more on the event loop than on the
    // copy) and asks the owner; true when the run must stop.
    bool cancelPoint();
    // The user cancelled in one of the run's own prompts.
    bool cancelledByUser();
    void status(const QString& status1, const QString& status2);
    void progress(float value);
    void finding(const QString& text);
    void copyFindings(CErrorLogs& from);

    CErrorLogs errorLogs_;
    CFiles output_;
    int mediaCount_ = 0;
    QElapsedTimer eventsRun_; // since events last ran
};

} // namespace ob
