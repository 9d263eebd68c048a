#pragma once
// An import owner, questions and disks answered by the test, and the
// deliverables the tests import: our own exports and hand-written files.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <random>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include "CExportXML.h"
#include "CImportXML.h"
#include "Cp932.h"
#include "DeliverableAudit.h"
#include "ExportDialogs.h"
#include "ExportDisk.h"
#include "IImportOwner.h"
#include "PromptService.h"
#include "QuietOwner.h"
#include "media/DiskChangeQuestion.h"
#include "sql/Sqlite.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace ob::test {

// A management file: the declaration, the root with its version and body.
inline QString Xml(const QString& root, const QString& version, const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<%1 DTD_version=\"%2\">%3</%1>\n")
        .arg(root, version, body);
}

// The owner of a run as a test answers it; Interface is the import's owner
// interface (the photo import's adds to the deliverable import's).
template <class Interface>
class ImportOwnerOf : public Interface {
public:
    void UpdateProgress(float p) override { progress.push_back(p); }
    void UpdateStatus(const QString& a, const QString& b) override
    {
        statuses << a + QLatin1Char('|') + b;
        if (onStatus)
            onStatus(b);
    }
    bool QuestionCancel() override
    {
        ++questions;
        if (cancelAtQuestion > 0 && questions == cancelAtQuestion)
            return true;
        if (!canceled)
            return false;
        canceled = false;
        return confirmCancel;
    }
    bool Canceled() const override { return canceled; }
    void SetCanceled(bool value) override { canceled = value; }
    void PressCancel() override
    {
        canceled = true;
        ++pressed;
    }

    std::vector<float> progress;
    QStringList statuses;
    // Called with the second line of each status the run shows: a test
    // acts at that step of the run.
    std::function<void(const QString&)> onStatus;
    bool canceled = false;
    bool confirmCancel = true;
    int questions = 0;
    int cancelAtQuestion = 0; // the n-th question answers True
    int pressed = 0;
};
using ImportOwner = ImportOwnerOf<IImportOwner>;

// Tells a parent process each step on stdout and lingers there, so that the
// parent can kill the run at a step of its choice.
template <class Owner>
class TellingOwnerOf : public Owner {
public:
    void UpdateProgress(float p) override
    {
        std::printf("progress %d\n", int(p));
        linger();
    }
    void UpdateStatus(const QString& a, const QString& b) override
    {
        std::printf("status %s|%s\n", a.toUtf8().constData(), b.toUtf8().constData());
        linger();
    }

private:
    static void linger()
    {
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
};

// The process out of file descriptors while this lives, as a process that
// leaks them or a system at its limit is: every open, dup or listing of a
// folder fails with EMFILE, on every thread.
class OutOfDescriptors {
public:
    OutOfDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        struct rlimit none = saved_;
        none.rlim_cur = 3; // standard input, output and error only
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~OutOfDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    OutOfDescriptors(const OutOfDescriptors&) = delete;
    OutOfDescriptors& operator=(const OutOfDescriptors&) = delete;

private:
    struct rlimit saved_ {};
};

// Exports the project folder into out with our own export; the export's
// findings when it fails, else empty.
inline QString ExportProject(const QString& project, const QString& out)
{
    QDir().mkpath(out);
    bench::QuietOwner exportOwner;
    CExportXML x;
    x.Owner = &exportOwner;
    x.KojiFolder = project;
    x.SaveFolder = out;
    if (test::AuditedExport(x))
        return {};
    QStringList lines;
    for (const auto& log : x.ErrorLogs())
        lines << log->ErrCustomMessage;
    return lines.join(QLatin1Char('\n')) + QStringLiteral(" (export failed)");
}

// Every finding of a whole export of project into out (the run must
// succeed).
inline QStringList ExportFindings(const QString& project, const QString& out)
{
    QDir().mkpath(out);
    bench::QuietOwner owner;
    CExportXML x;
    x.Owner = &owner;
    x.KojiFolder = project;
    x.SaveFolder = out;
    EXPECT_TRUE(test::AuditedExport(x));
    QStringList lines;
    for (const auto& log : x.ErrorLogs())
        lines << log->ErrCustomMessage;
    return lines;
}

// Rewrites a management file of a deliverable: each first text becomes the
// second, and each first text must be there.
inline void Rewrite(const QString& path, const std::vector<std::pair<QString, QString>>& edits)
{
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    QString text = Cp932::decode(in.readAll());
    in.close();
    for (const auto& [from, to] : edits) {
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(from, to);
    }
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(Cp932::encode(text));
}

// A child run of this test program that ended by itself, not by its kill,
// ended well: a test or a sanitizer that failed in it fails the test here.
inline void ExpectEndedWell(const QProcess& child, const QString& filter)
{
    if (child.state() != QProcess::NotRunning) {
        ADD_FAILURE() << filter.toStdString() << ": the child run did not end";
        return;
    }
    if (child.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(child.exitCode(), 0) << filter.toStdString() << ": the child run failed";
    }
}

// Runs this test program's filter in a child process with variable set to
// value and kills the child once it printed the line point; false (with what
// it printed in *seen) when it never did.
inline bool KillChildAt(const QString& filter, const char* variable, const QString& value, const QString& point,
                        QByteArray* seen)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), value);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    if (!child.waitForStarted())
        return false;
    bool reached = false;
    while (!reached && child.waitForReadyRead(20000)) {
        while (child.canReadLine()) {
            const QString line = QString::fromUtf8(child.readLine()).trimmed();
            *seen += line.toUtf8() + '\n';
            if (line == point) {
                reached = true;
                break;
            }
        }
    }
    child.kill();
    child.waitForFinished();
    ExpectEndedWell(child, filter);
    return reached;
}

