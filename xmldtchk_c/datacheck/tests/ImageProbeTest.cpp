// The picture reader the component's entry installs: size and format of a file.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "QtImageProbe.h"
#include "check/files/basPxlCheck.h"

using namespace ob;

TEST(ImageProbeTest, SizeAndFormatOfAPicture)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("P0000001.PNG"));
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(png, "PNG"));

    QtImageProbe probe;
    ASSERT_TRUE(probe.Load(png));
    EXPECT_DOUBLE_EQ(basPxlCheck::GetPixelCount(&probe), 192.0);
    EXPECT_EQ(basPxlCheck::GetFormatName(probe.FormatCode()), QStringLiteral("PNG 形式"));

    EXPECT_FALSE(probe.Load(dir.filePath(QStringLiteral("none.jpg"))));
    EXPECT_EQ(basPxlCheck::GetPixelCount(&probe), 0);
    EXPECT_EQ(QtImageProbe::CodeOfFormat("jpeg"), 10);
}
