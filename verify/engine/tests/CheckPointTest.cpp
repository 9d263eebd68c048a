// A Cancel pressed while a checker works through a long file is answered
// inside that checker's loops (records, the files they name, the
// special-specification files, the lines of one file's content), not only
// when the file is done: the question comes within a quarter of a second and
// Yes stops the run there. A clock of the test paces the run: every look at
// it is 10 ms of work, so nothing here depends on how fast the machine is.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <functional>

#include <signal.h>

#include "CCheckXML.h"
#include "VerifyCheckers.h"
#include "Cp932.h"
#include "MediumTestFiles.h"
#include "VerifySwitchNames.h"
#include "basRegCtrl2.h"
#include "ComponentFactory.h"
#include "check/checkers/CCheckXMLRecordFile.h"
#include "check/files/DocumentTextTools.h"
#include "check/files/ISxfLayerChecker.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/TestClock.h"
#include "check/testing/TestDrawings.h"
#include "media/DiskChangeQuestion.h"
#include "rules/CErrorLogs.h"
#include "sxf/SxfLayerChecker.h"

using namespace ob;
using namespace ob::verify;

namespace {

// The first test allows 250 ms between press and question, which is 25 such steps.
constexpr qint64 kWorkMs = 10;

using mediumtest::write;
using mediumtest::writeXml;

// Calls one for 1 to n in order, once each, so a callback may also write the file its text names.
// With n below 1 the result is empty.
QString repeated(int n, const std::function<QString(int)>& one)
{
    QString out;
    for (int i = 1; i <= n; ++i)
        out += one(i);
    return out;
}

// The number is padded with zeros to four digits: "M%1_01.TXT" with 7 gives M0007_01.TXT. From
// 10000 on the name grows by a digit.
QString fileName(const char* pattern, int i) { return QString::fromLatin1(pattern).arg(i, 4, 10, QLatin1Char('0')); }

// Record files: n records, each naming one original file of the medium.
void recordFile(const QString& medium, const QString& folder, const QString& root, const QString& record,
                const QString& nameElement, const char* pattern, int n)
{
    // The text is built before writeXml is entered, and building it writes the originals, so each
    // file a record names is on the medium once the management file is there.
    writeXml(medium + u'/' + folder + u'/' + folder + QStringLiteral(".XML"),
             u'<' + root + QStringLiteral(" DTD_version=\"03\">")
                 + repeated(n,
                            [&](int i) {
                                write(medium + u'/' + folder + QStringLiteral("/ORG/") + fileName(pattern, i), "x");
                                // arg() belongs to the one literal before it, so only that %1 is
                                // filled and a percent sign in record or nameElement would stay as
                                // it is.
                                return u'<' + record + QStringLiteral("><シリアル番号>%1</シリアル番号><オリジナルファイル情報><").arg(i)
                                       + nameElement + u'>' + fileName(pattern, i) + QStringLiteral("</") + nameElement
                                       + QStringLiteral("></オリジナルファイル情報></") + record + u'>';
                            })
                 + QStringLiteral("</") + root + u'>');
}

void meet(const QString& medium, int n)
{
    recordFile(medium, QStringLiteral("MEET"), QStringLiteral("meetdata"), QStringLiteral("打合せ簿情報"),
               QStringLiteral("打合せ簿オリジナルファイル名"), "M%1_01.TXT", n);
}

// One sub-folder record holds the whole list, and its originals lie in OTHRS/ORG001, the folder
// that record names, instead of an ORG folder.
void othrs(const QString& medium, int n)
{
    writeXml(medium + QStringLiteral("/OTHRS/OTHRS.XML"),
             QStringLiteral("<othrsdata DTD_version=\"03\"><サブフォルダ情報><その他サブフォルダ名>ORG001</その他サブフォルダ名><その他資料情報>")
                 + repeated(n,
                            [&](int i) {
                                write(medium + QStringLiteral("/OTHRS/ORG001/") + fileName("OT%1.TXT", i), "x");
                                return QStringLiteral("<オリジナルファイル情報><シリアル番号>%1</シリアル番号><オリジナルファイル名>").arg(i)
                                       + fileName("OT%1.TXT", i) + QStringLiteral("</オリジナルファイル名></オリジナルファイル情報>");
                            })
                 + QStringLiteral("</その他資料情報></サブフォルダ情報></othrsdata>"));
}

// Writes each drawing into folder as a side effect and returns the records naming them. A record
// carries a drawing name and a file name and nothing else, so a checker that wants the other
// elements has findings for it.
QString drawingRecords(const QString& folder, int n)
{
    return repeated(n, [&](int i) {
        write(folder + u'/' + fileName("D0ST%1Z.P21", i), "x");
        return QStringLiteral("<図面情報><図面名>構造図</図面名><図面ファイル名>") + fileName("D0ST%1Z.P21", i)
               + QStringLiteral("</図面ファイル名></図面情報>");
    });
}

// version goes into DTD_version and nowhere else: the folder and the file are called DRAWINGS
// whatever it says. The rows on older drawings therefore build their DRAWINGF medium themselves.
void drawings(const QString& medium, const char* version, int n)
{
    const QString folder = medium + QStringLiteral("/DRAWINGS");
    writeXml(folder + QStringLiteral("/DRAWINGS.XML"),
             QStringLiteral("<drawingdata DTD_version=\"%1\">").arg(QLatin1String(version)) + drawingRecords(folder, n)
                 + QStringLiteral("</drawingdata>"));
}

// An owner whose user presses Cancel as a click does: the press waits among
// the window events until the run lets them run. It answers Yes.
class PressingOwner : public golden::ScriptedCheckOwner {
public:
    explicit PressingOwner(golden::TestClock& clock) : clock_(clock) {}
    void press()
    {
        // Taken at the press and not when the event is delivered, so the time the press waits in
        // the queue counts towards the 250 ms.
        pressedAt = clock_.now;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                // The answer is in place before the flag is raised, so a question that follows the
                // flag finds its Yes.
                cancelAnswers = {true};
                SetCanceled(true);
            },
            Qt::QueuedConnection);
    }
    // Stays -1 until press() is called, by which the test knows a run that ended before its press.
    qint64 pressedAt = -1;
    qint64 askedAt = -1;
    int readsAtQuestion = 0;

