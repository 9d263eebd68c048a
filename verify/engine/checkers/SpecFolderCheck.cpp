#include "checkers/SpecFolderCheck.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

#include "FolderListing.h"
#include "basFileTime.h"
#include "basPathSafety.h"
#include "check/CheckPoint.h"
#include "check/files/CCheckFile.h"
#include "checkers/MediaOriginalPass.h"
#include "rules/mdlXMLFileName.h"

namespace ob::verify {

namespace {

// A name as a finding can show it: a control character would break the
// lines of the report.
QString shownName(const QString& name)
{
    QString shown;
    for (const QChar c : name)
        shown += c.unicode() < 0x20 || c.unicode() == 0x7F ? QStringLiteral("[制御文字]") : QString(c);
    return shown;
}

} // namespace

QString SpecFolderCheck::FolderOf(const QString& managementFile)
{
    const QString mediaRoot = QFileInfo(QFileInfo(managementFile).absolutePath()).absolutePath();
    const QString drawings = MediaChildFolder(mediaRoot, QStringLiteral("DRAWINGS"));
    return drawings.isEmpty() ? QString() : MediaChildFolder(drawings, QStringLiteral("SPEC"));
}

bool SpecFolderCheck::Run(CErrorLogs& logs, int tag) const
{
    if (Folder.isEmpty())
        return true;
    auto add = [&](const QString& message) {
        logs.Add(tag, 0, 0, CErrorLog::kCustomType, message)->ErrMessage = message;
    };
    const QString mediaRoot = QFileInfo(QFileInfo(Folder).absolutePath()).absolutePath();
    // A folder whose entries could not be read holds files nobody checked:
    // the check failed, it did not pass.
    auto unlisted = [&](const QString& folder, int error) {
        add(UnlistedFolderText(folder, error));
        add(QStringLiteral("特記仕様書オリジナルファイルのチェックに失敗しました。"));
        return false;
    };
    // No SPEC folder (or a file in its place) holds no specification file;
    // one that cannot be looked at may hold some.
    struct stat st {};
    if (::stat(QFile::encodeName(Folder).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? true : unlisted(Folder, errno);
    if (!S_ISDIR(st.st_mode))
        return true;
    // The names the guideline writes in upper case, shown in lower case by
    // the mount, are the names on the disc.
    int rootError = 0;
    const bool caseBlind = MediumShowsLowerCaseNames(mediaRoot, Folder, &rootError);
    if (rootError != 0)
        return unlisted(mediaRoot, rootError);
    int error = 0;
    const std::optional<QStringList> names = ListFolderNames(Folder, &error);
    if (!names)
        return unlisted(Folder, error);
    // Folders too: an entry that is there is part of the deliverable, and
    // one that cannot be examined as a file says so.
    for (const QString& name : *names) {
        if (Points && !Points->Pass())
            return false;
        const QString path = ChildPath(Folder, name);
        const QString named =
            QStringLiteral("特記仕様書オリジナルファイル[") + MediaRelativeName(mediaRoot, Folder, shownName(name)) + u']';
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            // A name no program can open (a control character, a link that
            // leads nowhere or out of the medium, a folder, a FIFO) is still
            // an entry of the deliverable that was not examined.
            add(named + QStringLiteral("は開くことができないため、チェックできませんでした。"));
            continue;
        }
        if (!mdlXMLFileName::IsSpecFileName(caseBlind ? name.toUpper() : name))
            add(named + QStringLiteral("はファイル名命名規則に準拠していません。"));
        if (DateCheck) {
            QDateTime written;
            if (!GetFileTimes(path, nullptr, nullptr, &written) || !written.isValid()) {
                add(QStringLiteral("特記仕様書オリジナルファイルのチェックに失敗しました。"));
                return false;
            }
            const QDate d = written.toLocalTime().date();
            const int day = d.year() * 10000 + d.month() * 100 + d.day();
            if (day < DateMin || day > DateMax)
                add(named + QStringLiteral("の最終更新日が工期内に収まっていません。"));
        }
        if (!ContentCheck)
            continue;
        CCheckFile file;
        file.FilePath = path;
        file.StandardTypeDrawing = StandardTypeDrawing;
        file.Points = Points;
        if (Newer) {
            file.DTDVersion = QStringLiteral("03");
            file.IsELCxml = StandardTypeDrawing == 6;
        }
        switch (file.CheckFile()) {
        case CCheckFile::NotExamined: add(named + file.TypeMsg()); break;
        case CCheckFile::Examined:
            if (!file.ReturnMsg().isEmpty())
                add(named + QStringLiteral("内で利用禁止文字") + file.ReturnMsg() + QStringLiteral("が使用されています。"));
            if (!file.ErrLayer().isEmpty())
                add(named + QStringLiteral("内に、基準（案）で定義されていないレイヤ名") + file.ErrLayer()
                    + QStringLiteral("が使用されています。"));
            if (!file.DisscussLayer().isEmpty())
                add(named + QStringLiteral("内で、その他の構造物を表すレイヤまたは作業レイヤ") + file.DisscussLayer()
                    + QStringLiteral("が使用されていますが、受発注者間で協議の上使用していれば問題ありません。"));
            break;
        case CCheckFile::Stopped: break; // the run's interruption finding stands for the file
        default: add(named + QStringLiteral("のチェックに失敗しました。") + file.FailureMsg()); break;
        }
    }
    return true;
}

} // namespace ob::verify
