// The backup timer and command, compaction, and the outside tools of frmMain:
// virus check, disk check, help, demonstration and web pages.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTreeWidget>

#include "ChooserService.h"
#include "ComponentFactory.h"
#include "DatabaseCompaction.h"
#include "IProjectDatabase.h"
#include "OptionValues.h"
#include "PointerGuards.h"
#include "ProcessRunner.h"
#include "ProjectBackup.h"
#include "PromptService.h"
#include "PropertyGrid.h"
#include "RuntimeErrors.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basRegCtrl2.h"
#include "basShell.h"
#include "frmMain.h"
#include "mdlAppCommon.h"
#include "mdlGX.h"
#include "mdlHelpOB2.h"

namespace ob {

namespace {

// Runs the project backup by hand or by timer, compacts database files and starts outside
// programs. BackupTick counts timer ticks and calls RunBackup(false) when the interval is reached;
// startBackupRequested calls RunBackup(true). Both ways the project is closed for the copy and
// opened again after it, and OptimiseDatabase does the same around a compaction of the open
// project. enterCommand and leaveCommand keep the depth that makes a tick give way to a running
// command. The options are read from the settings at each use and not kept.
const QString kOptions = QStringLiteral("Options");

int optionInt(const QString& name, int fallback)
{
    // A stored text that is no number comes out as 0, not as the fallback.
    return ReadSetting(kOptions, name, fallback).toInt();
}

} // namespace

// ---------------------------------------------------------------- backup

void frmMain::StartBackupTimer()
{
    if (optionInt(QStringLiteral("BackupAuto"), 0) == 0) {
        StopBackup();
        return;
    }
    // A timer already running keeps its count: 12 ticks counted stay 12 when this is called again.
    // A stopped one starts from 0.
    if (!tmrBackup_.isActive())
        backupMinuteCount_ = 0;
    tmrBackup_.start();
}

void frmMain::StopBackup()
{
    if (mBackup_ && mBackup_->Busy())
        mBackup_->AbortBackup();
    backupMinuteCount_ = 0;
    tmrBackup_.stop();
}

bool frmMain::ensureBackup()
{
    // The component is made at first need. If that fails mBackup_ stays null, so the next call
    // tries again.
    if (!mBackup_)
        mBackup_ = CreateObjectAs<IBackup>(QStringLiteral("obbackup.Backup"));
    if (mBackup_)
        return true;
    MsgBox(QStringLiteral("バックアップ作成機能を呼び出せませんでした。\r\n"
                          "この機能がインストールされていないか、実行するために必要なファイルが見つかりません。"),
           vbOKOnly | vbExclamation, Title());
    return false;
}

bool frmMain::ProjectBusy() const
{
    // Busy means a command in progress, a modal dialog, a disabled window, as during RunBackup, or
    // an edit under way in the detail grid.
    return commandDepth_ > 0 || QApplication::activeModalWidget() != nullptr || !isEnabled() ||
           vfaDetailView_->IsEditing();
}

// The backup clock runs through commands: a tick that comes while one holds
// the project is refused (ProjectBusy) and the next one counts, so a user who
// works without pause still gets a backup every interval.
void frmMain::enterCommand() { ++commandDepth_; }

// Must pair with enterCommand on every way out, failures included: a depth left above 0 would
// refuse every later tick.
void frmMain::leaveCommand() { --commandDepth_; }

void frmMain::BackupTick()
{
    if (!database_->IsOpen())
        return;
    // The project is in another command's hands; the next tick tries again.
    if (ProjectBusy())
        return;
    if (!ensureBackup())
        return;
    const int automatic = optionInt(QStringLiteral("BackupAuto"), 0);
    const int interval = optionInt(QStringLiteral("BackupInterval"), 20);
    if (automatic != 0 && !mBackup_->Busy()) {
        // With an interval of 20 the twentieth counted tick starts the backup. If the photo
        // program is busy then, the count stays at 20, and the next tick makes it 21 and tries
        // again. Here it returns to 0 only after RunBackup, whatever that came to.
        if (++backupMinuteCount_ >= interval) {
            // The photo program writes the project while it runs: the
            // automatic backup waits for the next tick after it ended.
            if (IsGXBusy())
                return;
            RunBackup(false);
            backupMinuteCount_ = 0;
        }
    }
}

bool frmMain::reopenProject(const QString& folder)
{
    if (database_->OpenProject(folder))
        return true;
    showNoProject(false);
    MsgBox(QStringLiteral("ファイルの読み込みに失敗しました。"), vbOKOnly | vbExclamation, Title());
    return false;
}

void frmMain::RunBackup(bool manual)
{
    if (!ensureBackup())
        return;
    // As the imports and the export: not while the photo program writes the
    // project.
    {
        // The hourglass covers the wait alone, so the question below appears without it.
        PointerHourglass wait;
        if (!GXWait())
            return;
    }
    if (mBackup_->Busy()) {
        if (MsgBox(QStringLiteral("現在バックアップ中です。現在実行中のバックアップを中断して再実行しますか？"),
                   vbYesNo | vbDefaultButton2 | vbInformation, Title())
            != vbYes)
            return;
        mBackup_->AbortBackup();
    }
    const QString backupFolder =
        ReadSetting(kOptions, QStringLiteral("BackupFolder"), DefaultBackupFolder()).toString();
    // The folder is read while the project is still open, because the copy and the reopening need
    // it after CloseProject.
    const QString folder = database_->ProjectFolder();
    if (folder.isEmpty())
        return;
    QString panel;
    if (!manual) {
        panel = statusBar()->currentMessage();
        statusBar()->showMessage(QStringLiteral("自動バックアップ中 - しばらくお待ちください..."));
    }
    bool reopened = false;
    bool failed = false;
    QString reason;
    {
        PointerHourglass wait;
        // The window is disabled while the project is closed, which also makes ProjectBusy refuse
        // a tick. Watching is off for the same stretch and comes back only if the project opened
        // again and it was on before.
        setEnabled(false);
        const bool watch = DBWatchEnabled();
        SetDBWatchEnabled(false);
        database_->CloseProject();
        // mBackup_ may be replaced by a nested command while it runs; hold it.
        std::shared_ptr<IBackup> backup = mBackup_;
        // Any result but 0 counts as failure. The project is opened again in either case.
        failed = backup->RunBackup(folder, backupFolder, manual ? 1 : 2, this) != 0;
        reason = backup->LastFailure();
        reopened = reopenProject(folder);
        SetDBWatchEnabled(reopened && watch);
        setEnabled(true);
    }
    if (!manual)
        statusBar()->showMessage(panel);
    // A cancelled copy has no reason: the user stopped it and knows.
    if (failed && !reason.isEmpty())
        reportBackupFailure(manual, reason);
    else if (!manual && !failed)
        autoBackupFailureShown_.clear();
    // Only after an automatic run, and only with the project open again, a second call follows
    // with 0 in place of 2 and no window; its result is not looked at.
    if (!manual && reopened)
        mBackup_->RunBackup(folder, backupFolder, 0, nullptr);
}

void frmMain::reportBackupFailure(bool manual, const QString& reason)
{
    const QString text = QStringLiteral("バックアップを作成できませんでした。\r\n\r\n") + reason;
    if (manual) {
        MsgBox(text, vbOKOnly | vbExclamation, Title());
        return;
    }
    // Every failed automatic backup is logged; the user hears of one reason
    // once, and the timer goes on counting.
    qWarning("automatic backup failed: %s", qPrintable(reason));
    // Three automatic failures in a row for the same reason give three log lines and one message.
    // A successful automatic backup clears the remembered reason in RunBackup, so the same reason
    // is then told again.
    if (autoBackupFailureShown_ == reason)
        return;
    autoBackupFailureShown_ = reason;
    MsgBox(text, vbOKOnly | vbExclamation, Title());
}

void frmMain::startBackupRequested()
{
    if (MsgBox(QStringLiteral("今すぐバックアップの作成を開始しますか?"), vbYesNo | vbQuestion,
               QStringLiteral("バックアップ"))
        == vbYes)
        RunBackup(true);
}

// ---------------------------------------------------------------- compaction

QString frmMain::ChooseDatabaseFile()
{
    return ChooseOpenFile(QStringLiteral("データの最適化/修復"), QString(),
                          QStringLiteral("工事データファイル (index.dt;photo.dt)|index.dt;photo.dt|"
                                         "すべてのデータファイル (*.dt;*.gxd)|*.dt;*.gxd|すべてのファイル (*.*)|*"),
                          this, fileDialogMemory());
}

void frmMain::OptimiseDatabase()
{
    const QString title = QStringLiteral("データの最適化/修復");
    // Noted now, since the project will be closed below; it decides at the end whether to open the
    // folder again.
    const bool wasOpen = database_->IsOpen();
    QString file;
    QString folder;
    if (wasOpen) {
        if (MsgBox(QStringLiteral("この作業には時間がかかることがあります。\r\n\r\n最適化/修復を開始しますか?"),
                   vbYesNo | vbQuestion, title)
            != vbYes)
            return;
        file = database_->ProjectDatabasePath();
        folder = database_->ProjectFolder();
    } else {
        file = ChooseDatabaseFile();
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        if (!RecognisedDatabaseFile(file)) {
            MsgBox(file + QStringLiteral(" :\r\n\r\n選択されたファイルを認識できませんでした。作業を中断します。"),
                   vbOKOnly | vbExclamation, title);
            return;
        }
        folder = QFileInfo(file).absolutePath();
    }
    PointerHourglass wait;
    // Free space must be larger than the file: a file of 100 MB with just 100 MB free is refused.
    // The test comes before the close, so a refusal leaves the project open.
    if (GetDiskFreeBytes(folder) <= QFileInfo(file).size()) {
        MsgBox(QStringLiteral("最適化/修復を行なうための十分な空き容量がありません。"), vbOKOnly | vbExclamation, title);
        update();
        return;
    }
    // The main window's own connection is closed first: a refused close stops here.
    if (wasOpen && !CloseCurrentProject())
        return;
    const CompactResult result = CompactDatabaseFile(file, compactFailAt_);
    if (result.ok) {
        MsgBox(QStringLiteral("データの最適化/修復が完了しました。"), vbOKOnly | vbInformation, title);
    } else if (result.inUse) {
        qWarning("compaction of %s refused: %s", qPrintable(file), qPrintable(result.error));
        MsgBox(CompactInUseText(file), vbOKOnly | vbExclamation, title);
    } else if (result.checkFailed) {
        qWarning("compaction of %s: the check failed: %s", qPrintable(file), qPrintable(result.error));
        MsgBox(CompactCheckFailedText(result.error), vbOKOnly | vbExclamation, title);
    } else {
        qWarning("compaction of %s failed: %s", qPrintable(file), qPrintable(result.error));
        RuntimeError e;
        e.number = errDatabaseFile;
        e.description = QStringLiteral("データの最適化/修復に失敗しました。元のファイルはそのまま残っています。");
        e.source = title;
        ShowRuntimeError(e);
    }
    // Reached after success and failure alike, so a project that was open is opened again whatever
    // the compaction came to.
    if (wasOpen)
        OpenProjectFolder(folder);
    update();
}

// ---------------------------------------------------------------- outside programs

void frmMain::StartVirusCheck()
{
    const QString command = ReadSetting(kOptions, QStringLiteral("VirusChkCommand"), QString()).toString();
    const QString options = ReadSetting(kOptions, QStringLiteral("VirusChkOption"), QString()).toString();
    const QString path = ReadSetting(kOptions, QStringLiteral("VirusChkPath"), QString()).toString();
    if (!command.isEmpty() && FileExists(command)) {
        // Arguments as a list, never through a shell.
        StartProgram(command, SplitArguments(options), path);
        return;
    }
    // The message tells an unset command from one whose file is missing. Agreeing opens the
    // options; the check is not started afterwards.
    const QString why = command.isEmpty() ? QStringLiteral("ウイルスチェックの設定が行なわれていません。")
                                          : QStringLiteral("ウイルスチェックに必要なファイルが見つかりません。");
    if (MsgBox(why + QStringLiteral("\r\n設定を行ないますか?"), vbYesNo | vbExclamation, Title()) == vbYes)
        ShowOptions(QStringLiteral("VirusCheck"));
}

QString DiskCheckProgram(int indexC)
{
    switch (indexC) {
    case 1: return QStringLiteral("obverify2");
    case 2: return QStringLiteral("obverify2e");
    case 6:
    case 7: return QStringLiteral("obverify");
    default: return {};
    }
}

void frmMain::StartDiskCheck()
{
    // A closed project counts as 0, which has no program, and so ends in the same message as a
    // missing file.
    const QString name = DiskCheckProgram(database_->IsOpen() ? database_->StandardTypeIndexC() : 0);
    const QString path = name.isEmpty() ? QString() : StripTrailingBackslash(AppPath()) + QLatin1Char('/') + name;
    if (!path.isEmpty() && FileExists(path)) {
        StartProgram(path, {});
        return;
    }
    MsgBox(QStringLiteral("納品ディスクチェックに必要なファイルが見つかりません。"), vbOKOnly | vbExclamation,
           QStringLiteral("納品ディスクチェック"));
}

void frmMain::ShowContextHelp()
{
    if (vfaDetailView_->rowCount() < 1 || vfaDetailView_->columnCount() < 2)
        return;
    // A current row below 0, as with nothing selected, becomes row 0; the guard above ensures that
    // this row and column 1 exist.
    const int row = std::max(0, vfaDetailView_->currentRow());
    ShowHelpContext(vfaDetailView_->CellData(row, 1).toString().toInt());
}

void frmMain::ShowDemoMovie()
{
    for (const char* name : {"moviec/demomov", "moviec/robodemo"}) {
        const QString path = AppPath() + QLatin1Char('/') + QString::fromLatin1(name);
        // The order of the names matters: the first file found is started and the second is then
        // not tried.
        if (FileExists(path)) {
            StartProgram(path, {});
            return;
        }
    }
    MsgBox(QStringLiteral("デモムービーを表示できません。\r\n"
                          "この機能がインストールされていないか必要なファイルが見つかりません。"),
           vbOKOnly | vbExclamation, Title());
}

void frmMain::OpenWebPage(const QString& settingName)
{
    OpenURL(ReadSetting(QStringLiteral("Web"), settingName, QString::fromUtf16(kMakerAddress)).toString(), true);
}

} // namespace ob
