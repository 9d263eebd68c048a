// The photo check's pictures read ahead of its file pass, as the run sees
// them: read wherever the pass finds them (a medium whose names are in lower
// case), on after a missing picture and after a disc question; held while the
// user is asked: no picture is opened while the question stands, nor after a
// yes; and giving the findings the pass gives reading every picture itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "CCheckXML.h"
#include "Cp932.h"
#include "MediumTestFiles.h"
#include "check/testing/GoldenFindings.h"
#include "check/files/ImageHeaderReader.h"
#include "check/testing/LibtiffJudge.h"
#include "check/testing/LibtiffLargeFiles.h"
#include "check/testing/TestImages.h"
#include "checkers/PhotoPictureRead.h"
#include "media/DiskChangeQuestion.h"
#include "rules/CErrorLogs.h"

using namespace ob;
using namespace ob::verify;
using ob::testimages::LibtiffPage;
using ob::testimages::WrittenByLibtiff;

namespace {

using mediumtest::write;

QString pictureName(int i) { return QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0')); }

// A photo file of n photos (the 2004 edition) at folder/PHOTO.XML, spelt in
// lower case when lower; its pictures are written by the caller.
void photoFile(const QString& folder, int n, bool lower)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                 "<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n<photodata DTD_version=\"03\">");
    for (int i = 1; i <= n; ++i)
        xml += QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名>"
                              "</写真ファイル情報></写真情報>")
                   .arg(i)
                   .arg(pictureName(i));
    write(folder + (lower ? QStringLiteral("/photo.xml") : QStringLiteral("/PHOTO.XML")),
          Cp932::encode(xml + QStringLiteral("</photodata>")));
}

// The findings of the pictures (the photo file's own tag), in order.
QStringList fileFindings(const CErrorLogs& logs)
{
    QStringList out;
    for (const QString& line : golden::FindingLines(logs))
        if (line.startsWith(QStringLiteral("6\t")))
            out << line;
    return out;
}

// Each picture's opens, on which thread.
struct Opens {
    std::mutex lock;
    QStringList onPass, ahead;
    void note(const QString& path, std::thread::id pass)
    {
        const std::lock_guard hold(lock);
        (std::this_thread::get_id() == pass ? onPass : ahead) << QFileInfo(path).fileName().toUpper();
    }
};

