/*
 * Supplies the photo import wizard with its texts, its check of a chosen PHOTO.XML and its
 * estimates of the space a run needs, for two kinds of source told apart by readType. The check
 * fills four values whose meaning depends on the kind; the information frame's labels and the
 * confirmation text use the same positions. The space estimates return nullopt when a size cannot
 * be found, and the media labels turn that into an unknown size with a shortage warning. No state
 * is kept between calls.
 */
#include "mdlImportPHOTO.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CImportPHOTOXML.h"
#include "CImportXML.h"
#include "ExportDisk.h"
#include "FolderListing.h"
#include "PhotoDataFile.h"
#include "PromptService.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basPathSafety.h"
#include "basRegularFile.h"
#include "mdlExportWizard.h"
#include "mdlImportWizard.h"
#include "sql/Sqlite.h"
#include "xml/XmlDoctype.h"
#include "xml/XmlPeek.h"
#include "xml/XmlReasonText.h"

namespace ob {

namespace {

// Accepting a null parent lets elementAt walk on past a missing element without a test at each
// step.
const xml::Node* childNamed(const xml::Node* parent, const QString& name)
{
    return parent ? parent->firstChildElement(name) : nullptr;
}

// The element at a path of names below root (the first a child of root).
const xml::Node* elementAt(const xml::Node* root, std::initializer_list<const char*> names)
{
    // Once a name is not found, node stays null for the rest of the path, and textOf turns that
    // into an empty string.
    const xml::Node* node = root;
    for (const char* name : names)
        node = childNamed(node, QString::fromUtf8(name));
    return node;
}

// The element's whole text, a comment or an instruction among its texts
// passed over, as the import reads it; empty for a missing element.
QString textOf(const xml::Node* element)
{
    return element ? element->text() : QString();
}

QString softwareText(const xml::Node* name, const xml::Node* version)
{
    QString text = textOf(name);
    // A version element that holds only a comment has no version to add.
    if (const QString v = textOf(version); !v.isEmpty())
        text += QLatin1Char(' ') + v;
    return text;
}

// The attribute's name is matched without regard to case, but callers compare its value exactly. A
// root without the attribute gives an empty string, which CheckManagementFile handles like any
// edition other than 02 and 03.
QString dtdVersionOf(const xml::Node* root)
{
    for (const auto& [name, value] : root->attributes()) {
        if (name.compare(QLatin1String("DTD_version"), Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

// The sub-folder of folder found without regard to case (media written on
// Windows spell PIC and DRA as they like); empty when there is none.
// unlisted, when given, is set when folder could not be listed: whether the
// sub-folder is there is not known.
QString subFolderNoCase(const QString& folder, const QString& name, bool* unlisted = nullptr)
{
    // The flag is only ever set here, not cleared, so a caller can pass one flag through several
    // lookups and test it once at the end. A match that is not a folder gives an empty path
    // without setting it.
    int error = 0;
    const QString found = FindNameNoCase(folder, name, &error);
    if (unlisted && error != 0)
        *unlisted = true;
    const QString path = found.isEmpty() ? QString() : folder + QLatin1Char('/') + found;
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

// Returns -1 when the folder is empty, ChildPath gives no path or the name is not a file. Zero is
// the size of a real empty file, so callers must test for a negative value.
qint64 sizeOfChild(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return -1;
    const QString path = ChildPath(folder, name);
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() ? info.size() : -1;
}

} // namespace

QString PhotoKindWord(int readType)
{
    return IsManagementFileKind(readType) ? QStringLiteral("写真提出データ") : QStringLiteral("Lumetra データ");
}

QString PhotoKindWord2(int readType)
{
    return IsManagementFileKind(readType) ? QStringLiteral("写真提出データ") : QStringLiteral("Lumetraデータ");
}

QString PhotoWizardCaption(int readType) { return PhotoKindWord(readType) + QStringLiteral("読み込みウィザード"); }

// The texts shared by both kinds are built around the kind word k; the branches then fill in what
// differs.
PhotoWizardTexts PhotoWizardTextsOf(int readType)
{
    const QString k = PhotoKindWord(readType);
    PhotoWizardTexts t;
    t.caption = PhotoWizardCaption(readType);
    t.welcomeTitle = k + QStringLiteral("の読み込みウィザードを始めます。");
    t.saveHeading = QStringLiteral("データの保存先を選択してください。");
    t.saveSubHeading = QStringLiteral("読み込んだデータをどこに保存するか選択してください。");
    t.saveText = QStringLiteral("読み込んできた") + k
        + QStringLiteral("から作成されるデータをどこへ保存するか指定してください。保存先にはすべてのデータを読み込むための十分な空き容量が必要です。");
    t.confirmTitle = k + QStringLiteral("の読み込み開始");
    t.confirmText = QStringLiteral("以下の内容の") + k + QStringLiteral("を読み込みます。");
    t.progressTitle = k + QStringLiteral("を読み込んでいます");
    t.progressWait = k + QStringLiteral("を読み込んでいます。作業が終るまでしばらくお待ちください。");
    t.progressCancel = k + QStringLiteral("を読み込んでいます。中断する場合は、[キャンセル] をクリックしてください。");
    t.finishTitle = k + QStringLiteral("読み込みウィザードを完了しました");
    if (IsManagementFileKind(readType)) {
        t.welcomeText = QStringLiteral("このウィザードに従って、デジタル写真管理情報基準（案）に準拠して作成、提出されたXMLデータを読み込みましょう。");
        t.sourceHeading = QStringLiteral("メディアを挿入して、PHOTO.XMLを選択してください。");
        t.sourceSubHeading = QStringLiteral("提出メディアを挿入して、写真の情報が記録されたPHOTO.XMLを選択してください。");
        t.sourceText = QStringLiteral("提出されたメディアを挿入してください。メディアが複数ある場合は1枚目を挿入してください。"
                                      "［選択(S)...]をクリックして、提出メディアの中のPHOTO.XMLを選択して［開く］をクリックしてください。");
        t.fileName = QStringLiteral("PHOTO.XML");
        t.infoFrame = QStringLiteral("XML情報");
        // The labels line up by index with PhotoInfoValues: for this kind, value 2 is the software
        // name with its version and value 3 the spare media information. In the other branch the
        // same places hold the start and end dates.
        t.infoLabels = {QStringLiteral("工事番号:"), QStringLiteral("工事名称:"), QStringLiteral("ソフトウェア名:"),
                        QStringLiteral("媒体情報予備:")};
        t.importKoji = QStringLiteral("PHOTO.XMLに工事情報がある場合には読み込む(&K)");
    } else {
        t.welcomeText = QStringLiteral("このウィザードに従って、Lumetra で作成した写真データを読み込みましょう。");
        t.sourceHeading = QStringLiteral("読み込むLumetraデータを選択してください。");
        t.sourceSubHeading = QStringLiteral("Lumetra で作成したPhoto.gxdを選択してください。");
        t.sourceText = QStringLiteral("［選択(S)...]をクリックして、Lumetra で作成したPhoto.gxdを選択して［開く］をクリックしてください。");
        t.fileName = QStringLiteral("Photo.gxd");
        t.infoFrame = QStringLiteral("工事情報");
        t.infoLabels = {QStringLiteral("工事番号:"), QStringLiteral("工事名称:"), QStringLiteral("工事開始日:"),
                        QStringLiteral("工事終了日:")};
        t.importKoji = QStringLiteral("Lumetraデータに工事情報がある場合には読み込む(&K)");
    }
    // These texts are built from fileName, so they must come after the branches that set it. For
    // PHOTO.XML the filter becomes "PHOTO.XML ファイル (PHOTO.XML)|PHOTO.XML".
    t.fileLabel = QStringLiteral("選択された") + t.fileName + QStringLiteral("(&F):");
    t.dialogTitle = t.fileName + QStringLiteral("の選択");
    // The chooser matches its patterns without regard to case.
    t.dialogFilter = t.fileName + QStringLiteral(" ファイル (") + t.fileName + QStringLiteral(")|") + t.fileName;
    return t;
}

// The tests run from cheap to costly, and each refusal shows one box and returns false. Both out
// parameters are written unconditionally, so neither may be null. They are reset first, so a
// refusal leaves empty values and KojiBoxChange::None rather than those of a file chosen earlier.
bool CheckManagementFile(const QString& path, const QString& caption, PhotoInfoValues* values,
                         KojiBoxChange* kojiBox)
{
    const auto warn = [&caption](const QString& text) { MsgBox(text, vbOKOnly | vbExclamation, caption); };
    *values = PhotoInfoValues();
    *kojiBox = KojiBoxChange::None;
    int errnum = 0;
    // An empty path counts as missing without being looked up on disk.
    const FileOpenFault fault = path.isEmpty() ? FileOpenFault::Missing : RegularFileFault(path, &errnum);
    if (fault == FileOpenFault::Missing) {
        warn(MissingFileText(path));
        return false;
    }
    // A FIFO or device is refused before anything opens it.
    if (fault != FileOpenFault::None) {
        warn(UnreadableXmlText(0, FileOpenFaultText(fault, errnum), path));
        return false;
    }
    if (FileNameOf(path).compare(QLatin1String("PHOTO.XML"), Qt::CaseInsensitive) != 0) {
        warn(QStringLiteral("ファイルは PHOTO.XML ではありません。\r\nPHOTO.XMLを選択してください。"));
        return false;
    }
    // The import would not read a larger file; the wizard says so now.
    const qint64 size = QFileInfo(path).size();
    if (size > import::kMaxManagementFileBytes) {
        warn(photoimport::CImportPHOTOXML::TooLargeText(size));
        return false;
    }
    // The run parses the whole file and refuses one that breaks anywhere:
    // the wizard gives that verdict now, in one streamed pass.
    if (const xml::DoctypeRead verdict = xml::ReadDoctype(path); !verdict.wellFormed) {
        warn(UnreadableXmlText(verdict.line, verdict.reason, path));
        return false;
    }
    // Only what the page shows is read, and reading stops there, before the
    // photos. The root comes first.
    bool rootHasElements = false;
    // With no paths asked for, this pass serves only to get the root's attributes and to learn
    // whether it has child elements. The edition must be known first because it decides which
    // paths the second pass asks for.
    const xml::ParseResult head = xml::LoadXmlElements(path, {}, &rootHasElements);
    if (!head.ok()) {
        warn(UnreadableXmlText(head.line, head.reason, path));
        return false;
    }
    const xml::Node* headRoot = head.document->documentElement();
    // A root without child elements is still accepted: the values stay empty and the box is left
    // as it is.
    if (!headRoot || !rootHasElements)
        return true;
    const QString version = dtdVersionOf(headRoot);
    // Edition 03 shows a note in the first value in place of a construction number, and the other
    // three stay empty. The second pass is not needed.
    if (version == QLatin1String("03")) {
        (*values)[0] = QStringLiteral("（選択したファイルの適用基準には、工事情報は含まれていません。）");
        *kojiBox = KojiBoxChange::Disable;
        return true;
    }
    // Edition 02 keeps the number and name one level deeper, under 工事件名等, and the software under
    // an element of its own. Every other edition value, a missing one included, takes the second
    // list. These paths must match the elementAt calls below: an element read there but not listed
    // here would not be loaded and would show as empty.
    const QStringList paths = version == QLatin1String("02")
        ? QStringList{QStringLiteral("工事情報/工事件名等/工事番号"), QStringLiteral("工事情報/工事件名等/工事名称"),
                      QStringLiteral("ソフトウェア情報/ソフトウェア名"), QStringLiteral("ソフトウェア情報/バージョン情報"),
                      QStringLiteral("基礎情報/媒体情報予備")}
        : QStringList{QStringLiteral("工事情報/工事番号"), QStringLiteral("工事情報/工事名称"),
                      QStringLiteral("基礎情報/ソフトウェア名"), QStringLiteral("基礎情報/バージョン情報"),
                      QStringLiteral("基礎情報/媒体情報予備")};
    const xml::ParseResult parsed = xml::LoadXmlElements(path, paths);
    if (!parsed.ok()) {
        warn(UnreadableXmlText(parsed.line, parsed.reason, path));
        return false;
    }
    const xml::Node* root = parsed.document->documentElement();
    *kojiBox = KojiBoxChange::Enable;
    if (version == QLatin1String("02")) {
        (*values)[0] = textOf(elementAt(root, {"工事情報", "工事件名等", "工事番号"}));
        (*values)[1] = textOf(elementAt(root, {"工事情報", "工事件名等", "工事名称"}));
        (*values)[2] = softwareText(elementAt(root, {"ソフトウェア情報", "ソフトウェア名"}),
                                    elementAt(root, {"ソフトウェア情報", "バージョン情報"}));
    } else {
        (*values)[0] = textOf(elementAt(root, {"工事情報", "工事番号"}));
        (*values)[1] = textOf(elementAt(root, {"工事情報", "工事名称"}));
        (*values)[2] = softwareText(elementAt(root, {"基礎情報", "ソフトウェア名"}),
                                    elementAt(root, {"基礎情報", "バージョン情報"}));
    }
    (*values)[3] = textOf(elementAt(root, {"基礎情報", "媒体情報予備"}));
    return true;
}

// A missing PIC or DRA adds nothing, so a PHOTO.XML with neither needs 0, which differs from the
// nullopt of a folder that cannot be listed. Files of 10,000 and 500 bytes give 10,000 + 4,096 +
// 500 + 4,096 = 18,692.
std::optional<qint64> ManagementFileNeededSpace(const QString& photoXml)
{
    const QString folder = ParentOf(photoXml);
    qint64 needed = 0;
    for (const char* sub : {"PIC", "DRA"}) {
        // A folder that cannot be read needs what is not known.
        bool unlisted = false;
        const QString dir = subFolderNoCase(folder, QString::fromLatin1(sub), &unlisted);
        if (unlisted)
            return std::nullopt;
        if (dir.isEmpty())
            continue;
        const std::optional<QStringList> names = ListFolderNames(dir);
        if (!names)
            return std::nullopt;
        for (const QString& name : *names) {
            const QFileInfo file(dir + QLatin1Char('/') + name);
            if (file.isFile())
                needed += file.size() + 4096;
        }
    }
    return needed;
}

std::optional<qint64> PhotoProgramNeededSpace(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    if (!data.isFile())
        return std::nullopt;
    // One flag serves all three lookups. When PHOTO is simply absent, pic and dra stay empty, no
    // photo file is found and the result is the data file's size alone.
    bool unlisted = false;
    const QString photo = subFolderNoCase(data.absolutePath(), QStringLiteral("PHOTO"), &unlisted);
    const QString pic = photo.isEmpty() ? QString() : subFolderNoCase(photo, QStringLiteral("PIC"), &unlisted);
    const QString dra = photo.isEmpty() ? QString() : subFolderNoCase(photo, QStringLiteral("DRA"), &unlisted);
    if (unlisted)
        return std::nullopt;
    qint64 needed = data.size();
    // Declared outside the try block, so the database is closed before the temporary folder is
    // deleted.
    QTemporaryDir work;
    const QString readable = photo::ReadableDataFile(dataFile, work.path());
    if (!work.isValid() || readable.isEmpty())
        return std::nullopt;
    try {
        sql::Database db;
        photo::OpenDataFileReadOnly(db, readable);
        // Prepared once and run again for each photo with that photo's PicInfoID.
        sql::Statement drawings = db.prepare(QStringLiteral("SELECT DraFileName FROM tPicInfoDra WHERE PicInfoID = ?1"));
        sql::Statement photos =
            db.prepare(QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo WHERE FlagsXMLExport <> 0"));
        while (photos.step()) {
            const qint64 size = sizeOfChild(pic, photos.value(1).toString());
            // A photo whose file is not found is passed over together with its drawings.
            if (size < 0)
                continue;
            needed += size;
            // SQLite refuses to bind a statement that is still in the middle of a run, so the
            // reset has to come before the bind.
            drawings.reset();
            drawings.bind(1, photos.value(0));
            // A missing drawing gives -1, which is raised to 0 so that it does not reduce the sum.
            // A data file of 50,000 bytes and a photo of 20,000 with one drawing of 3,000 and one
            // missing give 73,000. A file named by several rows is counted for each of them.
            while (drawings.step())
                needed += std::max<qint64>(0, sizeOfChild(dra, drawings.value(0).toString()));
        }
    } catch (const sql::SqlError&) {
        // A failure partway discards the sum so far, since a partial total would look like a real
        // estimate.
        return std::nullopt;
    }
    return needed;
}

std::optional<PhotoMediaLabels> PhotoMediaInfoOf(const QString& destination, std::optional<qint64> needed)
{
    const auto media = MediaInfoOf(destination);
    if (!media)
        return std::nullopt;
    const QString folder = NormalizedSaveFolder(destination);
    const auto disk = ExportDisk();
    // A medium that is not ready counts as having no free space, so a need of one byte or more is
    // reported as short.
    const qint64 free = disk->IsReady(folder) ? disk->FreeBytes(folder) : 0;
    PhotoMediaLabels labels;
    labels.kind = media->kind;
    // The same form as the free space of the other wizards: the size text,
    // then the bytes in brackets unless the two read alike.
    // A size that could not be found is shown as unknown, never as nothing
    // needed, and the room is not taken for enough on it.
    labels.needed = needed ? FreeSpaceText(*needed) : QStringLiteral("(不明)");
    // The test for a missing size must come first, because it keeps *needed from being read when
    // there is none. Free space exactly equal to the need counts as enough.
    labels.shortOfSpace = !needed || free < *needed;
    return labels;
}

QString ShortOfSpaceText() { return QStringLiteral("空き容量が足りない可能性があります。"); }

// For a PHOTO.XML the software name follows after a blank line, and v[3] is left out. For the data
// file both dates follow directly.
QString PhotoConfirmationText(int readType, const PhotoInfoValues& v, const QString& source,
                              const QString& destination)
{
    const QString br = QStringLiteral("\r\n");
    QString text = QStringLiteral("工事番号: ") + v[0] + br + QStringLiteral("工事名称: ") + v[1] + br;
    if (IsManagementFileKind(readType))
        text += br + QStringLiteral("ソフトウェア名: ") + v[2] + br;
    else
        text += QStringLiteral("工事開始日: ") + v[2] + br + QStringLiteral("工事終了日: ") + v[3] + br;
    return text + br + QStringLiteral("読込元 : ") + source + br + QStringLiteral("保存先 : ") + destination + br;
}

QString PhotoCancelQuestionText()
{
    return QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。\r\n"
                          "データの読み込みを中断しますか?");
}

QString PhotoUserCancelledText(int readType)
{
    return QStringLiteral("ユーザーにより") + PhotoKindWord2(readType) + QStringLiteral("の読み込みが中断されました。");
}

QString PhotoCloseQuestionText(int readType)
{
    return PhotoKindWord2(readType) + QStringLiteral("の読み込みは完了していません。\r\n作業を中止しますか？");
}

// An error takes precedence over cutString, so a failed run is reported as failed even when both
// are set. With cutString alone, the log stands without the sentence about a normal end.
QString PhotoFinishText(bool error, bool cutString, const QString& log)
{
    const QString br = QStringLiteral("\r\n");
    if (error)
        return QStringLiteral("データの読み込み中にエラーが発生しました。") + br + br + log;
    if (!cutString)
        return QStringLiteral("データの読み込みは正常に終了しました。") + br + log;
    return log;
}

} // namespace ob
