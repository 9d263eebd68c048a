// A TIFF whose mapped pages cannot be read (here a file cut short after its
// size was taken, as a medium pulled or failing leaves it) is a picture not
// loaded, in a program that goes on: never SIGBUS.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "check/files/LibTiffPicture.h"
#include "check/files/PictureBytes.h"
#include "check/testing/LibtiffJudge.h"

using namespace ob;

TEST(MappedPageFault, APageThatCannotBeReadIsNotLoadedAndNoCrash)
{
    testimages::LibtiffPage page;
    page.width = 1024;
    page.height = 1024;
    page.rowsPerStrip = 16;
    const QByteArray tiff = testimages::WrittenByLibtiff({page});
    ASSERT_GT(tiff.size(), 1 << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.tif"));
    const struct {
        const char* what;
        qint64 keep; // bytes left in the file once its size is taken
        const char* verdict;
    } cases[] = {
        {"whole", tiff.size(), "loaded"},
        {"cut to a quarter", tiff.size() / 4, "not loaded"},
        {"cut to its first page of memory", 4096, "not loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(tiff), tiff.size());
        }
        const std::optional<QByteArray> said = test::RunInBoundedChild([&]() -> QByteArray {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::truncate(QFile::encodeName(path).constData(), c.keep) != 0)
                return "could not cut";
            PictureBytes bytes = PictureBytes::OfDescriptor(fd, tiff.size());
            const LibTiffPicture picture = ReadWithLibTiff(bytes, {});
            return picture.verdict == LibTiffPicture::Verdict::Loaded ? "loaded" : "not loaded";
        });
        ASSERT_TRUE(said.has_value()) << "the reading did not end in its child";
        EXPECT_EQ(*said, QByteArray(c.verdict));
    }
}