protected:
    // Notes when the question was reached and leaves the answer to the base class. Calls made
    // before the press is delivered leave no mark, since Canceled() is still false then.
    bool askCancel() override
    {
        if (Canceled()) {
            // now is taken as a plain field, which is no look at the clock and so moves no time.
            askedAt = clock_.now;
            readsAtQuestion = clock_.reads;
        }
        return ScriptedCheckOwner::askCancel();
    }

private:
    golden::TestClock& clock_;
};

} // namespace

// Each row builds a medium with one long loop in it, presses Cancel at a chosen point of that loop
// and runs the whole driver. The expectations after the run are the same for all rows, apart from
// the content check count and the last finding, which not every row has.
TEST(CheckPointTest, CancelIsAnsweredInsideEveryLongLoopOfEveryChecker)
{
    struct Row {
        const char* what;
        MediaFile file;
        std::function<void(const QString& medium)> medium;
        // A row sets one of the two press fields and leaves the other 0. Where a record costs one
        // look, n + 50 = 350 lies beyond the 300 looks of the records and so falls about 50 files
        // into the next loop.
        int pressAtRead;         // the press, at this look at the clock
        int pressAtContentCheck; // … or as the content check reaches this file
    };
    // Large enough that a loop which ignored the press would be caught: pressed at look 50, with
    // one look per record, it would run on for some 250 looks or 2500 ms, ten times the limit.
    // Being a constant expression, n can be used in the lambdas below without a capture.
    const int n = 300;
    const Row rows[] = {
        {"index file, its groups", MediaFile::IndexC,
         [](const QString& m) {
             writeXml(m + QStringLiteral("/INDEX_C.XML"),
                      QStringLiteral("<constdata DTD_version=\"03\">")
                          + repeated(n, [](int) { return QStringLiteral("<場所情報><測地系>00</測地系></場所情報>"); })
                          + QStringLiteral("</constdata>"));
         },
         50, 0},
        {"meeting records", MediaFile::Meet, [](const QString& m) { meet(m, n); }, 50, 0},
        {"meeting records' original files", MediaFile::Meet, [](const QString& m) { meet(m, n); }, 0, 20},
        {"plans", MediaFile::Plan,
         [](const QString& m) {
             recordFile(m, QStringLiteral("PLAN"), QStringLiteral("plandata"), QStringLiteral("施工計画書情報"),
                        QStringLiteral("施工計画書オリジナルファイル名"), "PL%1_01.TXT", n);
         },
         50, 0},
        {"plans' original files", MediaFile::Plan,
         [](const QString& m) {
             // The same medium as in the row before; only the place of the press differs, here at
             // the 20th original file instead of among the records.
             recordFile(m, QStringLiteral("PLAN"), QStringLiteral("plandata"), QStringLiteral("施工計画書情報"),
                        QStringLiteral("施工計画書オリジナルファイル名"), "PL%1_01.TXT", n);
         },
         0, 20},
        {"facility documents' original files", MediaFile::Facility,
         [](const QString& m) {
             recordFile(m, QStringLiteral("FACILITY"), QStringLiteral("facilitydata"), QStringLiteral("設備図書情報"),
                        QStringLiteral("設備図書オリジナルファイル名"), "FC%1_01.TXT", n);
         },
         0, 20},
        {"other documents' original files", MediaFile::Othrs, [](const QString& m) { othrs(m, n); }, 0, 20},
        {"drawings of 2004, records and their files", MediaFile::DrawingS,
         [](const QString& m) { drawings(m, "03", n); }, 50, 0},
        {"special-specification files", MediaFile::DrawingS,
         [](const QString& m) {
             // A single drawing record keeps the looks before the SPEC folder few, so that look 50
             // falls among its 300 files.
             drawings(m, "03", 1);
             for (int i = 1; i <= n; ++i)
                 write(m + QStringLiteral("/DRAWINGS/SPEC/") + fileName("SPEC%1.TXT", i), "x");
         },
         50, 0},
        {"older drawings, records", MediaFile::DrawingF,
         [](const QString& m) {
             const QString folder = m + QStringLiteral("/DRAWINGF");
             writeXml(folder + QStringLiteral("/DRAWINGF.XML"),
                      QStringLiteral("<drawingdata DTD_version=\"02\">") + drawingRecords(folder, n) + QStringLiteral("</drawingdata>"));
         },
         50, 0},
        // The record loop looks at the clock once per record: the press comes
        // in the loop over their files.
        {"older drawings, their files", MediaFile::DrawingF,
         [](const QString& m) {
             const QString folder = m + QStringLiteral("/DRAWINGF");
             writeXml(folder + QStringLiteral("/DRAWINGF.XML"),
                      QStringLiteral("<drawingdata DTD_version=\"02\">") + drawingRecords(folder, n) + QStringLiteral("</drawingdata>"));
         },
         n + 50, 0},
        // One original file of many lines: the press comes while its content
        // is read, and the forbidden character on its last line is never met.
        {"the content of one file", MediaFile::Meet,
         [](const QString& m) {
             // meet() writes M0001_01.TXT itself with a single "x", so the long text has to be
             // written after it.
             meet(m, 1);
             QByteArray text;
             // 20000 lines of 6 bytes make 120000 bytes. The press at look 200 has to come well
             // before their end for the last line to stay unread.
             for (int i = 0; i < 20000; ++i)
                 text += "line\r\n";
             write(m + QStringLiteral("/MEET/ORG/M0001_01.TXT"), text + Cp932::encode(QStringLiteral("ｱ\r\n")));
         },
         200, 0},
    };
    // The question is shared by the whole process; a scripted one serves all rows and is taken
    // back after the last.
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            // The block ends the QSettings object before the run starts, and its destructor writes
            // pending changes to the file the checkers' settings come from.
            QSettings s(SettingsFilePath(), QSettings::IniFormat);
            // Switches left by the row before, or by an earlier test, would change what this run
            // checks.
            s.remove(QLatin1String(vsw::kSection));
            for (const char* on : {"MEFileCharacterCheck", "PLFileCharacterCheck", "FCFileCharacterCheck",
                                   "OTFileCharacterCheck", "DSDateCheck", "DSSpecDateCheck", "DFDateCheck"})
                s.setValue(QLatin1String(vsw::kSection) + u'/' + QLatin1String(on), 1);
            // The .P21 files of these media hold a single "x" and are no drawings, so the layer
            // checks stay off.
            for (const char* off : {"DSZumenLayer", "DFZumenLayer"})
                s.setValue(QLatin1String(vsw::kSection) + u'/' + QLatin1String(off), 0);
        }
        // A new folder for each row, removed at the end of its turn, so no file of one medium
        // shows up in the next.
        QTemporaryDir dir;
        const QString medium = dir.filePath(QStringLiteral("medium"));
        row.medium(medium);

        // Declared before the owner, which keeps a reference to it.
        golden::TestClock clock;
        PressingOwner owner(clock);
        // Time passes here and in the content check below, nowhere else, so the distance from
        // press to question counts steps of work and not the speed of the machine.
        clock.onRead = [&](int reads) {
            clock.now += kWorkMs;
            // Equality and not "at least": the press is made at this one look and not again at the
            // following ones.
            if (reads == row.pressAtRead)
                owner.press();
        };
        int contentChecks = 0;
        int contentChecksAtPress = -1;
        // Rows that press by the clock keep the real content check; the row on one file's content
        // depends on it, as its looks at the clock come from reading the lines.
        if (row.pressAtContentCheck > 0)
            CCheckXMLRecordFile::SetContentCheck([&](const QString&) {
                // A replaced content check reads no file, so it adds its own step of work;
                // otherwise a long run of files could pass in no time.
                clock.now += kWorkMs;
                // Counted before the comparison: with 20 the press comes during the 20th check,
                // and contentChecksAtPress becomes 20.
                if (++contentChecks == row.pressAtContentCheck) {
                    owner.press();
                    contentChecksAtPress = contentChecks;
                }
                return CCheckXMLRecordFile::ContentResult{1, {}, {}, {}};
            });

        CCheckXML driver;
        driver.SetOwner(&owner);
        driver.SetMediaDir(medium);
        driver.SetIsCheck(row.file, true);
        const bool finished = driver.CheckXML();
        // The hook outlives the driver and refers to locals of this turn of the loop, so it is
        // cleared right after the run, before anything can leave the turn. For a row that set none
        // this changes nothing.
        CCheckXMLRecordFile::SetContentCheck({});

        // Without a press the expectations below say nothing about Cancel, so the row fails here
        // and the next one still runs.
        if (owner.pressedAt < 0) {
            ADD_FAILURE() << "the run never came to the press";
            continue;
        }
        EXPECT_FALSE(finished);
        // More than one would mean that something asked the user again after the Yes.
        EXPECT_EQ(owner.questions, 1);
        EXPECT_TRUE(owner.Stopped());
        EXPECT_EQ(driver.StopReason(), QString()); // the user's stop
        // Needed beside the next check: had the question never come, askedAt would still be -1,
        // and with a press at 500 the difference of -501 would pass as below 250.
        EXPECT_GE(owner.askedAt, 0);
        EXPECT_LE(owner.askedAt - owner.pressedAt, 250);
        // Nothing went on after the question: no more looks at the clock, no
        // more files.
        EXPECT_LE(clock.reads - owner.readsAtQuestion, 2);
        if (row.pressAtContentCheck > 0) {
            // At 10 ms a check, 25 of them fill the 250 ms: pressed during the 20th, the run may
            // reach the 45th at the latest.
            EXPECT_LE(contentChecks - contentChecksAtPress, 25);
        }
        const QStringList findings = golden::FindingLines(*driver.ErrorLogs());
        // Only the row with the long text has this character, on its last line; a finding that
        // shows it would mean the file was read to its end.
        for (const QString& f : findings)
            EXPECT_FALSE(f.contains(QStringLiteral("ｱ"))) << f.toStdString();
        // The index file's row makes no claim about its findings.
        if (row.file != MediaFile::IndexC) {
            // Fatal, because last() must not be called on an empty list.
            ASSERT_FALSE(findings.isEmpty());
            EXPECT_TRUE(findings.last().endsWith(
                QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。")))
                << findings.last().toStdString();
        }
    }
    media::SetDiskChangeQuestion(nullptr);
    QSettings(SettingsFilePath(), QSettings::IniFormat).remove(QLatin1String(vsw::kSection));
}

