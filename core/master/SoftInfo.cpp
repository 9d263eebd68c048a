/*
 * Looks up software names and programs by file extension over one read-only connection, opened at
 * the first lookup and kept until CloseSoftInfoDatabase. Both queries use cached statements on it,
 * which is why each is reset around its use. SoftwareTextForFile builds on the extension lookup
 * and falls back to the file type name.
 */
#include "master/SoftInfo.h"
#include "project/DbErrors.h"

#include <QFileInfo>
#include <QStringList>

#include <memory>

#include "master/MasterPaths.h"
#include "sql/Sqlite.h"
#include "basFileIO.h"
#include "basRegCtrl2.h"

namespace ob {

namespace {

std::unique_ptr<sql::Database>& handle()
{
    static std::unique_ptr<sql::Database> db;
    return db;
}

sql::Database* SoftInfoDatabase()
{
    auto& db = handle();
    if (db)
        return db.get();
    const QString path = SoftInfoDatabasePath();
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto opened = std::make_unique<sql::Database>();
    try {
        opened->open(path, sql::Database::Mode::ReadOnly);
    } catch (const sql::SqlError& e) {
        LogDatabaseError("SoftInfo", e);
        return nullptr;
    }
    // Stored only after a successful open, so a missing or unreadable file is tried again at the
    // next lookup.
    db = std::move(opened);
    return db.get();
}

} // namespace

QString SoftwareTextForExtension(const QString& extension, int mask)
{
    sql::Database* db = SoftInfoDatabase();
    if (!db)
        return {};
    QStringList parts;
    try {
        sql::Statement& st = db->cached(QStringLiteral(
            "SELECT SoftwareMaker, SoftwareName, SoftwareVersion FROM tSoftwareInfo "
            "WHERE Enabled <> 0 AND FileExt = ?1 ORDER BY ID LIMIT 1"));
        // A lookup that threw midway can leave the cached statement unfinished, and SQLite refuses
        // to bind to one that has been stepped and not reset.
        st.reset();
        st.bind(1, extension.toUpper());
        if (st.step()) {
            // The bits stand in the order of the selected columns: mask 5 takes maker and version,
            // columns 0 and 2.
            const int bits[] = {stMaker, stName, stVersion};
            for (int i = 0; i < 3; ++i)
                if ((mask & bits[i]) && !st.text(i).isEmpty())
                    parts << st.text(i);
        }
        st.reset();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("SoftInfo", e);
        return {};
    }
    const QString separator =
        ReadSetting(QStringLiteral("SoftInfo"), QStringLiteral("Separator"), QStringLiteral(" ")).toString();
    QString text = parts.join(separator);
    if (ReadSetting(QStringLiteral("SoftInfo"), QStringLiteral("ReplaceSpace"), 0).toInt() != 0) {
        const QString replacement =
            ReadSetting(QStringLiteral("SoftInfo"), QStringLiteral("ReplaceText"), QStringLiteral("_")).toString();
        // Runs on the joined text, so blank separators are replaced too: "A" and "B C" joined by a
        // blank become "A_B_C" with "_".
        text.replace(u' ', replacement);
    }
    return text.trimmed();
}

QString SoftwareTextForFile(const QString& filePath, int mask)
{
    if (filePath.isEmpty())
        return {};
    const QString text = SoftwareTextForExtension(ExtensionOf(filePath), mask);
    return text.isEmpty() ? GetFileTypeName(filePath) : text;
}

QString ProgramForExtension(const QString& extension)
{
    sql::Database* db = SoftInfoDatabase();
    if (!db)
        return {};
    QStringList candidates;
    try {
        sql::Statement& st = db->cached(QStringLiteral(
            "SELECT FileName FROM tSoftwareInfo WHERE Enabled <> 0 AND FileExt = ?1 ORDER BY ID"));
        st.reset();
        st.bind(1, extension.toUpper());
        while (st.step())
            candidates << st.text(0).trimmed();
        st.reset();
    } catch (const sql::SqlError& e) {
        LogDatabaseError("SoftInfo", e);
        return {};
    }
    // Tested in ID order, so an enabled row whose program is not on this machine gives way to the
    // next one.
    for (const QString& program : candidates)
        if (!program.isEmpty() && QFileInfo(program).isFile())
            return program;
    return {};
}

void CloseSoftInfoDatabase()
{
    handle().reset();
}

} // namespace ob
