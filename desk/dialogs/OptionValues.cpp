/*
 * Carries the options between the stored settings, one OptionValues record and the open project's
 * own option record. ReadOptionValues fills the record, ResetTab changes a copy of it in memory,
 * and WriteOptionValues stores it, so a reset has no lasting effect until that write. The two
 * number fields travel as text and are checked and clamped only on the way out. The two CurrentOff
 * switches belong to the project and are read or written only while one is open.
 */
#include "OptionValues.h"

#include "RuntimeErrors.h"
#include "VbSemantics.h"
#include "basRegCtrl2.h"
#include "mdlAppDataFolder.h"
#include "mdlDBAccess.h"

namespace ob {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kCommon = QStringLiteral("Common");

// The setting is read as text and turned into a number, and every number but 0 means on: 1 and -1
// both give true. The fallback passes through the same conversion.
bool readFlag(const QString& section, const QString& name, int fallback)
{
    return CLng(Val(ReadSetting(section, name, QString::number(fallback)).toString())) != 0;
}

QString readText(const QString& name, const QString& fallback = {})
{
    return ReadSetting(kOptions, name, fallback).toString();
}

bool writeFlag(const QString& section, const QString& name, bool on)
{
    return WriteSetting(section, name, on ? 1 : 0);
}

} // namespace

QString DefaultBackupFolder()
{
    return UserDataFolder();
}

OptionValues ReadOptionValues()
{
    OptionValues v;
    v.autoConvert = readFlag(kOptions, QStringLiteral("AutoConvert"), 1);
    v.showFirstOpen = readFlag(kOptions, QStringLiteral("ShowFirstOpen"), 1);
    v.selectPhotoEditor = readFlag(kCommon, QStringLiteral("GXSelectAppExe"), 1);
    v.backup = readFlag(kOptions, QStringLiteral("BackupAuto"), 0);
    // Taken as stored, without clamping: a stored 5 stays 5 here and becomes 10 only when
    // WriteOptionValues runs.
    v.backupInterval = readText(QStringLiteral("BackupInterval"), QStringLiteral("20"));
    v.backupPlace = readText(QStringLiteral("BackupFolder"), DefaultBackupFolder());
    v.virusCheckCommand = readText(QStringLiteral("VirusChkCommand"));
    v.virusCheckOption = readText(QStringLiteral("VirusChkOption"));
    v.virusCheckPath = readText(QStringLiteral("VirusChkPath"));
    v.attachmentMessage = readFlag(kOptions, QStringLiteral("MailToMessage"), 1);
    v.attachmentSize = readText(QStringLiteral("MailToAttach"), QStringLiteral("500"));
    v.standardMailTo = readFlag(kOptions, QStringLiteral("MailToAddress"), 1);
    if (mdlDBAccess::ProjectDatabase()) {
        try {
            const OptionSettings project = mdlDBAccess::GetOptionSettings();
            v.autoConvertCurrentOff = project.ConvertOff != 0;
            v.backupCurrentOff = project.BackupOff != 0;
        } catch (const RuntimeErrorException&) {
            // the project closed meanwhile: the switches stay cleared
        }
    }
    return v;
}

OptionValues ResetTab(OptionValues v, const QString& tabKey)
{
    // Supplies the number texts from the record's own initialisers, so a reset and a fresh record
    // agree. backupPlace has no initialiser, hence DefaultBackupFolder below.
    const OptionValues defaults;
    if (tabKey == QLatin1String("Common")) {
        v.autoConvert = v.showFirstOpen = v.selectPhotoEditor = true;
    } else if (tabKey == QLatin1String("Backup")) {
        v.backup = false;
        v.backupInterval = defaults.backupInterval;
        v.backupPlace = DefaultBackupFolder();
    } else if (tabKey == QLatin1String("Mail")) {
        v.attachmentMessage = true;
        v.attachmentSize = defaults.attachmentSize;
        v.standardMailTo = true;
    } else if (tabKey == QLatin1String("VirusCheck")) {
        v.virusCheckCommand.clear();
        v.virusCheckOption.clear();
        v.virusCheckPath.clear();
    }
    return v;
}

// value must not be null; it is written only on success, so after false it still holds what the
// caller put there.
bool ClampedSpinValue(const QString& text, const SpinLimits& limits, int* value)
{
    double number = 0;
    if (!IsNumeric(text, &number))
        return false;
    // Clamped while still a double, so a number too large for an int is in range before the
    // conversion. With limits 10 to 999, 5 gives 10 and 1200 gives 999.
    const double clamped = std::clamp(number, double(limits.minimum), double(limits.maximum));
    *value = CLng(clamped);
    return true;
}

bool WriteOptionValues(const OptionValues& v)
{
    // Every value is tried, so one that fails does not hold back the others.
    bool saved = writeFlag(kOptions, QStringLiteral("AutoConvert"), v.autoConvert);
    // &= runs the write on its right even when saved is already false; && would skip it.
    saved &= writeFlag(kOptions, QStringLiteral("ShowFirstOpen"), v.showFirstOpen);
    saved &= writeFlag(kCommon, QStringLiteral("GXSelectAppExe"), v.selectPhotoEditor);
    saved &= writeFlag(kOptions, QStringLiteral("BackupAuto"), v.backup);
    int number = 0;
    // Text that is not a number skips the write and leaves saved as it was, so it does not count
    // as a failure.
    if (ClampedSpinValue(v.backupInterval, kBackupIntervalLimits, &number))
        saved &= WriteSetting(kOptions, QStringLiteral("BackupInterval"), number);
    saved &= WriteSetting(kOptions, QStringLiteral("BackupFolder"), v.backupPlace);
    saved &= WriteSetting(kOptions, QStringLiteral("VirusChkCommand"), v.virusCheckCommand);
    saved &= WriteSetting(kOptions, QStringLiteral("VirusChkOption"), v.virusCheckOption);
    saved &= WriteSetting(kOptions, QStringLiteral("VirusChkPath"), v.virusCheckPath);
    saved &= writeFlag(kOptions, QStringLiteral("MailToMessage"), v.attachmentMessage);
    if (ClampedSpinValue(v.attachmentSize, kAttachmentSizeLimits, &number))
        saved &= WriteSetting(kOptions, QStringLiteral("MailToAttach"), number);
    saved &= writeFlag(kOptions, QStringLiteral("MailToAddress"), v.standardMailTo);
    if (mdlDBAccess::ProjectDatabase()) {
        try {
            // The whole record is read and only two fields change, so the others go back as they
            // were read.
            OptionSettings project = mdlDBAccess::GetOptionSettings();
            project.ConvertOff = v.autoConvertCurrentOff ? 1 : 0;
            project.BackupOff = v.backupCurrentOff ? 1 : 0;
            mdlDBAccess::SetOptionSettings(project);
        } catch (const RuntimeErrorException&) {
            // no project any more: nothing to hand back
        }
    }
    return saved;
}

} // namespace ob
