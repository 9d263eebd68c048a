#pragma once
// The rules of the file property dialog: the limits of the six fields of a
// time row, their range messages, the sizes shown and the writing of the
// times. Only digits are taken: a typed "1.5" is no number here.

#include <QDateTime>
#include <QString>

#include <array>

namespace ob {

enum FileTimeField { ftYear = 0, ftMonth, ftDay, ftHour, ftMinute, ftSecond };
enum FileTimeRow { ftCreated = 0, ftWritten = 1, ftAccessed = 2 };

struct FileTimeLimits {
    int minimum;
    int maximum;
    int maxLength;
    const char* word; // the field in the range message
};

const FileTimeLimits& LimitsOfField(int field);
int DaysInMonth(int year, int month);
// The day's maximum follows the row's year and month (31 while they are not valid).
int FieldMaximum(int field, int year, int month);
// "月は 1 ～ 12 の範囲にしてください。"
QString RangeMessage(int field, int maximum);

// The outcome of leaving a field: the value it keeps, and a message when the
// typed number was out of range (the field then returns to lastValid).
struct FieldCheck {
    int value = 0;
    QString message;
};
FieldCheck CheckFieldText(int field, const QString& text, int lastValid, int maximum);

// "n KB (n,nnn バイト)"; 0 bytes gives "0 KB ( バイト)".
QString FileSizeText(qint64 bytes);
// The size rounded up to whole sectors of the file's device.
qint64 SizeOnDisk(const QString& path, qint64 bytes);

// Writes the rows marked in change with their new times; the others keep
// what was read. The creation time cannot be set here and is left alone.
// False when the file is gone or a time could not be written.
bool SaveFileTimes(const QString& path, const std::array<bool, 3>& change,
                   const std::array<QDateTime, 3>& edited, const std::array<QDateTime, 3>& read);

} // namespace ob
