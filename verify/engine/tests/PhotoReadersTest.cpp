// The photo check's readers as a pool: the findings are the same, in the
// same order, whatever the number of readers; a file that several records
// name is decoded once; and a Cancel confirmed while a reader is inside a
// decode that does not end is answered without waiting for it, the reader
// left to finish and its result dropped.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "CCheckXML.h"
#include "Cp932.h"
#include "MediumTestFiles.h"
#include "check/files/LibTiffPicture.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/LibtiffJudge.h"
#include "check/testing/LibtiffLargeFiles.h"
#include "check/testing/TestClock.h"
#include "check/testing/TestImages.h"
#include "checkers/PhotoFilesAhead.h"
#include "media/DiskChangeQuestion.h"
#include "rules/CErrorLogs.h"

using namespace ob;
using namespace ob::verify;
using ob::testimages::LibtiffPage;
using ob::testimages::WrittenByLibtiff;

namespace {

using mediumtest::write;

// A photo file (the 2004 edition) at folder/PHOTO.XML whose records name
// the pictures given, in order.
void photoFile(const QString& folder, const QStringList& names)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                 "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<photodata DTD_version=\"03\">");
    for (int i = 0; i < names.size(); ++i)
        xml += QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                              "</写真ファイル情報></写真情報>")
                   .arg(i + 1)
                   .arg(names[i]);
    write(folder + QStringLiteral("/PHOTO.XML"), Cp932::encode(xml + QStringLiteral("</photodata>")));
}

// The findings of the pictures' pass (the file's own and the format's, of
// no sub-tag).
QStringList pictureFindings(const CErrorLogs& logs)
{
    QStringList out;
    for (const QString& line : golden::FindingLines(logs))
        if (line.startsWith(QStringLiteral("6\t0\t")) || line.startsWith(QStringLiteral("31\t0\t")))
            out << line;
    return out;
}

QByteArray g4Drawing()
{
    LibtiffPage page;
    page.compression = 4, page.bits = 1, page.width = 800, page.height = 600, page.rowsPerStrip = 60;
    return WrittenByLibtiff({page});
}

