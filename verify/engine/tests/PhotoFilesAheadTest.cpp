// The photo pass's pictures read ahead: each found at its place as the pass
// finds it (a link inside the folder too, a name in another letter case) and
// read only when a regular file stands there (a folder or a FIFO is found,
// never opened), what was read is handed over only for the place it was read
// at, and each picture's read reaches the pass as its own however far the
// pass runs past the readers' window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "check/testing/OpenWatch.h"
#include "check/testing/TestImages.h"
#include "checkers/PhotoFilesAhead.h"

using namespace ob;
using namespace ob::verify;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(PhotoFilesAheadTest, OnlyRegularFilesAreReadAndOnlyWhereTheyWereRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pic = dir.path() + QStringLiteral("/PIC/");
    ASSERT_TRUE(QDir().mkpath(pic));
    write(pic + "P1.JPG", testimages::Jpeg(1280, 960));
    ASSERT_TRUE(QFile::link(pic + "P1.JPG", pic + "P2.JPG"));
    ASSERT_TRUE(QDir().mkpath(pic + "P3.JPG"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pic + "P4.JPG").constData(), 0600), 0);
    write(pic + "P5.JPG", "not a picture");
    test::OpenWatch fifo(pic + "P4.JPG");
    ASSERT_TRUE(fifo.watching());

    write(pic + "p7.jpg", testimages::Jpeg(640, 480));

    struct Case {
        const char* name;
        bool found;  // something stands at the place
        bool opened; // a regular file, read
        bool loaded;
        int format;
        double width, height;
    };
    const Case cases[] = {
        {"P1.JPG", true, true, true, ImageHeaderReader::Jpeg, 1280, 960},
        {"P2.JPG", true, true, true, ImageHeaderReader::Jpeg, 1280, 960}, // a link inside the folder
        {"P3.JPG", true, false, false, 0, 0, 0},                         // a folder
        {"P4.JPG", true, false, false, 0, 0, 0},                         // a FIFO
        {"P5.JPG", true, true, false, ImageHeaderReader::NoFormat, 0, 0},
        {"P6.JPG", false, false, false, 0, 0, 0}, // nothing there
        {"P7.JPG", true, true, true, ImageHeaderReader::Jpeg, 640, 480}, // spelt in lower case
    };
    std::vector<QString> paths;
    for (const Case& c : cases)
        paths.push_back(pic + QString::fromLatin1(c.name));
    paths.push_back(QString()); // not looked for
    PhotoFilesAhead ahead(paths.size(), 0, dir.path(), [&paths](std::size_t i) { return paths[i]; });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const PhotoFilesAhead::Read* read = ahead.Take(i, paths[i]);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(!read->seen.path.isEmpty(), c.found);
        EXPECT_EQ(read->opened, c.opened);
        if (!read->opened)
            continue;
        EXPECT_EQ(QFileInfo(read->seen.path).fileName().toUpper(), QString::fromLatin1(c.name));
        EXPECT_EQ(read->read.fault, FileOpenFault::None);
        EXPECT_TRUE(read->read.hasStatus);
        EXPECT_GT(read->read.modifiedMs, 0);
        EXPECT_EQ(read->read.loaded, c.loaded);
        EXPECT_EQ(read->image.FormatCode(), c.format);
        EXPECT_EQ(read->image.ScaleWidth(), c.width);
        EXPECT_EQ(read->image.ScaleHeight(), c.height);
    }
    EXPECT_EQ(ahead.Take(std::size(cases), QString()), nullptr);
    EXPECT_EQ(fifo.opens(), 0);
    // Looked for elsewhere (another disc), the picture is the pass's own to
    // read; so is an index past the list.
    EXPECT_EQ(ahead.Take(std::size(cases) + 1, pic + "P1.JPG"), nullptr);
}

TEST(PhotoFilesAheadTest, EachPictureComesBackAsItsOwnThroughTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Several windows' worth, each picture a width of its own.
    const std::size_t count = 3 * PhotoFilesAhead::kWindow + 7;
    std::vector<QString> paths;
    for (std::size_t i = 0; i < count; ++i) {
        paths.push_back(dir.path() + QStringLiteral("/P%1.JPG").arg(i));
        write(paths.back(), testimages::Jpeg(quint32(100 + i), 50));
    }
    struct Run {
        const char* what;
        std::size_t step; // the pass asks for every step-th picture only
    };
    for (const Run run : {Run{"every picture", 1}, Run{"every fifth", 5},
                          Run{"one per window and more", PhotoFilesAhead::kWindow + 45}}) {
        SCOPED_TRACE(run.what);
        PhotoFilesAhead ahead(count, 0, dir.path(), [&paths](std::size_t i) { return paths[i]; });
        std::size_t asked = 0, right = 0;
        for (std::size_t i = 0; i < count; i += run.step) {
            const PhotoFilesAhead::Read* read = ahead.Take(i, paths[i]);
            ++asked;
            if (read && read->read.loaded && read->image.ScaleWidth() == double(100 + i) && read->image.ScaleHeight() == 50)
                ++right;
        }
        EXPECT_EQ(right, asked);
        // Past a picture, the pass never gets it again.
        EXPECT_EQ(ahead.Take(0, paths[0]), nullptr);
    }
}

} // namespace
