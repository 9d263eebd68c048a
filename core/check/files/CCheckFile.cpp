#include "check/files/CCheckFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <libxml/HTMLparser.h>

#include <functional>

#include "ComponentFactory.h"
#include "Cp932.h"
#include "Cp932TextFile.h"
#include "ProcessRunner.h"
#include "basFileExist.h"
#include "basFileIO.h"
#include "basRegularFile.h"
#include "basTempPath.h"
#include "check/CheckPoint.h"
#include "check/files/DocumentTextTools.h"
#include "check/files/ISxfLayerChecker.h"
#include "check/files/SxfCheckRun.h"
#include "text/TextRules.h"

namespace ob {

const QString CCheckFile::kNotExaminedText = QStringLiteral("のファイル内容のチェックは行いませんでした。");
const QString CCheckFile::kToolMissingText = QStringLiteral("一部のプログラムが起動しなかったため");
const QString CCheckFile::kMissingText = QStringLiteral("が見つかりません。");

namespace {

bool isOneOf(const QString& ext, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

bool isOffending(CharKind k)
{
    switch (k) {
    case CharKind::HalfKana:
    case CharKind::VoicedMark:
    case CharKind::SemiVoicedMark:
    case CharKind::FullDigit:
    case CharKind::FullLetter:
    case CharKind::FullSymbol:
    case CharKind::FullSymbolQuoted:
        return true;
    default:
        return TextRules::isMachineDependent(k);
    }
}

bool isOlderEditionSymbol(char32_t ch)
{
    const CharKind k = TextRules::kindOf(ch);
    return k == CharKind::FullSymbol || k == CharKind::FullSymbolQuoted;
}

bool hasOlderEditionSymbol(const QString& line)
{
    for (const char32_t ch : TextRules::codePoints(line))
        if (isOlderEditionSymbol(ch))
            return true;
    return false;
}

QString withoutOlderEditionSymbols(const QString& line)
{
    QString kept;
    for (const char32_t ch : TextRules::codePoints(line))
        if (!isOlderEditionSymbol(ch))
            kept += TextRules::fromCodePoint(ch);
    return kept;
}

// The program's full path, or empty when it is not installed.
QString resolveProgram(const QString& program)
{
    if (QFileInfo(program).isAbsolute()) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// The text of an element tree, without what scripts and style sheets hold.
void collectText(xmlNode* node, QByteArray& out)
{
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && n->name) {
            const QByteArray name = QByteArray(reinterpret_cast<const char*>(n->name)).toLower();
            if (name == "script" || name == "style")
                continue;
        }
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content) {
            out += reinterpret_cast<const char*>(n->content);
            out += '\n';
        }
        if (n->children)
            collectText(n->children, out);
    }
}

const QString kUnreadableText = QStringLiteral("ファイルを読み込めません。");

// A copy of an outside file for a tool to read, made through the one open
// that refuses what is not a regular file. Empty when it was made or stopped;
// else why not. A document of a hundred megabytes on a disc takes half a
// minute to copy: keepGoing is asked between its blocks, and when it answers
// false the copy ends there with stopped set.
QString copyRegularFile(const QString& from, const QString& to, const std::function<bool()>& keepGoing, bool& stopped)
{
    stopped = false;
    QFile in;
    FileOpenFault fault = FileOpenFault::None;
    int errnum = 0;
    if (!OpenRegularFile(in, from, &fault, {}, &errnum))
        return FileOpenFaultText(fault, errnum);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("作業用のコピーを作成できません。");
    constexpr qint64 kBlock = 1 << 20;
    for (;;) {
        const QByteArray block = in.read(kBlock);
        if (block.isEmpty())
            break;
        if (out.write(block) != block.size())
            return QStringLiteral("作業用のコピーを作成できません。");
        // Between blocks: a document of one block is copied at once.
        if (block.size() == kBlock && !keepGoing()) {
            stopped = true;
            return {};
        }
    }
    if (in.error() != QFileDevice::NoError)
        return kUnreadableText;
    return out.flush() ? QString() : QStringLiteral("作業用のコピーを作成できません。");
}

} // namespace

bool CCheckFile::FileExists(const QString& path) const { return PathExists(path); }