// One Deflate tile of 269 MB decoded, in a file of a few hundred kilobytes.
QByteArray largeTile()
{
    QTemporaryDir dir;
    testimages::LargePage page;
    page.compression = 8, page.samples = 3, page.width = 9472, page.height = 9472, page.tileSide = 9472;
    if (!testimages::WriteLargeTiff(dir.filePath(QStringLiteral("tile.tif")), page, 1))
        return {};
    QFile file(dir.filePath(QStringLiteral("tile.tif")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the readings handed to libtiff while it lives.
class Decodes {
public:
    Decodes() { SetLibTiffDecodeWatch([this] { count_.fetch_add(1); }); }
    ~Decodes() { SetLibTiffDecodeWatch({}); }
    Decodes(const Decodes&) = delete;
    Decodes& operator=(const Decodes&) = delete;
    int count() const { return count_.load(); }

private:
    std::atomic<int> count_{0};
};

// Runs the photo check over the medium; its pictures' findings. A disc
// question is answered from answers (Cancel once they are used up).
QStringList check(const QString& medium, golden::ScriptedCheckOwner& owner, bool* finished = nullptr,
                  std::deque<media::DiskChangeReply> answers = {})
{
    auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
    question->answers = std::move(answers);
    media::SetDiskChangeQuestion(question);
    CCheckXML driver;
    driver.SetOwner(&owner);
    driver.SetMediaDir(medium);
    driver.SetIsCheck(MediaFile::Photo, true);
    const bool done = driver.CheckXML();
    if (finished)
        *finished = done;
    media::SetDiskChangeQuestion(nullptr);
    return pictureFindings(*driver.ErrorLogs());
}

// Waits, bounded, until no reader of any set runs.
bool readersEnded()
{
    for (int i = 0; i < 1000 && PhotoFilesAhead::RunningReaders() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return PhotoFilesAhead::RunningReaders() == 0;
}

} // namespace

// The same findings, in the same order, with one reader, with one a core
// and with more readers than pictures; a drawing that three records name
// (twice by its name, once through a link) is decoded once every time.
TEST(PhotoReadersTest, TheFindingsAreTheSameWhateverTheReaders)
{
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    const QString pic = medium + QStringLiteral("/PHOTO/PIC/");
    const QByteArray drawing = g4Drawing();
    const QByteArray tile = largeTile();
    ASSERT_FALSE(drawing.isEmpty());
    ASSERT_FALSE(tile.isEmpty());
    LibtiffPage lzw;
    lzw.compression = 5, lzw.width = 640, lzw.height = 480, lzw.rowsPerStrip = 40;
    photoFile(medium + QStringLiteral("/PHOTO"),
              {QStringLiteral("P1.JPG"), QStringLiteral("D.TIF"), QStringLiteral("P3.JPG"), QStringLiteral("BIG.TIF"),
               QStringLiteral("D.TIF"), QStringLiteral("L.TIF"), QStringLiteral("P7.JPG"), QStringLiteral("CUT.JPG"),
               QStringLiteral("Z.TIF"), QStringLiteral("D.TIF"), QStringLiteral("P11.JPG")});
    write(pic + QStringLiteral("P1.JPG"), testimages::Jpeg(1280, 960));
    write(pic + QStringLiteral("D.TIF"), drawing);
    write(pic + QStringLiteral("P3.JPG"), testimages::Jpeg(1280, 960));
    write(pic + QStringLiteral("BIG.TIF"), tile);
    ASSERT_TRUE(QFile::link(pic + QStringLiteral("D.TIF"), pic + QStringLiteral("L.TIF")));
    write(pic + QStringLiteral("P7.JPG"), testimages::Png(1280, 960));
    write(pic + QStringLiteral("CUT.JPG"), testimages::Jpeg(1280, 960).left(40));
    write(pic + QStringLiteral("Z.TIF"), WrittenByLibtiff({lzw}));
    write(pic + QStringLiteral("P11.JPG"), testimages::Jpeg(1280, 960));
    const QString notFit = QStringLiteral("形式 ファイルのため、基準案に準拠していません。");
    const QStringList expected = {
        QStringLiteral("31\t0\t2\t0\t99\t写真[D.TIF]は TIFF (G4) ") + notFit,
        QStringLiteral("31\t0\t4\t0\t99\t写真[BIG.TIF]は画像のデータが大きく、チェックの上限を超えるため、"
                       "画像ファイルとしてのチェックを終えられませんでした。"),
        QStringLiteral("31\t0\t5\t0\t99\t写真[D.TIF]は TIFF (G4) ") + notFit,
        QStringLiteral("31\t0\t6\t0\t99\t写真[L.TIF]は TIFF (G4) ") + notFit,
        QStringLiteral("31\t0\t7\t0\t99\t写真[P7.JPG]は PNG ") + notFit,
        QStringLiteral("31\t0\t8\t0\t99\t写真[CUT.JPG]は画像ファイルとして読み込めませんでした。"),
        QStringLiteral("31\t0\t9\t0\t99\t写真[Z.TIF]は TIFF 形式 (LZW 圧縮) ") + notFit.mid(3),
        QStringLiteral("31\t0\t10\t0\t99\t写真[D.TIF]は TIFF (G4) ") + notFit,
    };
    for (const std::size_t readers : {std::size_t(1), std::size_t(0), std::size_t(16)}) {
        SCOPED_TRACE(readers);
        PhotoFilesAhead::SetReaderCount(readers);
        golden::ScriptedCheckOwner owner;
        Decodes decodes;
        const QStringList findings = check(medium, owner);
        PhotoFilesAhead::SetReaderCount(0);
        EXPECT_EQ(findings, expected) << findings.join(u'\n').toStdString();
        // D.TIF (and its link), BIG.TIF and Z.TIF.
        EXPECT_EQ(decodes.count(), 3);
    }
}

// A TIFF cut short, in a value after its directory, in its last page's link
// or in its resolutions, is the damaged file's finding, named, however the
// readers read it.
TEST(PhotoReadersTest, ATiffCutShortIsTheDamagedFilesFinding)
{
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    const QString pic = medium + QStringLiteral("/PHOTO/PIC/");
    LibtiffPage palette;
    palette.compression = 5, palette.palette = true;
    LibtiffPage packBits;
    packBits.compression = 32773, packBits.rowsPerStrip = packBits.height;
    LibtiffPage withResolution = packBits;
    withResolution.resolution = true;
    const QByteArray paletteFile = WrittenByLibtiff({palette});
    const QByteArray set = WrittenByLibtiff({packBits, packBits, packBits});
    const QByteArray resolutions = WrittenByLibtiff({withResolution, withResolution});
    ASSERT_FALSE(paletteFile.isEmpty() || set.isEmpty() || resolutions.isEmpty());
    photoFile(medium + QStringLiteral("/PHOTO"), {QStringLiteral("P1.JPG"), QStringLiteral("PAL.TIF"),
                                                   QStringLiteral("SET.TIF"), QStringLiteral("RES.TIF")});
    write(pic + QStringLiteral("P1.JPG"), testimages::Jpeg(1280, 960));
    write(pic + QStringLiteral("PAL.TIF"), paletteFile.chopped(1));
    write(pic + QStringLiteral("SET.TIF"), set.chopped(2));
    write(pic + QStringLiteral("RES.TIF"), resolutions.chopped(1));
    const QStringList expected = {
        QStringLiteral("31\t0\t2\t0\t99\t写真[PAL.TIF]は画像ファイルとして読み込めませんでした。"),
        QStringLiteral("31\t0\t3\t0\t99\t写真[SET.TIF]は画像ファイルとして読み込めませんでした。"),
        QStringLiteral("31\t0\t4\t0\t99\t写真[RES.TIF]は画像ファイルとして読み込めませんでした。"),
    };
    for (const std::size_t readers : {std::size_t(1), std::size_t(0)}) {
        SCOPED_TRACE(readers);
        PhotoFilesAhead::SetReaderCount(readers);
        golden::ScriptedCheckOwner owner;
        const QStringList findings = check(medium, owner);
        PhotoFilesAhead::SetReaderCount(0);
        EXPECT_EQ(findings, expected) << findings.join(u'\n').toStdString();
    }
}

namespace {

// An owner whose first check point of the pictures' pass, once awaitDecode
// is set, waits there (bounded) until a reader ahead is inside a decode, so
// that what the pass does next (a question, a disc question) comes after
// that however busy the machine is. No press is seen at that check point,
// so that the readers are not held while it waits.
class AwaitsADecode : public golden::ScriptedCheckOwner {
public:
    std::atomic<bool> decoding{false};
    // Waits, bounded; whether a reader got inside a decode.
    std::function<bool()> awaitDecode;
    bool awaited = false;
    void UpdateStatus(const QString& status1, const QString& status2) override
    {
        ScriptedCheckOwner::UpdateStatus(status1, status2);
        armed_ = armed_ || (awaitDecode && status1 == QStringLiteral("写真・参考図ファイルをチェックしています..."));
    }

protected:
    bool armed() const { return armed_; }
    // At the armed check point: waits there, and answers true.
    bool awaitIfArmed()
    {
        if (!armed_)
            return false;
        armed_ = false;
        awaited = awaitDecode();
        return true;
    }

private:
    bool armed_ = false;
};

// The user presses Cancel once a reader is inside a decode, and confirms
// the stop.
class PressWhileDecoding : public AwaitsADecode {
public:
    bool Canceled() const override { return canceled || (decoding.load() && !pressed_ && !armed()); }

protected:
    bool askCancel() override
    {
        if (awaitIfArmed())
            return ScriptedCheckOwner::askCancel();
        if (decoding.load() && !pressed_) {
            pressed_ = true;
            cancelAnswers = {true};
            SetCanceled(true);
        }
        return ScriptedCheckOwner::askCancel();
    }

private:
    bool pressed_ = false;
};

// A decode held until it is released (or, bounded, until it gives up);
// decoding is set once one is inside.
class HeldDecode {
public:
    explicit HeldDecode(std::atomic<bool>& decoding)
    {
        SetLibTiffDecodeWatch([this, &decoding] {
            std::unique_lock lock(lock_);
            ++decodes_;
            decoding.store(true);
            inside_ = true;
            entered_.notify_all();
            gaveUp_ = !released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            inside_ = false;
        });
    }
    ~HeldDecode() { SetLibTiffDecodeWatch({}); }
    void release()
    {
        {
            const std::lock_guard hold(lock_);
            release_ = true;
        }
        released_.notify_all();
    }
    bool inside()
    {
        const std::lock_guard hold(lock_);
        return inside_;
    }
    // Waits, bounded, until a reading is inside; whether one is.
    bool awaitInside()
    {
        std::unique_lock lock(lock_);
        return entered_.wait_for(lock, std::chrono::seconds(10), [this] { return inside_; });
    }
    bool gaveUp()
    {
        const std::lock_guard hold(lock_);
        return gaveUp_;
    }
    // The readings begun so far.
    int decodes()
    {
        const std::lock_guard hold(lock_);
        return decodes_;
    }

private:
    std::mutex lock_;
    std::condition_variable released_, entered_;
    bool release_ = false, inside_ = false, gaveUp_ = false;
    int decodes_ = 0;
};

} // namespace

// Cancel while a reader is inside a decode that does not end: the check
// answers "cancelled" while the reader is still inside it, the drawing gets
// no finding, and the reader, released, finishes on its own.
TEST(PhotoReadersTest, ACancelIsAnsweredWhileADecodeGoesOn)
{
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    const QString pic = medium + QStringLiteral("/PHOTO/PIC/");
    photoFile(medium + QStringLiteral("/PHOTO"), {QStringLiteral("P1.JPG"), QStringLiteral("D.TIF"), QStringLiteral("P3.JPG")});
    write(pic + QStringLiteral("P1.JPG"), testimages::Jpeg(1280, 960));
    write(pic + QStringLiteral("D.TIF"), g4Drawing());
    write(pic + QStringLiteral("P3.JPG"), testimages::Jpeg(1280, 960));
    PressWhileDecoding owner;
    bool finished = true;
    QStringList findings;
    {
        HeldDecode held(owner.decoding);
        findings = check(medium, owner, &finished);
        EXPECT_TRUE(held.inside());
        EXPECT_FALSE(held.gaveUp());
        EXPECT_GE(PhotoFilesAhead::RunningReaders(), std::size_t(1));
        held.release();
        EXPECT_TRUE(readersEnded());
    }
    EXPECT_FALSE(finished);
    EXPECT_EQ(owner.questions, 1);
    EXPECT_EQ(findings, QStringList{QStringLiteral("6\t0\t0\t0\t99\tチェックが中断されました。検出されていないエラーが残っている可能性があります。")});
}

// Cancel while a picture is decoded that no reader ahead of the pass had
// taken (a file of one picture, a picture found on another disc after a
// question), and while a reader ahead ends before a disc question: the
// check answers "cancelled" while the decode is still held, and its reader,
// released, finishes on its own.
TEST(PhotoReadersTest, ACancelIsAnsweredWhereverAPictureIsDecoded)
{
    using media::DiskChangeAnswer;
    struct Row {
        const char* what;
        QStringList names;
        bool onOtherDisc; // D.TIF is on the other disc only
        bool awaitDecode; // the pass goes on once D.TIF is decoded ahead of it
        QStringList findings;
    };
    const QString stopped = QStringLiteral("6\t0\t0\t0\t99\tチェックが中断されました。検出されていないエラーが残っている可能性があります。");
    const Row rows[] = {
        {"a file of one drawing", {QStringLiteral("D.TIF")}, false, false, {stopped}},
        {"a drawing found on another disc", {QStringLiteral("P1.JPG"), QStringLiteral("D.TIF")}, true, false, {stopped}},
        {"a disc question while a reader ahead decodes",
         {QStringLiteral("GONE.JPG"), QStringLiteral("D.TIF")},
         false,
         true,
         {stopped}}, // stopped before the question: GONE.JPG was not looked for
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString medium = dir.filePath(QStringLiteral("medium"));
        const QString other = dir.filePath(QStringLiteral("other"));
        photoFile(medium + QStringLiteral("/PHOTO"), row.names);
        write(medium + QStringLiteral("/PHOTO/PIC/P1.JPG"), testimages::Jpeg(1280, 960));
        write((row.onOtherDisc ? other : medium) + QStringLiteral("/PHOTO/PIC/D.TIF"), g4Drawing());
        const DiskChangeAnswer answer = row.onOtherDisc ? DiskChangeAnswer::Resume : DiskChangeAnswer::Ignore;
        PressWhileDecoding owner;
        bool finished = true;
        QStringList findings;
        {
            HeldDecode held(owner.decoding);
            if (row.awaitDecode)
                owner.awaitDecode = [&held] { return held.awaitInside(); };
            findings = check(medium, owner, &finished, {{answer, other + QStringLiteral("/PHOTO/PIC")}});
            EXPECT_TRUE(held.inside());
            EXPECT_FALSE(held.gaveUp());
            held.release();
            EXPECT_TRUE(readersEnded());
        }
        EXPECT_EQ(owner.awaited, row.awaitDecode);
        EXPECT_FALSE(finished);
        EXPECT_EQ(owner.questions, 1);
        EXPECT_EQ(findings, row.findings) << findings.join(u'\n').toStdString();
    }
}

namespace {

// What the window is shown while a drawing's decode is held: the first bar
// shown during it with the drawing's name, after which the decode is let go. Each
// check point is a second on the test's clock, so every one shows.
class WatchWhileDecoding : public golden::ScriptedCheckOwner {
public:
    explicit WatchWhileDecoding(golden::TestClock& clock) : clock_(clock) {}
    void UpdateProgress(float percentage) override
    {
        ScriptedCheckOwner::UpdateProgress(percentage);
        // Readers ahead may be inside the drawing while the pass still
        // shows a photo before it: the pass's wait is the drawing's name.
        if (decoding.load() && barWhileHeld < 0 && !statuses.isEmpty() && statuses.last() == waitedFor) {
            barWhileHeld = percentage;
            release();
        }
    }
    std::atomic<bool> decoding{false};
    std::function<void()> release;
    const QStringList waitedFor{QString(), QStringLiteral("D.TIFをチェックしています...")};
    float barWhileHeld = -1;

protected:
    bool askCancel() override
    {
        clock_.now += 1000;
        return ScriptedCheckOwner::askCancel();
    }

private:
    golden::TestClock& clock_;
};

} // namespace

// The bar counts the pictures' bytes as they are judged: while a drawing of
// a megabyte is decoded among photos of a hundred bytes, the bar stands at
// the share of the pass done (70 % and a few hundredths, not the share of
// the records passed), the drawing named; 100 % comes once it is done.
TEST(PhotoReadersTest, TheBarMovesWithTheBytesDecoded)
{
    struct Row {
        const char* what;
        QStringList names;
    };
    const QStringList photos = {QStringLiteral("P1.JPG"), QStringLiteral("P2.JPG"), QStringLiteral("P3.JPG"),
                                QStringLiteral("P4.JPG"), QStringLiteral("P5.JPG"), QStringLiteral("P6.JPG"),
                                QStringLiteral("P7.JPG"), QStringLiteral("P8.JPG")};
    const Row rows[] = {
        {"the drawing last", photos + QStringList{QStringLiteral("D.TIF")}},
        {"the drawing first", QStringList{QStringLiteral("D.TIF")} + photos},
    };
    LibtiffPage page;
    page.width = 1000, page.height = 1000, page.rowsPerStrip = 100;
    const QByteArray drawing = WrittenByLibtiff({page});
    ASSERT_GT(drawing.size(), 1000000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString medium = dir.filePath(QStringLiteral("medium"));
        const QString pic = medium + QStringLiteral("/PHOTO/PIC/");
        photoFile(medium + QStringLiteral("/PHOTO"), row.names);
        for (const QString& name : photos)
            write(pic + name, testimages::Jpeg(1280, 960));
        write(pic + QStringLiteral("D.TIF"), drawing);
        golden::TestClock clock;
        WatchWhileDecoding owner(clock);
        bool finished = false;
        {
            HeldDecode held(owner.decoding);
            owner.release = [&held] { held.release(); };
            check(medium, owner, &finished);
            EXPECT_FALSE(held.gaveUp());
            EXPECT_TRUE(readersEnded());
        }
        EXPECT_TRUE(finished);
        EXPECT_GE(owner.barWhileHeld, 70.0f);
        EXPECT_LT(owner.barWhileHeld, 70.5f);
        ASSERT_FALSE(owner.progress.isEmpty());
        EXPECT_EQ(owner.progress.last(), 100.0f);
        EXPECT_EQ(owner.progress.count(100.0f), 1);
    }
}

namespace {

// The user presses Cancel once a reader is inside a decode and answers No;
// at the next check point the decode is let go.
class NoWhileDecoding : public AwaitsADecode {
public:
    std::function<void()> release;
    bool Canceled() const override { return canceled || (decoding.load() && !pressed_ && !armed()); }

protected:
    bool askCancel() override
    {
        if (awaitIfArmed())
            return ScriptedCheckOwner::askCancel();
        if (decoding.load() && !pressed_) {
            pressed_ = true;
            cancelAnswers = {false};
            SetCanceled(true);
        } else if (pressed_ && release) {
            release();
            release = {};
        }
        return ScriptedCheckOwner::askCancel();
    }

private:
    bool pressed_ = false;
};

} // namespace

// Readers ended before a disc question, and a No to the cancel question
// while one decodes a drawing: it still leaves the drawing off (rather than
// decoding it to its end before the question can come), and the pass reads
// the drawing again after the question, to the same finding.
TEST(PhotoReadersTest, ReadersEndedBeforeADiscQuestionLeaveOffAfterANo)
{
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    photoFile(medium + QStringLiteral("/PHOTO"), {QStringLiteral("GONE.JPG"), QStringLiteral("D.TIF")});
    write(medium + QStringLiteral("/PHOTO/PIC/D.TIF"), g4Drawing());
    PhotoFilesAhead::SetReaderCount(2);
    NoWhileDecoding owner;
    bool finished = false;
    QStringList findings;
    int decodes = 0;
    {
        HeldDecode held(owner.decoding);
        owner.release = [&held] { held.release(); };
        // The pass goes on from its first check point, before it looks for
        // GONE.JPG and ends the readers for the disc question, only once a
        // reader ahead is inside the decode of D.TIF.
        owner.awaitDecode = [&held] { return held.awaitInside(); };
        findings = check(medium, owner, &finished, {{media::DiskChangeAnswer::Ignore, QString()}});
        EXPECT_FALSE(held.gaveUp());
        EXPECT_TRUE(readersEnded());
        decodes = held.decodes();
    }
    PhotoFilesAhead::SetReaderCount(0);
    EXPECT_TRUE(owner.awaited);
    EXPECT_TRUE(finished);
    EXPECT_EQ(owner.questions, 1);
    // Left off by the reader ahead, decoded whole by the pass's own reader.
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(findings, (QStringList{QStringLiteral("6\t0\t1\t0\t99\t写真ファイル[GONE.JPG]が見つかりません。"),
                                     QStringLiteral("31\t0\t2\t0\t99\t写真[D.TIF]は TIFF (G4) 形式 ファイルのため、基準案に準拠していません。")}))
        << findings.join(u'\n').toStdString();
}
