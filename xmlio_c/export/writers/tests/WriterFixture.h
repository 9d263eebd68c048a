#pragma once
// A project folder for the writer tests: index.dt and photo.dt made from the
// project schema, rows added with bound values, outputs read back as text.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include "Cp932.h"
#include "sql/Sqlite.h"
#include "mdlAppCommon.h"
#include "xml/XmlDtdValidator.h"

namespace ob::test {

class ProjectFixture {
public:
    ProjectFixture()
    {
        folder = dir.path();
        // A new project's databases are copies of the installation's templates.
        QFile::copy(AppPath() + QStringLiteral("/index.tpl"), IndexPath());
        QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), PhotoPath());
        QFile::setPermissions(IndexPath(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(PhotoPath(), QFile::ReadOwner | QFile::WriteOwner);
        index.open(IndexPath(), sql::Database::Mode::ReadWrite);
        photo.open(PhotoPath(), sql::Database::Mode::ReadWrite);
        QDir(folder).mkpath(QStringLiteral("PHOTO/PIC"));
        QDir(folder).mkpath(QStringLiteral("PHOTO/DRA"));
    }

    // INSERT INTO table (columns) VALUES (?...) with the values bound.
    static void Insert(sql::Database& db, const QString& table, const QString& columns, const QVariantList& values)
    {
        QString marks;
        for (int i = 0; i < values.size(); ++i)
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks), values);
    }

    QString IndexPath() const { return folder + QStringLiteral("/index.dt"); }
    QString PhotoPath() const { return folder + QStringLiteral("/photo.dt"); }
    QString Out(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // A file of the given size in the project's PHOTO/PIC or PHOTO/DRA folder.
    void MakeFile(const QString& relative, qint64 size) const
    {
        QFile f(folder + QLatin1Char('/') + relative);
        f.open(QIODevice::WriteOnly);
        f.resize(size);
    }

    QTemporaryDir dir;
    QString folder;
    sql::Database index;
    sql::Database photo;
};

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString ReadText(const QString& path)
{
    return Cp932::decode(ReadBytes(path));
}

// Lines joined with CR LF, each ended by one.
inline QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

inline xml::DtdValidation ValidateWithShippedDtd(const QString& file, const QString& dtdName)
{
    return xml::ValidateFileAgainstDtd(file, AppPath() + QStringLiteral("/define/KKC/") + dtdName);
}

} // namespace ob::test
