#pragma once
// The settings the options dialog edits: read with their defaults, written as
// the dialog's OK does, with the per-project switches of the open project.

#include <QString>

namespace ob {

struct SpinLimits {
    int minimum;
    int maximum;
    int step;
    int maxLength; // characters of the text box
};
inline constexpr SpinLimits kBackupIntervalLimits{10, 999, 5, 3};
inline constexpr SpinLimits kAttachmentSizeLimits{50, 9999, 50, 4};

struct OptionValues {
    // Common
    bool autoConvert = true;
    bool autoConvertCurrentOff = false; // open project only
    bool showFirstOpen = true;
    bool selectPhotoEditor = true;
    // Backup
    bool backup = false;
    QString backupInterval = QStringLiteral("20"); // as typed
    bool backupCurrentOff = false; // open project only
    QString backupPlace;
    // VirusCheck
    QString virusCheckCommand;
    QString virusCheckOption;
    QString virusCheckPath;
    // Mail
    bool attachmentMessage = true;
    QString attachmentSize = QStringLiteral("500"); // as typed
    bool standardMailTo = true;
};

// The backup folder a reset gives and the stored value defaults to.
QString DefaultBackupFolder();

// The stored values, and the open project's switches when a project is open.
OptionValues ReadOptionValues();
// The values of one tab as a reset leaves them ("Common", "Backup", "Mail",
// "VirusCheck"); the per-project switches keep their state.
OptionValues ResetTab(OptionValues values, const QString& tabKey);
// The number a text box gives its spin button: its numeric value clamped to
// the limits; nothing for a text that is not a number.
bool ClampedSpinValue(const QString& text, const SpinLimits& limits, int* value);
// Writes every value as OK does; a number text that is not numeric leaves its
// stored value alone. With a project open its switches are handed back. False
// when the settings file could not be written.
bool WriteOptionValues(const OptionValues& values);

} // namespace ob
