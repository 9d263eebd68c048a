// The content check of one file: characters of text files and documents, the
// text tools and their failures, the SXF checker seam, picture size and format.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ComponentFactory.h"
#include "Cp932.h"
#include "check/CheckPoint.h"
#include "check/files/CCheckFile.h"
#include "check/files/DocumentTextTools.h"
#include "check/files/IImageProbe.h"
#include "check/files/ISxfLayerChecker.h"
#include "check/files/basPxlCheck.h"
#include "check/testing/GoldenFindings.h"

using namespace ob;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writeScript(const QString& path, const QByteArray& body)
{
    writeBytes(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// Points the temporary folder of the process at a folder of the test.
class TempFolderGuard {
public:
    explicit TempFolderGuard(const QString& folder) : old_(qgetenv("TMPDIR")) { qputenv("TMPDIR", folder.toLocal8Bit()); }
    ~TempFolderGuard() { qputenv("TMPDIR", old_); }

private:
    QByteArray old_;
};

struct ToolsGuard {
    ~ToolsGuard() { SetDocumentTextTools(nullptr); }
};

} // namespace

TEST(CheckFileTest, TextFileReportsEachOffendingCharacterOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.TXT"));
    writeBytes(path, Cp932::encode(QStringLiteral("丸数字①です\r\n\r\nもう一度①とｱ\r\nABC 123\r\n")));
    CCheckFile f;
    f.FilePath = path;
    EXPECT_EQ(f.CheckFile(), CCheckFile::Examined);
    EXPECT_EQ(f.ReturnMsg(), QStringLiteral("「①」「ｱ」"));

    const QString clean = dir.filePath(QStringLiteral("B.TXT"));
    writeBytes(clean, Cp932::encode(QStringLiteral("工事名 ABC-123 (仮)\r\n")));
    CCheckFile g;
    g.FilePath = clean;
    EXPECT_EQ(g.CheckFile(), CCheckFile::Examined);
    EXPECT_TRUE(g.ReturnMsg().isEmpty());
}

TEST(CheckFileTest, CharacterListOutsideAFileUsesTheSeparator)
{
    CCheckFile f;
    EXPECT_EQ(f.CheckCharacter(QStringLiteral("Ａ１①ｶ")), QStringLiteral("Ａ#１#①#ｶ"));
    EXPECT_EQ(f.CheckCharacter(QStringLiteral("Ａ①")), QString()); // reported already
    CCheckFile g;
    g.SepChar = QStringLiteral("、");
    EXPECT_EQ(g.CheckCharacter(QStringLiteral("髙㈱ｱ漢字")), QStringLiteral("髙、㈱、ｱ"));
    EXPECT_EQ(g.CheckCharacter(QStringLiteral("普通の文字")), QString());
}

TEST(CheckFileTest, ExtensionDecidesWhatIsExamined)
{
    QTemporaryDir dir;
    for (const char* name : {"DATA.CSV", "DRAW.JPG", "PHOTO.jpeg", "NOTE.xml"})
        writeBytes(dir.filePath(QString::fromLatin1(name)), Cp932::encode(QStringLiteral("①\r\n")));

    CCheckFile csv;
    csv.FilePath = dir.filePath(QStringLiteral("DATA.CSV"));
    EXPECT_EQ(csv.CheckFile(), CCheckFile::NotExamined);
    EXPECT_EQ(csv.TypeMsg(), QStringLiteral("のファイル内容のチェックは行いませんでした。"));

    for (const char* name : {"DRAW.JPG", "PHOTO.jpeg"}) {
        CCheckFile image;
        image.FilePath = dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(image.CheckFile(), CCheckFile::Examined) << name;
        EXPECT_TRUE(image.ReturnMsg().isEmpty());
        EXPECT_TRUE(image.TypeMsg().isEmpty());
    }

    CCheckFile xml;
    xml.FilePath = dir.filePath(QStringLiteral("NOTE.xml"));
    EXPECT_EQ(xml.CheckFile(), CCheckFile::Examined);
    EXPECT_EQ(xml.ReturnMsg(), QStringLiteral("「①」"));

    CCheckFile none, absent;
    EXPECT_EQ(none.CheckFile(), CCheckFile::NotExamined);
    absent.FilePath = dir.filePath(QStringLiteral("GONE.TXT"));
    EXPECT_EQ(absent.CheckFile(), CCheckFile::NotExamined);
    EXPECT_EQ(absent.TypeMsg(), QStringLiteral("が見つかりません。"));
}

// What stands under a file's name when it is no regular file: a folder reads
// as missing, with the sentence the caller's finding ends in; a FIFO of any
// kind the check reads is refused at once, never opened (that would wait for
// a writer for ever).
TEST(CheckFileTest, WhatIsNoRegularFileIsNeverOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("M0001_01.TXT")));
    CCheckFile folder;
    folder.FilePath = dir.filePath(QStringLiteral("M0001_01.TXT"));
    EXPECT_EQ(folder.CheckFile(), CCheckFile::NotExamined);
    EXPECT_EQ(folder.TypeMsg(), QStringLiteral("が見つかりません。"));

    for (const char* name : {"F.TXT", "F.XML", "F.HTM", "F.PDF", "F.DOC", "F.P21", "F.SFC"}) {
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << name;
        CCheckFile fifo;
        fifo.FilePath = path;
        EXPECT_EQ(fifo.CheckFile(), CCheckFile::Failed) << name;
        EXPECT_TRUE(fifo.ReturnMsg().isEmpty()) << name;
        EXPECT_EQ(fifo.FailureMsg(), QStringLiteral("通常のファイルではありません（FIFO、デバイスなど）。")) << name;
    }
    // A name whose status cannot be read (a link to itself) is there, not
    // missing: the failure says why it could not be looked at.
    for (const char* name : {"L.TXT", "L.XML", "L.PDF"}) {
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::link(path, path)) << name;
        CCheckFile loop;
        loop.FilePath = path;
        EXPECT_EQ(loop.CheckFile(), CCheckFile::Failed) << name;
        EXPECT_EQ(loop.FailureMsg(),
                  QStringLiteral("ファイルを開けません。フォルダやファイルがあるべき所にリンクがあります。"))
            << name;
    }
    // The readers themselves refuse it too, should the name change after
    // the look.
    CCheckFile direct;
    EXPECT_EQ(direct.CheckTextFile(dir.filePath(QStringLiteral("F.TXT"))), CCheckFile::Failed);
    EXPECT_EQ(direct.CheckDocumentText(dir.filePath(QStringLiteral("F.HTM"))), CCheckFile::Failed);
}

