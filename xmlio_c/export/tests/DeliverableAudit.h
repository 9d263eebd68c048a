#pragma once
// What every export the tests make must hold: each medium of the deliverable
// holds exactly the files its management files list, with their DTDs,
// stylesheets and the fixed files beside them, and the media are the ones
// its index files count. A stale or stray file, or a medium left from an
// earlier export, fails every test that exports, not only the one that looks
// for it.
//
// The listing is read from the files as written (libxml2 through
// xml::LoadXmlFile), by the element names of the management files, without
// the export's own tables.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "CExportXML.h"
#include "xml/XmlReader.h"

namespace ob::test {

struct AuditOptions {
    // Every listed file must stand in the deliverable: a run that answered
    // True and copied the documents. Else only what stands is judged.
    bool complete = true;
    // A data-check export: no document is copied, and the special
    // specifications' list is written beside them.
    bool dataCheck = false;
    // Entries at the save folder's root that the test put there itself.
    QStringList besides;
};

namespace audit {

inline QString textOf(const xml::Node* node) { return node ? node->text().trimmed() : QString(); }

// Every element below node named name, in document order.
inline void collect(const xml::Node* node, const QString& name, std::vector<const xml::Node*>* out)
{
    for (const auto& child : node->childNodes()) {
        if (child->nodeType() != xml::NodeType::Element)
            continue;
        if (child->nodeName() == name)
            out->push_back(child.get());
        collect(child.get(), name, out);
    }
}

inline std::vector<const xml::Node*> all(const xml::Node* node, const QString& name)
{
    std::vector<const xml::Node*> out;
    if (node)
        collect(node, name, &out);
    return out;
}

// The DTD a file names and the stylesheet it links, read from its head.
inline QString doctypeOf(const QByteArray& head)
{
    static const QRegularExpression kDoctype(QStringLiteral("<!DOCTYPE\\s+\\S+\\s+SYSTEM\\s+\"([^\"]+)\""));
    return kDoctype.match(QString::fromLatin1(head)).captured(1);
}

inline QString stylesheetOf(const QByteArray& head)
{
    static const QRegularExpression kSheet(QStringLiteral("<\\?xml-stylesheet[^>]*href=\"([^\"]+)\""));
    return kSheet.match(QString::fromLatin1(head)).captured(1);
}

inline QByteArray headOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(512) : QByteArray();
}

// A folder the management files name, "./PIC" of the photo file relative to
// its own folder.
inline QString folderNamed(const QString& named, const QString& home)
{
    QString folder = named;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.startsWith(QLatin1String("./")))
        folder = home + folder.mid(1);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// What one medium may and must hold, relative to its root.
struct Medium {
    QSet<QString> allowed;  // files that may stand there
    QSet<QString> required; // files that must
    QSet<QString> folders;  // folders that may stand there
    // Files that may stand beside a listed drawing: its raster companions.
    QSet<QString> companionStems;
    QStringList faults;

    void allow(const QString& relative, bool must)
    {
        allowed.insert(relative);
        if (must)
            required.insert(relative);
        addParents(relative);
    }
    void allowFolder(const QString& relative)
    {
        if (relative.isEmpty())
            return;
        folders.insert(relative);
        addParents(relative);
    }
    void addParents(const QString& relative)
    {
        for (int slash = relative.lastIndexOf(QLatin1Char('/')); slash > 0;
             slash = relative.lastIndexOf(QLatin1Char('/'), slash - 1))
            folders.insert(relative.left(slash));
    }
};

inline const char* const kCompanions[] = {"TIF", "JPG", "JPE", "BMP", "DIB", "GIF", "PNG"};

// The management file at relative on the medium: itself, its DTD and
// stylesheet, and what walk lists of it.
inline const xml::Node* readManagementFile(const QString& root, const QString& relative, bool complete, Medium& m,
                                           std::unique_ptr<xml::Document>* keep)
{
    const QString path = root + QLatin1Char('/') + relative;
    const QString folder = relative.contains(QLatin1Char('/')) ? relative.section(QLatin1Char('/'), 0, -2) : QString();
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    m.allow(relative, false);
    const QByteArray head = headOf(path);
    if (const QString dtd = doctypeOf(head); !dtd.isEmpty())
        m.allow(prefix + dtd, complete);
    else
        m.faults << relative + QStringLiteral(": names no DTD");
    if (const QString sheet = stylesheetOf(head); !sheet.isEmpty())
        m.allow(prefix + sheet, complete);
    xml::ParseResult parsed = xml::LoadXmlFile(path);
    if (!parsed.ok()) {
        m.faults << relative + QStringLiteral(": ") + parsed.reason;
        return nullptr;
    }
    *keep = std::move(parsed.document);
    return (*keep)->documentElement();
}

} // namespace audit

