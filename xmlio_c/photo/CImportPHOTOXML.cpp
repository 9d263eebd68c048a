#include "CImportPHOTOXML.h"

#include "NewFileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CImportXML.h"
#include "CImportXMLPHOTO_01.h"
#include "CImportXMLPHOTO_02.h"
#include "CImportXMLPHOTO_03.h"
#include "ConstructionInfoCopy.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "staging/DataIdentity.h"
#include "staging/RunFolderHandle.h"
#include "staging/StagedPhotoSwap.h"
#include "staging/StagedProject.h"
#include "VbSemantics.h"
#include "FolderListing.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegCtrl2.h"
#include "basRegularFile.h"
#include "mdlAppCommon.h"
#include "mdlRunLeftovers.h"
#include "staging/RunTargets.h"
#include "staging/StagingFolders.h"
#include "mdlFileCopy.h"
#include "project/DbErrors.h"
#include "xml/XmlReader.h"
#include "xml/XmlReasonText.h"

namespace ob::photoimport {

namespace {

// The schema name of the project database on the run's connection.
const QString kProject = QStringLiteral("project");

// The folders a replace builds anew.
const char* const kPhotoFolders[] = {"PHOTO", "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG"};

const QString kFolderFailed = QStringLiteral("作業フォルダの作成に失敗しました。");
const QString kIndexFailed = QStringLiteral("作業データベースが開けません(1)。読み込みを中止します。");
const QString kPhotoDbFailed = QStringLiteral("作業データベースが開けません(2)。読み込みを中止します。");

// A template of the installation copied as the new file target of the
// run's folder as the run holds it, never over a file standing there.
bool CopyTemplate(const QString& name, const import::RunTargets& targets, const QString& target)
{
    const QString source = AppPath() + QLatin1Char('/') + name;
    return QFileInfo(source).isFile() && CopyFileInto(source, targets.Run(), target, ProjectDatabaseMode()).ok;
}

// A database file that opens as one.
const QString kInUse = ProjectInUseText();

// True when another program holds the database: whatever lock it holds
// and whichever step of the run meets it first, the user is told so.
bool HeldByAnother(const sql::SqlError& e) { return DatabaseError(e).number == errDatabaseLocked; }

enum class OpenFault { None, InUse, Failed };

// What the user is told of a database that did not open: the file that
// stands in the way when one does, else the run's own sentence.
QString OpenFailedText(const sql::SqlError& e, const QString& sentence)
{
    return e.isForeignNeighbour() ? e.message() + QStringLiteral("読み込みを中止します。") : sentence;
}

OpenFault Opens(const QString& path, sql::Database::Links links, QString& told, const QString& sentence)
{
    try {
        sql::Database check;
        check.open(path, sql::Database::Mode::ReadWrite, links);
        return OpenFault::None;
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CImportPHOTOXML open", e);
        told = OpenFailedText(e, sentence);
        return HeldByAnother(e) ? OpenFault::InUse : OpenFault::Failed;
    }
}

qint32 SettingCode(const QString& name, qint32 fallback)
{
    // The value's number, as the text it is stored as.
    bool ok = false;
    const QString text = ReadSetting(kRegProduct, QStringLiteral("Common"), name, QString::number(fallback)).toString();
    const qint32 n = CLng(Val(text), &ok);
    return ok ? n : 0;
}

std::unique_ptr<import::CImportXMLPHOTO_Base> MakeReader(PhotoReaderKind kind)
{
    switch (kind) {
    case PhotoReaderKind::Edition03:
        return std::make_unique<import::CImportXMLPHOTO_03>();
    case PhotoReaderKind::Edition02:
        return std::make_unique<import::CImportXMLPHOTO_02>();
    case PhotoReaderKind::Edition01:
        break;
    }
    return std::make_unique<import::CImportXMLPHOTO_01>();
}

} // namespace

CImportPHOTOXML::CImportPHOTOXML() = default;
CImportPHOTOXML::~CImportPHOTOXML() = default;

void CImportPHOTOXML::SetMediaDir(const QString& folder) { mediaDir_ = StripTrailingBackslash(folder); }

QString CImportPHOTOXML::StagingFolder() const { return run_.FolderIn(StripTrailingBackslash(SaveFolder)); }

QString CImportPHOTOXML::GetDTDVersionString(const QString& path) { return import::CImportXML::GetDTDVersionString(path); }

QString CImportPHOTOXML::TooLargeText(qint64 bytes)
{
    return QStringLiteral("写真属性情報ファイル 'PHOTO.XML' は大きすぎるため読み込めませんでした (%1)。").arg(FormatFileSize(bytes));
}

PhotoReaderKind CImportPHOTOXML::ReaderFor(const QString& dtdVersion)
{
    if (dtdVersion == QLatin1String("03"))
        return PhotoReaderKind::Edition03;
    if (dtdVersion == QLatin1String("02"))
        return PhotoReaderKind::Edition02;
    return PhotoReaderKind::Edition01;
}

qint32 CImportPHOTOXML::PhotoCodeOf(PhotoReaderKind kind) { return kind == PhotoReaderKind::Edition03 ? 5 : 2; }

GuidelineSettings CImportPHOTOXML::NewProjectGuideline(PhotoReaderKind kind)
{
    GuidelineSettings g;
    g.IndexC = SettingCode(QStringLiteral("DefRuleIndexC"), 6);
    g.Photo = PhotoCodeOf(kind);
    g.DrawingS = SettingCode(QStringLiteral("DefRuleDrawings"), 5);
    g.DrawingF = SettingCode(QStringLiteral("DefRuleDrawingf"), 5);
    return g;
}

void CImportPHOTOXML::WriteGuidelineSettings(sql::Database& db, const QString& schema, const GuidelineSettings& settings)
{
    const QString table = QLatin1Char('"') + schema + QStringLiteral("\".tSYSOPTION");
    db.exec(QStringLiteral("DELETE FROM %1 WHERE DataType = 2").arg(table));
    db.exec(QStringLiteral("INSERT INTO %1 (ID, DataType, DataSource, Comments) VALUES (2, 2, ?, ?)").arg(table),
            {settings.toBytes(), QStringLiteral("適用要領・基準(案)設定")});
}

PhotoImportResult CImportPHOTOXML::Result() const
{
    PhotoImportResult r;
    r.Success = succeeded_;
    r.Canceled = canceled_;
    r.FailureText = succeeded_ || canceled_ ? QString() : failure_;
    for (const auto& log : errorLogs_)
        r.LogLines << log->ErrCustomMessage;
    r.CutString = cutString_;
    return r;
}

void CImportPHOTOXML::AddFinding(const QString& message) { errorLogs_.Add(0, 0, 0, 99, message); }

void CImportPHOTOXML::Fail(const QString& message, bool box)
{
    failure_ = message;
    AddFinding(message);
    if (box) {
        Prompt p;
        p.text = message;
        p.style = vbExclamation;
        PromptService()->Show(p);
    }
}

bool CImportPHOTOXML::CancelCheck()
{
    LetEventsRun(eventsPace_);
    if (Owner && Owner->QuestionCancel()) {
        canceled_ = true;
        return true;
    }
    return false;
}

bool CImportPHOTOXML::ImportXML()
{
    cutString_ = false;
    canceled_ = false;
    succeeded_ = false;
    ignoreAll_ = false;
    failure_.clear();
    errorLogs_.Clear();
    copied_.Clear();
    // Until the run is over its staging folder is no one else's to finish.
    const auto claim = run_.Claimed();
    bool ok = false;
    try {
        ok = Run();
    } catch (const sql::SqlError& e) {
        failure_ = QStringLiteral("データベースの処理に失敗しました (%1)。").arg(DatabaseErrorText(e));
        AddFinding(failure_);
        ShowRuntimeError(DatabaseError(e));
    } catch (const RuntimeErrorException& e) {
        failure_ = ErrorText(e.error().number, e.error().description);
        AddFinding(failure_);
        ShowRuntimeError(e.error());
    }
    // An open transaction is rolled back as the connection closes.
    db_.close();
    if (!keepStaging_ && !staging_.isEmpty())
        if (!import::RemoveRunFolder(staging_))
            AddFinding(import::RunFolderLeftText(staging_));
    succeeded_ = ok;
    return ok;
}

bool CImportPHOTOXML::Run()
{
    keepStaging_ = false;
    if (Owner) {
        Owner->UpdateStatus(QStringLiteral("提出データ読み込みの準備をしています..."), QStringLiteral(" "));
        Owner->UpdateProgress(0);
    }
    if (!Prepare() || !OpenDatabases())
        return false;
    // An add's copies go into the project's folders, opened below the
    // project folder the run opened once when it made its own, from before
    // its commit to its moves.
    const import::FolderHandle project = import::OpenSaveFolder(staging_, save_);
    import::ProjectFolders targets(project);

    // Everything the run writes into either database commits at once.
    sql::Savepoint transaction(db_, "photoimport");
    if (Owner) {
        Owner->UpdateStatus(QStringLiteral("提出データを読み込んでいます..."), QStringLiteral(" "));
        Owner->UpdateProgress(10);
        Owner->UpdateStatus(QString(), QStringLiteral("写真属性情報ファイルの内容を読み込んでいます..."));
    }
    if (!ReadPhotoFile())
        return false;
    if (Owner)
        Owner->UpdateProgress(90);
    if (CancelCheck())
        return false;

    if (ReadType == kReadNew) {
        WriteGuidelineSettings(db_, kProject, NewProjectGuideline(kind_));
    }
    // A replace takes the construction information over into the project's
    // own index.dt only inside its swap (SwapReplaced).
    if (!KojiInSwap())
        TakeOverConstructionInfo();

    if (ReadType == kReadAdd && !ReserveAddedNames())
        return false;
    if (Owner)
        Owner->UpdateProgress(100);
    if (CancelCheck())
        return false;
    if (Owner)
        Owner->UpdateStatus(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    // The rows must not name copies the renames after the commit would not
    // find where the run made them.
    if (const QString displaced = targets_->Displaced(); !displaced.isEmpty()) {
        Fail(import::FolderDisplacedText(displaced), true);
        return false;
    }
    if (ReadType == kReadAdd && !NoteAddedPlaces(targets))
        return false;
    try {
        transaction.release();
    } catch (const sql::SqlError&) {
        // Not committed: the names the add took go back.
        if (ReadType == kReadAdd)
            ReleaseAddedNames(targets);
        throw;
    }
    if (!KojiInSwap())
        db_.close();
    switch (ReadType) {
    case kReadAdd:
        if (Owner)
            Owner->UpdateStatus(QString(), QStringLiteral("写真のファイルを写真フォルダへ移しています..."));
        return PlaceAddedFiles(targets);
    case kReadNew:
        return MoveNewProject();
    default:
        return SwapReplaced();
    }
}

bool CImportPHOTOXML::KojiInSwap() const { return ReadType == kReadReplace && ReadKoji && !newIndex_; }

void CImportPHOTOXML::TakeOverConstructionInfo()
{
    if (ReadKoji) {
        QStringList findings;
        CopyConstructionInfo(db_, QStringLiteral("main"), kProject, &findings);
        for (const QString& f : findings)
            AddFinding(f);
    }
    // A project always has its construction row, also when the photo
    // database brought none.
    if (ReadType == kReadNew || ReadKoji)
        EnsureConstructionRow(db_, kProject);
}

bool CImportPHOTOXML::Prepare()
{
    save_ = StripTrailingBackslash(SaveFolder);
    if (ReadType != kReadReplace && ReadType != kReadAdd && ReadType != kReadNew) {
        Fail(QStringLiteral("読み込みの種類 %1 は使えません。").arg(ReadType), true);
        return false;
    }
    // A full disk is told as such: the user frees space, not looks for a
    // fault of the folder.
    int error = 0;
    if (save_.isEmpty() || !CreateFolderTree(QFileInfo(save_).absoluteFilePath(), nullptr, &error)) {
        Fail(kFolderFailed + DiskFullReason(error), true);
        return false;
    }
    // A database of the project beside which the engine would open a FIFO
    // or a link would hold every step below.
    if (const QString neighbour = ForeignDataNeighbour(save_); !neighbour.isEmpty()) {
        Fail(ForeignDataNeighbourText(neighbour), true);
        return false;
    }
    for (const QString& finding : ClearStaleStagingFolders(save_))
        AddFinding(finding);
    // A folder of this run's own: one an earlier run kept holds copies its
    // committed rows name. Everything the run writes goes into it as the run
    // holds it, never by its path.
    staging_ = StagingFolder();
    if (!import::MakeRunFolder(staging_, &error)) {
        staging_.clear();
        Fail(kFolderFailed + DiskFullReason(error), true);
        return false;
    }
    targets_ = std::make_unique<import::RunTargets>(staging_);
    bool made = true;
    if (ReadType == kReadNew) {
        for (const char* sub : import::kProjectFolders)
            made = made && targets_->Folder(staging_ + QLatin1Char('/') + QString::fromLatin1(sub), &error);
    } else if (ReadType == kReadReplace) {
        for (const char* sub : kPhotoFolders)
            made = made && targets_->Folder(staging_ + QLatin1Char('/') + QString::fromLatin1(sub), &error);
    }
    if (!made) {
        Fail(kFolderFailed + DiskFullReason(error), true);
        return false;
    }
    return true;
}

QString CImportPHOTOXML::StagedDatabase(const QString& name) const
{
    return targets_ ? targets_->DatabasePath(name) : QString();
}

QString CImportPHOTOXML::ProjectDatabase(const QString& name) const
{
    const QString real = import::OpenSaveFolder(staging_, save_).RealPath();
    const QString path = (real.isEmpty() ? save_ : real) + QLatin1Char('/') + name;
    // Attached to a connection that refuses links, the project's own file
    // is named as the link it may be leads, as the project has always been
    // opened.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

bool CImportPHOTOXML::OpenDatabases()
{
    // A replace builds a new photo.dt, a new project both files, in the
    // staging folder; an add writes the project's own files, whose changes
    // the rollback takes back. A file the project lacks is made there too
    // and moved in with the rest. The staging folder's are opened where the
    // run's folder stands once made, never through a link.
    QString index = ProjectDatabase(QStringLiteral("index.dt"));
    newIndex_ = ReadType == kReadNew || !QFileInfo(save_ + QStringLiteral("/index.dt")).isFile();
    if (newIndex_) {
        const bool copied = CopyTemplate(QStringLiteral("index.tpl"), *targets_, QStringLiteral("index.dt"));
        index = StagedDatabase(QStringLiteral("index.dt"));
        if (!copied || index.isEmpty()) {
            Fail(kIndexFailed, true);
            return false;
        }
    }
    QString told;
    if (const OpenFault fault = Opens(index, newIndex_ ? sql::Database::Links::Refuse : sql::Database::Links::Follow, told, kIndexFailed);
        fault != OpenFault::None) {
        if (fault == OpenFault::InUse)
            Fail(kInUse, false);
        else
            Fail(told, true);
        return false;
    }
    QString photo = ProjectDatabase(QStringLiteral("photo.dt"));
    newPhoto_ = ReadType != kReadAdd || !QFileInfo(save_ + QStringLiteral("/photo.dt")).isFile();
    if (newPhoto_) {
        const bool copied = CopyTemplate(QStringLiteral("photo.tpl"), *targets_, QStringLiteral("photo.dt"));
        photo = StagedDatabase(QStringLiteral("photo.dt"));
        if (!copied || photo.isEmpty()) {
            Fail(kPhotoDbFailed, true);
            return false;
        }
    }
    try {
        db_.open(photo, sql::Database::Mode::ReadWrite, newPhoto_ ? sql::Database::Links::Refuse : sql::Database::Links::Follow);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CImportPHOTOXML open", e);
        if (HeldByAnother(e))
            Fail(kInUse, false);
        else
            Fail(OpenFailedText(e, kPhotoDbFailed), true);
        return false;
    }
    try {
        // The rollback journal (not WAL) makes the commit of both files one.
        db_.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        db_.attach(index, QStringLiteral("project"));
        db_.exec(QStringLiteral("PRAGMA project.journal_mode = DELETE"));
    } catch (const sql::SqlError& e) {
        LogDatabaseError("CImportPHOTOXML attach", e);
        if (HeldByAnother(e))
            Fail(kInUse, false);
        else
            Fail(OpenFailedText(e, kIndexFailed), true);
        return false;
    }
    try {
        // What the run's marks tie to stands before the run's transaction:
        // photo data built to replace the project's gets an identity of its
        // own, whatever the template carries.
        if (newPhoto_)
            import::RenewDataIdentity(db_, QStringLiteral("main"), ProjectDatabase(QStringLiteral("photo.dt")));
        else
            import::EnsureDataIdentity(db_, QStringLiteral("main"));
        import::EnsureDataIdentity(db_, QStringLiteral("project"));
    } catch (const sql::SqlError& e) {
        // The first write of the run: a project another program holds stops
        // it as the reader's first write would.
        LogDatabaseError("CImportPHOTOXML identity", e);
        if (HeldByAnother(e))
            Fail(kInUse, false);
        else
            Fail(kPhotoDbFailed, true);
        return false;
    }
    return true;
}

bool CImportPHOTOXML::ReadPhotoFile()
{
    int unlisted = 0;
    const QString found = FindNameNoCase(mediaDir_, QStringLiteral("PHOTO.XML"), &unlisted);
    const QString path = found.isEmpty() ? QString() : mediaDir_ + QLatin1Char('/') + found;
    int errnum = 0;
    const FileOpenFault fault = path.isEmpty() ? FileOpenFault::Missing : RegularFileFault(path, &errnum);
    // A folder that could not be read is not known to lack the file.
    if (fault == FileOpenFault::Missing && unlisted != 0) {
        Fail(UnlistedFolderText(mediaDir_, unlisted) + QStringLiteral("読み込みを中止しました。"), false);
        return false;
    }
    if (fault == FileOpenFault::Missing) {
        Fail(QStringLiteral("写真属性情報ファイル '") + QStringLiteral("PHOTO.XML")
                 + QStringLiteral("' は見つかりませんでした。読み込みを中止しました。"),
             false);
        return false;
    }
    // A FIFO or device under the name is told as what it is, never opened.
    if (fault != FileOpenFault::None) {
        Fail(UnreadableXmlText(0, FileOpenFaultText(fault, errnum), path), false);
        return false;
    }
    if (QFileInfo(path).size() > import::kMaxManagementFileBytes) {
        Fail(TooLargeText(QFileInfo(path).size()), false);
        return false;
    }
    xml::ParseResult parsed = xml::LoadXmlFile(path);
    if (!parsed.ok()) {
        // An unreadable file would otherwise go to the edition 01 reader
        // and commit a run that read nothing.
        Fail(UnreadableXmlText(parsed.line, parsed.reason, path), false);
        return false;
    }
    const QString version = import::CImportXML::VersionOf(parsed.document.get());
    kind_ = ReaderFor(version);

    if (ReadType == kReadAdd)
        NoteProjectNames();
    const std::unique_ptr<import::CImportXMLPHOTO_Base> reader = MakeReader(kind_);
    reader->Owner = Owner;
    reader->PhotoFile = path;
    reader->FilePath = path;
    reader->Document = parsed.document.get();
    reader->Database = &db_;
    // The reader's targets lie in the staging folder whatever the kind.
    reader->DatabaseFile = staging_ + QStringLiteral("/photo.dt");
    reader->ListedFolder = targets_->Run().RealPath();
    reader->ReadType = ReadType == kReadAdd ? 1 : 0;
    // The names stand beside what the project folder (or the save folder
    // of a new project) already holds in PHOTO: each photo and drawing takes
    // the next number whose name is free there.
    if (ReadType == kReadNew || ReadType == kReadAdd)
        reader->TakenFolder = save_;
    reader->ProgressMin = 10;
    reader->ProgressMax = 40;
    const bool read = reader->ImportXML();
    for (const auto& log : reader->ErrorLogs)
        AddFinding(log->ErrCustomMessage);
    if (!read) {
        if (failure_.isEmpty())
            failure_ = reader->StopText().isEmpty() ? QStringLiteral("写真属性情報ファイル 'PHOTO.XML' を読み込めませんでした。")
                                                    : reader->StopText();
        return false;
    }
    cutString_ = cutString_ || reader->CutString;
    // What the character rule took out of the values is told with the
    // findings, once for the file.
    if (!reader->Taken.empty())
        AddFinding(reader->Taken.notice(QStringLiteral("写真属性情報ファイルの値")));
    // Files whose medium lies outside those read are findings there too.
    return CopyPhotoFilesByMedia(reader->Files, reader->StartMediaNo(), reader->EndMediaNo(), 40, 90);
}

} // namespace ob::photoimport
