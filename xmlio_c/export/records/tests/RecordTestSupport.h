#pragma once
// A small project folder for the record-writer tests: index.dt made from the
// staged template, the document folders, files in them, and helpers to run a
// writer and read what it wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <ostream>

#include "CExportWriter.h"
#include "sql/Sqlite.h"
#include "xml/XmlDtdValidator.h"

namespace ob::test {

class Project {
public:
    Project();
    QString folder() const { return dir_.path(); }
    QString database() const { return folder() + QStringLiteral("/index.dt"); }
    sql::Database& db() { return db_; }
    void exec(const QString& sql, const QVariantList& params = {}) { db_.exec(sql, params); }
    QString text(const QString& sql, const QVariantList& params = {});
    // Writes a file below the project folder (folders made as needed).
    void touch(const QString& relativePath, const QByteArray& content = "x");

private:
    QTemporaryDir dir_;
    sql::Database db_;
};

// Sets up and builds the writer, saves it into the project's temporary
// output and returns the saved file's path (empty when nothing was saved).
QString RunWriter(CExportWriter& writer, Project& project, int standardType, bool dataCheck = false,
            bool styleSheet = false, bool typeFinish = false);

QString ReadCp932(const QString& path);
// Lines joined with CR LF, each line ended.
QString Crlf(const QStringList& lines);
QString DtdPath(const QString& dtd);
xml::DtdValidation Validate(const QString& file, const QString& dtd);
QStringList Messages(const CErrorLogs& logs);
// "FileName|SrcFileName|FileLen|SerialNo|Category|MediaNo" per entry, with
// the project folder written as <P>.
QStringList Entries(const CFiles& files, const QString& projectFolder);

} // namespace ob::test

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << list.join(QLatin1Char('\n')).toStdString();
}
