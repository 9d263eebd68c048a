#pragma once
// The photo import's owner as a test answers it, a deliverable's photo file
// written by hand, and the state of a project before and after a run.

#include "CImportPHOTOXML.h"
#include "ImportTestSupport.h"
#include "WizardProject.h"
#include "ProjectLock.h"

#include <QMap>

namespace ob::test {

class PhotoOwner : public ImportOwnerOf<photoimport::IPhotoImportOwner> {
public:
    void SetCreateLog(const QString& text) override { createLog = text; }
    QString createLog;
};

// One photo of the older edition: serial, file name, medium, and reference
// drawings.
inline QString Photo02(int serial, const QString& name, const QString& medium, const QStringList& drawings = {},
                       const QString& title = QStringLiteral("T"))
{
    QString extra;
    for (const QString& d : drawings)
        extra += QStringLiteral("<付加情報><参考図ファイル名>%1</参考図ファイル名></付加情報>").arg(d);
    return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                          "<メディア番号>%3</メディア番号></写真ファイル情報>"
                          "<撮影工種区分><写真-大分類>工事</写真-大分類><写真タイトル>%4</写真タイトル></撮影工種区分>%5"
                          "</写真情報>")
        .arg(serial)
        .arg(name, medium, title, extra);
}

inline QString Construction02(const QString& name)
{
    return QStringLiteral("<工事情報><工事件名等><発注年度>2004</発注年度><工事名称>%1</工事名称></工事件名等></工事情報>").arg(name);
}

// What a run must leave as it was: every row of both databases and every
// file (its bytes; a database by its rows) and folder below the project.
struct ProjectState {
    QStringList rows;
    QMap<QString, QByteArray> files;
    bool operator==(const ProjectState&) const = default;
};

class PhotoImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        deliverable = root.path() + QStringLiteral("/deliv/PHOTO");
        QDir().mkpath(deliverable);
    }

    std::unique_ptr<photoimport::CImportPHOTOXML> PhotoDriver(qint32 readType, const QString& save)
    {
        auto x = std::make_unique<photoimport::CImportPHOTOXML>();
        x->Owner = &photoOwner;
        x->SetMediaDir(deliverable);
        x->SaveFolder = save;
        x->ReadType = readType;
        return x;
    }

    // Runs the photo import of readType into save; log gets what it told.
    bool RunPhotoImport(qint32 readType, const QString& save, QStringList& log)
    {
        auto x = PhotoDriver(readType, save);
        const bool ok = x->ImportXML();
        log = Findings(*x);
        return ok;
    }

    // PHOTO.XML of the edition in the deliverable's folder.
    void WritePhotoXml(const QString& body, const QString& version = QStringLiteral("02"))
    {
        WriteBytes(deliverable + QStringLiteral("/PHOTO.XML"), Cp932::encode(Xml(QStringLiteral("photodata"), version, body)));
    }
    // A photo or drawing file of the deliverable ("PIC/a.jpg"), below medium's folder.
    void WriteSource(const QString& relative, const QByteArray& bytes, const QString& medium = {})
    {
        WriteBytes((medium.isEmpty() ? deliverable : medium) + QLatin1Char('/') + relative, bytes);
    }

    static QStringList Findings(const photoimport::CImportPHOTOXML& x) { return x.Result().LogLines; }

    static ProjectState State(const QString& folder, bool withStaging = false)
    {
        ProjectState s;
        // Rows first: opening a database rolls back what a killed run left.
        for (const char* name : {"index.dt", "photo.dt"}) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(name);
            if (!QFileInfo(path).isFile())
                continue;
            sql::Database db;
            db.open(path, sql::Database::Mode::ReadWrite);
            const QStringList tables = ImportTest::Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                                            "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
            for (const QString& table : tables)
                for (const QString& row : ImportTest::Rows(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
                    s.rows << QLatin1String(name) + QLatin1Char(':') + table + QLatin1Char(':') + row;
        }
        if (!QFileInfo(folder).isDir())
            return s;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(folder.size() + 1);
            if (!withStaging && relative.startsWith(QStringLiteral(".~tmimp-")))
                continue;
            // The engine's journal a killed run left beside a database is
            // judged by the rows read above (reading rolls a hot one back).
            if (relative.endsWith(QStringLiteral(".dt-journal")))
                continue;
            // The project lock's files are the programs' own, made by the
            // first that holds or replaces, never the user's data.
            if (IsProjectLockFileName(relative))
                continue;
            if (it.fileInfo().isDir())
                s.files.insert(relative, "<folder>");
            else
                s.files.insert(relative, relative.endsWith(QStringLiteral(".dt")) ? QByteArray("<database>") : Read(path));
        }
        return s;
    }

    static QString Describe(const ProjectState& before, const ProjectState& after)
    {
        QStringList out;
        for (const QString& r : before.rows)
            if (!after.rows.contains(r))
                out << QStringLiteral("- ") + r;
        for (const QString& r : after.rows)
            if (!before.rows.contains(r))
                out << QStringLiteral("+ ") + r;
        for (auto it = before.files.begin(); it != before.files.end(); ++it)
            if (after.files.value(it.key()) != it.value())
                out << QStringLiteral("file changed or gone: ") + it.key();
        for (auto it = after.files.begin(); it != after.files.end(); ++it)
            if (!before.files.contains(it.key()))
                out << QStringLiteral("file added: ") + it.key();
        return out.join(QLatin1Char('\n'));
    }

    PhotoOwner photoOwner;
    QString deliverable;
};

} // namespace ob::test