TEST(PhotoPassReadAheadTest, PicturesAreReadAheadWhereverThePassFindsThem)
{
    const int n = 40;
    using media::DiskChangeAnswer;
    struct Row {
        const char* what;
        bool lower;       // the medium's names in lower case
        bool missing;     // the third picture is not on the medium
        bool otherDisc;   // … but the third and later ones are on another disc
        DiskChangeAnswer answer;
        QStringList onPass; // pictures the pass reads itself
        int ahead;          // pictures read ahead
        QStringList findings;
    };
    const QString missing3 = QStringLiteral("6\t0\t3\t0\t99\t写真ファイル[P0000003.JPG]が見つかりません。");
    const Row rows[] = {
        {"names as the file spells them", false, false, false, DiskChangeAnswer::Cancel, {}, n, {}},
        {"names in lower case", true, false, false, DiskChangeAnswer::Cancel, {}, n, {}},
        {"a picture missing, 無視", false, true, false, DiskChangeAnswer::Ignore, {}, n - 1, {missing3}},
        {"a picture missing, 全て無視", true, true, false, DiskChangeAnswer::IgnoreAll, {}, n - 1, {missing3}},
        // Found where the user pointed, it is read there by a reader of its
        // own (the pass opens none itself); the later ones are read ahead on
        // that disc.
        {"a picture on another disc", false, true, true, DiskChangeAnswer::Resume, {}, n, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString medium = dir.filePath(QStringLiteral("medium"));
        const QString other = dir.filePath(QStringLiteral("other"));
        const QString photo = medium + (row.lower ? QStringLiteral("/photo") : QStringLiteral("/PHOTO"));
        photoFile(photo, n, row.lower);
        for (int i = 1; i <= n; ++i) {
            const QString name = row.lower ? pictureName(i).toLower() : pictureName(i);
            const QByteArray jpeg = testimages::Jpeg(1280, 960);
            if (!row.missing || i != 3)
                write(photo + (row.lower ? QStringLiteral("/pic/") : QStringLiteral("/PIC/")) + name, jpeg);
            if (row.otherDisc && i >= 3)
                write(other + QStringLiteral("/PHOTO/PIC/") + pictureName(i), jpeg);
        }
        auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
        question->answers = {{row.answer, other + QStringLiteral("/PHOTO/PIC")}};
        media::SetDiskChangeQuestion(question);
        Opens opens;
        const std::thread::id pass = std::this_thread::get_id();
        SetPictureOpenWatch([&](const QString& path) { opens.note(path, pass); });
        golden::ScriptedCheckOwner owner;
        CCheckXML driver;
        driver.SetOwner(&owner);
        driver.SetMediaDir(medium);
        driver.SetIsCheck(MediaFile::Photo, true);
        EXPECT_TRUE(driver.CheckXML());
        SetPictureOpenWatch({});
        media::SetDiskChangeQuestion(nullptr);

        EXPECT_EQ(int(question->asked.size()), row.missing ? 1 : 0);
        EXPECT_EQ(opens.onPass, row.onPass);
        QStringList ahead = opens.ahead;
        ahead.removeDuplicates();
        EXPECT_EQ(int(ahead.size()), row.ahead);
        for (const QString& own : row.onPass) {
            EXPECT_FALSE(ahead.contains(own)) << own.toStdString();
        }
        // Without a question each picture is read once; after one, what was
        // read ahead of it is read again (the disc may have been changed).
        if (!row.missing) {
            EXPECT_EQ(int(opens.ahead.size()), row.ahead);
        }
        EXPECT_EQ(fileFindings(*driver.ErrorLogs()), row.findings);
    }
}

// The pictures this run opens, counted by the check's own open of each
// (another process opening them counts nothing): how many since the last
// look.
class PictureOpens {
public:
    PictureOpens() { SetPictureOpenWatch([this](const QString&) { count_.fetch_add(1); }); }
    ~PictureOpens() { SetPictureOpenWatch({}); }
    PictureOpens(const PictureOpens&) = delete;
    PictureOpens& operator=(const PictureOpens&) = delete;
    int opens() { return count_.exchange(0); }

private:
    std::atomic<int> count_{0};
};

// The user presses Cancel as the pictures' pass begins, and takes a while to
// answer.
class PressAtThePictures : public golden::ScriptedCheckOwner {
public:
    PressAtThePictures(PictureOpens& opens, bool yes) : opens_(opens), yes_(yes) {}
    void UpdateStatus(const QString& status1, const QString& status2) override
    {
        ScriptedCheckOwner::UpdateStatus(status1, status2);
        if (press && status1 == QStringLiteral("写真・参考図ファイルをチェックしています...")) {
            cancelAnswers = {yes_};
            SetCanceled(true);
        }
    }
    bool press = true;
    int opensBefore = 0, opensWhileAsked = 0;

protected:
    bool askCancel() override
    {
        if (Canceled()) {
            opensBefore = opens_.opens();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            opensWhileAsked = opens_.opens();
        }
        return ScriptedCheckOwner::askCancel();
    }

private:
    PictureOpens& opens_;
    bool yes_;
};

TEST(PhotoPassReadAheadTest, NoPictureIsOpenedWhileTheUserIsAskedNorAfterAYes)
{
    // More pictures than the readers keep ahead, so they are still reading
    // when the question comes.
    const int n = 600;
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    photoFile(medium + QStringLiteral("/PHOTO"), n, false);
    for (int i = 1; i <= n; ++i)
        write(medium + QStringLiteral("/PHOTO/PIC/") + pictureName(i), testimages::Jpeg(1280, 960));
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    struct Run {
        bool finished;
        QStringList findings;
        int before, whileAsked, after;
    };
    const auto run = [&](bool press, bool yes) {
        PictureOpens opens;
        PressAtThePictures owner(opens, yes);
        owner.press = press;
        CCheckXML driver;
        driver.SetOwner(&owner);
        driver.SetMediaDir(medium);
        driver.SetIsCheck(MediaFile::Photo, true);
        Run r;
        r.finished = driver.CheckXML();
        r.findings = golden::FindingLines(*driver.ErrorLogs());
        r.before = owner.opensBefore;
        r.whileAsked = owner.opensWhileAsked;
        r.after = opens.opens();
        return r;
    };
    const Run unpressed = run(false, false);
    ASSERT_TRUE(unpressed.finished);
    EXPECT_EQ(unpressed.after, n);

    const Run no = run(true, false);
    EXPECT_TRUE(no.finished);
    EXPECT_EQ(no.whileAsked, 0);
    EXPECT_EQ(no.before + no.after, n);
    EXPECT_EQ(no.findings, unpressed.findings);

    const Run yes = run(true, true);
    EXPECT_FALSE(yes.finished);
    EXPECT_EQ(yes.whileAsked, 0);
    EXPECT_EQ(yes.after, 0);
    ASSERT_FALSE(yes.findings.isEmpty());
    EXPECT_EQ(yes.findings.last(),
              QStringLiteral("6\t0\t0\t0\t99\tチェックが中断されました。検出されていないエラーが残っている可能性があります。"));
    media::SetDiskChangeQuestion(nullptr);
}

} // namespace

