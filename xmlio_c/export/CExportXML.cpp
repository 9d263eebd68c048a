#include "CExportXML.h"

#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "CExportXMLRun.h"
#include "ExportDisk.h"
#include "PromptService.h"
#include "project/ProjectSettings.h"
#include "rules/mdlDrawType.h"
#include "mdlExportLists.h"
#include "mdlExportNames.h"
#include "mdlWriterFactory.h"
#include "mdlXMLExport.h"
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

} // namespace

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

void CExportXML::copyFindings(CErrorLogs& from)
{
    for (const auto& log : from) {
        if (log->ErrType == kCustomFinding) {
            errorLogs_.Add(0, 0, 0, kCustomFinding, log->ErrCustomMessage);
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
    // with the run on every way out.
    run.temp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/~tmXXXXXX"));
    bool ok = run.temp->isValid() && buildManagementFiles(run) && placeMedia(run);
    if (ok) {
        // Once the media are laid out the category writers are done with:
        // their documents are freed on a thread of their own while the files
        // are copied, instead of after the copies.
        std::vector<std::unique_ptr<CExportWriter>> done;
        for (Category* cat : {&run.drawingS, &run.meet, &run.plan, &run.drawingF, &run.photo, &run.othrs,
                              &run.facility})
            if (cat->writer)
                done.push_back(std::move(cat->writer));
        std::jthread freeing([writers = std::move(done)]() mutable { writers.clear(); });
        ok = writeMedia(run);
        freeing.join();
    }
    if (!run.temp->isValid())
        finding(QStringLiteral("一時フォルダを作成できないため、提出データの作成を中断します。"));
    if (!ok)
        return false;
    if (!DataCheck)
        WriteFileList(KojiFolder, output_);
    return true;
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

    // 1: index.
    status(QString(), QStringLiteral("工事管理データ作成の準備をしています..."));
    progress(0);
    if (cancelPoint())
        return false;
    run.indexWriter = CreateIndexWriter(c.IndexC);
    if (auto* w = run.indexWriter.get()) {
        w->ExportMeet = ExportMeet;
        w->ExportPlan = ExportPlan;
        w->ExportOthrs = ExportOthrs;
        w->ExportFacility = ExportFacility;
        w->ExportDrawingS = ExportDrawingS;
        w->ExportDrawingF = ExportDrawingF;
        w->ExportPhoto = ExportPhoto;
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

    const QString kindS = mdlDrawType::GetDrawTypeName(c.DrawingS, false);
    const QString kindF = mdlDrawType::GetDrawTypeName(c.DrawingF, true);
    const QString upper = UpperStandardNameFor(c.IndexC);

    // 2: order drawings.
    Category& ds = run.drawingS;
    ds.number = kCatDrawingS;
    ds.folder = QStringLiteral("DRAWINGS");
    ds.xmlName = QStringLiteral("DRAWINGS.XML");
    ds.dtdName = DrawingDTDName(c.DrawingS);
    ds.xslName = DrawingSXSLName(c.DrawingS);
    ds.xslSource = DrawingSXSLSource(c.DrawingS);
    ds.noDataText = kindS + QStringLiteral("データがないため、") + kindS
        + QStringLiteral("の図面管理ファイル (DRAWINGS.XML) は作成されませんでした。");
    ds.olderFolder = QStringLiteral("DRAWINGS/SPEC");
    ds.olderFolderAlways = true;
    status(QString(), kindS + kPreparing);
    progress(8);
    if (cancelPoint())
        return false;
    if (ExportDrawingS) {
        ds.writer = CreateDrawingWriter(c.DrawingS);
        if (ds.writer) {
            if (DrawingWriterClass(c.DrawingS).endsWith(QLatin1String("_03")) && !upper.isEmpty())
                ds.writer->SetUpperStandardName(upper);
            ds.writer->SetStandardType(c.DrawingS);
            ds.writer->SetDataCheck(DataCheck);
            ds.writer->SetSaveFolder(run.saveFolder);
            ds.writer->SetDatabaseFile(indexPath(run.kojiFolder));
            ds.writer->SetTypeFinish(false);
            setStyleSheet(*ds.writer, ExportStyleSheet);
            if (!buildCategory(run, ds))
                return false;
        }
    }

    // 3: special specifications.
    progress(14);
    if (cancelPoint())
        return false;
    if (ExportDrawingS) {
        run.spec = CreateSpecFilesBuilder();
        if (auto* b = run.spec.get()) {
            b->SetStandardType(c.DrawingS);
            b->SetDataCheck(DataCheck);
            b->SetSaveFolder(run.saveFolder);
            b->SetDatabaseFile(indexPath(run.kojiFolder));
            b->CreateSPECFiles();
            copyFindings(b->ErrorLogs());
        }
    }

    // 4, 5: meeting records and plans; 8, 9: other and facility documents.
    auto recordFile = [&](Category& cat, int number, const char* folder, const QString& dtd,
                          const QString& xsl, const QString& noData, const char* olderFolder,
                          std::unique_ptr<CExportWriter> writer) -> bool {
        cat.number = number;
        cat.folder = QString::fromLatin1(folder);
        cat.xmlName = cat.folder + QStringLiteral(".XML");
        cat.dtdName = dtd;
        cat.xslName = xsl;
        cat.xslSource = xsl;
        cat.noDataText = noData;
        cat.olderFolder = QString::fromLatin1(olderFolder);
        cat.writer = std::move(writer);
        if (!cat.writer)
            return true;
        cat.writer->SetStandardType(c.IndexC);
        cat.writer->SetDataCheck(DataCheck);
        cat.writer->SetDatabaseFile(indexPath(run.kojiFolder));
        setStyleSheet(*cat.writer, ExportStyleSheet);
        return buildCategory(run, cat);
    };

    status(QString(), QStringLiteral("打合せ簿データ作成の準備をしています..."));
    progress(16);
    if (cancelPoint())
        return false;
    if (ExportMeet
        && !recordFile(run.meet, kCatMeet, "MEET", MeetDTDName(c.IndexC), MeetXSLName(c.IndexC),
                       QStringLiteral("打合せ簿データがないため、打合せ簿管理ファイル (MEET.XML) は作成されませんでした。"),
                       "MEET/ORG", CreateMeetWriter(c.IndexC)))
        return false;

    status(QString(), QStringLiteral("施工計画書データ作成の準備をしています..."));
    progress(24);
    if (cancelPoint())
        return false;
    if (ExportPlan
        && !recordFile(run.plan, kCatPlan, "PLAN", PlanDTDName(c.IndexC), PlanXSLName(c.IndexC),
                       QStringLiteral("施工計画書データがないため、施工計画書管理ファイル (PLAN.XML) は作成されませんでした。"),
                       "PLAN/ORG", CreatePlanWriter(c.IndexC)))
        return false;

    // 6: completion drawings.
    Category& df = run.drawingF;
    df.number = kCatDrawingF;
    df.folder = QStringLiteral("DRAWINGF");
    df.xmlName = QStringLiteral("DRAWINGF.XML");
    df.dtdName = DrawingDTDName(c.DrawingF);
    df.xslName = DrawingFXSLName(c.DrawingF);
    df.xslSource = DrawingFXSLSource(c.DrawingF);
    df.noDataText = kindF + QStringLiteral("データがないため、") + kindF
        + QStringLiteral("の図面管理ファイル (DRAWINGF.XML) は作成されませんでした。");
    df.olderFolder = QStringLiteral("DRAWINGF");
    status(QString(), kindF + kPreparing);
    progress(32);
    if (cancelPoint())
        return false;
    if (ExportDrawingF) {
        df.writer = CreateDrawingWriter(c.DrawingF);
        if (df.writer) {
            if (DrawingWriterClass(c.DrawingF).endsWith(QLatin1String("_03")) && !upper.isEmpty())
                df.writer->SetUpperStandardName(upper);
            df.writer->SetStandardType(c.DrawingF);
            df.writer->SetDataCheck(DataCheck);
            df.writer->SetDatabaseFile(indexPath(run.kojiFolder));
            df.writer->SetTypeFinish(true);
            setStyleSheet(*df.writer, ExportStyleSheet);
            if (!buildCategory(run, df))
                return false;
        }
    }

    // 7: photos. The photo writer never gets DataCheck.
    Category& ph = run.photo;
    ph.number = kCatPhoto;
    ph.folder = QStringLiteral("PHOTO");
    ph.xmlName = QStringLiteral("PHOTO.XML");
    ph.dtdName = PhotoDTDName(c.Photo);
    ph.xslName = PhotoXSLName(c.Photo);
    ph.xslSource = PhotoXSLSource(c.Photo, ExportStyleSheetEx);
    ph.noDataText = QStringLiteral("写真データがないため、写真管理の提出データは作成されませんでした。");
    ph.olderFolder = QStringLiteral("PHOTO");
    status(QString(), QStringLiteral("写真データ作成の準備をしています..."));
    progress(40);
    if (cancelPoint())
        return false;
    if (ExportPhoto) {
        ph.writer = CreatePhotoWriter(c.Photo);
        if (ph.writer) {
            if (PhotoWriterClass(c.Photo).endsWith(QLatin1String("_02"))) {
                ph.writer->SetPortal(true);
                ph.writer->SetMediaInfo(MediaInfo);
            } else if (!upper.isEmpty()) {
                ph.writer->SetUpperStandardName(upper);
            }
            ph.writer->SetStandardType(c.Photo);
            ph.writer->SetDatabaseFile(photoPath(run.kojiFolder));
            setStyleSheet(*ph.writer, ExportStyleSheet);
            if (!buildCategory(run, ph))
                return false;
        }
    }

    status(QString(), QStringLiteral("その他資料データ作成の準備をしています..."));
    progress(54);
    if (cancelPoint())
        return false;
    if (ExportOthrs
        && !recordFile(run.othrs, kCatOthrs, "OTHRS", OthrsDTDName(c.IndexC), OthrsXSLName(c.IndexC),
                       QStringLiteral("その他資料データがないため、その他資料管理ファイル (OTHRS.XML) は作成されませんでした。"),
                       "OTHRS/ORG", CreateOthrsWriter(c.IndexC)))
        return false;

    status(QString(), QStringLiteral("設備図書データ作成の準備をしています..."));
    progress(62);
    if (cancelPoint())
        return false;
    if (ExportFacility && HasFacilityFile(c.IndexC)
        && !recordFile(run.facility, kCatFacility, "FACILITY", FacilityDTDName(c.IndexC),
                       FacilityXSLName(c.IndexC),
                       QStringLiteral("設備図書データがないため、設備図書管理ファイル (FACILITY.XML) は作成されませんでした。"),
                       "FACILITY/ORG", CreateFacilityWriter(c.IndexC)))
        return false;

    // A stylesheet goes into the deliverable only when asked for.
    for (Category* cat : {&run.drawingS, &run.meet, &run.plan, &run.drawingF, &run.photo, &run.othrs,
                          &run.facility}) {
        if (!ExportStyleSheet || cat->xslSource.isEmpty()) {
            cat->xslName.clear();
            cat->xslSource.clear();
        }
    }
    return true;
}

// CreateXMLDoc, then the document into a temporary file, or the no-data
// finding; the writer's findings are copied in every case.
bool CExportXML::buildCategory(Run& run, Category& cat)
{
    CExportWriter& w = *cat.writer;
    const bool built = w.CreateXMLDoc();
    bool ok = true;
    if (!built) {
        // The project could not be read: that is no proof of a category
        // without data, so the finding says what happened.
        finding(QStringLiteral("管理ファイル (") + cat.xmlName
                + QStringLiteral(") を作成できませんでした。工事のデータを読み込めませんでした。"));
    } else if (w.ExportXML()) {
        cat.tempFile = run.newTempName(cat.folder);
        if (!w.SaveXMLDoc(cat.tempFile)) {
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