TEST(CheckFileTest, DocumentToolsResultsAndTheTemporaryFolderLeftEmpty)
{
    QTemporaryDir dir, temp;
    ToolsGuard restore;
    TempFolderGuard tempGuard(temp.path());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // Each fake tool is given the copy's path as its one argument.
    writeScript(bin + QStringLiteral("/writes"), "test -f \"$1\" || exit 3\nprintf '図面①\\nｱと①\\n'");
    writeScript(bin + QStringLiteral("/silent"), "exit 0");
    writeScript(bin + QStringLiteral("/fails"), "echo text; exit 1");
    writeScript(bin + QStringLiteral("/hangs"), "exec sleep 30");

    struct Row {
        const char* program;
        int result;
        const char* returnMsg;
        const char* failure; // why it failed, for the finding
    } rows[] = {
        {"writes", CCheckFile::Examined, "「①」「ｱ」", ""},
        {"silent", CCheckFile::Failed, "", "文書から文字を取り出せませんでした。"},
        {"fails", CCheckFile::Failed, "", "文書として読み込めません。"},
        {"hangs", CCheckFile::Failed, "", "文書から文字を取り出すプログラムが時間内に終わりませんでした。"},
        {"absent", CCheckFile::ToolMissing, "", ""},
    };
    const QString doc = dir.filePath(QStringLiteral("PLAN.DOC"));
    writeBytes(doc, "binary document");
    for (const Row& r : rows) {
        DocumentTextTools tools;
        tools.timeoutMs = 500;
        tools.byExtension.insert(QStringLiteral(".doc"), {bin + u'/' + QLatin1String(r.program), {QStringLiteral("{in}")}});
        SetDocumentTextTools(&tools);
        CCheckFile f;
        f.FilePath = doc;
        EXPECT_EQ(f.CheckFile(), r.result) << r.program;
        EXPECT_EQ(f.ReturnMsg(), QString::fromUtf8(r.returnMsg)) << r.program;
        EXPECT_EQ(f.FailureMsg(), QString::fromUtf8(r.failure)) << r.program;
        // Every document attempt names the missing-program wording.
        EXPECT_EQ(f.TypeMsg(), QStringLiteral("一部のプログラムが起動しなかったため")) << r.program;
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty())
            << r.program;
    }
    EXPECT_TRUE(QFile::exists(doc));
}

