/*
 * Builds a project from the management files of a deliverable. ImportXML wraps Run, which creates
 * index.dt and photo.dt from templates in a staging folder, reads the index file, then each
 * category in turn, and moves the result into the save folder at the end. ReadIndex has to come
 * first: it sets the edition, the media folders and the facility flag that the later steps use.
 * RunReader puts one reader's rows and file copies under one savepoint. Problems are gathered as
 * findings, and a false from a step ends the run. SetMediaDir and SaveFolder must be set before
 * ImportXML.
 */
#include "CImportXML.h"

#include "NewFileMode.h"

#include "CImportXMLPHOTO_01.h"
#include "CImportXMLPHOTO_02.h"
#include "CImportXMLPHOTO_03.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

#include "CImportXMLDRAWING.h"
#include "CImportXMLFACILITY.h"
#include "CImportXMLINDEX_C.h"
#include "CImportXMLMEET.h"
#include "CImportXMLOTHRS.h"
#include "CImportXMLPLAN.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagedProject.h"
#include "basFileIO.h"
#include "basRegularFile.h"
#include "mdlAppCommon.h"
#include "mdlRunLeftovers.h"
#include "staging/RunTargets.h"
#include "staging/StagingFolders.h"
#include "mdlXMLExport.h"
#include "project/DbErrors.h"
#include "project/mdlDBConvConst.h"
#include "xml/XmlPeek.h"
#include "xml/XmlReasonText.h"

