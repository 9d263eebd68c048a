#include "check/files/CCheckSPECFiles.h"

#include <QDateTime>
#include <QFileInfo>

#include "Cp932TextFile.h"
#include "RuntimeErrors.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basFileTime.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "check/CheckSwitchNames.h"
#include "check/files/CCheckFile.h"

namespace ob {

namespace {
const QString kListName = QStringLiteral("xmlSpecFileList.log");
const QString kPrefix = QStringLiteral("特記仕様書オリジナルファイル");

// Where a listed name that has no real path (a link to itself, a name whose
// status cannot be read) is looked at: under its folder's real path when that
// folder lies in the project folder; empty otherwise, as for a path outside.
QString unresolvedInside(const QString& root, const QString& listedPath)
{
    if (root.isEmpty() || listedPath.isEmpty() || listedPath.contains(QChar(0)) || !QFileInfo(listedPath).isAbsolute())
        return {};
    const QFileInfo listed(listedPath);
    const QString base = QFileInfo(root).canonicalFilePath();
    const QString folder = QFileInfo(listed.absolutePath()).canonicalFilePath();
    if (base.isEmpty() || folder.isEmpty() || listed.fileName().isEmpty())
        return {};
    if (folder != base && !folder.startsWith(base == u"/" ? base : base + u'/'))
        return {};
    return (folder == u"/" ? folder : folder + u'/') + listed.fileName();
}
} // namespace

CCheckSPECFiles::CCheckSPECFiles() : errorLogs_(std::make_shared<CErrorLogs>()) {}

void CCheckSPECFiles::SetStandardType(int code)
{
    standardType_ = code;
    hasKey_ = code == 2 || code == 3 || code == 5 || code == 6;
    newer_ = code == 5 || code == 6;
}

void CCheckSPECFiles::LoadSettings()
{
    dateCheck_ = contentCheck_ = false;
    if (!hasKey_)
        return;
    const CheckSwitches switches = CheckSwitches::Load(SwitchCategory::DrawingS, newer_, SwitchOverlay);
    if (switches.AllRules())
        return;
    dateCheck_ = switches.On(sw::DRSpecDateCheck);
    contentCheck_ = switches.On(sw::DRSpecCharacterCheck);
}

void CCheckSPECFiles::add(const QString& message)
{
    errorLogs_->Add(kCategory, 0, 0, CErrorLog::kCustomType, message);
}

bool CCheckSPECFiles::CheckSPECFiles()
{
    LoadSettings();
    const QString listPath = AddBackslash(SPECDirName) + kListName;
    // The export leaves no list when there is no specification file. A list
    // that stands but cannot be read names files nobody checked: the check
    // failed, it did not pass.
    RegularFile opened(listPath);
    if (!opened.isOpen() && opened.fault() == FileOpenFault::Missing)
        return true;
    auto failed = [this] {
        add(kPrefix + QStringLiteral("のチェックに失敗しました。"));
        return false;
    };
    if (!opened.isOpen()) {
        add(QStringLiteral("特記仕様書ファイルの一覧 '") + listPath + QStringLiteral("' を読み込めませんでした。")
            + FileOpenFaultText(opened.fault(), opened.errnum()));
        return failed();
    }

    QStringList paths;
    Cp932LineReader reader;
    auto listFailed = [&](QFileDevice::FileError error) {
        RuntimeError e;
        e.number = ErrorNumberFromFileError(error, listPath);
        e.description = ErrorText(e.number);
        e.source = QStringLiteral("CCheckSPECFiles");
        ShowRuntimeError(e);
        return failed();
    };
    if (!reader.open(std::move(opened)))
        return listFailed(reader.error());
    QString line;
    while (reader.readLine(line)) {
        const int tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        paths << line.left(tab).trimmed();
    }
    if (reader.error() != QFileDevice::NoError)
        return listFailed(reader.error());
    reader.close();

    for (const QString& path : paths)
        checkOne(path);
    return true;
}

void CCheckSPECFiles::checkOne(const QString& listedPath)
{
    // Only files of the project folder are looked at; any other path in the
    // list is treated as a file that is not there.
    const QString path = SourceRoot.isEmpty() ? QString() : PathInsideFolder(SourceRoot, listedPath);
    if (path.isEmpty() || !FileExists(path)) {
        // Missing only when nothing stands there; one that cannot be looked
        // at is told with why.
        add(NotThereText(kPrefix + QStringLiteral(" '") + listedPath + QStringLiteral("' "),
                         path.isEmpty() ? unresolvedInside(SourceRoot, listedPath) : path));
        return;
    }
    const QString name = FileNameOf(listedPath);
    const QString failed = kPrefix + u'[' + name + QStringLiteral("]のチェックに失敗しました。");
    if (dateCheck_) {
        QDateTime written;
        if (!GetFileTimes(path, nullptr, nullptr, &written) || !written.isValid()) {
            // One file whose date cannot be read does not end the check.
            add(failed);
            return;
        }
        const QDate d = written.date();
        const int date = d.year() * 10000 + d.month() * 100 + d.day();
        if (date < DateMin || date > DateMax)
            add(kPrefix + u'[' + name + QStringLiteral("]の最終更新日が工期内に収まっていません。"));
    }
    if (contentCheck_) {
        CCheckFile file;
        file.FilePath = path;
        switch (file.CheckFile()) {
        case CCheckFile::NotExamined:
            add(kPrefix + u'[' + name + u']' + file.TypeMsg());
            break;
        case CCheckFile::Examined:
            if (!file.ReturnMsg().isEmpty())
                add(kPrefix + u'[' + name + QStringLiteral("]内で利用禁止文字") + file.ReturnMsg()
                    + QStringLiteral("が使用されています。"));
            break;
        default:
            add(failed);
            break;
        }
    }
}

} // namespace ob