// Tells a parent process each step on stdout without lingering: a parent that
// kills at a random moment after a step finds the run anywhere in its code.
template <class Owner>
class AnnouncingOwnerOf : public Owner {
public:
    void UpdateProgress(float p) override
    {
        std::printf("progress %d\n", int(p));
        std::fflush(stdout);
    }
    void UpdateStatus(const QString& a, const QString& b) override
    {
        std::printf("status %s|%s\n", a.toUtf8().constData(), b.toUtf8().constData());
        std::fflush(stdout);
    }
};

// Kills of one child run at random points from the moment it printed the
// line from: each trial the child is killed a random number of microseconds
// (below a span that covers the rest of the run, measured once by an
// untouched run) after it printed that line, so that the kills fall on any
// line of the code that follows, or after the run ended.
class RandomKills {
public:
    RandomKills(QString filter, const char* variable, QString from, unsigned seed)
        : filter_(std::move(filter)), variable_(variable), from_(std::move(from)), seed_(seed), rng_(seed)
    {
    }

    // Runs the child with value to its end once and keeps the time it took
    // after from as the span; false when the child never printed from.
    bool Measure(const QString& value, QByteArray* seen) { return Start(value, -1, seen); }

    // Runs the child with value and kills it at the next random point; false
    // (with what it printed) when it never printed from.
    bool Kill(const QString& value, QByteArray* seen)
    {
        std::uniform_int_distribution<qint64> pick(0, spanUs_ + spanUs_ / 4);
        return Start(value, pick(rng_), seen);
    }
    unsigned Seed() const { return seed_; }

private:
    bool Start(const QString& value, qint64 delayUs, QByteArray* seen)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variable_), value);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter_});
        if (!child.waitForStarted())
            return false;
        bool reached = false;
        std::chrono::steady_clock::time_point at;
        while (!reached && child.waitForReadyRead(20000)) {
            while (child.canReadLine()) {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                *seen += line.toUtf8() + '\n';
                if (line == from_) {
                    reached = true;
                    at = std::chrono::steady_clock::now();
                    break;
                }
            }
        }
        if (reached && delayUs >= 0) {
            std::this_thread::sleep_until(at + std::chrono::microseconds(delayUs));
            child.kill();
        }
        child.waitForFinished(60000);
        ExpectEndedWell(child, filter_);
        if (reached && delayUs < 0 && child.exitStatus() != QProcess::NormalExit)
            ADD_FAILURE() << filter_.toStdString() << ": the untouched run did not end by itself";
        if (reached && delayUs < 0)
            spanUs_ = std::max<qint64>(1000, std::chrono::duration_cast<std::chrono::microseconds>(
                                                 std::chrono::steady_clock::now() - at).count());
        return reached;
    }

    QString filter_;
    const char* variable_;
    QString from_;
    unsigned seed_;
    std::mt19937 rng_;
    qint64 spanUs_ = 100000;
};