namespace ob::import {

namespace {

const QString kTitle = QStringLiteral("提出データの読み込み");

void ShowWarning(const QString& message)
{
    Prompt p;
    p.title = kTitle;
    p.text = message;
    p.style = vbExclamation;
    PromptService()->Show(p);
}

// Why a file or folder step failed, as the user reads it: a full disk in
// the words of the run-time errors.
QString ReasonOf(int errnum, bool folder = false)
{
    // A full disk is told the same way for files and folders, so it is tested first. For a folder,
    // running out of handles or memory says nothing about the folder itself and falls through to
    // the general file reasons. An error number of 0 for a file is told as EIO, so that there is
    // always a reason to show.
    if (const QString full = DiskFullReason(errnum); !full.isEmpty())
        return full;
    if (folder && errnum != EMFILE && errnum != ENFILE && errnum != ENOMEM)
        return FolderCreationReason(errnum);
    return FileErrorReason(errnum != 0 ? errnum : EIO);
}

// What the user is told of a failure of the database engine: in the words
// of the error table, never the engine's own (English) message alone.
QString DatabaseFailureText(const sql::SqlError& e)
{
    const QString generic = QStringLiteral("データベースの処理に失敗しました。");
    const QString why = DatabaseErrorText(e);
    // DatabaseErrorText may give back the generic sentence itself; joining the two would then say
    // the same thing twice.
    return why == generic ? why : generic + why;
}

// Copies a template of the installation as the new file target of the
// staging folder as the run holds it, never over a file standing there.
// Empty when it went, else what the user is told (shown and to be logged).
QString CopyTemplate(const QString& name, const RunTargets& targets, const QString& target)
{
    const QString source = AppPath() + QLatin1Char('/') + name;
    // A missing template is told as the run-time error for a file not found, a failed copy as a
    // warning with its reason. Both have already been shown when the text returns, so the caller
    // just adds it to the findings.
    if (!QFileInfo(source).isFile()) {
        ShowRuntimeError(RuntimeError{errFileNotFound, ErrorText(errFileNotFound), kTitle, {}, 0});
        return QStringLiteral("'%1' をコピーできませんでした。").arg(source) + ErrorText(errFileNotFound);
    }
    const CopyResult copied = CopyFileInto(source, targets.Run(), target, ProjectDatabaseMode());
    if (copied.ok)
        return {};
    const QString text = QStringLiteral("'%1' をコピーできませんでした。").arg(source) + ReasonOf(copied.errnum);
    ShowWarning(text);
    return text;
}

} // namespace

CImportXML::CImportXML() = default;
CImportXML::~CImportXML() = default;

void CImportXML::SetMediaDir(const QString& folder)
{
    mediaDir_ = StripTrailingBackslash(folder);
    mediaFolders_.append(mediaDir_);
}

void CImportXML::AddMediaFolder(const QString& folder) { mediaFolders_.append(folder); }

QString CImportXML::MediaFolder(int index) const
{
    // Media count from 1: with three folders added, index 3 gives the third and index 4, like 0,
    // gives an empty string. The folder passed to SetMediaDir is number 1 as long as it is set
    // before any AddMediaFolder.
    return index >= 1 && index <= mediaFolders_.size() ? mediaFolders_.at(index - 1) : QString();
}

QString CImportXML::StagingFolder() const { return run_.FolderIn(StripTrailingBackslash(SaveFolder)); }

RunTargets& CImportXML::StagingTargets()
{
    // Made on first use and then kept, so that every step works through the same handle on the
    // staging folder. Run drops an old one with reset() and calls this only after MakeRunFolder
    // has succeeded.
    if (!targets_)
        targets_ = std::make_unique<RunTargets>(StagingFolder());
    return *targets_;
}

void CImportXML::AddFinding(const QString& message) { errorLogs_.Add(0, 0, 0, 99, message); }

void CImportXML::Warn(const QString& message) { ShowWarning(message); }

bool CImportXML::CancelCheck()
{
    // Waiting events run first, so that a click on the Cancel button can reach the owner before it
    // is asked. Without an Owner the run cannot be cancelled.
    LetEventsRun(eventsPace_);
    return Owner && Owner->QuestionCancel();
}

bool CImportXML::ImportXML()
{
    cutString_ = false;
    taken_ = {};
    guideline_ = GuidelineSettings();
    // Until the run is over its staging folder is no one else's to finish.
    const auto claim = run_.Claimed();
    bool ok = false;
    try {
        ok = Run();
    } catch (const sql::SqlError& e) {
        // Reached by errors of the driver's own statements as well as by the fault that RunReader
        // throws for a reader. The finding goes into the report, the run-time error is shown at
        // once.
        AddFinding(DatabaseFailureText(e));
        RuntimeError error = DatabaseError(e);
        error.source = kTitle;
        ShowRuntimeError(error);
    } catch (const RuntimeErrorException& e) {
        ShowRuntimeError(e.error());
    }
    // Closes the database on the failure paths too, before the staging folder that holds index.dt
    // is removed. After a run that got as far as the move it is already closed.
    db_.close();
    // A move into the save folder that began is finished by the next run.
    if (!ok && !staging_.isEmpty() && !StagedMovesPending(staging_))
        if (!RemoveRunFolder(staging_))
            AddFinding(RunFolderLeftText(staging_));
    return ok;
}

// Works in a fixed order: save folder, staging folder, the two databases, the index file, the
// categories, the guideline row, the move. A false from any step returns at once and leaves the
// clean-up to ImportXML. The progress bar follows the same order, from 5 after the index file to
// 100 before the guideline row.
bool CImportXML::Run()
{
    if (Owner) {
        Owner->UpdateStatus(QStringLiteral("提出データ読み込みの準備をしています..."), QStringLiteral(" "));
        Owner->UpdateProgress(0);
    }
    const QString save = StripTrailingBackslash(SaveFolder);
    if (save.isEmpty() || !QDir().mkpath(save)) {
        QString why;
        if (!save.isEmpty())
            CreateFolderTree(save, &why); // fails as mkpath did, and says why
        Warn(QStringLiteral("保存先フォルダの作成に失敗しました。") + why);
        AddFinding(QStringLiteral("保存先フォルダの作成に失敗しました。") + why);
        return false;
    }
    // A project database in the save folder beside which the engine would
    // open a FIFO or a link would hold every step below.
    if (const QString neighbour = ForeignDataNeighbour(save); !neighbour.isEmpty()) {
        Warn(ForeignDataNeighbourText(neighbour));
        AddFinding(ForeignDataNeighbourText(neighbour));
        return false;
    }
    for (const QString& finding : ClearStaleStagingFolders(save))
        AddFinding(finding);
    // A folder of this run's own: one an earlier run kept holds a move it
    // began. Everything the run writes goes into it as the run holds it.
    staging_ = StagingFolder();
    // StagingTargets would otherwise hand back a handle made for an earlier staging folder.
    targets_.reset();
    if (int error = 0; !MakeRunFolder(staging_, &error)) {
        Warn(QStringLiteral("保存先フォルダの作成に失敗しました。") + ReasonOf(error, true));
        AddFinding(QStringLiteral("保存先フォルダの作成に失敗しました。") + ReasonOf(error, true));
        return false;
    }
    RunTargets& targets = StagingTargets();
    for (const char* sub : kProjectFolders)
        targets.MakeFolder(staging_ + QLatin1Char('/') + QString::fromLatin1(sub));

    // The run's databases are opened where its folder stands, never through
    // a link.
    if (const QString failure = CopyTemplate(QStringLiteral("index.tpl"), targets, QStringLiteral("index.dt"));
        !failure.isEmpty()) {
        AddFinding(failure);
        return false;
    }
    const QString index = targets.DatabasePath(QStringLiteral("index.dt"));
    try {
        // An empty path is turned into the same exception that a failed open throws, so that one
        // handler tells both cases.
        if (index.isEmpty())
            throw sql::SqlError(SQLITE_CANTOPEN, QStringLiteral("the staging folder cannot be told"));
        db_.open(index, sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
    } catch (const sql::SqlError&) {
        Warn(QStringLiteral("データベースが開けません(1)。読み込みを中止します。"));
        AddFinding(QStringLiteral("データベースが開けません(1)。読み込みを中止します。"));
        return false;
    }
    // The database is new and stands in the staging folder, which a failed
    // or killed run throws away: its writes need not reach the disk one by
    // one. It is synced once before it moves into the save folder.
    db_.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    {
        // The savepoint is released only when the upgrade answers true; the run goes on either
        // way.
        sql::Savepoint upgrade(db_, "upgrade");
        if (mdlDBConvConst::UpgradeProjectDatabase(db_))
            upgrade.release();
    }
    const QString photoFailure = CopyTemplate(QStringLiteral("photo.tpl"), targets, QStringLiteral("photo.dt"));
    if (!photoFailure.isEmpty())
        AddFinding(photoFailure);
    bool photoOpens = photoFailure.isEmpty();
    const QString photo = targets.DatabasePath(QStringLiteral("photo.dt"));
    photoOpens = photoOpens && !photo.isEmpty();
    if (photoOpens) {
        // A trial open, so that an unusable photo.dt ends the run before any management file is
        // read. The connection is closed again at the end of the block; ImportPhoto attaches the
        // file to db_ later.
        try {
            sql::Database check;
            check.open(photo, sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
        } catch (const sql::SqlError&) {
            photoOpens = false;
        }
    }
    if (!photoOpens) {
        Warn(QStringLiteral("データベースが開けません(2)。読み込みを中止します。"));
        AddFinding(QStringLiteral("データベースが開けません(2)。読み込みを中止します。"));
        return false;
    }

    if (!ReadIndex())
        return false;
    // The number after the file name picks the status text and the reader in ImportCategory; 11 is
    // left out because the photos have their own method. The last two numbers are the stretch of
    // the progress bar for copying the category's files, here 5 to 15, and each stretch starts
    // where the step before it ended.
    if (!ImportCategory(QStringLiteral("打合せ簿管理ファイル '"), QStringLiteral("MEET"), QStringLiteral("MEET.XML"), 7, 5, 15))
        return false;
    if (!ImportCategory(QStringLiteral("施工計画書管理ファイル '"), QStringLiteral("PLAN"), QStringLiteral("PLAN.XML"), 8, 15, 30))
        return false;
    if (!ImportCategory(QStringLiteral("発注図管理ファイル '"), QStringLiteral("DRAWINGS"), QStringLiteral("DRAWINGS.XML"), 9, 30, 40))
        return false;
    if (!ImportCategory(QStringLiteral("完成図管理ファイル '"), QStringLiteral("DRAWINGF"), QStringLiteral("DRAWINGF.XML"), 10, 40, 50))
        return false;
    if (!ImportPhoto())
        return false;
    if (!ImportCategory(QStringLiteral("その他資料管理ファイル '"), QStringLiteral("OTHRS"), QStringLiteral("OTHRS.XML"), 12, 80, 90))
        return false;
    // Looked for only when the index file names a facility folder, so a deliverable without one
    // gets no finding about a missing FACILITY.XML.
    if (facility_
        && !ImportCategory(QStringLiteral("設備図書管理ファイル '"), QStringLiteral("FACILITY"), QStringLiteral("FACILITY.XML"), 13, 90, 100))
        return false;
    if (Owner)
        Owner->UpdateProgress(100);
    // The last question to the user in this method. What follows finishes the databases and starts
    // the move.
    if (CancelCheck())
        return false;

    {
        // Written after the categories because they still change guideline_: the drawing and photo
        // codes depend on the files found. The old row of DataType 2 goes first, so that exactly
        // one remains.
        sql::Savepoint settings(db_, "guideline");
        db_.exec(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2"));
        db_.exec(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (2, 2, ?, ?)"),
                 {guideline_.toBytes(), QStringLiteral("適用要領・基準(案)設定")});
        settings.release();
    }
    if (Owner)
        Owner->UpdateStatus(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    // The database must be closed before its file is moved out of the staging folder.
    db_.close();
    // The rows must not name copies the move would not find where the run
    // made them.
    if (const QString displaced = targets.Displaced(); !displaced.isEmpty()) {
        Warn(FolderDisplacedText(displaced));
        AddFinding(FolderDisplacedText(displaced));
        return false;
    }
    return MoveIntoSaveFolder();
}

// Returns null for a file that cannot be opened, is too large or does not parse, each with a
// finding and unreadFile_ set. Null does not end the run: the callers pass it on to RunReader, and
// the reader then runs without a document.
std::unique_ptr<xml::Document> CImportXML::Parse(const QString& path, const QString& shownName)
{
    // A FIFO or device where the file should be is the file's own finding,
    // told before anything opens it.
    int errnum = 0;
    if (const FileOpenFault fault = RegularFileFault(path, &errnum); fault != FileOpenFault::None) {
        unreadFile_ = true;
        AddFinding(UnreadableXmlText(0, FileOpenFaultText(fault, errnum), path));
        return nullptr;
    }
    const QFileInfo info(path);
    // Tested before parsing, since the whole document is loaded into memory. A file of exactly the
    // limit is still read.
    if (info.size() > kMaxManagementFileBytes) {
        unreadFile_ = true;
        AddFinding(TooLargeText(shownName, info.size()));
        return nullptr;
    }
    xml::ParseResult parsed = xml::LoadXmlFile(path);
    if (!parsed.ok()) {
        unreadFile_ = true;
        AddFinding(UnreadableXmlText(parsed.line, parsed.reason, path));
        return nullptr;
    }
    return std::move(parsed.document);
}

bool CImportXML::RunReader(CImportReader& reader, std::unique_ptr<xml::Document> document, const QString& path,
                           const QString& shownName, bool copyFiles, float copyFrom, float copyTo)
{
    // Without copyFiles the step answers true at once, so the rows are kept though nothing is
    // copied; ReadIndex uses it that way.
    return RunReader(reader, std::move(document), path, shownName, [&](CImportReader& r) {
        return !copyFiles || CopyRegisteredFiles(r.Files, copyFrom, copyTo);
    });
}

bool CImportXML::RunReader(CImportReader& reader, std::unique_ptr<xml::Document> document, const QString& path,
                           const QString& shownName, const std::function<bool(CImportReader&)>& copy)
{
    if (document) {
        const xml::Node* root = document->documentElement();
        const QString version = root ? CImportReader::RootVersionOf(*root) : QString();
        // The callers choose a reader by a few known versions and use the _02 reader for the rest,
        // so the choice alone does not prove a match. A category file of version "05", say, gets
        // the _02 reader, and unless that reader accepts "05" the document is dropped here with a
        // finding.
        if (!reader.ReadsVersion(version)) {
            unreadFile_ = true;
            AddFinding(QStringLiteral("管理ファイル '%1' の DTD_version '%2' は読み込めないため、読み込みませんでした。")
                           .arg(shownName, version));
            document.reset();
        }
    }
    reader.Database = &db_;
    reader.DatabaseFile = staging_ + QStringLiteral("/index.dt");
    reader.FilePath = path;
    // Null when the file was not parsed or its version was refused. The document stays owned here
    // and outlives the reader's use of it, the copy step included.
    reader.Document = document.get();
    // Covers the reader's rows and the copying of its files. It is released only after both went
    // well, so a false or an exception in between leaves it unreleased.
    sql::Savepoint transaction(db_, "category");
    const bool read = reader.ImportXML();
    // A full disk or a failing database ends the run with its own reason,
    // not as a reader that found nothing to say.
    if (const int fault = reader.DatabaseFault())
        throw sql::SqlError(fault, QString::fromUtf8(sqlite3_errstr(fault)));
    if (!read)
        return false;
    // Gathered over the readers, so one cut text in any category marks the whole import.
    cutString_ = cutString_ || reader.CutString;
    taken_.merge(reader.Taken);
    if (!copy(reader))
        return false;
    transaction.release();
    for (const auto& log : reader.ErrorLogs)
        AddFinding(log->ErrCustomMessage);
    return true;
}

bool CImportXML::ReadIndex()
{
    if (Owner)
        Owner->UpdateStatus(QString(), QStringLiteral("工事管理ファイルの内容を読み込んでいます..."));
    QString path;
    const int found = LocateManagementFile(QLatin1Char('/') + INDEXCFileName, &path);
    // LocateManagementFile answers 0 when the run is to end and 2 when it is to go on without the
    // file; otherwise path holds the file. ImportCategory and ImportPhoto treat the answer the
    // same way.
    if (found == 0) {
        AddFinding(NotLocatedText(QStringLiteral("工事管理ファイル '%1' が見つかりません。").arg(INDEXCFileName))
                   + QStringLiteral("読み込みを中止しました。"));
        return false;
    }
    if (found == 2) {
        AddFinding(NotLocatedText(QStringLiteral("工事管理ファイル '%1' が見つかりません。").arg(INDEXCFileName)));
    } else {
        std::unique_ptr<xml::Document> document = Parse(path, INDEXCFileName);
        // An index file that could not be parsed has an empty version and counts as the older
        // edition. Later steps use this flag for the guideline codes and the folders handed to the
        // OTHRS reader.
        indexNewer_ = VersionOf(document.get()) == QLatin1String("03");
        guideline_.IndexC = indexNewer_ ? 6 : 1;
        std::unique_ptr<CImportXMLINDEX_C> reader;
        if (indexNewer_)
            reader = std::make_unique<CImportXMLINDEX_C03>();
        else
            reader = std::make_unique<CImportXMLINDEX_C02>();
        if (!RunReader(*reader, std::move(document), path, INDEXCFileName, false, 0, 0))
            return false;
        if (indexNewer_)
            indexFolders_ = reader->DirOthrsOrg;
        if (reader->MediaCnt > kMaxMedia || reader->MediaCnt < 0)
            AddFinding(QStringLiteral("工事管理ファイル '%1' のメディア総枚数 %2 は 1 から %3 の範囲にないため、DISK%3 までを探します。")
                           .arg(INDEXCFileName)
                           .arg(reader->MediaCnt)
                           .arg(kMaxMedia));
        const QString parent = ParentOf(mediaDir_);
        // A MediaCnt of 3 adds DISK1, DISK2 and DISK3, after the folder already set by
        // SetMediaDir. A count above kMaxMedia stops at kMaxMedia, and zero or a negative one adds
        // nothing.
        for (int n = 1; n <= std::min(reader->MediaCnt, kMaxMedia); ++n)
            AddMediaFolder(parent + QStringLiteral("/DISK") + QString::number(n));
        facility_ = !reader->DirFacility.isEmpty() || !reader->DirFacilityOrg.isEmpty();
        // The facility folders are known only after the reader has run, so the code set above is
        // raised here: 6 becomes 7 for the newer edition, 1 becomes 2 for the older.
        if (facility_)
            guideline_.IndexC = indexNewer_ ? 7 : 2;
    }
    if (Owner)
        Owner->UpdateProgress(5);
    return !CancelCheck();
}

// Takes the steps 7 to 10, 12 and 13. The step indexes the status texts from 7, so 13 gives the
// seventh entry; the empty fifth one keeps the place of step 11. Any other number would read
// outside the table or pick the wrong reader.
bool CImportXML::ImportCategory(const QString& label, const QString& folder, const QString& file, int step,
                                float copyFrom, float copyTo)
{
    static const char* const statuses[] = {"打合せ簿", "施工計画書", "発注図", "完成図", "", "その他資料", "設備図書"};
    if (Owner)
        Owner->UpdateStatus(QString(), QString::fromUtf8(statuses[step - 7]) + QStringLiteral("管理ファイルの内容を読み込んでいます..."));
    const QString relative = QLatin1Char('/') + folder + QLatin1Char('/') + file;
    QString path;
    const int found = LocateManagementFile(relative, &path);
    if (found == 0) {
        AddFinding(NotLocatedText(label + file + QStringLiteral("' は見つかりませんでした。")) + QStringLiteral("読み込みを中止しました。"));
        return false;
    }
    if (found == 2) {
        AddFinding(NotLocatedText(label + file + QStringLiteral("' は見つかりませんでした。")));
        // A deliverable without drawings still follows a drawing guideline:
        // the one of its index file's edition, so that the project exports
        // again as it was read.
        if ((step == 9 || step == 10) && guideline_.IndexC != 0) {
            std::int32_t& code = step == 9 ? guideline_.DrawingS : guideline_.DrawingF;
            code = facility_ ? (indexNewer_ ? 6 : 3) : (indexNewer_ ? 5 : 2);
        }
    } else {
        const QString shown = folder + QLatin1Char('/') + file;
        std::unique_ptr<xml::Document> document = Parse(path, shown);
        const bool newer = VersionOf(document.get()) == QLatin1String("03");
        std::unique_ptr<CImportReader> reader;
        switch (step) {
        case 7:
            // The first arm is spelled as a pointer to the base class because both arms need a
            // common type; the pointer to the older reader then converts to it.
            reader = newer ? std::unique_ptr<CImportReader>(new CImportXMLMEET_03) : std::make_unique<CImportXMLMEET_02>();
            break;
        case 8:
            reader = newer ? std::unique_ptr<CImportReader>(new CImportXMLPLAN_03) : std::make_unique<CImportXMLPLAN_02>();
            break;
        case 9:
        case 10: {
            auto drawing = newer ? std::unique_ptr<CImportXMLDRAWING>(new CImportXMLDRAWING_03)
                                 : std::make_unique<CImportXMLDRAWING_02>();
            // One reader class serves both drawing categories, so it has to be told which one it
            // reads before it runs.
            drawing->TypeFinish = step == 10;
            std::int32_t& code = step == 9 ? guideline_.DrawingS : guideline_.DrawingF;
            // Here the drawing file's own edition decides, not that of the index file as in the
            // branch above: a newer file gives 5, or 6 with a facility folder; an older one 2 or
            // 3.
            code = facility_ ? (newer ? 6 : 3) : (newer ? 5 : 2);
            reader = std::move(drawing);
            break;
        }
        case 12: {
            if (newer) {
                auto others = std::make_unique<CImportXMLOTHRS_03>();
                // The reader gets a pointer to the driver's member, which outlives it. With an
                // older index file there are no such folders, and the pointer is left alone.
                if (indexNewer_)
                    others->INDC_Folders = &indexFolders_;
                reader = std::move(others);
            } else {
                reader = std::make_unique<CImportXMLOTHRS_02>();
            }
            break;
        }
        default:
            reader = newer ? std::unique_ptr<CImportReader>(new CImportXMLFACILITY_03)
                           : std::make_unique<CImportXMLFACILITY_02>();
        }
        if (!RunReader(*reader, std::move(document), path, shown, true, copyFrom, copyTo))
            return false;
    }
    if (Owner)
        Owner->UpdateProgress(copyTo);
    return !CancelCheck();
}

bool CImportXML::ImportPhoto()
{
    if (Owner)
        Owner->UpdateStatus(QString(), QStringLiteral("写真属性情報ファイルの内容を読み込んでいます..."));
    QString path;
    const int found = LocateManagementFile(QStringLiteral("/PHOTO/PHOTO.XML"), &path);
    if (found == 0) {
        AddFinding(NotLocatedText(QStringLiteral("写真属性情報ファイル 'PHOTO.XML' は見つかりませんでした。"))
                   + QStringLiteral("読み込みを中止しました。"));
        return false;
    }
    if (found == 2) {
        AddFinding(NotLocatedText(QStringLiteral("写真属性情報ファイル 'PHOTO.XML' は見つかりませんでした。")));
    } else {
        const QString shown = QStringLiteral("PHOTO/PHOTO.XML");
        std::unique_ptr<xml::Document> document = Parse(path, shown);
        const QString version = VersionOf(document.get());
        // Version 01 shares the code 2 with 02, although it has a reader of its own.
        guideline_.Photo = version == QLatin1String("03") ? 5 : 2;
        // The photo tables live in photo.dt beside index.dt; attached, the
        // one connection's transaction covers both.
        try {
            db_.attach(StagingTargets().DatabasePath(QStringLiteral("photo.dt")), QStringLiteral("photo"));
        } catch (const sql::SqlError& e) {
            AddFinding(QStringLiteral("データベースが開けません(2)。読み込みを中止します。") + DatabaseErrorText(e));
            return false;
        }
        std::unique_ptr<CImportXMLPHOTO_Base> reader = PhotoReaderFor(version);
        reader->Owner = Owner;
        reader->ProgressMin = 50;
        reader->ProgressMax = 60;
        reader->PhotoFile = path;
        // The reader gets both places: the save folder where the project will finally stand, and
        // the real path of the staging folder where the run is writing now.
        reader->TakenFolder = StripTrailingSlash(SaveFolder);
        reader->ListedFolder = StagingTargets().Run().RealPath();
        // RunReader calls this after the reading, inside the open savepoint. The reader's first
        // and last medium numbers are therefore asked for only once the document has been read.
        // Reading takes the progress from 50 to 60, copying from 60 to 80.
        const bool read = RunReader(*reader, std::move(document), path, shown, [&](CImportReader&) {
            if (Owner)
                Owner->UpdateProgress(60);
            return CopyPhotoFilesByMedia(reader->Files, reader->StartMediaNo(), reader->EndMediaNo(), 60, 80);
        });
        if (!read)
            return false;
    }
    if (Owner)
        Owner->UpdateProgress(80);
    return !CancelCheck();
}

std::unique_ptr<CImportXMLPHOTO_Base> CImportXML::PhotoReaderFor(const QString& version)
{
    if (version == QLatin1String("03"))
        return std::make_unique<CImportXMLPHOTO_03>();
    if (version == QLatin1String("01"))
        return std::make_unique<CImportXMLPHOTO_01>();
    // Also the answer for an empty or unknown version. RunReader still asks the reader whether it
    // reads that version.
    return std::make_unique<CImportXMLPHOTO_02>();
}

QString CImportXML::GetDTDVersionString(const QString& path)
{
    // A path that is empty, too large or not a regular file gives an empty string without a
    // finding. Otherwise the attribute is read straight from the path, without going through
    // Parse.
    if (path.isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).size() > kMaxManagementFileBytes)
        return {};
    return xml::ReadRootAttribute(path, QStringLiteral("DTD_version"));
}

QString CImportXML::TooLargeText(const QString& shownName, qint64 bytes)
{
    return QStringLiteral("管理ファイル '%1' は大きすぎるため読み込みませんでした (%2)。").arg(shownName, FormatFileSize(bytes));
}

QString CImportXML::VersionOf(const xml::Document* document)
{
    // Accepts null, so callers can pass the result of Parse unchecked; no document or no root
    // gives an empty version, which selects the older readers.
    const xml::Node* root = document ? document->documentElement() : nullptr;
    return root ? CImportReader::RootVersionOf(*root) : QString();
}

} // namespace ob::import
