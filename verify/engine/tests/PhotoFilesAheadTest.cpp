// The photo pass's pictures read ahead: only a regular file standing under
// its own name is opened and read (a link, a folder, a FIFO are left to the
// pass, a FIFO never opened), what was read is handed over only for the
// place it was read at, and each picture's read reaches the pass as its own
// however far the pass runs past the readers' window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

    struct Case {
        const char* name;
        bool read;
        bool loaded;
        int format;
        double width, height;
    };
    const Case cases[] = {
        {"P1.JPG", true, true, ImageHeaderReader::Jpeg, 1280, 960},
        {"P2.JPG", false, false, 0, 0, 0}, // a link
        {"P3.JPG", false, false, 0, 0, 0}, // a folder
        {"P4.JPG", false, false, 0, 0, 0}, // a FIFO
        {"P5.JPG", true, false, ImageHeaderReader::NoFormat, 0, 0},
        {"P6.JPG", false, false, 0, 0, 0}, // nothing there
        {"", false, false, 0, 0, 0},       // not read ahead
    };
    std::vector<QString> paths;
    for (const Case& c : cases)
        paths.push_back(*c.name ? pic + QString::fromLatin1(c.name) : QString());
    PhotoFilesAhead ahead(paths.size(), [&paths](std::size_t i) { return paths[i]; });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const PhotoFilesAhead::Read* read = ahead.Take(i, paths[i]);
        ASSERT_EQ(read != nullptr, c.read);
        if (!read)
            continue;
        EXPECT_EQ(read->fault, FileOpenFault::None);
        EXPECT_TRUE(read->hasStatus);
        EXPECT_GT(read->modifiedMs, 0);
        EXPECT_EQ(read->loaded, c.loaded);
        EXPECT_EQ(read->image.FormatCode(), c.format);
        EXPECT_EQ(read->image.ScaleWidth(), c.width);
        EXPECT_EQ(read->image.ScaleHeight(), c.height);
    }
    EXPECT_EQ(fifo.opens(), 0);
    // Found elsewhere (another spelling, another disc), the picture is the
    // pass's own to read; so is an index past the list.
    EXPECT_EQ(ahead.Take(0, pic + "p1.jpg"), nullptr);
    EXPECT_EQ(ahead.Take(std::size(cases), pic + "P1.JPG"), nullptr);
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
    for (const Run run : {Run{"every picture", 1}, Run{"every fifth", 5}, Run{"one per window and more", 301}}) {
        SCOPED_TRACE(run.what);
        PhotoFilesAhead ahead(count, [&paths](std::size_t i) { return paths[i]; });
        std::size_t asked = 0, right = 0;
        for (std::size_t i = 0; i < count; i += run.step) {
            const PhotoFilesAhead::Read* read = ahead.Take(i, paths[i]);
            ++asked;
            if (read && read->loaded && read->image.ScaleWidth() == double(100 + i) && read->image.ScaleHeight() == 50)
                ++right;
        }
        EXPECT_EQ(right, asked);
        // Past a picture, the pass never gets it again.
        EXPECT_EQ(ahead.Take(0, paths[0]), nullptr);
    }
}

} // namespace
