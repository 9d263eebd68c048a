#include "RegisterFixture.h"

#include <QFileInfo>

namespace ob::testing {

QString RegisterSchemaSql()
{
    // Numbered registers: record, original files, reserve lines.
    QString sql;
    const char* const registers[][2] = {{"PLAN", "plan"}, {"FACILITY", "facility"}};
    for (const auto& r : registers) {
        const QString t = QString::fromLatin1(r[0]);
        const QString id = QString::fromLatin1(r[1]) + QStringLiteral("id");
        sql += QStringLiteral(
            "CREATE TABLE t%1 (%2 INTEGER NOT NULL DEFAULT 0, serialno TEXT COLLATE NOCASE DEFAULT '', "
            "%3name TEXT COLLATE NOCASE DEFAULT '', compnote TEXT COLLATE NOCASE DEFAULT '', "
            "ordernote TEXT COLLATE NOCASE DEFAULT '', vno INTEGER DEFAULT 0, xmlexport INTEGER DEFAULT 1, "
            "flags1 INTEGER DEFAULT 0, flags2 INTEGER DEFAULT 0, flags3 INTEGER DEFAULT 0, "
            "flags4 INTEGER DEFAULT 0, flags5 INTEGER DEFAULT 0);"
            "CREATE UNIQUE INDEX t%1_PrimaryKey ON t%1 (%2);"
            "CREATE TABLE t%1_ORGFILES (id INTEGER NOT NULL DEFAULT 0, %2 INTEGER DEFAULT 0, "
            "FileName TEXT COLLATE NOCASE DEFAULT '', SoftwareName TEXT DEFAULT '', Naiyo TEXT DEFAULT '', "
            "OutputFileName TEXT DEFAULT '', vno INTEGER DEFAULT 0, xmlexport INTEGER DEFAULT 1, "
            "flags1 INTEGER DEFAULT 0, flags2 INTEGER DEFAULT 0, flags3 INTEGER DEFAULT 0, "
            "flags4 INTEGER DEFAULT 0, flags5 INTEGER DEFAULT 0, FileNameJP TEXT DEFAULT '');"
            "CREATE INDEX t%1_ORGFILES_%2 ON t%1_ORGFILES (%2);"
            "CREATE TABLE t%1_RESERVE (id INTEGER PRIMARY KEY AUTOINCREMENT, %2 INTEGER DEFAULT 0, "
            "Reserve TEXT COLLATE NOCASE DEFAULT '', vno INTEGER DEFAULT 0, xmlexport INTEGER DEFAULT 1, "
            "flags1 INTEGER DEFAULT 0, flags2 INTEGER DEFAULT 0, flags3 INTEGER DEFAULT 0, "
            "flags4 INTEGER DEFAULT 0, flags5 INTEGER DEFAULT 0);"
            "CREATE INDEX t%1_RESERVE_%2 ON t%1_RESERVE (%2);")
                   .arg(t, id, QString::fromLatin1(r[1]));
    }
    sql += QStringLiteral(
        "CREATE TABLE tDRAWING_S_SPECFILES (id INTEGER NOT NULL DEFAULT 0, FileName TEXT COLLATE NOCASE DEFAULT '', "
        "OutputFileName TEXT DEFAULT '', vno INTEGER DEFAULT 0, flags1 INTEGER DEFAULT 0);"
        "CREATE UNIQUE INDEX tDRAWING_S_SPECFILES_PrimaryKey ON tDRAWING_S_SPECFILES (id);");
    return sql;
}

TestHost::TestHost()
{
    folder = dir.path();
    // The user's trash lives in the test's own data folder.
    if (const QByteArray data = qgetenv("XDG_DATA_HOME"); !data.isEmpty())
        QDir().mkpath(QString::fromLocal8Bit(data));
    for (const char* sub : {"PLAN/ORG", "FACILITY/ORG", "DRAWINGS/SPEC"})
        QDir(folder).mkpath(QString::fromLatin1(sub));
    db.open(folder + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
    // Test databases need not survive a power cut.
    db.execScript(QStringLiteral("PRAGMA synchronous = OFF;"));
    db.execScript(QStringLiteral("BEGIN;") + RegisterSchemaSql() + QStringLiteral("COMMIT;"));
}

int TestHost::MsgBox(const QString& text, int style, const QString& title)
{
    prompts.push_back({text, style, title});
    if (answers.empty())
        return (style & vbDefaultButton2) ? vbNo : ((style & 0x0F) == vbYesNo ? vbYes : 1);
    const int a = answers.front();
    answers.pop_front();
    return a;
}

void TestHost::ShowRuntimeError(int number, const QString& description)
{
    errors.emplace_back(number, description);
}

QString TestHost::ConvertInput(const QString& text, int mode, int maxLength, int, bool force)
{
    conversions.push_back({text, mode, maxLength, force});
    lastDescription = !describeWhenContains.isEmpty() && text.contains(describeWhenContains)
        ? QStringLiteral("変換しました") : QString();
    return text;
}

QString TestHost::GetHistoryList(int code, const QString& sep)
{
    QString out;
    for (const QString& v : histories.value(code))
        out += sep + v;
    return out;
}

bool TestHost::AddHistoryItem(int code, const QString& value)
{
    if (value.trimmed().isEmpty() || histories[code].contains(value.trimmed(), Qt::CaseInsensitive))
        return false;
    histories[code].append(value.trimmed());
    return true;
}

void TestHost::MoveFilesToTrash(const QStringList& paths)
{
    trashed += paths;
    IRegisterHost::MoveFilesToTrash(paths);
}

QString TestHost::MakeFile(const QString& relative, qint64 bytes)
{
    const QString path = folder + u'/' + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(bytes, 'x'));
    return path;
}

} // namespace ob::testing
