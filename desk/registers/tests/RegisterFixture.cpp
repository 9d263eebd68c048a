#include "RegisterFixture.h"

#include <cerrno>

#include "project/ProjectSchema.h"
#include "text/TextRules.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace ob::testing {

TestHost::TestHost()
{
    folder = dir.path();
    // The user's trash lives in the test's own data folder.
    if (const QByteArray data = qgetenv("XDG_DATA_HOME"); !data.isEmpty())
        QDir().mkpath(QString::fromLocal8Bit(data));
    for (const char* sub : {"PLAN/ORG", "FACILITY/ORG", "MEET/ORG", "OTHRS/ORG", "DRAWINGS/SPEC", "DRAWINGF"})
        QDir(folder).mkpath(QString::fromLatin1(sub));
    db.open(folder + QStringLiteral("/index.dt"), sql::Database::Mode::Create);
    // Test databases need not survive a power cut.
    db.execScript(QStringLiteral("PRAGMA synchronous = OFF;"));
    db.execScript(QStringLiteral("BEGIN;") + QString::fromUtf8(ProjectSchema::IndexText()) + QStringLiteral("COMMIT;"));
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
    // As the program's host: no refused character comes back, and taking
    // one out is a change the conversion tells.
    const QString kept = TextRules::withoutControlCharacters(text);
    lastDescription = kept != text || (!describeWhenContains.isEmpty() && text.contains(describeWhenContains))
        ? QStringLiteral("変換しました") : QString();
    return kept;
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

QStringList TrashedPlacesUnder(const QString& folder)
{
    const QDir info(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/info");
    QStringList places;
    for (const QString& name : info.entryList({"*.trashinfo"}, QDir::Files)) {
        QFile f(info.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("Path=")) {
                const QString place = QUrl::fromPercentEncoding(line.mid(5));
                if (place.startsWith(folder + u'/'))
                    places << place;
            }
    }
    places.sort();
    return places;
}

bool TestHost::CopyNewFile(const QString& source, const QString& target, int* error)
{
    if (takenBeforeCopy > 0) {
        --takenBeforeCopy;
        QFile f(target);
        if (f.open(QIODevice::WriteOnly))
            f.write("other");
        *error = EEXIST;
        return false;
    }
    if (copyFailing != 0) {
        *error = copyFailing;
        return false;
    }
    if (plantedBeforeCopy > 0) {
        --plantedBeforeCopy;
        QFile f(target);
        if (f.open(QIODevice::NewOnly))
            f.write("other");
    }
    return IRegisterHost::CopyNewFile(source, target, error);
}

void TestHost::MoveFilesToTrash(const QStringList& paths, const QString& fromFolder)
{
    trashed += paths;
    IRegisterHost::MoveFilesToTrash(paths, fromFolder);
}

QString TestHost::SoftwareTextForFile(const QString& path)
{
    return software.value(QFileInfo(path).suffix().toUpper());
}

bool TestHost::EditOrgFileInfo(OrgFileInfoRequest& request)
{
    orgFileRequests.push_back(request);
    return orgFileDialog && orgFileDialog(request);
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