namespace {

// Our SXF checker, telling the test when it reads and whether it was stopped.
class WatchedSxfChecker : public SxfLayerChecker {
public:
    WatchedSxfChecker() : SxfLayerChecker(5) {}
    // reading is true exactly while the base class works on the file, which lets the owner place
    // its press inside the read and not before or after it.
    int CheckFile(const QString& path) override
    {
        reading = true;
        const int result = SxfLayerChecker::CheckFile(path);
        reading = false;
        return result;
    }
    // Atomic, so the owner may look at it from another thread than the one reading the drawing.
    std::atomic<bool> reading{false};
};

// The user presses Cancel while the drawing is read, and answers Yes.
class PressWhileReading : public golden::ScriptedCheckOwner {
public:
    std::shared_ptr<WatchedSxfChecker> checker;

protected:
    // Press and answer are set before the base class is called, so the very call that finds the
    // drawing being read already meets the Cancel. cancelPresses keeps later calls from pressing
    // again.
    bool askCancel() override
    {
        if (checker && checker->reading && cancelPresses == 0) {
            SetCanceled(true);
            cancelAnswers = {true};
        }
        return ScriptedCheckOwner::askCancel();
    }
};

} // namespace

// One drawing of a hundred megabytes, read for a good part of a second:
// Cancel is answered while it is read, Yes stops the read, and the run ends
// as the user's stop.
// The drawing is not reported as checked: none of its findings, and the
// check's interruption finding last.
TEST(CheckPointTest, YesWhileAHugeDrawingIsReadStopsTheRead)
{
    struct Row {
        const char* what;
        MediaFile file;
        // Serves as the folder's name and, with .XML added, as the name of the management file in
        // it.
        const char* folder;
        const char* version;
        const char* layerSwitch;
        QStringList findings; // the management file's own stay; of the drawing nothing
    };
    const QString interrupted = QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。");
    // The findings above the interruption come from the management file built below: it has no
    // DOCTYPE, and its one record gives a drawing name and a file name only. The two checkers word
    // the same gaps differently.
    const Row rows[] = {
        {"older completion drawings", MediaFile::DrawingF, "DRAWINGF", "02", "DFZumenLayer",
         {QStringLiteral("5\t0\t0\t0\t99\tDRAWINGF.XML に文書型宣言 (DOCTYPE) がありません。どの版の DTD に従うファイルかを宣言してください。"),
          QStringLiteral("26\t3\t1\t0\t99\t'作成者名' が見つかりません。"),
          QStringLiteral("26\t4\t1\t0\t99\t'図面ファイル作成ソフトウェア名' が見つかりません。"),
          QStringLiteral("26\t5\t1\t0\t99\t'図面尺度' が見つかりません。"),
          QStringLiteral("26\t6\t1\t0\t99\t'図面番号' が見つかりません。"),
          QStringLiteral("5\t0\t0\t0\t99\t") + interrupted}},
        {"order drawings of 2004", MediaFile::DrawingS, "DRAWINGS", "03", "DSZumenLayer",
         {QStringLiteral("2\t0\t0\t0\t99\tDRAWINGS.XML に文書型宣言 (DOCTYPE) がありません。どの版の DTD に従うファイルかを宣言してください。"),
          QStringLiteral("18\t3\t1\t0\t99\t作成者名を記入して下さい。"),
          QStringLiteral("18\t4\t1\t0\t99\t図面ファイル作成ソフトウェア名を記入して下さい。"),
          QStringLiteral("18\t5\t1\t0\t99\t縮尺を記入して下さい。"),
          QStringLiteral("18\t6\t1\t0\t99\t図面番号を記入して下さい。"),
          QStringLiteral("18\t37\t1\t0\t99\t対象工種-数値を記入して下さい。"),
          QStringLiteral("2\t0\t1\t0\t99\t共通情報を記入して下さい。"),
          QStringLiteral("2\t0\t0\t0\t99\t") + interrupted}},
    };
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            QSettings s(SettingsFilePath(), QSettings::IniFormat);
            s.remove(QLatin1String(vsw::kSection));
            // The layer check is what has the drawing read, so this switch is on and no other is
            // set.
            s.setValue(QLatin1String(vsw::kSection) + u'/' + QLatin1String(row.layerSwitch), 1);
        }
        QTemporaryDir dir;
        const QString medium = dir.filePath(QStringLiteral("medium"));
        const QString folder = medium + u'/' + QLatin1String(row.folder);
        writeXml(folder + u'/' + QLatin1String(row.folder) + QStringLiteral(".XML"),
                 QStringLiteral("<drawingdata DTD_version=\"%1\"><図面情報><図面名>構造図</図面名><図面ファイル名>D0ST001Z.P21"
                                "</図面ファイル名></図面情報></drawingdata>")
                     .arg(QLatin1String(row.version)));
        // The name has to match the one in the record above. Without the drawing nothing would be
        // read and the press would never come, hence the fatal check.
        ASSERT_TRUE(testdrawings::WriteLongDrawing(folder + QStringLiteral("/D0ST001Z.P21"), 100));

        PressWhileReading owner;
        owner.checker = std::make_shared<WatchedSxfChecker>();
        // Both class names give the same watched object, so whichever checker the run asks for,
        // the owner sees its reading flag.
        for (const char* id : {kSxfCheckerCivil, kSxfCheckerElectric})
            RegisterInProcessClass(QLatin1String(id), [&owner] { return owner.checker; });
        CCheckXML driver;
        driver.SetOwner(&owner);
        driver.SetMediaDir(medium);
        driver.SetIsCheck(row.file, true);
        const bool finished = driver.CheckXML();
        // The factories refer to this turn's owner, so they are withdrawn right after the run,
        // before the owner goes out of scope.
        for (const char* id : {kSxfCheckerCivil, kSxfCheckerElectric})
            UnregisterInProcessClass(QLatin1String(id));

        EXPECT_FALSE(finished);
        EXPECT_EQ(owner.questions, 1);
        EXPECT_TRUE(owner.Stopped());
        // Asked of the checker itself: the owner would count as stopped even if the drawing had
        // been read to its end.
        EXPECT_TRUE(owner.checker->CheckStopped());
        EXPECT_EQ(driver.StopReason(), QString());
        // The whole list in its order, so one extra finding about the drawing fails the row as
        // much as a missing one.
        EXPECT_EQ(golden::FindingLines(*driver.ErrorLogs()), row.findings);
    }
    media::SetDiskChangeQuestion(nullptr);
    QSettings(SettingsFilePath(), QSettings::IniFormat).remove(QLatin1String(vsw::kSection));
}

