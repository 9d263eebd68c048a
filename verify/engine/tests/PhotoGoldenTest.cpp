// PHOTO.XML and its pictures through the driver, as the wizard runs it. The
// header "images" lists the pictures the case writes:
//   PIC/P0000001.JPG=jpeg:1280x960, {disc2}/PHOTO/PIC/P0000002.JPG=tiff4
// (no picture: xs, 5,000 × 'x'; jpeg5, a JPEG cut after five bytes;
// jpegmarker, one whose first marker is broken; tiffunwritten, what a writer
// leaves of a colour page it failed to code in G4; empty), and 400 × 300
// drawings libtiff writes in strips of 10 rows: g4drawing as written,
// g4short with both tables one entry short, g4halved with RowsPerStrip halved
// and the strips kept, g4long with a 31st strip of count 0, g4twoatzero with
// two strips more at offset 0, rawhalfunwritten uncompressed with its last
// strips at offset 0 of count 0; selflink, a link to itself in the picture's
// place,
// ({disc2}: a second medium beside the deliverable), "answers" the replies of
// the disk-change question (ignore, ignoreall, resume:<path>; none: Cancel),
// "datemin"/"datemax" the construction period the index file would give.
#include <gtest/gtest.h>

#include <algorithm>

#include "VerifyReportRecords.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CCheckXML.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/LibtiffDrawings.h"
#include "check/testing/LibtiffJudge.h"
#include "check/testing/TestImages.h"
#include "media/DiskChangeQuestion.h"
#include "photo/CPicInfo2s.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::verify;
using namespace ob::testimages;

namespace {

QString disc2Of(const QString& root) { return QFileInfo(root).absolutePath() + QStringLiteral("/disc2"); }

TiffSpec tiffOf(int compression, int t4Options = -1) { return Compressed(false, compression, t4Options); }

QByteArray imageBytes(const QString& kind, int w, int h)
{
    if (kind == u"jpeg")
        return Jpeg(w, h);
    if (kind == u"png")
        return Png(w, h);
    if (kind == u"bmp")
        return Bmp(w, h);
    if (kind == u"jpegcut")
        return Jpeg(w, h).left(30); // ends inside the frame header
    if (kind == u"jpeg5")
        return Jpeg(w, h).left(5); // the start marker and half a segment
    if (kind == u"jpegmarker") {
        QByteArray bytes = Jpeg(w, h);
        bytes[2] = 'x'; // the first segment's marker broken
        return bytes;
    }
    if (kind == u"xs")
        return QByteArray(5000, 'x');
    if (kind == u"empty")
        return {};
    if (kind == u"tiffpast") {
        TiffSpec s = tiffOf(4);
        s.ifdOffset = 1 << 20;
        return Tiff(s);
    }
    if (kind == u"tiffloop") {
        TiffSpec s = tiffOf(4);
        s.claimedCount = 0xFFFF; // claims far more entries than it holds
        s.next = 8;
        return Tiff(s);
    }
    if (kind == u"tiffunwritten")
        return Tiff(UnwrittenColourPage(false, 4));
    static const std::pair<const char16_t*, DrawingTables> drawings[] = {
        {u"g4drawing", DrawingTables::AsWritten},
        {u"g4short", DrawingTables::BothOneShort},
        {u"g4halved", DrawingTables::RowsPerStripHalved},
        {u"g4long", DrawingTables::OneMoreOfCountZero},
        {u"g4twoatzero", DrawingTables::TwoMoreAtZero},
        {u"rawhalfunwritten", DrawingTables::UncompressedHalfUnwritten},
    };
    for (const auto& [name, tables] : drawings) {
        if (kind == name)
            return LibtiffDrawing(tables);
    }
    if (kind.startsWith(u"tiff")) {
        // tiff<compression>[a|b]: b sets bit 0 of T4Options (two-dimensional).
        QString code = kind.mid(4);
        int t4 = -1;
        if (code.endsWith(u'a') || code.endsWith(u'b')) {
            t4 = code.endsWith(u'b') ? 1 : 0;
            code.chop(1);
        }
        // A bi-level page as libtiff writes it, in strips of 64 rows.
        LibtiffPage page;
        page.compression = code.toInt();
        page.t4Options = t4;
        page.bits = 1;
        page.width = quint32(w);
        page.height = quint32(h);
        page.rowsPerStrip = 64;
        return WrittenByLibtiff({page});
    }
    return QByteArray("not a picture");
}

void writeImages(const QString& spec, const QString& root)
{
    for (const QString& item : spec.split(u',', Qt::SkipEmptyParts)) {
        const QString path = item.section(u'=', 0, 0).trimmed().replace(QStringLiteral("{disc2}"), disc2Of(root));
        const QString what = item.section(u'=', 1).trimmed();
        const QString kind = what.section(u':', 0, 0);
        const QString size = what.section(u':', 1);
        const int w = size.isEmpty() ? 1280 : size.section(u'x', 0, 0).toInt();
        const int h = size.isEmpty() ? 960 : size.section(u'x', 1).toInt();
        const QString target = QFileInfo(path).isAbsolute() ? path : root + QStringLiteral("/PHOTO/") + path;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (kind == u"selflink") {
            QFile::link(target, target); // stands there, but its look fails (ELOOP)
            continue;
        }
        QFile f(target);
        f.open(QIODevice::WriteOnly);
        f.write(imageBytes(kind, w, h));
    }
}

// "touch": last-write dates (yyyymmdd) of written pictures.
void touchImages(const QString& spec, const QString& root)
{
    for (const QString& item : spec.split(u',', Qt::SkipEmptyParts)) {
        QFile f(root + QStringLiteral("/PHOTO/") + item.section(u'=', 0, 0).trimmed());
        const QDate day = QDate::fromString(item.section(u'=', 1).trimmed(), QStringLiteral("yyyyMMdd"));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime);
    }
}