TEST(CheckFileTest, HtmlIsReadInProcessWithoutScripts)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("INFO.HTM"));
    writeBytes(page, "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
                     "<script>var a='\x87\x41';</script></head><body><p>"
                     + Cp932::encode(QStringLiteral("説明①</p><p>ｱ")) + "</p></body></html>");
    CCheckFile f;
    f.FilePath = page;
    EXPECT_EQ(f.CheckFile(), CCheckFile::Examined);
    EXPECT_EQ(f.ReturnMsg(), QStringLiteral("「①」「ｱ」"));

    const QString utf8 = dir.filePath(QStringLiteral("U.html"));
    writeBytes(utf8, QStringLiteral("<p>全角Ａ</p>").toUtf8());
    CCheckFile g;
    g.FilePath = utf8;
    EXPECT_EQ(g.CheckFile(), CCheckFile::Examined);
    EXPECT_EQ(g.ReturnMsg(), QStringLiteral("「Ａ」"));
}

namespace {

struct SxfCalls {
    QString progId;
    QStringList calls;
    int answer = 1;
};
SxfCalls g_sxf;

class FakeSxfChecker : public ISxfLayerChecker {
public:
    explicit FakeSxfChecker(QString id) { g_sxf.progId = std::move(id); }
    void ClearLayer() override { g_sxf.calls << QStringLiteral("ClearLayer"); }
    void AddLayer(const QString& n) override { g_sxf.calls << QStringLiteral("AddLayer ") + n; }
    int CheckFile(const QString& p) override
    {
        g_sxf.calls << QStringLiteral("CheckFile ") + p;
        return g_sxf.answer;
    }
    QString ErrLayer() const override { return QStringLiteral("[X-ABC-DEF]"); }
    QString DisscussLayer() const override { return QStringLiteral("[D-STR-WRK]"); }
    QString ErrString() const override { return QStringLiteral("「①」"); }
};

struct SxfRegistration {
    SxfRegistration()
    {
        g_sxf = {};
        for (const char* id : {kSxfCheckerElectric, kSxfCheckerCivil}) {
            const QString progId = QLatin1String(id);
            RegisterInProcessClass(progId, [progId] { return std::make_shared<FakeSxfChecker>(progId); });
        }
    }
    ~SxfRegistration()
    {
        UnregisterInProcessClass(QLatin1String(kSxfCheckerElectric));
        UnregisterInProcessClass(QLatin1String(kSxfCheckerCivil));
    }
};

} // namespace

