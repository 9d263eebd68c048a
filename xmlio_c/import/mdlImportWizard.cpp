#include "mdlImportWizard.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

#include "CImportXML.h"
#include "PromptService.h"
#include "basFileIO.h"
#include "basRegCtrl2.h"
#include "basRegularFile.h"
#include "mdlAppDataFolder.h"
#include "mdlExportWizard.h"
#include "mdlRunLeftovers.h"
#include "staging/RunFolderHandle.h"
#include "xml/XmlPeek.h"
#include "xml/XmlReasonText.h"

namespace ob {

namespace {

void warnIn(const QString& caption, const QString& text) { MsgBox(text, vbOKOnly | vbExclamation, caption); }
void warn(const QString& text) { warnIn(ImportWizardCaption(), text); }

const xml::Node* childNamed(const xml::Node* parent, const QString& name)
{
    return parent ? parent->firstChildElement(name) : nullptr;
}

// The element's whole text, a comment or an instruction among its texts
// passed over, as the import reads it; false when the element is missing.
bool valueOf(const xml::Node* group, const QString& name, QString* out)
{
    const xml::Node* element = childNamed(group, name);
    if (!element)
        return false;
    *out = element->text();
    return true;
}

} // namespace

QString ImportWizardCaption() { return QStringLiteral("提出データ読み込みウィザード"); }

ImportPageButtons ImportButtonsOfPage(int page)
{
    ImportPageButtons b;
    if (page == 1)
        b.backVisible = false;
    if (page >= 5) {
        b.backVisible = false;
        b.nextVisible = false;
    }
    return b;
}

bool CheckIndexFile(const QString& path, IndexLabels* labels)
{
    *labels = IndexLabels();
    const QFileInfo info(path);
    int errnum = 0;
    const FileOpenFault fault = path.isEmpty() ? FileOpenFault::Missing : RegularFileFault(path, &errnum);
    if (fault == FileOpenFault::Missing) {
        warn(MissingFileText(path));
        return false;
    }
    if (fault != FileOpenFault::None) {
        warn(UnreadableXmlText(0, FileOpenFaultText(fault, errnum), path));
        return false;
    }
    const QString name = info.fileName().toUpper();
    if (name != QLatin1String("INDEX_C.XML") && name != QLatin1String("INDEX_EC.XML")) {
        warn(QStringLiteral("選択されたファイルは工事管理ファイルではありません。\r\nINDEX_C.XML、または INDEX_EC.XMLを選択してください。"));
        return false;
    }
    // The import would not read a larger file; the wizard says so now.
    if (info.size() > import::kMaxManagementFileBytes) {
        warn(import::CImportXML::TooLargeText(info.fileName(), info.size()));
        return false;
    }
    // Only what the page shows is read, and reading stops there: the import
    // reads the file whole, once. The newer edition has no software group of
    // these names; looking for it there would read to the end of the file.
    QStringList paths = {QStringLiteral("工事件名等/工事番号"), QStringLiteral("工事件名等/工事名称"),
                         QStringLiteral("発注者情報/発注者-大分類"), QStringLiteral("発注者情報/発注者-中分類"),
                         QStringLiteral("発注者情報/発注者-小分類"), QStringLiteral("請負者情報/請負者名")};
    if (xml::ReadRootAttribute(path, QStringLiteral("DTD_version")) != QLatin1String("03"))
        paths << QStringLiteral("ソフトウェア情報/ソフトウェア名") << QStringLiteral("ソフトウェア情報/バージョン情報");
    const xml::ParseResult parsed = xml::LoadXmlElements(path, paths);
    if (!parsed.ok()) {
        warn(UnreadableXmlText(parsed.line, parsed.reason, path));
        return false;
    }
    const xml::Node* root = parsed.document->documentElement();
    if (!root)
        return true;
    const xml::Node* koji = childNamed(root, QStringLiteral("工事件名等"));
    valueOf(koji, QStringLiteral("工事番号"), &labels->number);
    valueOf(koji, QStringLiteral("工事名称"), &labels->name);
    const xml::Node* orderer = childNamed(root, QStringLiteral("発注者情報"));
    QString part;
    for (const char* element : {"発注者-大分類", "発注者-中分類", "発注者-小分類"}) {
        if (valueOf(orderer, QString::fromUtf8(element), &part))
            labels->orderer += part;
    }
    valueOf(childNamed(root, QStringLiteral("請負者情報")), QStringLiteral("請負者名"), &labels->contractor);
    const xml::Node* software = childNamed(root, QStringLiteral("ソフトウェア情報"));
    QString softwareName;
    QString version;
    const bool hasName = valueOf(software, QStringLiteral("ソフトウェア名"), &softwareName);
    const bool hasVersion = valueOf(software, QStringLiteral("バージョン情報"), &version);
    if (hasName || hasVersion)
        labels->software = softwareName + QLatin1Char(' ') + version;
    return true;
}

bool CheckSaveFolder(const QString& typed, const QString& caption)
{
    const QString normalized = NormalizedSaveFolder(typed);
    // A killed run's hidden folder must not read as the user's own content;
    // what the clearing could not finish or put in the trash is told here,
    // where the folder is chosen.
    QStringList leftovers;
    if (normalized.startsWith(QLatin1Char('/')) && QFileInfo(normalized).isDir()) {
        leftovers = ClearStaleStagingFolders(normalized);
        if (!leftovers.isEmpty())
            warnIn(caption, leftovers.join(QStringLiteral("\r\n")));
    }
    const QString refusal = SaveFolderSyntaxRefusal(typed);
    if (!refusal.isEmpty()) {
        warnIn(caption, refusal);
        return false;
    }
    const QString path = normalized;
    const QFileInfo info(path);
    if (info.isDir()) {
        // The folder as the user chose it, a link to it included. One that
        // cannot be listed is not known to be empty: refused, and told once
        // where the clearing before met the same failure.
        int error = 0;
        const std::optional<QStringList> names = import::FolderHandle::OpenFollowing(path).Entries(&error);
        if (!names) {
            const QString unlisted = import::NotOpenedText(path, error);
            if (!leftovers.contains(unlisted))
                warnIn(caption, unlisted);
            return false;
        }
        const QDir dir(path);
        QStringList folders;
        for (const QString& name : *names) {
            // As the user sees it: a link to a folder is a folder.
            if (!QFileInfo(dir.filePath(name)).isDir()) {
                warnIn(caption, path + QStringLiteral(" にはファイルが存在しています。空のフォルダを選択してください。"));
                return false;
            }
            folders << name;
        }
        for (const QString& sub : std::as_const(folders)) {
            if (sub.compare(QLatin1String("PHOTO"), Qt::CaseInsensitive) != 0) {
                warnIn(caption, path + QStringLiteral(" にはフォルダが存在しています。空のフォルダを選択してください。"));
                return false;
            }
        }
        return true;
    }
    if (IsRootPath(path))
        return true;
    if (info.exists()) {
        warnIn(caption, path + QStringLiteral(" は有効なフォルダではありません。"));
        return false;
    }
    const int answer = MsgBox(QStringLiteral("'") + path + QStringLiteral("' は存在しません。新しくフォルダを作成しますか？"),
                              vbYesNo | vbInformation, caption);
    if (answer != vbYes)
        return false;
    QString whyNot;
    if (CreateFolderTree(path, &whyNot))
        return true;
    warnIn(caption, QStringLiteral("フォルダを作成できませんでした。\r\n") + whyNot);
    return false;
}

QString ProposeImportFolderIn(const QString& base, const QString& name)
{
    // A construction name may be far longer than a folder's name can be (255
    // bytes, about 85 kanji): the name is cut so that it, with the number
    // that tells it from a folder already there, can be made.
    constexpr int kNameBytes = 255;
    const QString parent = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    const QString stem = name.isEmpty() ? QStringLiteral("工事") : name;
    const QString first = parent + FitNameBytes(stem, kNameBytes);
    if (!QFileInfo::exists(first))
        return first;
    for (int n = 1;; ++n) {
        const QString number = QString::number(n);
        const QString candidate = parent + FitNameBytes(stem, kNameBytes - int(number.size())) + number;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString ProposeImportFolder(const QString& name)
{
    QString base = ReadSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), QString()).toString();
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        base = DataRoot(true); // the documents folder's "工事データ", made when missing
    }
    return ProposeImportFolderIn(QDir::cleanPath(base), name);
}