golden::Runner photoRunner(std::shared_ptr<media::ScriptedDiskChangeQuestion> question)
{
    return [question](const golden::Fixture& fx, const golden::Case&, const QString& root, const QString&) {
        writeImages(fx.header.value(QStringLiteral("images")), root);
        touchImages(fx.header.value(QStringLiteral("touch")), root);
        question->answers.clear();
        question->asked.clear();
        for (const QString& a : fx.header.value(QStringLiteral("answers")).split(u',', Qt::SkipEmptyParts)) {
            const QString answer = a.trimmed();
            media::DiskChangeReply reply;
            if (answer == u"ignore")
                reply.answer = media::DiskChangeAnswer::Ignore;
            else if (answer == u"ignoreall")
                reply.answer = media::DiskChangeAnswer::IgnoreAll;
            else if (answer.startsWith(u"resume:")) {
                reply.answer = media::DiskChangeAnswer::Resume;
                reply.path = answer.mid(7).replace(QStringLiteral("{disc2}"), disc2Of(root));
            }
            question->answers.push_back(reply);
        }
        golden::Outcome out;
        CCheckXML driver;
        golden::ScriptedCheckOwner owner;
        driver.SetOwner(&owner);
        driver.SetMediaDir(root);
        driver.KojiBeginDate = fx.header.value(QStringLiteral("datemin")).toInt();
        driver.KojiEndDate = fx.header.value(QStringLiteral("datemax")).toInt();
        driver.SetIsCheck(MediaFile::Photo, true);
        const bool result = driver.CheckXML();
        out.findings = golden::FindingLines(*driver.ErrorLogs());
        out.values.insert(QStringLiteral("CheckXML"), result ? QStringLiteral("True") : QStringLiteral("False"));
        QStringList serials;
        if (auto records = std::static_pointer_cast<CPicInfo2s>(driver.Records(MediaFile::Photo)))
            for (const auto& r : *records)
                serials << r->SerialNo;
        out.values.insert(QStringLiteral("records"), serials.join(u' '));
        // The rows the result window lists, through the reader the run installed:
        // "number:field|field…", by number.
        const report::ReportRecords listed = ReportRecordsOf(driver);
        const QHash<int, report::ReportRecord>& rows = listed.kinds[5];
        QList<int> ids = rows.keys();
        std::sort(ids.begin(), ids.end());
        QStringList report;
        for (int id : ids)
            report << QString::number(id) + u':' + rows[id].fields.join(u'|');
        out.values.insert(QStringLiteral("report"), report.join(u';'));
        out.values.insert(QStringLiteral("asked"), QString::number(question->asked.size()));
        out.values.insert(QStringLiteral("progress"),
                          owner.progress.isEmpty() ? QString() : QString::number(owner.progress.last()));
        return out;
    };
}

void runFixture(const char* name)
{
    auto question = std::make_shared<media::ScriptedDiskChangeQuestion>();
    media::SetDiskChangeQuestion(question);
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_VERIFY_GOLDEN_DIR "/") + QLatin1String(name),
                                            photoRunner(question));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    media::SetDiskChangeQuestion(nullptr);
}

} // namespace

TEST(VerifyPhotoGoldenTest, Edition03) { runFixture("photo03.golden"); }
TEST(VerifyPhotoGoldenTest, Edition02) { runFixture("photo02.golden"); }
TEST(VerifyPhotoGoldenTest, FirstEdition) { runFixture("photo01.golden"); }