int CCheckFile::CheckFile()
{
    // Only a regular file is read: opening a FIFO would wait for a writer.
    // Whatever else stands under the name, the caller's finding says why.
    int errnum = 0;
    const FileOpenFault fault = FilePath.isEmpty() ? FileOpenFault::Missing : RegularFileFault(FilePath, &errnum);
    switch (fault) {
    case FileOpenFault::None: break;
    case FileOpenFault::Missing:
    case FileOpenFault::Folder: typeMsg_ = kMissingText; return NotExamined;
    default: return fail(FileOpenFaultText(fault, errnum));
    }
    const QString ext = u'.' + ExtensionOf(FilePath).toLower();
    if (isOneOf(ext, {".doc", ".xls", ".htm", ".html", ".pdf"})) {
        const int result = CheckDocumentText(FilePath);
        typeMsg_ = kToolMissingText;
        return result;
    }
    if (isOneOf(ext, {".txt", ".xml"}))
        return CheckTextFile(FilePath);
    if (isOneOf(ext, {".p21", ".sfc"}))
        return checkDrawing(FilePath);
    if (isOneOf(ext, {".jpg", ".jpeg", ".bmp", ".tif", ".tiff", ".png", ".gif", ".emf", ".wmf"}))
        return Examined;
    typeMsg_ = kNotExaminedText;
    return NotExamined;
}

int CCheckFile::checkDrawing(const QString& path)
{
    const bool electric = IsELCxml ? *IsELCxml : StandardTypeDrawing == 3 || StandardTypeDrawing == 6;
    const auto checker = CreateObjectAs<ISxfLayerChecker>(
        QLatin1String(electric ? kSxfCheckerElectric : kSxfCheckerCivil));
    if (!checker) {
        // Without the checker the file is not checked; "failed" would read as
        // a fault of the drawing.
        typeMsg_ = kToolMissingText;
        return ToolMissing;
    }
    if (!AddLayers) {
        checker->ClearLayer();
    } else {
        for (int i = 1; i <= AddLayers->Count(); ++i)
            if (const auto layer = AddLayers->Item(i))
                checker->AddLayer(layer->AddLayerName);
    }
    const SxfCheckOutcome checked = RunSxfCheck(checker, path, Points);
    if (checked.stopped)
        return Stopped;
    if (checked.result == 0)
        return fail(QStringLiteral("SXF ファイルとして読み込めません。"));
    errLayer_ = checker->ErrLayer();
    disscussLayer_ = checker->DisscussLayer();
    returnMsg_ = checker->ErrString();
    return Examined;
}

int CCheckFile::CheckDocumentText(const QString& path)
{
    inFile_ = true;
    struct ClearMode {
        bool& flag;
        ~ClearMode() { flag = false; }
    } clearMode{inFile_};

    const QString ext = u'.' + ExtensionOf(path).toLower();
    if (ext == QLatin1String(".htm") || ext == QLatin1String(".html"))
        return checkHtml(path);

    const DocumentTextTools& tools = CurrentDocumentTextTools();
    const auto tool = tools.byExtension.constFind(ext);
    if (tool == tools.byExtension.constEnd())
        return ToolMissing;
    const QString program = resolveProgram(tool->program);
    if (program.isEmpty())
        return ToolMissing;

    // The tool reads a copy in a folder of its own, removed with everything
    // in it on every way out, so a client document never stays behind.
    QTemporaryDir work(GetTempFolder() + QStringLiteral("obcheckXXXXXX"));
    if (!work.isValid())
        return fail(QStringLiteral("作業用のフォルダを作成できません。"));
    const QString copy = work.filePath(FileNameOf(path));
    bool stopped = false;
    if (const QString refused = copyRegularFile(path, copy, [this] { return passPoint(); }, stopped); !refused.isEmpty())
        return fail(refused);
    if (stopped)
        return Stopped;
    QStringList arguments = tool->arguments;
    for (QString& a : arguments)
        if (a == QLatin1String("{in}"))
            a = copy;
    // A tool reading a document of a hundred megabytes takes half a minute:
    // meanwhile the run's check point keeps the window and its Cancel alive,
    // and a stop the user confirms ends the tool.
    const ProcessResult run = RunProgram(program, arguments, work.path(), tools.timeoutMs, [this] { return passPoint(); });
    if (!run.started)
        return ToolMissing;
    if (run.stopped)
        return Stopped;
    if (!run.finished)
        return fail(QStringLiteral("文書から文字を取り出すプログラムが時間内に終わりませんでした。"));
    if (run.crashed)
        return fail(QStringLiteral("文書から文字を取り出すプログラムが異常終了しました。"));
    if (run.exitCode != 0)
        return fail(QStringLiteral("文書として読み込めません。"));
    if (run.output.isEmpty())
        return fail(QStringLiteral("文書から文字を取り出せませんでした。"));
    checkText(QString::fromUtf8(run.output));
    return Examined;
}

