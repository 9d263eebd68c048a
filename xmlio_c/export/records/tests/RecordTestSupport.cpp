/*
 * Implements the shared test project and the helpers around a writer run. The project is a
 * temporary folder with copies of two template databases, which tests fill with rows and files
 * before a writer is configured, built and saved. The remaining helpers turn output, messages and
 * file entries into plain text or lists that can be compared directly.
 */
#include "RecordTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "Cp932.h"

namespace ob::test {

Project::Project()
{
    const QString tpl = qEnvironmentVariable("OB_APP_DIR") + QStringLiteral("/index.tpl");
    EXPECT_TRUE(QFile::copy(tpl, database())) << tpl.toStdString();
    // QFile::copy carries over the permissions of the source, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(database(), QFile::ReadOwner | QFile::WriteOwner);
    // The index writers read the photo database of the project as well.
    const QString photo = folder() + QStringLiteral("/photo.dt");
    EXPECT_TRUE(QFile::copy(qEnvironmentVariable("OB_APP_DIR") + QStringLiteral("/photo.tpl"), photo));
    QFile::setPermissions(photo, QFile::ReadOwner | QFile::WriteOwner);
    for (const char* sub : {"DRAWINGS/SPEC", "DRAWINGF", "MEET/ORG", "PLAN/ORG", "OTHRS/ORG", "FACILITY/ORG"})
        QDir(folder()).mkpath(QString::fromLatin1(sub));
    // Opened last, once the copy exists and is writable.
    db_.open(database());
}

QString Project::text(const QString& sql, const QVariantList& params)
{
    return db_.scalar(sql, params).toString();
}

void Project::touch(const QString& relativePath, const QByteArray& content)
{
    const QString path = folder() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // The assertion leaves this function but not the calling test, which runs on with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QString RunWriter(CExportWriter& writer, Project& project, int standardType, bool dataCheck, bool styleSheet,
            bool typeFinish)
{
    // All settings are made before CreateXMLDoc, so the document is built with them.
    writer.SetStandardType(standardType);
    writer.SetDataCheck(dataCheck);
    writer.SetDatabaseFile(project.database());
    writer.SetTypeFinish(typeFinish);
    // A writer may have no style sheet object; the flag then has no effect.
    if (writer.StyleSheet())
        writer.StyleSheet()->SetExportStyleSheet(styleSheet);
    if (!writer.CreateXMLDoc())
        return {};
    const QString out = project.folder() + QStringLiteral("/out.xml");
    // Removes the result of an earlier run in the same project, so an old file cannot pass for new
    // output.
    QFile::remove(out);
    if (!writer.SaveXMLDoc(out))
        return {};
    return out;
}

QString ReadCp932(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Cp932::decode(file.readAll());
}

QString Crlf(const QStringList& lines)
{
    // Two lines "a" and "b" give "a\r\nb\r\n", with an ending after the last one too.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString DtdPath(const QString& dtd)
{
    return qEnvironmentVariable("OB_APP_DIR") + QStringLiteral("/define/KKC/") + dtd;
}

xml::DtdValidation Validate(const QString& file, const QString& dtd)
{
    return xml::ValidateFileAgainstDtd(file, DtdPath(dtd));
}

QStringList Messages(const CErrorLogs& logs)
{
    QStringList messages;
    for (const auto& log : logs) {
        // Just the custom text is returned, so a finding of another type is reported here.
        EXPECT_EQ(log->ErrType, kCustomFinding);
        messages.append(log->ErrCustomMessage);
    }
    return messages;
}

QStringList Entries(const CFiles& files, const QString& projectFolder)
{
    QStringList entries;
    for (const auto& file : files) {
        QString source = file->SrcFileName;
        // The temporary folder differs from run to run; replacing it keeps expected entries
        // constant.
        if (source.startsWith(projectFolder))
            source = QStringLiteral("<P>") + source.mid(projectFolder.size());
        entries.append(QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(file->FileName, source)
                           .arg(file->FileLen)
                           .arg(file->SerialNo)
                           .arg(file->Category)
                           .arg(file->MediaNo));
    }
    return entries;
}

} // namespace ob::test
