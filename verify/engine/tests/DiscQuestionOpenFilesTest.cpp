// While the disk-change question stands the user may eject the disc: no file
// of the medium is open then, whichever checker asks (the driver for a
// management file, a checker for a file its records name), the photo file's
// pictures read ahead among them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "CCheckXML.h"
#include "checkers/MediaOriginalPass.h"
#include "Cp932.h"
#include "MediumTestFiles.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/TestImages.h"
#include "media/DiskChangeQuestion.h"
#include "rules/CErrorLogs.h"

using namespace ob;
using namespace ob::verify;

namespace {

using mediumtest::write;
using mediumtest::writeXml;

// The files of this process open below folder, as the kernel lists them.
QStringList openFilesBelow(const QString& folder)
{
    QStringList open;
    const QString prefix = QFileInfo(folder).canonicalFilePath() + u'/';
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(prefix))
            open << target;
    }
    return open;
}

// Answers every question with 無視, noting what was open while it stood.
class LookingQuestion : public media::IDiskChangeQuestion {
public:
    explicit LookingQuestion(const QString& medium) : medium_(medium) {}
    media::DiskChangeReply Ask(const QString&, const QString& path, bool) override
    {
        asked << path;
        openAtQuestion += openFilesBelow(medium_);
        return {media::DiskChangeAnswer::Ignore, {}};
    }
    QStringList asked;
    QStringList openAtQuestion;

private:
    QString medium_;
};

QString photoRecords(int n, bool flat)
{
    QString out;
    for (int i = 1; i <= n; ++i) {
        const QString name = QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        out += flat ? QStringLiteral("<写真情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2</写真ファイル名></写真情報>")
                          .arg(i)
                          .arg(name)
                    : QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>%2"
                                     "</写真ファイル名></写真ファイル情報></写真情報>")
                          .arg(i)
                          .arg(name);
    }
    return out;
}

// A photo file of n photos whose pictures stand in PIC, but for the third.
void photos(const QString& medium, const QString& rootStart, bool flat)
{
    const int n = 40;
    writeXml(medium + QStringLiteral("/PHOTO/PHOTO.XML"), rootStart + photoRecords(n, flat) + QStringLiteral("</photodata>"));
    for (int i = 1; i <= n; ++i)
        if (i != 3)
            write(medium + QStringLiteral("/PHOTO/PIC/P%1.JPG").arg(i, 7, 10, QLatin1Char('0')), testimages::Jpeg(1280, 960));
}

void drawings(const QString& medium, const char* folder, const char* version)
{
    const QString f = medium + u'/' + QLatin1String(folder);
    writeXml(f + u'/' + QLatin1String(folder) + QStringLiteral(".XML"),
             QStringLiteral("<drawingdata DTD_version=\"%1\"><図面情報><図面名>構造図</図面名><図面ファイル名>D0ST001Z.P21"
                            "</図面ファイル名></図面情報><図面情報><図面名>構造図</図面名><図面ファイル名>D0ST002Z.P21"
                            "</図面ファイル名></図面情報></drawingdata>")
                 .arg(QLatin1String(version)));
    write(f + QStringLiteral("/D0ST002Z.P21"), "ISO-10303-21;");
}

TEST(DiscQuestionOpenFilesTest, NoFileOfTheMediumIsOpenWhileTheQuestionStands)
{
    struct Row {
        const char* what;
        MediaFile file;
        std::function<void(const QString& medium)> medium;
    };
    const Row rows[] = {
        {"photo file of 2004, a picture missing", MediaFile::Photo,
         [](const QString& m) { photos(m, QStringLiteral("<photodata DTD_version=\"03\">"), false); }},
        {"photo file of edition 02, a picture missing", MediaFile::Photo,
         [](const QString& m) { photos(m, QStringLiteral("<photodata DTD_version=\"02\">"), false); }},
        {"photo file of the first edition, a picture missing", MediaFile::Photo,
         [](const QString& m) { photos(m, QStringLiteral("<photodata>"), true); }},
        {"order drawings of 2004, a drawing missing", MediaFile::DrawingS,
         [](const QString& m) { drawings(m, "DRAWINGS", "03"); }},
        {"older completion drawings, a drawing missing", MediaFile::DrawingF,
         [](const QString& m) { drawings(m, "DRAWINGF", "02"); }},
        // The question for an original is for one there at the walk and gone
        // at the pass (the disc changed meanwhile).
        {"meeting records, an original file gone after the walk", MediaFile::Meet,
         [](const QString& m) {
             writeXml(m + QStringLiteral("/MEET/MEET.XML"),
                      QStringLiteral("<meetdata DTD_version=\"03\"><打合せ簿情報><シリアル番号>1</シリアル番号><オリジナルファイル情報>"
                                     "<打合せ簿オリジナルファイル名>M0001_01.TXT</打合せ簿オリジナルファイル名>"
                                     "</オリジナルファイル情報></打合せ簿情報></meetdata>"));
             write(m + QStringLiteral("/MEET/ORG/M0001_01.TXT"), "x");
             SetBeforeOriginalPass([m] { QFile::remove(m + QStringLiteral("/MEET/ORG/M0001_01.TXT")); });
         }},
        {"a management file missing", MediaFile::Plan, [](const QString& m) { QDir().mkpath(m); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        const QString medium = dir.filePath(QStringLiteral("medium"));
        row.medium(medium);
        auto question = std::make_shared<LookingQuestion>(medium);
        media::SetDiskChangeQuestion(question);
        golden::ScriptedCheckOwner owner;
        CCheckXML driver;
        driver.SetOwner(&owner);
        driver.SetMediaDir(medium);
        driver.SetIsCheck(row.file, true);
        EXPECT_TRUE(driver.CheckXML());
        SetBeforeOriginalPass({});
        media::SetDiskChangeQuestion(nullptr);
        EXPECT_EQ(question->asked.size(), 1);
        EXPECT_EQ(question->openAtQuestion, QStringList());
        // Nothing stays open after the run either.
        EXPECT_EQ(openFilesBelow(medium), QStringList());
    }
}

} // namespace