// The photo check passes the run's check point like every other checker: a
// stop the user confirmed before it (a yes is the run's stop, whoever asked)
// ends it at its check point after the first record, without asking again,
// and it says so.
TEST(CheckPointTest, APhotoCheckMetByAStopAlreadyConfirmedEndsAtOnce)
{
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("medium/PHOTO/PHOTO.XML"));
    // This management file has a DOCTYPE, unlike those of the drawings above, so no finding about
    // a missing one is expected.
    writeXml(path, QStringLiteral("<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<photodata DTD_version=\"03\">")
                       + repeated(3,
                                  [](int i) {
                                      // Both %1 take the same number: record 2 gets serial number
                                      // 2 and the file P0000002.JPG.
                                      return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号>"
                                                            "<写真ファイル名>P000000%1.JPG</写真ファイル名></写真ファイル情報></写真情報>")
                                          .arg(i);
                                  })
                       + QStringLiteral("</photodata>"));
    golden::ScriptedCheckOwner owner;
    owner.canceled = true;
    owner.cancelAnswers = {true};
    // Brings about the state under test before the checker exists: the question is asked and
    // answered Yes here, which makes it the one question counted at the end.
    ASSERT_TRUE(owner.QuestionCancel());

    // The checker is made by its name and run without the driver, so owner, file name and finding
    // list are set by hand before Check().
    std::unique_ptr<CCheckXMLBase> checker = MakeVerifyChecker(QStringLiteral("CCheckXMLPhoto3"));
    ASSERT_TRUE(checker);
    checker->SetOwner(&owner);
    checker->SetFileName(path);
    checker->SetErrorLogs(std::make_shared<CErrorLogs>());
    // Check() returns true here although the run was stopped; it is Completed() that tells the
    // stop.
    EXPECT_TRUE(checker->Check());
    EXPECT_FALSE(checker->Completed());
    // Still the one from before the check: the checker took over the confirmed stop without a
    // question of its own.
    EXPECT_EQ(owner.questions, 1);
    // The first record, then the check point after it.
    EXPECT_EQ(golden::FindingLines(*checker->ErrorLogs()),
              (QStringList{QStringLiteral("31\t4\t1\t0\t99\t'メディア番号' が見つかりません。"),
                           QStringLiteral("31\t32\t1\t0\t99\t'撮影工種区分' が見つかりません。"),
                           QStringLiteral("6\t0\t0\t0\t99\tチェックが中断されました。検出されていないエラーが残っている可能性があります。")}));
    media::SetDiskChangeQuestion(nullptr);
}