TEST(CheckFileTest, DrawingsGoToTheSxfCheckerOfTheirStandard)
{
    QTemporaryDir dir;
    const QString p21 = dir.filePath(QStringLiteral("D0PL001Z.P21"));
    writeBytes(p21, "ISO-10303-21;");
    {
        SxfRegistration reg;
        auto layers = std::make_shared<CLayers>();
        layers->Add(1)->AddLayerName = QStringLiteral("D-BMK-STR");
        layers->Add(2); // an empty name is handed over as well
        CCheckFile f;
        f.FilePath = p21;
        f.StandardTypeDrawing = 6;
        f.AddLayers = layers;
        EXPECT_EQ(f.CheckFile(), CCheckFile::Examined);
        EXPECT_EQ(g_sxf.progId, QStringLiteral("VKSXFELC.CheckMain"));
        EXPECT_EQ(g_sxf.calls, (QStringList{QStringLiteral("AddLayer D-BMK-STR"), QStringLiteral("AddLayer "),
                                            QStringLiteral("CheckFile ") + p21}));
        EXPECT_EQ(f.ErrLayer(), QStringLiteral("[X-ABC-DEF]"));
        EXPECT_EQ(f.DisscussLayer(), QStringLiteral("[D-STR-WRK]"));
        EXPECT_EQ(f.ReturnMsg(), QStringLiteral("「①」"));

        g_sxf = {};
        CCheckFile g;
        g.FilePath = p21;
        g.StandardTypeDrawing = 5;
        EXPECT_EQ(g.CheckFile(), CCheckFile::Examined);
        EXPECT_EQ(g_sxf.progId, QStringLiteral("VKSXFChk.CheckMain"));
        EXPECT_EQ(g_sxf.calls.first(), QStringLiteral("ClearLayer"));

        // The medium's edition flag, where it is set, decides over the code.
        const std::tuple<bool, int, const char*> byFlag[] = {{true, 5, "VKSXFELC.CheckMain"},
                                                             {false, 6, "VKSXFChk.CheckMain"}};
        for (const auto& [flag, code, id] : byFlag) {
            CCheckFile e;
            e.FilePath = p21;
            e.StandardTypeDrawing = code;
            e.IsELCxml = flag;
            EXPECT_EQ(e.CheckFile(), CCheckFile::Examined);
            EXPECT_EQ(g_sxf.progId, QLatin1String(id));
        }

        g_sxf.answer = 0;
        CCheckFile h;
        h.FilePath = p21;
        EXPECT_EQ(h.CheckFile(), CCheckFile::Failed);
        EXPECT_TRUE(h.ErrLayer().isEmpty());
        EXPECT_EQ(h.FailureMsg(), QStringLiteral("SXF ファイルとして読み込めません。"));
    }
    // A checker that cannot be created (its library missing from the
    // installation): the drawing is reported as not checked.
    RegisterInProcessClass(QLatin1String(kSxfCheckerElectric), [] { return std::shared_ptr<IComponent>(); });
    CCheckFile none;
    none.FilePath = p21;
    none.StandardTypeDrawing = 3;
    EXPECT_EQ(none.CheckFile(), CCheckFile::ToolMissing);
    EXPECT_EQ(none.TypeMsg(), QStringLiteral("一部のプログラムが起動しなかったため"));
    UnregisterInProcessClass(QLatin1String(kSxfCheckerElectric));
}

