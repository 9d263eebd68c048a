// The picture reader the data check gives its photo checks: size and format of
// files written by Qt's own image writers, the formats the check has always
// named; a TIFF no decoder reads is no picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include "DataCheck.h"
#include "check/files/basPxlCheck.h"
#include "check/testing/LibtiffDrawings.h"
#include "check/testing/LibtiffJudge.h"
#include "check/testing/TestImages.h"

using namespace ob;

namespace {

// The file at path holds bytes alone afterwards.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(ImageProbeTest, SizeAndFormatOfAPicture)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("P0000001.PNG"));
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(png, "PNG"));

    DataCheck dc;
    IImageProbe* probe = dc.ldLoad();
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(probe->Load(png));
    EXPECT_DOUBLE_EQ(basPxlCheck::GetPixelCount(probe), 192.0);
    EXPECT_EQ(basPxlCheck::GetFormatName(probe->FormatCode()), QStringLiteral("PNG 形式"));

    EXPECT_FALSE(probe->Load(dir.filePath(QStringLiteral("none.jpg"))));
    EXPECT_EQ(basPxlCheck::GetPixelCount(probe), 0);
    EXPECT_EQ(basPxlCheck::GetFormatName(probe->FormatCode()), QString());
}

TEST(ImageProbeTest, PicturesOfQtsWritersKeepTheirFormatNames)
{
    struct Case {
        const char* format;
        int compression; // QImageWriter's setting; -1 leaves the writer's own
        QImage::Format pixels;
        int width, height;
        int code;
        const char* name;
    };
    const Case cases[] = {
        {"jpg", -1, QImage::Format_RGB32, 1024, 768, 10, "JPEG 形式"},
        {"png", -1, QImage::Format_RGB32, 1280, 960, 75, "PNG 形式"},
        {"bmp", -1, QImage::Format_RGB32, 640, 480, 6, "ビットマップ 形式"},
        {"tiff", 0, QImage::Format_RGB32, 320, 200, 3, "TIFF 形式"},
        {"tiff", 1, QImage::Format_RGB32, 320, 200, 17, "TIFF 形式 (LZW 圧縮)"},
        {"ico", -1, QImage::Format_ARGB32, 48, 32, 91, "アイコン 形式"},
    };
    QTemporaryDir dir;
    DataCheck dc;
    IImageProbe* probe = dc.ldLoad();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.compression));
        const QString path = dir.filePath(QStringLiteral("picture.") + QLatin1String(c.format));
        QImage image(c.width, c.height, c.pixels);
        image.fill(Qt::darkGreen);
        QImageWriter writer(path, c.format);
        if (c.compression >= 0)
            writer.setCompression(c.compression);
        ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();

        ASSERT_TRUE(probe->Load(path));
        EXPECT_EQ(probe->ScaleWidth(), c.width);
        EXPECT_EQ(probe->ScaleHeight(), c.height);
        EXPECT_EQ(probe->FormatCode(), c.code);
        EXPECT_EQ(basPxlCheck::GetFormatName(probe->FormatCode()), QString::fromUtf8(c.name));
    }
}

// The reader is the one the checking program reads pictures with: what a
// writer leaves of a colour page it failed to code in G4 (its strip at 0 of
// count 0, 8 bits a sample) is no picture, a G4 page is one.
TEST(ImageProbeTest, ATiffPageAWriterFailedToWriteIsNoPicture)
{
    QTemporaryDir dir;
    DataCheck dc;
    IImageProbe* probe = dc.ldLoad();
    ASSERT_NE(probe, nullptr);
    const struct {
        const char* name;
        QByteArray bytes;
        bool picture;
    } cases[] = {
        {"D0000001.TIF", testimages::LibtiffDrawing(testimages::DrawingTables::AsWritten), true},
        {"D0000002.TIF", testimages::Tiff(testimages::UnwrittenColourPage(false, 4)), false},
        {"D0000003.TIF", testimages::Tiff(testimages::UnwrittenColourPage(true, 4, 8)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(writeFile(path, c.bytes));
        EXPECT_EQ(probe->Load(path), c.picture);
        EXPECT_EQ(basPxlCheck::GetFormatName(probe->FormatCode()),
                  c.picture ? QStringLiteral("TIFF (G4) 形式") : QString());
    }
}

// A drawing's strips are counted from its size, as libtiff counts them: one
// whose tables lack a strip it needs is no picture, one whose tables list
// strips past those it needs is one. libtiff, reading every strip, agrees.
TEST(ImageProbeTest, ADrawingNeedsTheStripsItsSizeLaysOut)
{
    using testimages::DrawingTables;
    QTemporaryDir dir;
    DataCheck dc;
    IImageProbe* probe = dc.ldLoad();
    ASSERT_NE(probe, nullptr);
    const struct {
        const char* what;
        DrawingTables tables;
        const char* format; // empty: no picture
    } cases[] = {
        {"as written", DrawingTables::AsWritten, "TIFF (G4) 形式"},
        {"both tables one entry short", DrawingTables::BothOneShort, ""},
        {"RowsPerStrip halved, the strips kept", DrawingTables::RowsPerStripHalved, ""},
        {"a 31st entry of count 0", DrawingTables::OneMoreOfCountZero, "TIFF (G4) 形式"},
        {"two entries more at offset 0", DrawingTables::TwoMoreAtZero, "TIFF (G4) 形式"},
        {"a tile size named beside the strips", DrawingTables::TileSizeBesideStrips, ""},
        {"the strips listed in the tables of tiles", DrawingTables::StripsInTablesOfTiles, "TIFF (G4) 形式"},
        {"uncompressed, its last strips at offset 0 of count 0", DrawingTables::UncompressedHalfUnwritten, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = testimages::LibtiffDrawing(c.tables);
        ASSERT_FALSE(bytes.isEmpty());
        const bool picture = *c.format != '\0';
        EXPECT_EQ(testimages::LibtiffReadsEveryPiece(bytes).whole, picture);
        const QString path = dir.filePath(QStringLiteral("D0000001.TIF"));
        ASSERT_TRUE(writeFile(path, bytes));
        EXPECT_EQ(probe->Load(path), picture);
        EXPECT_EQ(basPxlCheck::GetFormatName(probe->FormatCode()), QString::fromUtf8(c.format));
        EXPECT_EQ(basPxlCheck::GetPixelCount(probe), picture ? 12.0 : 0.0);
    }
}