// The child's side of KillChildAt: imports the medium into the save folder
// named by spec ("medium|save"), ignoring every disc question, and tells each
// status line so that the parent can kill it at one.
inline void RunImportAsKillChild(const QString& spec)
{
    const QStringList parts = spec.split(QLatin1Char('|'));
    auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
    for (int i = 0; i < 10; ++i)
        question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    media::SetDiskChangeQuestion(question);
    TellingOwnerOf<ImportOwner> owner;
    import::CImportXML x;
    x.Owner = &owner;
    x.INDEXCFileName = QStringLiteral("INDEX_C.XML");
    x.SetMediaDir(parts.at(0));
    x.SaveFolder = parts.at(1);
    EXPECT_TRUE(x.ImportXML());
}

// Every drive is a fixed disk unless the test says otherwise.
class ImportDisk : public LocalExportDisk {
public:
    int DriveType(const QString&) override { return type; }
    int type = kDriveFixed;
};

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
        dialogs = std::make_shared<ScriptedExportDialogs>();
        SetExportDialogs(dialogs);
        disk = std::make_shared<ImportDisk>();
        SetExportDisk(disk);
        question = std::make_shared<media::ScriptedDiskChangeQuestion>();
        media::SetDiskChangeQuestion(question);
    }
    void TearDown() override
    {
        SetPromptService(nullptr);
        SetExportDialogs(nullptr);
        SetExportDisk(nullptr);
        media::SetDiskChangeQuestion(nullptr);
    }

    // A driver for the deliverable whose index file stands in medium.
    std::unique_ptr<import::CImportXML> Driver(const QString& medium, const QString& save,
                                               const QString& indexName = QStringLiteral("INDEX_C.XML"))
    {
        auto x = std::make_unique<import::CImportXML>();
        x->Owner = &owner;
        x->INDEXCFileName = indexName;
        x->SetMediaDir(medium);
        x->SaveFolder = save;
        return x;
    }

    // The findings, then the boxes shown.
    QString Report(import::CImportXML& x) const
    {
        QStringList out = Findings(x);
        for (const Prompt& p : prompts->shown)
            out << QStringLiteral("[box] ") + p.text;
        return out.join(QLatin1Char('\n'));
    }

    static QStringList Findings(import::CImportXML& x)
    {
        QStringList out;
        for (const auto& log : x.ErrorLogs())
            out << log->ErrCustomMessage;
        return out;
    }

    // Writes text as a CP932 file, making its folders.
    static void Write(const QString& path, const QString& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp932::encode(text));
    }
    static void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A deliverable medium at medium with one meeting record, whose
    // original file 1.doc ("meeting") it holds.
    static void WriteOneMeetingMedium(const QString& medium)
    {
        Write(medium + QStringLiteral("/INDEX_C.XML"),
              Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
        Write(medium + QStringLiteral("/MEET/MEET.XML"),
              Xml(QStringLiteral("meetdata"), QStringLiteral("03"),
                  QStringLiteral("<打合せ簿情報><打合せ簿名称>m</打合せ簿名称><オリジナルファイル情報><打合せ簿オリジナルファイル名>1.doc"
                                 "</打合せ簿オリジナルファイル名></オリジナルファイル情報></打合せ簿情報>")));
        WriteBytes(medium + QStringLiteral("/MEET/ORG/1.doc"), "meeting");
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Rows of a query on a project database, one line each, fields "|"-joined.
    static QStringList Rows(const QString& database, const QString& sql)
    {
        sql::Database db;
        db.open(database, sql::Database::Mode::ReadOnly);
        return Rows(db, sql);
    }
    static QStringList Rows(sql::Database& db, const QString& sql)
    {
        auto st = db.prepare(sql);
        QStringList out;
        while (st.step()) {
            QStringList fields;
            for (int i = 0; i < st.columnCount(); ++i)
                fields << st.text(i);
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

    // Files and folders under folder, relative and sorted (hidden ones too).
    static QStringList Tree(const QString& folder)
    {
        QStringList out;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(folder.size() + 1);
        out.sort();
        return out;
    }

    QTemporaryDir root;
    ImportOwner owner;
    std::shared_ptr<ScriptedPromptService> prompts;
    std::shared_ptr<ScriptedExportDialogs> dialogs;
    std::shared_ptr<ImportDisk> disk;
    std::shared_ptr<media::ScriptedDiskChangeQuestion> question;
};

} // namespace ob::test