// What is wrong with the deliverable at saveFolder: every entry no
// management file accounts for, every listed file missing (when complete),
// and media that do not count as their index files say. Empty when whole.
inline QStringList DeliverableFaults(const QString& saveFolder, const AuditOptions& options = {})
{
    using namespace audit;
    QStringList faults;
    const QDir save(saveFolder);
    if (!save.exists())
        return {QStringLiteral("no save folder ") + saveFolder};
    const QStringList indexNames{QStringLiteral("INDEX_C.XML"), QStringLiteral("INDEX_EC.XML")};
    const auto hasIndex = [&](const QString& folder) {
        for (const QString& name : indexNames)
            if (QFileInfo(folder + QLatin1Char('/') + name).isFile())
                return true;
        return false;
    };

    // The media: DISK1 ... DISKn below the save folder, or the save folder.
    static const QRegularExpression kDisk(QStringLiteral("\\ADISK([0-9]+)\\z"), QRegularExpression::CaseInsensitiveOption);
    QMap<int, QString> media;
    const QFileInfoList rootEntries = save.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : rootEntries)
        if (const auto match = kDisk.match(entry.fileName()); match.hasMatch())
            media.insert(match.captured(1).toInt(), entry.fileName());
    const bool divided = !media.isEmpty();
    if (divided) {
        if (hasIndex(saveFolder))
            faults << QStringLiteral("an index file beside the DISK folders");
        for (const QFileInfo& entry : rootEntries)
            if (!kDisk.match(entry.fileName()).hasMatch() && !options.besides.contains(entry.fileName()))
                faults << QStringLiteral("beside the media: ") + entry.fileName();
    } else {
        if (!hasIndex(saveFolder))
            return options.complete ? QStringList{QStringLiteral("no index file in ") + saveFolder} : QStringList();
        media.insert(1, QString());
    }
    int expectedNumber = 1;
    for (auto it = media.cbegin(); it != media.cend(); ++it, ++expectedNumber)
        if (it.key() != expectedNumber)
            faults << QStringLiteral("media are not numbered 1 to n: ") + it.value();

    for (auto it = media.cbegin(); it != media.cend(); ++it) {
        const QString root = it.value().isEmpty() ? saveFolder : saveFolder + QLatin1Char('/') + it.value();
        const QString label = it.value().isEmpty() ? QStringLiteral("") : it.value() + QLatin1Char('/');
        Medium m;
        std::vector<std::unique_ptr<xml::Document>> documents;
        auto read = [&](const QString& relative) {
            documents.emplace_back();
            return readManagementFile(root, relative, options.complete, m, &documents.back());
        };

        // The index file: its medium number and count, the folders it names.
        QString indexName;
        for (const QString& name : indexNames)
            if (QFileInfo(root + QLatin1Char('/') + name).isFile())
                indexName = indexName.isEmpty() ? name : indexName;
        if (indexName.isEmpty()) {
            faults << label + QStringLiteral("holds no index file");
            continue;
        }
        const xml::Node* index = read(indexName);
        const xml::Node* basics = index ? index->firstChildElement(QStringLiteral("基礎情報")) : nullptr;
        if (basics) {
            const QString number = textOf(basics->firstChildElement(QStringLiteral("メディア番号")));
            const QString count = textOf(basics->firstChildElement(QStringLiteral("メディア総枚数")));
            if (number != QString::number(it.key()) || count != QString::number(media.size()))
                faults << label + indexName + QStringLiteral(" says medium ") + number + QStringLiteral(" of ") + count
                              + QStringLiteral(" where there are ") + QString::number(media.size());
            for (const auto& child : basics->childNodes())
                if (child->nodeType() == xml::NodeType::Element && child->nodeName().endsWith(QStringLiteral("フォルダ名")))
                    m.allowFolder(folderNamed(textOf(child.get()), QString()));
        } else {
            faults << label + indexName + QStringLiteral(" has no 基礎情報");
        }
        // The fixed files of the stylesheet extensions.
        for (const char* fixed : {"Menu.htm", "Autorun.inf", "XSLS/Menu1.htm", "XSLS/Menu2.htm", "XSLS/INDEX.XSL", "XSLS/INDEX2.XSL"})
            m.allow(QString::fromLatin1(fixed), false);

        const auto listed = [&](const QString& relative) { m.allow(relative, options.complete && !options.dataCheck); };
        const auto present = [&](const QString& folder) {
            return QFileInfo(root + QLatin1Char('/') + folder + QLatin1Char('/') + folder + QStringLiteral(".XML")).isFile();
        };
        // The original files' folder of a category as the index file names it.
        const auto orgFolder = [&](const QString& category) {
            if (basics)
                for (const auto& child : basics->childNodes()) {
                    const QString named = folderNamed(textOf(child.get()), QString());
                    if (child->nodeType() == xml::NodeType::Element && named.startsWith(category + QLatin1Char('/'))
                        && child->nodeName().contains(QStringLiteral("オリジナルファイル")))
                        return named;
                }
            return category + QStringLiteral("/ORG");
        };

        for (const QString& drawings : {QStringLiteral("DRAWINGS"), QStringLiteral("DRAWINGF")}) {
            if (!present(drawings))
                continue;
            m.allowFolder(drawings);
            const xml::Node* file = read(drawings + QLatin1Char('/') + drawings + QStringLiteral(".XML"));
            for (const xml::Node* record : all(file, QStringLiteral("図面情報"))) {
                const QString name = textOf(record->firstChildElement(QStringLiteral("図面ファイル名")));
                const QString sub = textOf(record->firstChildElement(QStringLiteral("格納サブフォルダ")));
                const QString relative = drawings + QLatin1Char('/') + (sub.isEmpty() ? QString() : sub + QLatin1Char('/')) + name;
                listed(relative);
                m.companionStems.insert(relative.left(relative.lastIndexOf(QLatin1Char('.'))));
            }
        }
        // The special specifications have no management file of their own:
        // their deliverable names are SPEC, two characters and the extension.
        static const QRegularExpression kSpec(QStringLiteral("\\ASPEC([0-9]{2}|[A-Z][0-9])\\.[^/]+\\z"));
        const QString specFolder = QStringLiteral("DRAWINGS/SPEC");
        for (const QString& name : QDir(root + QLatin1Char('/') + specFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (kSpec.match(name).hasMatch() || (options.dataCheck && name == QLatin1String("xmlSpecFileList.log")))
                m.allow(specFolder + QLatin1Char('/') + name, false);

        const struct {
            const char* folder;
            const char* tag;
        } originals[] = {{"MEET", "打合せ簿オリジナルファイル名"},
                         {"PLAN", "施工計画書オリジナルファイル名"},
                         {"FACILITY", "設備図書オリジナルファイル名"}};
        for (const auto& o : originals) {
            const QString folder = QString::fromLatin1(o.folder);
            if (!present(folder))
                continue;
            m.allowFolder(folder);
            const xml::Node* file = read(folder + QLatin1Char('/') + folder + QStringLiteral(".XML"));
            for (const xml::Node* name : all(file, QString::fromUtf8(o.tag)))
                if (!textOf(name).isEmpty())
                    listed(orgFolder(folder) + QLatin1Char('/') + textOf(name));
        }
        if (present(QStringLiteral("OTHRS"))) {
            m.allowFolder(QStringLiteral("OTHRS"));
            const xml::Node* file = read(QStringLiteral("OTHRS/OTHRS.XML"));
            // The older edition: one folder; the newer: one per sub-folder.
            for (const xml::Node* name : all(file, QStringLiteral("その他資料オリジナルファイル名")))
                if (!textOf(name).isEmpty())
                    listed(orgFolder(QStringLiteral("OTHRS")) + QLatin1Char('/') + textOf(name));
            for (const xml::Node* sub : all(file, QStringLiteral("サブフォルダ情報"))) {
                const QString folder = QStringLiteral("OTHRS/") + textOf(sub->firstChildElement(QStringLiteral("その他サブフォルダ名")));
                for (const xml::Node* name : all(sub, QStringLiteral("オリジナルファイル名")))
                    if (!textOf(name).isEmpty())
                        listed(folder + QLatin1Char('/') + textOf(name));
            }
        }
        if (present(QStringLiteral("PHOTO"))) {
            m.allowFolder(QStringLiteral("PHOTO"));
            const xml::Node* file = read(QStringLiteral("PHOTO/PHOTO.XML"));
            const xml::Node* photoBasics = file ? file->firstChildElement(QStringLiteral("基礎情報")) : nullptr;
            QString pic = QStringLiteral("PHOTO/PIC");
            QString dra = QStringLiteral("PHOTO/DRA");
            if (photoBasics) {
                if (const QString named = textOf(photoBasics->firstChildElement(QStringLiteral("写真フォルダ名"))); !named.isEmpty())
                    pic = folderNamed(named, QStringLiteral("PHOTO"));
                if (const QString named = textOf(photoBasics->firstChildElement(QStringLiteral("参考図フォルダ名"))); !named.isEmpty())
                    dra = folderNamed(named, QStringLiteral("PHOTO"));
            }
            m.allowFolder(pic);
            m.allowFolder(dra);
            // Each medium holds the photos its number is given to.
            for (const xml::Node* photo : all(file, QStringLiteral("写真情報"))) {
                const xml::Node* info = photo->firstChildElement(QStringLiteral("写真ファイル情報"));
                if (textOf(info ? info->firstChildElement(QStringLiteral("メディア番号")) : nullptr) != QString::number(it.key()))
                    continue;
                for (const xml::Node* name : all(photo, QStringLiteral("写真ファイル名")))
                    listed(pic + QLatin1Char('/') + textOf(name));
                for (const xml::Node* name : all(photo, QStringLiteral("参考図ファイル名")))
                    listed(dra + QLatin1Char('/') + textOf(name));
            }
        }

        // Everything that stands on the medium.
        std::function<void(const QString&)> walk = [&](const QString& relative) {
            const QString folder = relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
            for (const QFileInfo& entry :
                 QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
                const QString path = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
                if (!divided && relative.isEmpty() && options.besides.contains(entry.fileName()))
                    continue;
                if (entry.isSymLink()) {
                    faults << label + path + QStringLiteral(" is a link");
                } else if (entry.isDir()) {
                    if (!m.folders.contains(path))
                        faults << label + path + QStringLiteral("/ is named by no management file");
                    walk(path);
                } else if (m.allowed.contains(path)) {
                    m.required.remove(path);
                } else {
                    const int dot = path.lastIndexOf(QLatin1Char('.'));
                    bool companion = false;
                    for (const char* ext : kCompanions)
                        companion |= dot > 0 && m.companionStems.contains(path.left(dot))
                            && path.mid(dot + 1) == QLatin1String(ext);
                    if (!companion)
                        faults << label + path + QStringLiteral(" is listed by no management file");
                }
            }
        };
        walk(QString());
        QStringList missing(m.required.begin(), m.required.end());
        missing.sort();
        for (const QString& path : missing)
            faults << label + path + QStringLiteral(" is listed but missing");
        for (const QString& fault : m.faults)
            faults << label + fault;
    }
    return faults;
}

// Every entry below folder with its size and the hash of its bytes, sorted:
// two listings are equal when nothing in the folder changed.
inline QStringList FolderListing(const QString& folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo& info = it.fileInfo();
        QString line = path.mid(folder.size() + 1);
        if (info.isSymLink()) {
            line += QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isDir()) {
            line += QLatin1Char('/');
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            line += QStringLiteral(" %1 %2").arg(info.size()).arg(
                QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()));
        }
        lines << line;
    }
    lines.sort();
    return lines;
}

// The audit as a test's expectation.
inline void ExpectWholeDeliverable(const QString& saveFolder, const AuditOptions& options = {})
{
    const QStringList faults = DeliverableFaults(saveFolder, options);
    EXPECT_TRUE(faults.isEmpty()) << "deliverable " << saveFolder.toStdString() << ":\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

// Runs the export and audits what it left in its save folder: in every case
// nothing it does not list; and every file it lists when it answered True
// without a finding (a registered file that is missing or refused is a
// finding, and its record still names it).
inline bool AuditedExport(CExportXML& run, const QStringList& besides = {})
{
    const bool answer = run.ExportXML();
    AuditOptions options;
    options.complete = answer && !run.DataCheck && run.ErrorLogs().Count() == 0;
    options.dataCheck = run.DataCheck;
    options.besides = besides;
    ExpectWholeDeliverable(run.SaveFolder, options);
    return answer;
}

} // namespace ob::test
