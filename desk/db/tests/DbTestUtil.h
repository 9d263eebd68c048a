#pragma once
// Fixtures for the database tests: project folders built from the schema
// texts, a prompt service that records what the user would have seen, and a
// description of a database's layout for comparisons.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "PromptService.h"
#include "RuntimeErrors.h"
#include "basRegCtrl2.h"
#include "sql/Sqlite.h"
#include "project/ProjectSchema.h"
#include "mdlAppCommon.h"
#include "mdlDBAccess.h"

namespace ob::test {

// Every test starts with no project open and a recording prompt service.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
        ASSERT_TRUE(tmp.isValid());
        mdlDBAccess::InitDatabaseEngine(false);
    }
    void TearDown() override
    {
        mdlDBAccess::CloseProject();
        mdlDBAccess::ResetDatabaseState();
        SetPromptService(nullptr);
    }

    // A project folder holding index.dt built from the given SQL texts.
    QString MakeProject(const QString& name, std::initializer_list<const char*> sqlTexts)
    {
        const QString folder = tmp.path() + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        sql::Database db;
        db.open(folder + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
        sql::Savepoint sp(db);
        for (const char* text : sqlTexts)
            db.execScript(QString::fromUtf8(text));
        sp.release();
        return folder;
    }

    // A project folder whose index.dt is a copy of the built template.
    QString MakeTemplateProject(const QString& name)
    {
        const QString folder = tmp.path() + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        EXPECT_TRUE(QFile::copy(AppPath() + QStringLiteral("/index.tpl"), folder + QStringLiteral("/index.dt")));
        QFile(folder + QStringLiteral("/index.dt")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return folder;
    }

    std::shared_ptr<ScriptedPromptService> prompts;
    QTemporaryDir tmp;
};

// Runs SQL on a file with a connection of the test's own.
inline void Exec(const QString& file, const QString& sql, const QVariantList& params = {})
{
    sql::Database db;
    db.open(file);
    db.exec(sql, params);
}

inline QVariant Scalar(const QString& file, const QString& sql, const QVariantList& params = {})
{
    sql::Database db;
    db.open(file, sql::Database::Mode::ReadOnly);
    return db.scalar(sql, params);
}

// Tables, columns (type, default, not-null, key, collation) and indexes of a
// database, one line each, in a stable order.
inline QStringList Layout(sql::Database& db)
{
    QStringList lines;
    sql::Statement tables = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (tables.step()) {
        const QString table = tables.text(0);
        sql::Statement cols = db.prepare(QStringLiteral(
            "SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1) ORDER BY cid"));
        cols.bind(1, table);
        while (cols.step()) {
            const QByteArray col = cols.text(1).toUtf8();
            const char* coll = nullptr;
            sqlite3_table_column_metadata(db.handle(), "main", table.toUtf8().constData(), col.constData(),
                                          nullptr, &coll, nullptr, nullptr, nullptr);
            lines << QStringLiteral("%1 #%2 %3 %4 nn=%5 d=%6 pk=%7 %8")
                         .arg(table.toUpper(), cols.text(0), cols.text(1), cols.text(2).toUpper(),
                              cols.text(3), cols.text(4), cols.text(5), QString::fromLatin1(coll ? coll : ""));
        }
        sql::Statement idx = db.prepare(QStringLiteral(
            "SELECT name, \"unique\" FROM pragma_index_list(?1) WHERE origin = 'c' ORDER BY name"));
        idx.bind(1, table);
        while (idx.step()) {
            QStringList icols;
            sql::Statement info = db.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
            info.bind(1, idx.text(0));
            while (info.step())
                icols << info.text(0);
            lines << QStringLiteral("%1 index %2 unique=%3 (%4)")
                         .arg(table.toUpper(), idx.text(0), idx.text(1), icols.join(QLatin1Char(',')));
        }
    }
    return lines;
}

// Lines of one layout that the other lacks, marked - and +; empty when equal.
inline std::string LayoutDiff(const QStringList& expected, const QStringList& actual)
{
    QStringList out;
    for (const QString& line : expected)
        if (!actual.contains(line))
            out << QStringLiteral("- ") + line;
    for (const QString& line : actual)
        if (!expected.contains(line))
            out << QStringLiteral("+ ") + line;
    if (out.isEmpty() && expected != actual)
        out << QStringLiteral("same lines, other order");
    return out.join(QLatin1Char('\n')).toStdString();
}

inline QStringList LayoutOf(const QString& file)
{
    sql::Database db;
    db.open(file, sql::Database::Mode::ReadOnly);
    return Layout(db);
}

// Counts the commits of other connections to a file.
class ChangeWatcher {
public:
    explicit ChangeWatcher(const QString& file) { db_.open(file, sql::Database::Mode::ReadOnly); start_ = now(); }
    bool changed() { return now() != start_; }
    qint64 schemaVersion() { return db_.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong(); }
private:
    qint64 now() { return db_.scalar(QStringLiteral("PRAGMA data_version")).toLongLong(); }
    sql::Database db_;
    qint64 start_ = 0;
};

} // namespace ob::test