QString IndexFileStartFolder()
{
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty()) {
        for (const QString& media : {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user}) {
            if (QFileInfo(media).isDir())
                return media;
        }
    }
    return QDir::homePath();
}

QString IndexFileFilter()
{
    // The file dialog matches its patterns without regard to case.
    return QStringLiteral("土木工事用 提出データ (INDEX_C.XML)|INDEX_C.XML|"
                          "電気通信設備用 提出データ (INDEX_EC.XML)|INDEX_EC.XML");
}

QString ImportConfirmationText(const IndexLabels& l, const QString& indexFile, const QString& saveTo)
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("工事番号: ") + l.number + br + QStringLiteral("工事名称: ") + l.name + br
        + QStringLiteral("発注者: ") + l.orderer + br + QStringLiteral("請負者: ") + l.contractor + br + br
        + QStringLiteral("ソフトウェア名: ") + l.software + br + br + QStringLiteral("読込元 : ") + indexFile + br
        + QStringLiteral("保存先 : ") + saveTo + br;
}

QString ImportCancelQuestionText()
{
    return QStringLiteral("提出データの読み込みは完了していません。中断した場合は最初から読み込み直す必要があります。\r\n\r\n"
                          "提出データの読み込みを中断しますか?");
}

QString ImportUserCancelledText() { return QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"); }

QString ImportCloseQuestionText()
{
    return QStringLiteral("提出データの読み込みは完了していません。\r\n作業を中止しますか？");
}

QString ImportReportText(const ImportOutcome& o)
{
    const QString br = QStringLiteral("\r\n");
    const QString error = QStringLiteral("提出データの読み込み中にエラーが発生しました。");
    if (!o.ran || !o.ok)
        return error + br + br + o.log + br + QStringLiteral("工事データは作成されませんでした。");
    QString text;
    if (o.unreadFile)
        text = QStringLiteral("読み込めなかった管理ファイルがあります。");
    else if (o.cutString)
        text = QStringLiteral("255文字を超える文字列を切り詰めて読み込みました。");
    else
        text = QStringLiteral("提出データの読み込みは正常に終了しました。");
    if (o.unreadFile && o.cutString)
        text += br + QStringLiteral("255文字を超える文字列を切り詰めて読み込みました。");
    if (!o.taken.isEmpty())
        text += br + o.taken;
    return text + o.log;
}

} // namespace ob