namespace {

// A checker as a component of another maker has it: ISxfLayerChecker alone.
class PlainSxfChecker : public ISxfLayerChecker {
public:
    void ClearLayer() override {}
    void AddLayer(const QString&) override {}
    int CheckFile(const QString&) override
    {
        ranOn = std::this_thread::get_id();
        return 1;
    }
    QString ErrLayer() const override { return QStringLiteral("「X-ABC-DEF」"); }
    QString DisscussLayer() const override { return {}; }
    QString ErrString() const override { return {}; }
    std::thread::id ranOn;
};

// A checker with the stop, reading as a drawing of hundreds of megabytes is
// read: on a thread of its own until it is stopped or the owner has answered
// (bounded); on the caller's thread nothing could stop it, so there it
// answers at once.
class StoppableSxfChecker : public PlainSxfChecker, public ISxfCheckStop {
public:
    explicit StoppableSxfChecker(const std::atomic<bool>& answered) : answered_(answered) {}
    int CheckFile(const QString& path) override
    {
        PlainSxfChecker::CheckFile(path);
        if (ranOn == std::this_thread::get_id() && ranOn != caller)
            for (int i = 0; i < 30000 && !stop_ && !answered_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopped_ = stop_;
        return stopped_ ? 0 : 1;
    }
    void StopCheck() override { stop_ = true; }
    bool CheckStopped() const override { return stopped_; }
    const std::thread::id caller = std::this_thread::get_id();

private:
    const std::atomic<bool>& answered_;
    std::atomic<bool> stop_{false};
    bool stopped_ = false;
};

// Tells the reading checker once a question was answered with No (or none
// was pending): the read may end.
class AnsweringOwner : public golden::ScriptedCheckOwner {
public:
    std::atomic<bool> answered{false};

protected:
    bool askCancel() override
    {
        const bool stop = ScriptedCheckOwner::askCancel();
        if (!stop)
            answered = true;
        return stop;
    }
};

} // namespace

// Cancel while a drawing is read: a checker with the stop reads on a thread of
// its own while the run passes its check point, and Yes stops it, which the
// result says; No lets it end. A checker without the stop, and a run without
// an owner, are called on the run's thread as they always were.
TEST(CheckFileTest, ADrawingCheckerWithTheStopIsStoppedByTheUsersYes)
{
    QTemporaryDir dir;
    const QString p21 = dir.filePath(QStringLiteral("D0PL001Z.P21"));
    writeBytes(p21, "ISO-10303-21;");
    enum Press { NoOwner, NoPress, Yes, No };
    struct Case {
        const char* what;
        bool stoppable;
        Press press;
        int result;
        bool onWorker;
        int questions;
        const char* errLayer;
    };
    const Case cases[] = {
        {"another maker's checker", false, Yes, CCheckFile::Examined, false, 0, "「X-ABC-DEF」"},
        {"no owner", true, NoOwner, CCheckFile::Examined, false, 0, "「X-ABC-DEF」"},
        {"no press", true, NoPress, CCheckFile::Examined, true, 0, "「X-ABC-DEF」"},
        {"Cancel, No", true, No, CCheckFile::Examined, true, 1, "「X-ABC-DEF」"},
        {"Cancel, Yes", true, Yes, CCheckFile::Stopped, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnsweringOwner owner;
        if (c.press == Yes || c.press == No) {
            owner.canceled = true;
            owner.cancelAnswers = {c.press == Yes};
        }
        std::shared_ptr<PlainSxfChecker> checker = c.stoppable ? std::make_shared<StoppableSxfChecker>(owner.answered)
                                                               : std::make_shared<PlainSxfChecker>();
        RegisterInProcessClass(QLatin1String(kSxfCheckerCivil), [checker] { return checker; });
        CheckPoint points(c.press == NoOwner ? nullptr : &owner);
        CCheckFile f;
        f.FilePath = p21;
        f.Points = &points;
        EXPECT_EQ(f.CheckFile(), c.result);
        UnregisterInProcessClass(QLatin1String(kSxfCheckerCivil));
        EXPECT_EQ(checker->ranOn != std::this_thread::get_id(), c.onWorker);
        EXPECT_EQ(owner.questions, c.questions);
        EXPECT_EQ(owner.Stopped(), c.result == CCheckFile::Stopped);
        EXPECT_EQ(f.ErrLayer(), QString::fromUtf8(c.errLayer));
        EXPECT_EQ(f.FailureMsg(), QString());
    }
}

// Cancel while a document's text tool runs: the run waits for the tool
// through its check point, so the question is put while the tool reads; Yes
// ends the tool (killed and reaped) and the document is not examined, No lets
// it finish. A tool that would read for half a minute shows the difference.
TEST(CheckFileTest, ADocumentsTextToolIsEndedByTheUsersYes)
{
    QTemporaryDir dir, temp;
    ToolsGuard restore;
    TempFolderGuard tempGuard(temp.path());
    const QString pidFile = dir.filePath(QStringLiteral("tool.pid"));
    const QString tool = dir.filePath(QStringLiteral("slowtool"));
    // Writes its process id, then reads "for seconds" unless it is ended.
    writeScript(tool, "echo $$ > '" + pidFile.toLocal8Bit() + "'\n"
                      "if [ \"$2\" = long ]; then exec sleep 30; fi\nprintf '文書①\\n'");
    const QString doc = dir.filePath(QStringLiteral("SPEC01.PDF"));
    writeBytes(doc, "%PDF-1.4");
    enum Press { NoOwner, NoPress, Yes, No };
    struct Case {
        const char* what;
        Press press;
        bool longRead;
        int result;
        int questions;
        const char* returnMsg;
    };
    const Case cases[] = {
        {"no owner", NoOwner, false, CCheckFile::Examined, 0, "「①」"},
        {"no press", NoPress, false, CCheckFile::Examined, 0, "「①」"},
        {"Cancel, No", No, false, CCheckFile::Examined, 1, "「①」"},
        {"Cancel, Yes", Yes, true, CCheckFile::Stopped, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pidFile);
        DocumentTextTools tools;
        tools.timeoutMs = 20000;
        tools.byExtension.insert(QStringLiteral(".pdf"),
                                 {tool, {QStringLiteral("{in}"), QLatin1String(c.longRead ? "long" : "short")}});
        SetDocumentTextTools(&tools);
        golden::ScriptedCheckOwner owner;
        if (c.press == Yes || c.press == No) {
            owner.canceled = true;
            owner.cancelAnswers = {c.press == Yes};
        }
        CheckPoint points(c.press == NoOwner ? nullptr : &owner);
        CCheckFile f;
        f.FilePath = doc;
        f.Points = &points;
        EXPECT_EQ(f.CheckFile(), c.result);
        EXPECT_EQ(owner.questions, c.questions);
        EXPECT_EQ(owner.Stopped(), c.result == CCheckFile::Stopped);
        EXPECT_EQ(f.ReturnMsg(), QString::fromUtf8(c.returnMsg));
        EXPECT_EQ(f.FailureMsg(), QString());
        // The tool ran, and no process of it is left, not even unreaped.
        QFile pid(pidFile);
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        const int toolPid = pid.readAll().trimmed().toInt();
        ASSERT_GT(toolPid, 0);
        EXPECT_EQ(::kill(toolPid, 0), -1);
        EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(toolPid)));
        // Its copy of the document is gone with its folder.
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

namespace {

// Cancel pressed as the document's check begins; at the question it notes how
// much of the document's copy for the tool is written.
class AskedWhileCopied : public golden::ScriptedCheckOwner {
public:
    explicit AskedWhileCopied(const QString& temp) : temp_(temp) {}
    qint64 copiedAtQuestion = -1;

protected:
    bool askCancel() override
    {
        if (canceled) {
            QDirIterator it(temp_, QDir::Files, QDirIterator::Subdirectories);
            copiedAtQuestion = it.hasNext() ? QFileInfo(it.next()).size() : 0;
        }
        return ScriptedCheckOwner::askCancel();
    }

private:
    QString temp_;
};

} // namespace

// A large document is copied for its tool in blocks, each a check point: a
// Cancel pressed meanwhile is asked before the copy is whole, Yes ends it
// there and the tool is never started, No lets the copy and the tool go on
// to the same findings as no press.
TEST(CheckFileTest, ALargeDocumentsCopyForItsToolIsStoppedByTheUsersYes)
{
    QTemporaryDir dir, temp;
    ToolsGuard restore;
    TempFolderGuard tempGuard(temp.path());
    const QString started = dir.filePath(QStringLiteral("tool.started"));
    const QString tool = dir.filePath(QStringLiteral("tool"));
    writeScript(tool, "touch '" + started.toLocal8Bit() + "'\nprintf '文書①\\n'");
    const QString doc = dir.filePath(QStringLiteral("SPEC01.PDF"));
    // Three blocks of the copy and a part of a fourth.
    const qint64 size = 3 * (1 << 20) + 100;
    writeBytes(doc, "%PDF-1.4\n" + QByteArray(size - 9, 'x'));
    DocumentTextTools tools;
    tools.timeoutMs = 20000;
    tools.byExtension.insert(QStringLiteral(".pdf"), {tool, {QStringLiteral("{in}")}});
    SetDocumentTextTools(&tools);
    struct Case {
        const char* what;
        bool yes;
        int result;
        bool toolStarted;
        const char* returnMsg;
    };
    const Case cases[] = {
        {"Cancel, Yes", true, CCheckFile::Stopped, false, ""},
        {"Cancel, No", false, CCheckFile::Examined, true, "「①」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(started);
        AskedWhileCopied owner(temp.path());
        owner.canceled = true;
        owner.cancelAnswers = {c.yes};
        CheckPoint points(&owner);
        CCheckFile f;
        f.FilePath = doc;
        f.Points = &points;
        EXPECT_EQ(f.CheckFile(), c.result);
        EXPECT_EQ(owner.questions, 1);
        // Asked after the first block, with the rest still to copy.
        EXPECT_EQ(owner.copiedAtQuestion, 1 << 20);
        EXPECT_EQ(QFile::exists(started), c.toolStarted);
        EXPECT_EQ(owner.Stopped(), c.yes);
        EXPECT_EQ(f.ReturnMsg(), QString::fromUtf8(c.returnMsg));
        EXPECT_EQ(f.FailureMsg(), QString());
        // The copy is gone with its folder.
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    }
}

namespace {
class FakeProbe : public IImageProbe {
public:
    bool Load(const QString&) override { return has; }
    bool HasImage() const override { return has; }
    int ScaleMode() const override { return mode; }
    double ScaleWidth() const override { return w; }
    double ScaleHeight() const override { return h; }
    int FormatCode() const override { return 10; }
    bool has = true;
    int mode = Pixels;
    double w = 1600, h = 1200;
};
} // namespace

TEST(CheckFileTest, PictureSizeAndFormatName)
{
    FakeProbe p;
    EXPECT_DOUBLE_EQ(basPxlCheck::GetPixelCount(&p), 192.0);
    p.mode = IImageProbe::Twips;
    p.w = 1600 * 15;
    p.h = 1200 * 15;
    EXPECT_DOUBLE_EQ(basPxlCheck::GetPixelCount(&p), 192.0);
    p.mode = 0;
    EXPECT_EQ(basPxlCheck::GetPixelCount(&p), 0);
    p.mode = IImageProbe::Pixels;
    p.has = false;
    EXPECT_EQ(basPxlCheck::GetPixelCount(&p), 0);
    EXPECT_EQ(basPxlCheck::GetPixelCount(nullptr), 0);

    EXPECT_EQ(basPxlCheck::GetFormatName(29), QStringLiteral("TIFF (G4) 形式"));
    EXPECT_EQ(basPxlCheck::GetFormatName(96), QStringLiteral("JPEG 形式"));
    EXPECT_EQ(basPxlCheck::GetFormatName(121), QStringLiteral("1 ビット tiled fax 形式"));
    EXPECT_EQ(basPxlCheck::GetFormatName(0), QString());
}

TEST(CheckFileTest, InstalledPdfToolReadsADocument)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("SPEC01.PDF"));
    writeBytes(pdf, "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                    "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R"
                    "/Resources<</Font<</F1 5 0 R>>>>>>endobj\n"
                    "4 0 obj<</Length 44>>stream\nBT /F1 12 Tf 20 100 Td (Hello PDF) Tj ET\nendstream endobj\n"
                    "5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    CCheckFile f;
    f.FilePath = pdf;
    EXPECT_EQ(f.CheckFile(), CCheckFile::Examined);
    EXPECT_TRUE(f.ReturnMsg().isEmpty());

    // A file that is no document makes the tool fail: not checked, not clean.
    const QString doc = dir.filePath(QStringLiteral("BROKEN.DOC"));
    writeBytes(doc, "not a document");
    CCheckFile g;
    g.FilePath = doc;
    const int result = g.CheckFile();
    EXPECT_TRUE(result == CCheckFile::Failed || result == CCheckFile::ToolMissing) << result;
}
