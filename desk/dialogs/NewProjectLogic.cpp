#include "NewProjectLogic.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>


#include "Cp932.h"
#include "NewProjectBuild.h"
#include "NewProjectSteps.h"
#include "project/DbErrors.h"
#include "PromptService.h"
#include "RuntimeErrors.h"
#include "mdlAppCommon.h"
#include "project/SettingsRecords.h"
#include "sql/Sqlite.h"
#include "basPathSafety.h"
#include "mdlDBAccess.h"

namespace ob {

namespace {

const QString kGuidelineComment = QStringLiteral("適用要領・基準(案)設定");

void writeProjectRecords(sql::Database& db, const NewProjectRequest& r)
{
    sql::Savepoint sp(db, "new_project");
    const QString today = r.today.toString(QStringLiteral("yyyyMMdd"));
    const QString year = r.today.toString(QStringLiteral("yyyy"));
    const QVariant firstRow = db.scalar(QStringLiteral("SELECT rowid FROM tKOJI ORDER BY rowid LIMIT 1"));
    if (firstRow.isValid())
        db.exec(QStringLiteral("UPDATE tKOJI SET KojiNendo = ?1, KojiBegin = ?2, KojiEnd = ?2, KojiName = ?3 "
                               "WHERE rowid = ?4"),
                {year, today, r.name, firstRow});
    else
        db.exec(QStringLiteral("INSERT INTO tKOJI (KojiNendo, KojiBegin, KojiEnd, KojiName) VALUES (?1, ?2, ?2, ?3)"),
                {year, today, r.name});

    WriteDefaultRules(r.codes);

    GuidelineSettings g;
    g = WithCodes(g, r.codes);
    const QByteArray bytes = g.toBytes();
    const QVariant optionRow =
        db.scalar(QStringLiteral("SELECT rowid FROM tSYSOPTION WHERE DataType = ?1 ORDER BY rowid LIMIT 1"),
                  {GuidelineSettings::kDataType});
    if (optionRow.isValid())
        db.exec(QStringLiteral("UPDATE tSYSOPTION SET ID = ?1, DataType = ?1, DataSource = ?2, Comments = ?3 "
                               "WHERE rowid = ?4"),
                {GuidelineSettings::kDataType, bytes, kGuidelineComment, optionRow});
    else
        db.exec(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) VALUES (?1, ?1, ?2, ?3)"),
                {GuidelineSettings::kDataType, bytes, kGuidelineComment});
    sp.release();
}

const QString kIndexName = QStringLiteral("index.dt");
const QString kPhotoName = QStringLiteral("photo.dt");

QString BuildEntryChangedText(const QString& path)
{
    return QStringLiteral("'%1' は新しい工事データの作成で作ったフォルダやファイルではないため、"
                          "工事データを作成しませんでした。")
        .arg(path);
}

// name in folder is the regular file of identity made, with no second name
// elsewhere.
bool IsOwnFile(const import::FolderHandle& folder, const QString& name, const QByteArray& made)
{
    struct stat st {};
    return ::fstatat(folder.Fd(), QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(st.st_mode) && st.st_nlink == 1 && folder.IdentityOf(name) == made;
}

// What stands in the built project that its creation did not make, each
// told in a sentence: links, FIFOs and the like anywhere below it, what
// could not be read, and a database that is no longer the file made
// (index.dt of identity index) or has a second name.
QStringList StrangersIn(const import::FolderHandle& project, const QByteArray& index)
{
    QStringList unread;
    QStringList told;
    for (const QString& path : import::ForeignEntriesBelow(project, unread))
        told << BuildEntryChangedText(path);
    told << unread;
    struct stat st {};
    const bool photoOwn = ::fstatat(project.Fd(), QFile::encodeName(kPhotoName).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                       && S_ISREG(st.st_mode) && st.st_nlink == 1;
    if (!IsOwnFile(project, kIndexName, index))
        told << BuildEntryChangedText(project.PathOf(kIndexName));
    if (!photoOwn)
        told << BuildEntryChangedText(project.PathOf(kPhotoName));
    told.removeDuplicates();
    return told;
}

} // namespace

int FolderNameLimit(const QString& location)
{
    return std::max(0, 260 - Cp932::byteLength(location) - 60);
}

QString CutToCp932Bytes(const QString& name, int limit)
{
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype len = (name[i].isHighSurrogate() && i + 1 < name.size()) ? 2 : 1;
        const QString ch = name.mid(i, len);
        const int chBytes = Cp932::byteLength(ch);
        if (bytes + chBytes > limit)
            break;
        out += ch;
        bytes += chBytes;
        i += len;
    }
    return out;
}

FolderMirror MirrorFolderName(const QString& location, const QString& previousName, const QString& folder,
                              const QString& newName)
{
    const int limit = FolderNameLimit(location);
    FolderMirror m;
    if (folder.left(limit / 2) == previousName.left(limit / 2)) {
        m.follows = true;
        m.folder = CutToCp932Bytes(newName, limit);
    }
    return m;
}

QString ProjectPathOf(const QString& location, const QString& folder)
{
    return (location.endsWith(QLatin1Char('/')) ? location : location + QLatin1Char('/')) + folder;
}

bool IsUsableFolderName(const QString& folder)
{
    return IsSingleFileName(folder) && folder.toUtf8().size() <= 255;
}

QString UnusableFolderMessage(const QString& folder)
{
    return QStringLiteral("フォルダ名 '") + folder + QStringLiteral("' は使用できません。別のフォルダ名に変更してください。");
}

QString UsedFolderMessage(const QString& folder)
{
    return QStringLiteral("フォルダ名 '") + folder
        + QStringLiteral("' は既に使用されています。別のフォルダ名に変更してください。");
}

bool FolderNameTaken(const QString& location, const QString& folder)
{
    // Anything standing there counts, a link too, dangling or not: it is the
    // user's, and the project would stand in its place or through it.
    struct stat st {};
    return ::lstat(QFile::encodeName(ProjectPathOf(location, folder)).constData(), &st) == 0;
}

CreateProjectResult CreateNewProject(const NewProjectRequest& r, const QString& caption)
{
    // The project is made whole in a build folder of its own beside the
    // chosen one and only then takes its name: a creation cut short leaves
    // nothing at that name, and a failure removes only the build folder,
    // never what stands at the name, which may be another program's by then.
    const import::FolderHandle location = import::FolderHandle::OpenFollowing(r.location);
    ClearDeadNewProjectFolders(location);
    NewProjectBuild build(location);
    if (!build.IsOpen())
        ShowRuntimeError(ErrorFromErrno(build.Error(), Title(), PathKind::Folder));
    if (!build.IsOpen() || !mdlDBAccess::CreateProjectFoldersIn(build.Project())) {
        MsgBox(kCreateFailedMessage, vbOKOnly | vbExclamation, caption);
        return CreateProjectResult::Failed;
    }
    // The engine opens index.dt where the held folder stands now, refusing
    // any link on the way, and only while it is the file made there.
    const QByteArray made = build.Project().IdentityOf(kIndexName);
    const QString real = build.Project().RealPath();
    {
        sql::Database db;
        bool opened = !real.isEmpty() && !made.isEmpty() && IsOwnFile(build.Project(), kIndexName, made);
        try {
            if (opened)
                db.open(real + QLatin1Char('/') + kIndexName, sql::Database::Mode::ReadWrite, sql::Database::Links::Refuse);
        } catch (const sql::SqlError&) {
            opened = false;
        }
        // The file the engine opened is the one made, should it have been
        // swapped between the look and the open.
        if (!opened || !IsOwnFile(build.Project(), kIndexName, made)) {
            MsgBox(kCreateFailedMessage, vbOKOnly | vbExclamation, caption);
            return CreateProjectResult::Failed;
        }
        try {
            writeProjectRecords(db, r);
        } catch (const sql::SqlError& e) {
            db.close();
            ShowRuntimeError(DatabaseError(e));
            return CreateProjectResult::Failed;
        }
        db.close();
    }
    NewProjectStepDone(NewProjectStep::Committed);
    // Walked before it moves: a link or anything else no creation makes,
    // swapped in anywhere below it, never takes the project's name, nor
    // do databases that are no longer the files made.
    if (const QStringList strangers = StrangersIn(build.Project(), made); !strangers.isEmpty()) {
        MsgBox(kCreateFailedMessage + QStringLiteral("\r\n\r\n") + strangers.join(QStringLiteral("\r\n")),
               vbOKOnly | vbExclamation, caption);
        return CreateProjectResult::Failed;
    }
    const int error = build.MoveTo(r.folder);
    if (error == EEXIST || error == ENOTEMPTY) {
        MsgBox(UsedFolderMessage(r.folder), vbOKOnly | vbExclamation, caption);
        return CreateProjectResult::Failed;
    }
    if (error != 0) {
        MsgBox(kCreateFailedMessage, vbOKOnly | vbExclamation, caption);
        return CreateProjectResult::Failed;
    }
    return CreateProjectResult::Created;
}

} // namespace ob