namespace {

// The user presses Cancel once the document's text tool has started, and
// answers Yes.
class PressWhileTheToolRuns : public golden::ScriptedCheckOwner {
public:
    explicit PressWhileTheToolRuns(const QString& started) : started_(started) {}

protected:
    // The tool is a process of its own, so its start shows only by the file it writes. Until that
    // file exists the call goes to the base class without a press.
    bool askCancel() override
    {
        if (cancelPresses == 0 && QFile::exists(started_)) {
            SetCanceled(true);
            cancelAnswers = {true};
        }
        return ScriptedCheckOwner::askCancel();
    }

private:
    QString started_;
};

} // namespace

// A document whose text tool reads for half a minute (an original file or
// a special-specification file, with the content check on): Cancel is
// answered while the tool runs, Yes ends the tool and the run as the user's
// stop, and the document gets no finding of its own.
TEST(CheckPointTest, YesWhileADocumentsTextToolRunsEndsTheToolAndTheRun)
{
    struct Row {
        const char* what;
        MediaFile file;
        const char* contentSwitch;
        std::function<void(const QString& medium)> medium;
    };
    const Row rows[] = {
        {"a meeting record's original document", MediaFile::Meet, "MEFileCharacterCheck",
         [](const QString& m) {
             // The pattern ends in .PDF, which sends the document to the text tool. It holds just
             // "x", and that is enough, since the tool below never opens its input.
             recordFile(m, QStringLiteral("MEET"), QStringLiteral("meetdata"), QStringLiteral("打合せ簿情報"),
                        QStringLiteral("打合せ簿オリジナルファイル名"), "M%1_01.PDF", 1);
         }},
        {"an order drawing's special-specification document", MediaFile::DrawingS, "DSSpecCharacterCheck",
         [](const QString& m) {
             drawings(m, "03", 1);
             write(m + QStringLiteral("/DRAWINGS/SPEC/SPEC01.PDF"), "%PDF-1.4");
         }},
    };
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            QSettings s(SettingsFilePath(), QSettings::IniFormat);
            s.remove(QLatin1String(vsw::kSection));
            s.setValue(QLatin1String(vsw::kSection) + u'/' + QLatin1String(row.contentSwitch), 1);
            // The order drawing's .P21 file is a single "x", so its layer check is turned off here
            // as well.
            s.setValue(QLatin1String(vsw::kSection) + QStringLiteral("/DSZumenLayer"), 0);
        }
        QTemporaryDir dir;
        const QString medium = dir.filePath(QStringLiteral("medium"));
        row.medium(medium);
        // Kept beside the medium and not in it, so the check never meets the tool or its pid file
        // as part of the deliverable.
        const QString started = dir.filePath(QStringLiteral("tool.pid"));
        const QString tool = dir.filePath(QStringLiteral("slowtool"));
        // The shell writes its own process id, and exec then puts sleep in its place under that
        // same id. The id in the file is therefore the process that runs for 30 seconds, with no
        // child left over when it is ended.
        write(tool, "#!/bin/sh\necho $$ > '" + started.toLocal8Bit() + "'\nexec sleep 30\n");
        // A script written as a plain file cannot be started until it has the execute permission.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        DocumentTextTools tools;
        // Below the tool's 30 seconds, so a run that never answers Cancel is ended by the timeout
        // and does not wait for the sleep to finish.
        tools.timeoutMs = 20000;
        // The key is in lower case while the documents end in .PDF, so both rows count on a lookup
        // that ignores letter case.
        tools.byExtension.insert(QStringLiteral(".pdf"), {tool, {QStringLiteral("{in}")}});
        SetDocumentTextTools(&tools);

        PressWhileTheToolRuns owner(started);
        CCheckXML driver;
        driver.SetOwner(&owner);
        driver.SetMediaDir(medium);
        driver.SetIsCheck(row.file, true);
        const bool finished = driver.CheckXML();
        // tools is a local of this turn and was handed over by address, so it is withdrawn before
        // the fatal checks below can leave the test.
        SetDocumentTextTools(nullptr);

        EXPECT_FALSE(finished);
        EXPECT_EQ(owner.questions, 1);
        EXPECT_TRUE(owner.Stopped());
        EXPECT_EQ(driver.StopReason(), QString());
        QFile pid(started);
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        const int toolPid = pid.readAll().trimmed().toInt();
        // Text that is no number gives 0, and kill() with 0 addresses the test's own process group
        // and would succeed, so the next check needs a real process id.
        ASSERT_GT(toolPid, 0);
        // Signal 0 sends nothing and only asks whether the process exists. A process that has
        // ended but was not waited for still counts as existing, so -1 shows that it was reaped
        // too.
        EXPECT_EQ(::kill(toolPid, 0), -1); // ended and reaped
        const QStringList findings = golden::FindingLines(*driver.ErrorLogs());
        // In each row the document is the only file ending in .PDF, so any finding that names it
        // is caught by the extension.
        for (const QString& f : findings)
            EXPECT_FALSE(f.contains(QStringLiteral(".PDF"))) << f.toStdString();
        ASSERT_FALSE(findings.isEmpty());
        EXPECT_TRUE(findings.last().endsWith(
            QStringLiteral("チェックが中断されました。検出されていないエラーが残っている可能性があります。")))
            << findings.last().toStdString();
    }
    media::SetDiskChangeQuestion(nullptr);
    QSettings(SettingsFilePath(), QSettings::IniFormat).remove(QLatin1String(vsw::kSection));
}