namespace {

// The wizard's picture reader under another type: the pass reads every
// picture itself, one at a time, as it does without the readers ahead.
class OneByOneReader : public ImageHeaderReader {};

// The findings that name the third picture.
QStringList fileFindingsOf(const QStringList& findings)
{
    QStringList out;
    for (const QString& line : findings)
        if (line.contains(QStringLiteral("P0000003")))
            out << line;
    return out;
}

class OwnerReadingOneByOne : public golden::ScriptedCheckOwner {
public:
    IImageProbe* ldLoad() override { return &reader_; }

private:
    OneByOneReader reader_;
};

} // namespace

// The readers ahead only save time: on every shape of medium the findings are
// the same, to the byte, as when the pass reads each picture itself.
TEST(PhotoPassReadAheadTest, TheFindingsAreTheSameWithAndWithoutTheReadersAhead)
{
    const int n = 12;
    using media::DiskChangeAnswer;
    struct Row {
        const char* what;
        bool lower;
        // Picture 3 (1-based) is written by shape; the others are sound.
        std::function<void(const QString& pic, const QString& other)> third;
        DiskChangeAnswer answer;
        QStringList findings; // the pictures' own
    };
    const QString missing3 = QStringLiteral("6\t0\t3\t0\t99\t写真ファイル[P0000003.JPG]が見つかりません。");
    const auto plain = [](const QString& pic, const QString&) {
        write(pic + QStringLiteral("/P0000003.JPG"), testimages::Jpeg(1280, 960));
    };
    // One Deflate tile of 269 MB decoded: past the bound of a piece, in a
    // file of a few hundred kilobytes.
    QByteArray largeTile;
    {
        QTemporaryDir dir;
        testimages::LargePage page;
        page.compression = 8, page.samples = 3, page.width = 9472, page.height = 9472, page.tileSide = 9472;
        ASSERT_TRUE(testimages::WriteLargeTiff(dir.filePath(QStringLiteral("tile.tif")), page, 1));
        QFile file(dir.filePath(QStringLiteral("tile.tif")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        largeTile = file.readAll();
    }
    const Row rows[] = {
        {"every picture sound", false, plain, DiskChangeAnswer::Cancel, {}},
        {"names in lower case", true, plain, DiskChangeAnswer::Cancel, {}},
        {"a picture missing, 無視", false, [](const QString&, const QString&) {},
         DiskChangeAnswer::Ignore, {missing3}},
        {"a picture missing, 全て無視", true, [](const QString&, const QString&) {},
         DiskChangeAnswer::IgnoreAll, {missing3}},
        {"a picture on another disc", false,
         [](const QString&, const QString& other) {
             write(other + QStringLiteral("/PHOTO/PIC/P0000003.JPG"), testimages::Jpeg(1280, 960));
         },
         DiskChangeAnswer::Resume, {}},
        {"a folder under a picture's name", false,
         [](const QString& pic, const QString&) { QDir().mkpath(pic + QStringLiteral("/P0000003.JPG")); },
         DiskChangeAnswer::Ignore, {missing3}},
        {"a link to a picture beside it", false,
         [](const QString& pic, const QString&) {
             QFile::link(pic + QStringLiteral("/P0000004.JPG"), pic + QStringLiteral("/P0000003.JPG"));
         },
         DiskChangeAnswer::Cancel, {}},
        {"a link out of the medium", false,
         [](const QString& pic, const QString& other) {
             write(other + QStringLiteral("/OUT.JPG"), testimages::Jpeg(1280, 960));
             QFile::link(other + QStringLiteral("/OUT.JPG"), pic + QStringLiteral("/P0000003.JPG"));
         },
         DiskChangeAnswer::Ignore, {missing3}},
        {"a cut picture", false,
         [](const QString& pic, const QString&) {
             write(pic + QStringLiteral("/P0000003.JPG"), testimages::Jpeg(1280, 960).left(40));
         },
         DiskChangeAnswer::Cancel,
         {QStringLiteral("31\t0\t3\t0\t99\t写真[P0000003.JPG]は画像ファイルとして読み込めませんでした。")}},
        {"a picture a bound on memory stops", false,
         [&](const QString& pic, const QString&) { write(pic + QStringLiteral("/P0000003.JPG"), largeTile); },
         DiskChangeAnswer::Cancel,
         {QStringLiteral("31\t0\t3\t0\t99\t写真[P0000003.JPG]は画像のデータが大きく、チェックの上限を超えるため、"
                         "画像ファイルとしてのチェックを終えられませんでした。")}},
        {"a PNG under a photo's name", false,
         [](const QString& pic, const QString&) {
             write(pic + QStringLiteral("/P0000003.JPG"), testimages::Png(1280, 960));
         },
         DiskChangeAnswer::Cancel,
         {QStringLiteral("31\t0\t3\t0\t99\t写真[P0000003.JPG]は PNG 形式 ファイルのため、基準案に準拠していません。")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QStringList findings[2];
        int aheadOpens[2] = {0, 0};
        for (int readAhead = 0; readAhead < 2; ++readAhead) {
            QTemporaryDir dir;
            const QString medium = dir.filePath(QStringLiteral("medium"));
            const QString other = dir.filePath(QStringLiteral("other"));
            const QString photo = medium + (row.lower ? QStringLiteral("/photo") : QStringLiteral("/PHOTO"));
            const QString pic = photo + (row.lower ? QStringLiteral("/pic") : QStringLiteral("/PIC"));
            photoFile(photo, n, row.lower);
            QDir().mkpath(other);
            for (int i = 1; i <= n; ++i)
                if (i != 3)
                    write(pic + u'/' + (row.lower ? pictureName(i).toLower() : pictureName(i)), testimages::Jpeg(1280, 960));
            row.third(pic, other);
            auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
            question->answers = {{row.answer, other + QStringLiteral("/PHOTO/PIC")}};
            media::SetDiskChangeQuestion(question);
            Opens opens;
            const std::thread::id pass = std::this_thread::get_id();
            SetPictureOpenWatch([&](const QString& path) { opens.note(path, pass); });
            std::unique_ptr<golden::ScriptedCheckOwner> owner =
                readAhead ? std::make_unique<golden::ScriptedCheckOwner>() : std::make_unique<OwnerReadingOneByOne>();
            CCheckXML driver;
            driver.SetOwner(owner.get());
            driver.SetMediaDir(medium);
            driver.SetIsCheck(MediaFile::Photo, true);
            EXPECT_TRUE(driver.CheckXML());
            SetPictureOpenWatch({});
            media::SetDiskChangeQuestion(nullptr);
            findings[readAhead] = golden::FindingLines(*driver.ErrorLogs());
            aheadOpens[readAhead] = int(opens.ahead.size());
        }
        EXPECT_EQ(aheadOpens[0], 0);
        EXPECT_GT(aheadOpens[1], 0);
        EXPECT_EQ(findings[1], findings[0]);
        EXPECT_EQ(fileFindingsOf(findings[0]), row.findings) << findings[0].join(u'\n').toStdString();
    }
}

namespace {

// The user presses Cancel as the pass's own reader begins a drawing, and
// confirms the stop.
class StopWhileADrawingDecodes : public golden::ScriptedCheckOwner {
public:
    IImageProbe* ldLoad() override { return &reader_; }

private:
    class Reader : public ImageHeaderReader {
    public:
        explicit Reader(StopWhileADrawingDecodes& owner) : owner_(owner) {}
        bool LoadOpened(const RegularFile& file, const QString& path) override
        {
            if (path.endsWith(QStringLiteral("P0000002.JPG"))) {
                owner_.cancelAnswers = {true};
                owner_.SetCanceled(true);
            }
            const bool loaded = ImageHeaderReader::LoadOpened(file, path);
            interrupted = interrupted || Interrupted();
            return loaded;
        }
        bool interrupted = false;

    private:
        StopWhileADrawingDecodes& owner_;
    };

public:
    Reader reader_{*this};
};

} // namespace

// A stop confirmed while a TIFF decodes is taken between its strips: the
// drawing's load ends there, it gets no finding (it was not judged), and no
// picture after it is opened.
TEST(PhotoPassReadAheadTest, AStopIsTakenWhileADrawingDecodes)
{
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    photoFile(medium + QStringLiteral("/PHOTO"), 3, false);
    LibtiffPage page;
    page.compression = 4, page.bits = 1, page.width = 2000, page.height = 400, page.rowsPerStrip = 1;
    const QByteArray drawing = WrittenByLibtiff({page});
    ASSERT_FALSE(drawing.isEmpty());
    write(medium + QStringLiteral("/PHOTO/PIC/") + pictureName(1), testimages::Jpeg(1280, 960));
    write(medium + QStringLiteral("/PHOTO/PIC/") + pictureName(2), drawing);
    write(medium + QStringLiteral("/PHOTO/PIC/") + pictureName(3), testimages::Jpeg(1280, 960));
    media::SetDiskChangeQuestion(std::make_shared<media::ScriptedDiskChangeQuestion>());
    PictureOpens opens;
    StopWhileADrawingDecodes owner;
    CCheckXML driver;
    driver.SetOwner(&owner);
    driver.SetMediaDir(medium);
    driver.SetIsCheck(MediaFile::Photo, true);
    EXPECT_FALSE(driver.CheckXML());
    EXPECT_TRUE(owner.reader_.interrupted);
    EXPECT_EQ(opens.opens(), 2);
    const QStringList findings = golden::FindingLines(*driver.ErrorLogs());
    for (const QString& line : findings)
        EXPECT_FALSE(line.contains(QStringLiteral("P0000002"))) << line.toStdString();
    ASSERT_FALSE(findings.isEmpty());
    EXPECT_EQ(findings.last(),
              QStringLiteral("6\t0\t0\t0\t99\tチェックが中断されました。検出されていないエラーが残っている可能性があります。"));
    media::SetDiskChangeQuestion(nullptr);
}
