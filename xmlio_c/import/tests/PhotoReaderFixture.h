#pragma once
// A photo file reader of any edition against photo.dt made from the
// installation's template, with index.dt attached as an import run opens it.

#include <QCoreApplication>
#include <QEvent>

#include "ImportTestSupport.h"
#include "ProgressPace.h"
#include "mdlAppCommon.h"
#include "xml/XmlReader.h"

namespace ob::test {

// The turns of the event loop while it lives: it posts itself an event and
// counts each delivery (one per letting of waiting events run).
class EventLoopTurns : public QObject {
public:
    EventLoopTurns() { post(); }
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++turns;
        post();
        return true;
    }
    int turns = 0;

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
};

// A clock that stands still while it lives: every pace is due once.
struct StillClock {
    StillClock() { ProgressPace::SetClock([] { return qint64(0); }); }
    ~StillClock() { ProgressPace::SetClock({}); }
};

template <class Reader>
class PhotoReaderFixture : public ImportTest {
protected:
    explicit PhotoReaderFixture(const QString& edition) : edition_(edition) {}

    void SetUp() override
    {
        ImportTest::SetUp();
        project = root.path() + QStringLiteral("/project");
        QDir().mkpath(project + QStringLiteral("/PHOTO/DRA"));
        for (const char* name : {"index", "photo"}) {
            const QString target = project + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".dt");
            QFile::copy(AppPath() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".tpl"), target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        db.open(project + QStringLiteral("/photo.dt"), sql::Database::Mode::ReadWrite);
        db.exec(QStringLiteral("ATTACH DATABASE ?1 AS idx"), {project + QStringLiteral("/index.dt")});
    }

    // Reads a file of the given body whose root carries the fixture's edition.
    void Read(const QString& body) { ReadVersion(body, edition_); }
    void ReadVersion(const QString& body, const QString& version)
    {
        const QString path = root.path() + QStringLiteral("/PHOTO.XML");
        WriteBytes(path, Cp932::encode(Xml(QStringLiteral("photodata"), version, body)));
        parsed = xml::LoadXmlFile(path);
        ASSERT_TRUE(parsed.ok()) << parsed.reason.toStdString();
        reader.Owner = &owner;
        reader.Database = &db;
        reader.DatabaseFile = project + QStringLiteral("/photo.dt");
        reader.PhotoFile = path;
        reader.FilePath = path;
        reader.Document = parsed.document.get();
        ASSERT_TRUE(reader.ImportXML());
    }

    QStringList Rows(const QString& sql) { return ImportTest::Rows(db, sql); }
    // "medium source target" of each registered copy, the target inside the project.
    QStringList Copies() const
    {
        QStringList out;
        for (int i = 1; i <= reader.Files.Count(); ++i) {
            const CFile& f = reader.Files.Item(i);
            out << QStringLiteral("%1 %2 %3").arg(f.MediaNo).arg(f.SrcFileName, f.FileName.mid(project.size()));
        }
        return out;
    }
    QStringList FindingTexts() const
    {
        QStringList out;
        for (const auto& log : reader.ErrorLogs)
            out << log->ErrCustomMessage;
        return out;
    }

    QString project;
    sql::Database db;
    xml::ParseResult parsed;
    Reader reader;

private:
    QString edition_;
};

} // namespace ob::test
