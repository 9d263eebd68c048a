#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "basRegularFile.h"
#include "xml/XmlDoctype.h"
#include "xml/XmlPeek.h"
#include "xml/XmlStream.h"

using namespace ob;

namespace {

QString makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(addr.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof addr.sun_path - 1));
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    return path;
}

} // namespace

// Every kind of entry gets its fault at once: nothing here may block (a FIFO
// with no writer would hang the test for ever on a plain open).
TEST(RegularFileTest, EachKindOfEntryGetsItsFaultWithoutBlocking)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("PHOTO.XML");
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<a/>");
    f.close();
    const QString fifo = dir.filePath("MEET.XML");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString link = dir.filePath("link.xml");
    QFile::link(fifo, link);
    const QString linkToPlain = dir.filePath("INDEX_C.XML");
    QFile::link(plain, linkToPlain);
    const QString socket = makeSocket(dir.filePath("s.xml"));

    struct Case {
        QString path;
        FileOpenFault fault;
        const char* text;
    };
    const Case cases[] = {
        {plain, FileOpenFault::None, ""},
        {linkToPlain, FileOpenFault::None, ""},
        {dir.filePath("none.xml"), FileOpenFault::Missing, "ファイルが見つかりません。"},
        {QString(), FileOpenFault::Missing, "ファイルが見つかりません。"},
        {dir.path(), FileOpenFault::Folder, "フォルダです。ファイルではありません。"},
        {fifo, FileOpenFault::NotRegular, "通常のファイルではありません（FIFO、デバイスなど）。"},
        {link, FileOpenFault::NotRegular, "通常のファイルではありません（FIFO、デバイスなど）。"},
        {socket, FileOpenFault::NotRegular, "通常のファイルではありません（FIFO、デバイスなど）。"},
        {QStringLiteral("/dev/zero"), FileOpenFault::NotRegular, "通常のファイルではありません（FIFO、デバイスなど）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(RegularFileFault(c.path), c.fault);
        QFile file;
        FileOpenFault fault = FileOpenFault::Unreadable;
        EXPECT_EQ(OpenRegularFile(file, c.path, &fault), c.fault == FileOpenFault::None);
        EXPECT_EQ(fault, c.fault);
        EXPECT_EQ(FileOpenFaultText(fault), QString::fromUtf8(c.text));
        if (c.fault == FileOpenFault::None) {
            EXPECT_EQ(file.readAll(), QByteArray("<a/>"));
        }
        for (const FileReadMode mode : {FileReadMode::Blocking, FileReadMode::NonBlocking}) {
            const RegularFileOpen raw = OpenRegularFileFd(c.path, mode);
            EXPECT_EQ(raw.fault, c.fault);
            EXPECT_EQ(raw.fd >= 0, c.fault == FileOpenFault::None);
            if (raw.fd < 0)
                continue;
            // The opened file's status comes with it: no second look is needed.
            EXPECT_EQ(raw.info.st_size, 4);
            EXPECT_EQ(raw.size, 4);
            EXPECT_EQ(raw.modifiedMs, QFileInfo(c.path).lastModified().toMSecsSinceEpoch());
            EXPECT_EQ((::fcntl(raw.fd, F_GETFL) & O_NONBLOCK) != 0, mode == FileReadMode::NonBlocking);
            ::close(raw.fd);
        }
    }
}

// The streaming reader refuses a FIFO with the reason instead of waiting for
// a writer.
TEST(RegularFileTest, StreamingReaderRefusesAFifo)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("INDEX_C.XML");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    xml::XmlStream stream(fifo);
    EXPECT_EQ(stream.next(), xml::XmlStream::Token::Error);
    EXPECT_EQ(stream.reason(), QStringLiteral("通常のファイルではありません（FIFO、デバイスなど）。"));
}

// So do the reads that open the file themselves: the document-type probe and
// the root attribute.
TEST(RegularFileTest, DoctypeAndRootAttributeReadsRefuseAFifo)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("PHOTO.XML");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    EXPECT_FALSE(xml::ReadDoctype(fifo).wellFormed);
    EXPECT_EQ(xml::ReadRootAttribute(fifo, QStringLiteral("DTD_version")), QString());
}
