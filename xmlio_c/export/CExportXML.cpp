#include "CExportXML.h"

#include <array>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CExportXMLRun.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "project/ProjectSettings.h"
#include "rules/mdlDrawType.h"
#include "mdlExportLists.h"
#include "mdlExportNames.h"
#include "mdlWriterFactory.h"
#include "mdlXMLExport.h"
#include "mdlManagementFileCheck.h"
#include "mdlRunLeftovers.h"
#include "mdlSaveFolderCheck.h"
#include "project/GuidelineEditions.h"

namespace ob {

namespace {

const QString kRunTitle = QStringLiteral("提出データ作成");
const QString kPreparing = QStringLiteral("データ作成の準備をしています...");

QString indexPath(const QString& folder) { return folder + QStringLiteral("/index.dt"); }
QString photoPath(const QString& folder) { return folder + QStringLiteral("/photo.dt"); }

void setStyleSheet(CExportWriter& writer, bool value)
{
    if (IStyleSheet* sheet = writer.StyleSheet())
        sheet->SetExportStyleSheet(value);
}

template <QString (*Name)(int)>
QString sameForExtras(int code, bool)
{
    return Name(code);
}

int CodeFor(CExportXML::CodeKind kind, const GuidelineSettings& c)
{
    switch (kind) {
    case CExportXML::CodeKind::DrawingS: return c.DrawingS;
    case CExportXML::CodeKind::DrawingF: return c.DrawingF;
    case CExportXML::CodeKind::Photo: return c.Photo;
    case CExportXML::CodeKind::IndexC: break;
    }
    return c.IndexC;
}

} // namespace

using K = CExportXML::CodeKind;

// The management files in the order they are built and placed. The
// stylesheet of a category file of the index code is its own name; the
// drawing texts take the drawing kind for %1.
const std::array<CExportXML::CategoryDef, 7> CExportXML::kCategoryDefs = {{
    {kCatDrawingS, "DRAWINGS", "DRAWINGS/SPEC", true, K::DrawingS, &ExportChoices::ExportDrawingS, 8, 72, nullptr,
     "%1データがないため、%1の図面管理ファイル (DRAWINGS.XML) は作成されませんでした。", DrawingDTDName,
     DrawingSXSLName, sameForExtras<DrawingSXSLSource>, CreateDrawingWriter, DrawingWriterClass, nullptr},
    {kCatMeet, "MEET", "MEET/ORG", false, K::IndexC, &ExportChoices::ExportMeet, 16, 78, "打合せ簿",
     "打合せ簿データがないため、打合せ簿管理ファイル (MEET.XML) は作成されませんでした。", MeetDTDName, MeetXSLName,
     sameForExtras<MeetXSLName>, CreateMeetWriter, MeetWriterClass, nullptr},
    {kCatPlan, "PLAN", "PLAN/ORG", false, K::IndexC, &ExportChoices::ExportPlan, 24, 82, "施工計画書",
     "施工計画書データがないため、施工計画書管理ファイル (PLAN.XML) は作成されませんでした。", PlanDTDName, PlanXSLName,
     sameForExtras<PlanXSLName>, CreatePlanWriter, PlanWriterClass, nullptr},
    {kCatDrawingF, "DRAWINGF", "DRAWINGF", false, K::DrawingF, &ExportChoices::ExportDrawingF, 32, 86, nullptr,
     "%1データがないため、%1の図面管理ファイル (DRAWINGF.XML) は作成されませんでした。", DrawingDTDName,
     DrawingFXSLName, sameForExtras<DrawingFXSLSource>, CreateDrawingWriter, DrawingWriterClass, nullptr},
    {kCatPhoto, "PHOTO", "PHOTO", false, K::Photo, &ExportChoices::ExportPhoto, 40, 92, "写真",
     "写真データがないため、写真管理の提出データは作成されませんでした。", PhotoDTDName, PhotoXSLName, PhotoXSLSource,
     CreatePhotoWriter, PhotoWriterClass, nullptr},
    {kCatOthrs, "OTHRS", "OTHRS/ORG", false, K::IndexC, &ExportChoices::ExportOthrs, 54, 96, "その他資料",
     "その他資料データがないため、その他資料管理ファイル (OTHRS.XML) は作成されませんでした。", OthrsDTDName,
     OthrsXSLName, sameForExtras<OthrsXSLName>, CreateOthrsWriter, OthrsWriterClass, nullptr},
    {kCatFacility, "FACILITY", "FACILITY/ORG", false, K::IndexC, &ExportChoices::ExportFacility, 62, 99, "設備図書",
     "設備図書データがないため、設備図書管理ファイル (FACILITY.XML) は作成されませんでした。", FacilityDTDName,
     FacilityXSLName, sameForExtras<FacilityXSLName>, CreateFacilityWriter, FacilityWriterClass, HasFacilityFile},
}};

QStringList CExportXML::CategoryFolders()
{
    QStringList folders;
    for (const CategoryDef& def : kCategoryDefs)
        folders << QString::fromLatin1(def.folder);
    return folders;
}

qint64 CExportXML::OwnFilesBytes(const GuidelineSettings& codes, const std::map<int, int>& records, bool styleSheet,
                                 bool styleSheetEx)
{
    // What a management file holds besides its records (declaration,
    // DOCTYPE, 基礎情報), and what one record adds, from real deliverables.
    constexpr qint64 kIndexBytes = 2048;
    constexpr qint64 kFileBytes = 600;
    constexpr qint64 kRecordBytes = 400;
    const auto size = [](const QString& folder, const QString& name) {
        const QFileInfo info(folder + QLatin1Char('/') + name);
        return !name.isEmpty() && info.isFile() ? info.size() : qint64(0);
    };
    qint64 total = kIndexBytes + size(DtdFolder(), IndexDTDName(codes.IndexC));
    if (styleSheet)
        total += size(XslFolder(), IndexXSLSource(codes.IndexC));
    if (styleSheetEx)
        total += StyleSheetExtrasSize(codes.IndexC, XslFolder());
    for (const CategoryDef& def : kCategoryDefs) {
        const int code = CodeFor(def.code, codes);
        const auto it = records.find(def.number);
        if (it == records.end() || it->second <= 0 || (def.applies && !def.applies(code)))
            continue;
        total += kFileBytes + kRecordBytes * it->second + size(DtdFolder(), def.dtd(code));
        if (styleSheet && !def.xsl(code).isEmpty())
            total += size(XslFolder(), def.xslSource(code, styleSheetEx));
    }
    return total;
}

CExportXML::CExportXML() = default;
CExportXML::~CExportXML() = default;

void CExportXML::status(const QString& status1, const QString& status2)
{
    if (Owner)
        Owner->UpdateStatus(status1, status2);
}

void CExportXML::progress(float value)
{
    if (Owner)
        Owner->UpdateProgress(value);
}

bool CExportXML::cancelPoint()
{
    // 20 ms keeps the window's progress and its cancel button prompt.
    constexpr qint64 kEventsEveryMs = 20;
    if (!eventsRun_.isValid() || eventsRun_.elapsed() >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        eventsRun_.start();
    }
    // Without an owner nobody can answer: that counts as a cancel.
    return !Owner || Owner->QuestionCancel();
}

bool CExportXML::cancelledByUser()
{
    if (!Owner)
        return true;
    Owner->SetCanceled(true);
    return Owner->QuestionCancel();
}

void CExportXML::finding(const QString& text) { AddFinding(errorLogs_, text); }

bool CExportXML::saveFolderAsSeen(const Run& run, const FolderIdentity& now)
{
    if (!SaveFolderSeen || IsSameFolder(*SaveFolderSeen, now))
        return true;
    finding(QStringLiteral("保存先 '") + run.saveFolder
            + QStringLiteral("' は、保存先に選んだときのフォルダではありません。メディアが取り外されたか入れ替えられたか、"
                             "フォルダが移動されたため、提出データの作成を開始しませんでした。"));
    return false;
}

bool CExportXML::saveFolderFree(Run& run, bool clearCopies)
{
    QStringList stayed;
    import::FolderHandle held;
    const QString refusal =
        clearCopies ? ClaimSaveFolder(run.saveFolder, &stayed, &held) : OccupiedSaveFolderRefusal(run.saveFolder);
    if (!refusal.isEmpty())
        finding(refusal);
    copiesStayed(stayed);
    bool free = refusal.isEmpty() && stayed.isEmpty();
    // The folder held from here on takes the copies: it must be the one the
    // user chose, not whatever came to stand at its path since the start.
    if (free && clearCopies)
        free = saveFolderAsSeen(run, FolderIdentityOfFd(held.Fd()));
    // The folder just looked at takes the copies (one made by the run
    // itself is opened once made).
    if (free && clearCopies && held.IsOpen())
        run.saveHeld = std::make_shared<import::FolderHandle>(std::move(held));
    return free;
}

void CExportXML::copiesStayed(const QStringList& stayed)
{
    for (const QString& path : stayed)
        finding(path + QStringLiteral(" を削除できないため、提出データを作成できません。"));
}

bool CExportXML::partialCopiesCleared(const QString& folder)
{
    QString unread;
    const QStringList stayed = ClearStaleCopies(folder, &unread);
    if (!unread.isEmpty())
        finding(unread);
    copiesStayed(stayed);
    return stayed.isEmpty() && unread.isEmpty();
}

void CExportXML::copyFindings(CErrorLogs& from)
{
    for (const auto& log : from) {
        if (log->ErrType == kCustomFinding) {
            // A character finding stays one (ExportErrorLogs.h).
            errorLogs_.Add(0, 0, log->ErrInfoID, kCustomFinding, log->ErrCustomMessage);
        } else {
            auto copy = errorLogs_.Add(0, 0, 0, log->ErrType, QString());
            copy->ErrMessage = log->ErrMessage;
        }
    }
}

bool CExportXML::ExportXML()
{
    Run run;
    // Every temporary file of the run lives in this folder, which goes away
    // with the run on every way out but a killed process: the folders such
    // runs left are cleared first.
    ClearStaleRunFolders(QDir::tempPath());
    run.temp = std::make_unique<RunTempFolder>(QDir::tempPath());
    bool ok = run.temp->isValid() && buildManagementFiles(run) && placeMedia(run);
    // Building may take minutes: the folder is looked at again before
    // anything is written into it (the data check's own work folder already
    // holds the list of its special specifications).
    // The partial copies a killed run left at the root are the one thing the
    // save folder may hold: they go before anything is written, else they
    // would be delivered, listed by nothing; a fixed disk's go through the
    // folder held open for that last look and its one listing.
    // A fixed disk's save folder, held from that look on, takes the copies.
    if (ok && !DataCheck)
        ok = run.removable ? partialCopiesCleared(run.saveFolder) : saveFolderFree(run, true);
    if (!ok)
        stopBuilding(run);
    if (ok && !DataCheck) {
        // From here on the deliverable is being written: an old list would
        // make a run killed on the way look complete.
        QFile::remove(FileListPath(KojiFolder));
    }
    if (ok) {
        // Once the media are laid out the category writers are done with:
        // their documents are freed on a thread of their own while the files
        // are copied, instead of after the copies.
        std::vector<std::unique_ptr<CExportWriter>> done;
        for (Category& cat : run.categories)
            if (cat.writer)
                done.push_back(std::move(cat.writer));
        std::jthread freeing([writers = std::move(done)]() mutable { writers.clear(); });
        // Each management file is checked against its DTD while the files
        // are copied: an invalid one makes the deliverable incomplete.
        ManagementFileCheck check(managementFiles(run));
        // The list is made beside the copies too, and written only once they
        // all succeeded. The copies of a fixed disk keep every entry as it
        // is; a removable medium's entries take the folder it is mounted at.
        std::future<QByteArray> list;
        if (!DataCheck && !run.removable)
            list = std::async(std::launch::async, FileListBytes, std::cref(output_));
        ok = writeMedia(run) && !run.copyFailed;
        freeing.join();
        for (const QString& text : check.Findings())
            finding(text);
        ok = ok && check.Findings().isEmpty();
        if (ok && !DataCheck)
            WriteFileListBytes(KojiFolder, list.valid() ? list.get() : FileListBytes(output_));
    }
    if (!run.temp->isValid())
        finding(QStringLiteral("一時フォルダを作成できないため、提出データの作成を中断します。"));
    return ok;
}

// The management files the run writes, with the DTD each must follow.
std::vector<ManagementFile> CExportXML::managementFiles(const Run& run) const
{
    std::vector<ManagementFile> files;
    if (DataCheck)
        return files; // the data check validates what it reads itself
    const QString dtdFolder = DtdFolder() + QLatin1Char('/');
    for (const QString& temp : run.mediumIndexTemps)
        files.push_back({IndexFileName(run.codes.IndexC), temp, dtdFolder + IndexDTDName(run.codes.IndexC), {}, {}});
    for (const Category& cat : run.categories)
        if (!cat.tempFile.isEmpty() && QFile::exists(cat.tempFile))
            files.push_back({cat.xmlName, cat.tempFile, dtdFolder + cat.dtdName, cat.builtTemp, cat.builtCheck});
    return files;
}

bool CExportXML::buildManagementFiles(Run& run)
{
    // 0: preparation.
    status(QStringLiteral("提出データ作成の準備をしています..."), QStringLiteral(" "));
    progress(0);
    run.kojiFolder = StripTrailingSlash(KojiFolder);
    run.saveFolder = StripTrailingSlash(SaveFolder);
    // Every target path is made from the save folder: without a whole path
    // the files would land wherever the process happens to stand.
    if (!QDir::isAbsolutePath(run.saveFolder) || !QDir::isAbsolutePath(run.kojiFolder)) {
        finding(QStringLiteral("保存先または工事のフォルダが正しくないため、提出データを作成できません。"));
        return false;
    }
    // A medium pulled since the user chose it leaves its mount point as a
    // plain folder of the computer's disk, whose drive type and free room
    // would be read as the medium's: the look comes before any of that.
    if (!saveFolderAsSeen(run, FolderIdentityAt(run.saveFolder)))
        return false;
    run.codes = ProjectSettings::ReadGuidelineSettingsOf(run.kojiFolder);
    const GuidelineSettings& c = run.codes;

    // A code whose writer has no header would give files that no check can
    // read: refuse before anything is written.
    if (!IsExportableIndexCode(c.IndexC) || (ExportDrawingS && !IsExportableDrawingCode(c.DrawingS))
        || (ExportDrawingF && !IsExportableDrawingCode(c.DrawingF))
        || (ExportPhoto && !IsExportablePhotoCode(c.Photo))) {
        const QString text = QStringLiteral(
            "工事の適用要領・基準が選択されていないか、提出データを作成できない版が選択されています。\n"
            "[適用要領・基準] を選択してから、もう一度提出データを作成してください。");
        finding(text);
        MsgBox(text, vbExclamation, kRunTitle);
        return false;
    }

    run.removable = ExportDisk()->DriveType(run.saveFolder) == kDriveRemovable;
    run.divided = IsDividedOutput(Owner && Owner->UserDivide(), run.saveFolder);
    run.perDisk = run.divided && !run.removable;
    run.older = GuidelineEditions::IsOlderIndexEdition(c.IndexC);
    // The folder may have changed since the wizard looked at it. A removable
    // medium is looked at as it is inserted.
    if (!run.removable && !saveFolderFree(run))
        return false;

    // The photo writer reads a database of its own and takes the longest: its
    // document is built on a worker thread while this thread builds the
    // others, one after another since they write back into the same
    // database. Its status, findings and cancel point keep their place.
    const QString upper = UpperStandardNameFor(c.IndexC);
    for (std::size_t i = 0; i < kCategoryDefs.size(); ++i) {
        if (kCategoryDefs[i].code == CodeKind::Photo) {
            setUpCategory(run, kCategoryDefs[i], run.categories[i], upper);
            startBuilding(run, run.categories[i]);
        }
    }

    // 1: index.
    status(QString(), QStringLiteral("工事管理データ作成の準備をしています..."));
    progress(0);
    if (cancelPoint())
        return false;
    run.indexWriter = CreateIndexWriter(c.IndexC);
    if (auto* w = run.indexWriter.get()) {
        static_cast<ExportChoices&>(*w) = *this;
        w->SetStandardType(c.IndexC);
        w->SetDataCheck(DataCheck);
        w->SetDatabaseFile(indexPath(run.kojiFolder));
        setStyleSheet(*w, ExportStyleSheet);
        w->CreateXMLDoc();
        run.indexTemp = run.newTempName(QStringLiteral("index"));
        const bool saved = w->SaveXMLDoc(run.indexTemp);
        copyFindings(w->ErrorLogs());
        if (!saved) {
            finding(QStringLiteral("工事管理ファイル (") + IndexFileName(c.IndexC)
                    + QStringLiteral(") を作成できないため、提出データの作成を中断します。"));
            return false;
        }
    }

    for (std::size_t i = 0; i < kCategoryDefs.size(); ++i) {
        const CategoryDef& def = kCategoryDefs[i];
        Category& cat = run.categories[i];
        if (cat.number == 0)
            setUpCategory(run, def, cat, upper);
        if (!prepareCategory(run, def, cat))
            return false;
        if (def.number == kCatDrawingS && !buildSpecFiles(run))
            return false;
    }

    // A stylesheet goes into the deliverable only when asked for.
    for (Category& cat : run.categories) {
        if (!ExportStyleSheet || cat.xslSource.isEmpty()) {
            cat.xslName.clear();
            cat.xslSource.clear();
        }
    }
    return true;
}

// One category: its names and texts, then, when chosen, its writer set up
// for the run.
void CExportXML::setUpCategory(Run& run, const CategoryDef& def, Category& cat, const QString& upper)
{
    const GuidelineSettings& c = run.codes;
    const int code = CodeFor(def.code, c);
    const bool drawing = def.code == CodeKind::DrawingS || def.code == CodeKind::DrawingF;
    const QString label = drawing ? mdlDrawType::GetDrawTypeName(code, def.code == CodeKind::DrawingF)
                                  : QString::fromUtf8(def.label);
    cat.number = def.number;
    cat.label = label;
    cat.folder = QString::fromLatin1(def.folder);
    cat.xmlName = cat.folder + QStringLiteral(".XML");
    cat.dtdName = def.dtd(code);
    cat.xslName = def.xsl(code);
    cat.xslSource = def.xslSource(code, ExportStyleSheetEx);
    cat.noDataText = drawing ? QString::fromUtf8(def.noData).arg(label) : QString::fromUtf8(def.noData);
    cat.olderFolder = QString::fromLatin1(def.olderFolder);
    cat.olderFolderAlways = def.olderFolderAlways;
    cat.placedProgress = def.placedProgress;

    if (!(this->*def.chosen) || (def.applies && !def.applies(code)))
        return;
    cat.writer = def.create(code);
    if (!cat.writer)
        return;
    CExportWriter& w = *cat.writer;
    const bool newer = def.writerClass(code).endsWith(QLatin1String("_03"));
    if (def.code == CodeKind::Photo) {
        if (!newer) {
            w.SetPortal(true);
            w.SetMediaInfo(MediaInfo);
        } else if (!upper.isEmpty()) {
            w.SetUpperStandardName(upper);
        }
    } else if (drawing && newer && !upper.isEmpty()) {
        w.SetUpperStandardName(upper);
    }
    w.SetStandardType(code);
    // The photo writer never gets DataCheck.
    if (def.code != CodeKind::Photo)
        w.SetDataCheck(DataCheck);
    if (def.code == CodeKind::DrawingS)
        w.SetSaveFolder(run.saveFolder);
    w.SetDatabaseFile(def.code == CodeKind::Photo ? photoPath(run.kojiFolder) : indexPath(run.kojiFolder));
    if (drawing)
        w.SetTypeFinish(def.code == CodeKind::DrawingF);
    setStyleSheet(w, ExportStyleSheet);
}

// A category in its turn: its status and cancel point, then its document.
bool CExportXML::prepareCategory(Run& run, const CategoryDef& def, Category& cat)
{
    status(QString(), cat.label + kPreparing);
    progress(def.progress);
    if (cancelPoint())
        return false;
    return !cat.writer || buildCategory(run, cat);
}

void CExportXML::startBuilding(Run& run, Category& cat)
{
    if (!cat.writer)
        return;
    cat.builtTemp = run.newTempName(cat.folder);
    // The saved file is checked against its DTD at once; the check of the
    // final file takes the verdict when its bytes are the same (an undivided
    // run leaves every media number as it was).
    std::optional<ManagementFile> check;
    if (!DataCheck)
        check = ManagementFile{cat.xmlName, cat.builtTemp, DtdFolder() + QLatin1Char('/') + cat.dtdName, {}, {}};
    cat.building = std::async(std::launch::async, [&cat, check] {
        CExportWriter& w = *cat.writer;
        cat.built = w.CreateXMLDoc();
        cat.builtSaved = cat.built && w.ExportXML() && w.SaveXMLDoc(cat.builtTemp);
        if (cat.builtSaved && check)
            cat.builtCheck = std::async(std::launch::async, CheckManagementFile, *check).share();
    });
}

// The window is kept painted while the worker finishes; the run's own cancel
// points come before and after.
void CExportXML::waitForBuilding(Category& cat)
{
    constexpr auto kEventsEvery = std::chrono::milliseconds(20);
    while (cat.building.wait_for(kEventsEvery) != std::future_status::ready)
        QCoreApplication::processEvents();
    cat.building.get();
}

// A run that ends early asks the writers still building to stop, and waits
// for them: their documents and temporary files go with the run.
void CExportXML::stopBuilding(Run& run)
{
    for (Category& cat : run.categories) {
        if (cat.building.valid()) {
            cat.writer->Abort();
            cat.building.wait();
        }
    }
}

// The special specifications of the order drawings, when those are chosen.
bool CExportXML::buildSpecFiles(Run& run)
{
    progress(14);
    if (cancelPoint())
        return false;
    if (!ExportDrawingS)
        return true;
    run.spec = CreateSpecFilesBuilder();
    if (auto* b = run.spec.get()) {
        b->SetStandardType(run.codes.DrawingS);
        b->SetDataCheck(DataCheck);
        b->SetSaveFolder(run.saveFolder);
        b->SetDatabaseFile(indexPath(run.kojiFolder));
        b->CreateSPECFiles();
        copyFindings(b->ErrorLogs());
    }
    return true;
}

// CreateXMLDoc, then the document into a temporary file, or the no-data
// finding; the writer's findings are copied in every case.
bool CExportXML::buildCategory(Run& run, Category& cat)
{
    CExportWriter& w = *cat.writer;
    const bool early = cat.building.valid();
    if (early)
        waitForBuilding(cat);
    const bool built = early ? cat.built : w.CreateXMLDoc();
    bool ok = true;
    if (!built) {
        // The project could not be read: that is no proof of a category
        // without data, so the finding says what happened.
        finding(QStringLiteral("管理ファイル (") + cat.xmlName
                + QStringLiteral(") を作成できませんでした。工事のデータを読み込めませんでした。"));
    } else if (w.ExportXML()) {
        cat.tempFile = early ? cat.builtTemp : run.newTempName(cat.folder);
        if (!(early ? cat.builtSaved : w.SaveXMLDoc(cat.tempFile))) {
            finding(QStringLiteral("管理ファイル (") + cat.xmlName
                    + QStringLiteral(") を保存できないため、提出データの作成を中断します。"));
            ok = false;
        }
    } else {
        finding(cat.noDataText);
    }
    copyFindings(w.ErrorLogs());
    return ok;
}

} // namespace ob