int CCheckFile::checkHtml(const QString& path)
{
    QFile file;
    FileOpenFault fault = FileOpenFault::None;
    int errnum = 0;
    if (!OpenRegularFile(file, path, &fault, {}, &errnum))
        return fail(FileOpenFaultText(fault, errnum));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(kUnreadableText);
    // Japanese pages labelled Shift_JIS hold the code page's own characters
    // (①, 髙) that a strict Shift_JIS decoder refuses, so those and pages
    // without a label that are not UTF-8 are decoded here as CP932; other
    // labels are left to the parser.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch label = charset.match(QString::fromLatin1(data.left(4096)));
    const QString name = label.hasMatch() ? label.captured(1).toLower() : QString();
    QByteArray utf8Text;
    const char* encoding = nullptr;
    if (name.isEmpty()) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(data);
        utf8Text = utf8.hasError() ? Cp932::decode(data).toUtf8() : data;
        encoding = "UTF-8";
    } else if (name == QLatin1String("shift_jis") || name == QLatin1String("shift-jis") || name == QLatin1String("sjis")
               || name == QLatin1String("x-sjis") || name == QLatin1String("windows-31j") || name == QLatin1String("cp932")
               || name == QLatin1String("ms_kanji")) {
        utf8Text = Cp932::decode(data).toUtf8();
        encoding = "UTF-8";
    } else {
        utf8Text = data;
    }
    htmlDocPtr doc = htmlReadMemory(utf8Text.constData(), int(utf8Text.size()), nullptr, encoding,
                                    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER);
    if (!doc)
        return fail(QStringLiteral("HTML として読み込めません。"));
    QByteArray text;
    collectText(xmlDocGetRootElement(doc), text);
    xmlFreeDoc(doc);
    checkText(QString::fromUtf8(text));
    return Examined;
}

void CCheckFile::checkText(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    for (const QString& line : text.split(lineEnd)) {
        if (!passPoint())
            return;
        if (!line.isEmpty())
            returnMsg_ += CheckCharacter(line);
    }
}

bool CCheckFile::passPoint() { return !Points || Points->Pass(); }

int CCheckFile::CheckTextFile(const QString& path)
{
    inFile_ = true;
    Cp932LineReader reader;
    if (!reader.open(path)) {
        inFile_ = false;
        int errnum = 0;
        const FileOpenFault fault = RegularFileFault(path, &errnum);
        return fail(fault == FileOpenFault::None ? FileOpenFaultText(FileOpenFault::Unreadable)
                                                 : FileOpenFaultText(fault, errnum));
    }
    QString line;
    while (reader.readLine(line)) {
        if (!passPoint())
            break;
        if (!line.isEmpty())
            returnMsg_ += CheckCharacter(line);
    }
    const bool failed = reader.error() != QFileDevice::NoError;
    reader.close();
    inFile_ = false;
    return failed ? fail(kUnreadableText) : Examined;
}

int CCheckFile::fail(const QString& reason)
{
    failureMsg_ = reason;
    return Failed;
}

bool CCheckFile::IsForbiddenCharacter(char32_t ch) { return isOffending(TextRules::kindOf(ch)); }

QString CCheckFile::CheckCharacter(const QString& line)
{
    if (DTDVersion == QLatin1String("03") && hasOlderEditionSymbol(line))
        return CheckCharacter(withoutOlderEditionSymbols(line)); // the 2004 editions allow them
    QStringList found;
    for (const char32_t ch : TextRules::codePoints(line)) {
        if (!IsForbiddenCharacter(ch) || reported_.contains(ch))
            continue;
        reported_.insert(ch);
        found << TextRules::fromCodePoint(ch);
    }
    if (found.isEmpty())
        return {};
    if (inFile_) {
        QString out;
        for (const QString& c : found)
            out += u'「' + c + u'」';
        return out;
    }
    return found.join(SepChar.isEmpty() ? QStringLiteral("#") : SepChar);
}

} // namespace ob
