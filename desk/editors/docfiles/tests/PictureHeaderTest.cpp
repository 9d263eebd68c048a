// The picture-information window's header of a TIFF: the format it names is
// the one the check names (the check's reader, libtiff's fields), BigTIFF
// included, with the size libtiff gives.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "PictureHeader.h"
#include "check/testing/LibtiffJudge.h"

using namespace ob;
using namespace ob::testimages;

namespace {

// A little-endian classic TIFF with its first page's compression tag set
// to compression (the pieces left as they are: only the fields are read).
QByteArray withCompression(QByteArray tiff, quint16 compression)
{
    const auto* b = reinterpret_cast<const uchar*>(tiff.constData());
    const quint32 ifd = qFromLittleEndian<quint32>(b + 4);
    const quint16 count = qFromLittleEndian<quint16>(b + ifd);
    for (quint16 i = 0; i < count; ++i) {
        const quint32 at = ifd + 2 + 12 * quint32(i);
        if (qFromLittleEndian<quint16>(b + at) == 259)
            qToLittleEndian<quint16>(compression, reinterpret_cast<uchar*>(tiff.data()) + at + 8);
    }
    return tiff;
}

} // namespace

TEST(PictureHeaderTest, ATiffIsNamedAsTheCheckNamesIt)
{
    LibtiffPage g4;
    g4.compression = 4, g4.bits = 1, g4.width = 320, g4.height = 200, g4.rowsPerStrip = 20;
    LibtiffPage plain;
    plain.compression = 1, plain.bits = 1, plain.width = 320, plain.height = 200, plain.rowsPerStrip = 20;
    LibtiffPage lzw;
    lzw.compression = 5, lzw.width = 64, lzw.height = 48;
    TiffOrder big;
    big.bigTiff = true;
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"G4", WrittenByLibtiff({g4}), QStringLiteral("種類:  TIFF (G4) 形式 :  ")},
        {"G4 in a BigTIFF", WrittenByLibtiff({g4}, big), QStringLiteral("種類:  TIFF (G4) 形式 :  ")},
        {"LZW in a BigTIFF", WrittenByLibtiff({lzw}, big), QStringLiteral("種類:  TIFF 形式 (LZW 圧縮) :  ")},
        {"uncompressed", WrittenByLibtiff({plain}), QStringLiteral("種類:  TIFF 形式 (圧縮なし) :  ")},
        // Modified Huffman (2) has no name of its own in the check's terms.
        {"compression 2", withCompression(WrittenByLibtiff({plain}), 2), QStringLiteral("種類:  TIFF 形式 :  ")},
        {"a first directory past the file's end", QByteArray("II*\0\xFF\xFF\0\0", 8), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.tif"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const QString text = FileStatusText(path);
        EXPECT_EQ(text.left(c.text.size()), c.text) << text.toStdString();
        EXPECT_EQ(text.isEmpty(), c.text.isEmpty());
    }
}

TEST(PictureHeaderTest, ATiffsSizeIsLibtiffs)
{
    LibtiffPage g4;
    g4.compression = 4, g4.bits = 1, g4.width = 320, g4.height = 200, g4.rowsPerStrip = 20;
    TiffOrder big;
    big.bigTiff = true;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.tif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WrittenByLibtiff({g4}, big));
    file.close();
    const std::optional<PictureHeader> header = ReadPictureHeader(path);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->format, int(pfTiffG4));
    EXPECT_EQ(header->width, 320);
    EXPECT_EQ(header->height, 200);
}
