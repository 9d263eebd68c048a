#pragma once
// Reading and writing CP932 text files line by line. Lines end with CR LF when
// written; when read, CR LF, LF and a lone CR all end a line.

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>

#include "obcommon_export.h"

namespace ob {

class RegularFile;

class OBCOMMON_EXPORT Cp932LineReader {
public:
    bool open(const QString& path);
    // Reads a file the caller opened through RegularFile (and so could tell
    // a folder or FIFO apart from an unreadable file); takes it over.
    bool open(RegularFile&& file);
    // The next line without its end; false at the end of the file.
    bool readLine(QString& line);
    bool atEnd() const;
    QFileDevice::FileError error() const { return error_; }
    void close();

private:
    std::unique_ptr<QFile> file_;
    QFileDevice::FileError error_ = QFileDevice::NoError;
};

// Writes a whole file: nothing replaces the target until commit() succeeds, so a
// failed write leaves the old file as it was.
class OBCOMMON_EXPORT Cp932LineWriter {
public:
    bool open(const QString& path);
    // Writes the text and CR LF. Characters without a CP932 code become 〓.
    bool writeLine(const QString& line);
    // Writes the text as it stands (no line end).
    bool write(const QString& text);
    bool commit();
    void cancel();
    // Whether a character had to be written as 〓.
    bool replaced() const { return replaced_; }
    // The first failure of open, write or commit; NoError while none failed.
    QFileDevice::FileError error() const { return error_; }

private:
    void fail();

    std::unique_ptr<QSaveFile> file_;
    bool replaced_ = false;
    bool failed_ = false;
    QFileDevice::FileError error_ = QFileDevice::NoError;
};

// Whole-file forms.
OBCOMMON_EXPORT bool ReadCp932Lines(const QString& path, QStringList& lines);
// Each line is written with CR LF; error receives the failure, if any.
OBCOMMON_EXPORT bool WriteCp932Lines(const QString& path, const QStringList& lines, bool* replaced = nullptr,
                                     QFileDevice::FileError* error = nullptr);

} // namespace ob
