/*
 * Lists the projects a user can open and moves a chosen one to the trash. A folder counts as a
 * project when its index.dt yields a summary, so the location list and the recent list both build
 * their rows through rowFor and ReadProjectSummary. Each row's tag is the folder path with a
 * trailing slash; an empty tag marks a folder that gave no row. Deletion first decides whether the
 * folder may go whole or only the project's own entries in it, and that choice rests on one fixed
 * list of names.
 */
#include "ProjectSelection.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "project/DbErrors.h"
#include "FolderListing.h"
#include "PromptService.h"
#include "sql/Sqlite.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basShell.h"
#include "mdlAppCommon.h"
#include "mdlRecent.h"
#include "staging/ProjectOwnFiles.h"

namespace ob {

namespace {


// The project's own entries, in the order they are deleted.
const QStringList& projectItemNames()
{
    // Serves both as the set of names allowed in a folder that is deleted whole and as the list of
    // single items to delete. A name added here therefore widens both; case is ignored in both
    // uses.
    static const QStringList names{
        QStringLiteral("index.dt"), QStringLiteral("photo.dt"), QStringLiteral("DRAWINGS"),
        QStringLiteral("MEET"),     QStringLiteral("PLAN"),     QStringLiteral("DRAWINGF"),
        QStringLiteral("PHOTO"),    QStringLiteral("OTHRS"),    QStringLiteral("FACILITY"),
        QStringLiteral("Style"),    QStringLiteral("工事納品書.xls"),
        // the name under which this system writes the delivery note
        QStringLiteral("工事納品書.xlsx")};
    return names;
}

// A column the table does not have reads as empty text, so a tKOJI without one of the columns
// asked for still gives a summary.
QString columnText(sql::Statement& st, const char* column)
{
    const int col = st.columnIndex(QString::fromLatin1(column));
    return col < 0 ? QString() : st.text(col);
}

QString canonical(const QString& path)
{
    // canonicalFilePath resolves links but returns an empty string for a path that does not exist.
    // The cleaned absolute path then stands in, so that two missing paths do not compare equal
    // merely by both being empty.
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

// Folders that are never moved to the trash as a whole.
bool isProtectedFolder(const QString& folder, const QString& location)
{
    const QString c = canonical(folder);
    // The path is tested as given and as resolved, so a folder reached through a linked parent is
    // still recognised as the home folder, the location itself or a root.
    return c == QLatin1String("/") || c == canonical(QDir::homePath()) || c == canonical(location)
        || IsRootPath(folder) || IsRootPath(c);
}

ProjectRow rowFor(const QString& folder)
{
    ProjectSummary summary;
    if (!ReadProjectSummary(folder + QStringLiteral("/index.dt"), summary))
        return {};
    return {summary.name, FileNameOf(folder), folder + QLatin1Char('/')};
}

} // namespace

// False for a missing file, an empty tSYSINFO or a database error; only the last is reported here.
// A database without a tKOJI row still succeeds and gets the placeholder name.
bool ReadProjectSummary(const QString& indexPath, ProjectSummary& summary)
{
    summary = {};
    if (!FileExists(indexPath))
        return false;
    try {
        sql::Database db;
        db.open(indexPath, sql::Database::Mode::ReadOnly);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tSYSINFO"), {}, 0).toInt() < 1)
            return false;
        sql::Statement st = db.prepare(QStringLiteral("SELECT * FROM tKOJI LIMIT 1"));
        if (st.step()) {
            summary.name = columnText(st, "KojiName");
            summary.rosen = columnText(st, "KojiRosen");
            summary.begin = columnText(st, "KojiBegin");
            summary.end = columnText(st, "KojiEnd");
        }
    } catch (const sql::SqlError& e) {
        ShowRuntimeError(DatabaseError(e));
        // The error may come after some fields were filled, so they are cleared again and the
        // caller gets no half-read summary.
        summary = {};
        return false;
    }
    if (summary.name.isEmpty())
        summary.name = kNoKojiName;
    return true;
}

// Cuts the text by position as yyyyMMdd, without checking it: 20240401 becomes 2024年04月01日.
QString FormatKojiDate(const QString& stored)
{
    if (stored.isEmpty())
        return {};
    return stored.mid(0, 4) + QStringLiteral("年") + stored.mid(4, 2) + QStringLiteral("月") + stored.mid(6, 2)
        + QStringLiteral("日");
}

QString NormaliseLocation(const QString& text)
{
    // All trailing slashes go and one is put back: /data// becomes /data/, and the root, stripped
    // to nothing, becomes / again. Empty text gives / too.
    QString location = text.trimmed();
    while (location.endsWith(QLatin1Char('/')))
        location.chop(1);
    return location + QLatin1Char('/');
}

std::vector<ProjectRow> ProjectsInLocation(const QString& location)
{
    std::vector<ProjectRow> rows;
    const QString base = StripTrailingBackslash(location);
    int error = 0;
    const std::optional<QStringList> names = ListFolderNames(base, &error);
    if (!names) {
        // An empty list would read as a location without projects.
        MsgBox(UnlistedFolderText(base, error) + QStringLiteral("工事の一覧を表示できません。"), vbOKOnly | vbExclamation,
               Title());
        return rows;
    }
    for (const QString& name : *names) {
        // For the root the base is replaced by nothing, giving /name instead of //name.
        const QString folder = (base == QLatin1String("/") ? QString() : base) + QLatin1Char('/') + name;
        // Names with a leading dot are passed over, which also keeps the build folders of new
        // projects (.~tmnew-) out of the list. isDir follows links, so a link to a project folder
        // is listed.
        if (name.startsWith(QLatin1Char('.')) || !QFileInfo(folder).isDir()
            || !FileExists(folder + QStringLiteral("/index.dt")))
            continue;
        ProjectRow row = rowFor(folder);
        if (!row.tag.isEmpty())
            rows.push_back(row);
    }
    return rows;
}

std::vector<ProjectRow> RecentProjects()
{
    std::vector<ProjectRow> rows;
    for (const QString& entry : GetRecentFiles()) {
        const QString folder = StripTrailingBackslash(entry);
        // Entries whose index.dt is gone are left out of the rows, which otherwise keep the order
        // of the recent list.
        if (!FileExists(folder + QStringLiteral("/index.dt")))
            continue;
        ProjectRow row = rowFor(folder);
        if (!row.tag.isEmpty())
            rows.push_back(row);
    }
    return rows;
}

int PreferredProjectRow(const std::vector<ProjectRow>& rows)
{
    if (rows.empty())
        return -1;
    const QStringList recent = GetRecentFiles();
    if (!recent.isEmpty()) {
        // Only the newest recent entry is looked for; if it has no row, the first row is
        // preferred, not the next recent one. Tags end with a slash, so both sides are stripped
        // before their keys are compared.
        const QString key = RecentPathKey(StripTrailingBackslash(recent.constFirst()));
        for (int i = 0; i < int(rows.size()); ++i)
            if (RecentPathKey(StripTrailingBackslash(rows[i].tag)) == key)
                return i;
    }
    return 0;
}

// unlisted may be null and is written only when the listing fails, so the caller must set it to 0
// beforehand. An empty folder gives true.
bool HasOnlyProjectItems(const QString& folder, int* unlisted)
{
    QSet<QString> allowed;
    for (const QString& name : projectItemNames())
        allowed.insert(name.toUpper());
    int error = 0;
    const std::optional<QStringList> entries = ListFolderNames(folder, &error);
    if (!entries) {
        // What it holds besides is not known: not only project items.
        if (unlisted)
            *unlisted = error;
        return false;
    }
    // A project that was ever exported holds the export's list, one opened
    // the engine's journals: the folder is still the project's whole.
    for (const QString& entry : *entries)
        if (!allowed.contains(entry.toUpper()) && !IsProgramWrittenProjectEntry(entry))
            return false;
    return true;
}

QStringList ExistingProjectItems(const QString& folder)
{
    QStringList paths;
    for (const QString& name : projectItemNames()) {
        // Looks up the name as it is spelled on disk, so the path built from it names the real
        // entry even when its case differs from the list.
        const QString found = FindNameNoCase(folder, name);
        const QString path = found.isEmpty() ? QString() : folder + QLatin1Char('/') + found;
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

// Returns true only when the delete call reports success. The checks run from the user's consent
// to the open project to the folder's existence, and nothing is touched before all of them pass.
bool DeleteProject(const QString& name, const QString& folderTag, const QString& location,
                   const QString& openProject, const QString& pageCaption)
{
    const QString shown = name.isEmpty() ? kNoKojiName : name;
    const QString folder = StripTrailingBackslash(folderTag);
    if (MsgBox(QStringLiteral("'") + shown + QStringLiteral("' を削除してもよろしいですか?\r\n")
                   + QStringLiteral("(削除された工事データは 'ごみ箱' へ移動されます)"),
               vbYesNo | vbDefaultButton2 | vbQuestion, QStringLiteral("工事の削除"))
        != vbYes)
        return false;
    const QFileInfo info(folder);
    // Compared in resolved form, so the open project is also recognised when the row reaches it
    // through a link.
    if (!openProject.isEmpty() && canonical(folder) == canonical(openProject)) {
        MsgBox(QStringLiteral("開いている工事を削除することはできません。"), vbOKOnly | vbExclamation, pageCaption);
        return false;
    }
    // exists() follows links and is false for a dangling one; the isSymLink test lets such a link
    // still be deleted.
    if (!info.exists() && !info.isSymLink()) {
        MsgBox(QStringLiteral("削除するフォルダが見つかりません。"), vbOKOnly | vbExclamation, Title());
        return false;
    }
    QStringList paths;
    // Stays 0 unless the listing fails. A nonzero value then selects the message below, both when
    // nothing was found and when only the project's items were moved.
    int unlisted = 0;
    if (info.isSymLink())
        paths << folder; // the link goes, never what it points to
    else if (!isProtectedFolder(folder, location) && HasOnlyProjectItems(folder, &unlisted))
        paths << folder;
    else
        paths = ExistingProjectItems(folder);
    if (paths.isEmpty()) {
        MsgBox(unlisted != 0 ? UnlistedFolderText(folder, unlisted) + QStringLiteral("工事を削除できませんでした。")
                             : QStringLiteral("削除するファイルが見つかりません。"),
               vbOKOnly | vbExclamation, Title());
        return false;
    }
    // FOF_ALLOWUNDO asks for the trash, as the question above promised, and the user has already
    // confirmed, so no second prompt is wanted.
    const int flags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | (paths.size() > 1 ? FOF_MULTIDESTFILES : 0);
    const bool deleted = DeleteFiles(JoinFileList(paths), flags) == 0;
    // A folder that could not be read may hold the user's own files: it
    // stays, and the user is told why it is still there.
    if (deleted && unlisted != 0)
        MsgBox(UnlistedFolderText(folder, unlisted)
                   + QStringLiteral("工事のファイルだけを 'ごみ箱' へ移動し、フォルダは残しました。"),
               vbOKOnly | vbExclamation, Title());
    return deleted;
}

} // namespace ob
