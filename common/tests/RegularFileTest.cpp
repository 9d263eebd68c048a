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

// A plain file holding bytes; false when it could not be written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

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
    ASSERT_TRUE(writeFile(plain, "<a/>"));
    const QString fifo = dir.filePath("MEET.XML");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString link = dir.filePath("link.xml");
    QFile::link(fifo, link);
    const QString linkToPlain = dir.filePath("INDEX_C.XML");
    QFile::link(plain, linkToPlain);
    const QString socket = makeSocket(dir.filePath("s.xml"));
    // A name that is there but whose status cannot be read: unread, not gone.
    const QString loop = dir.filePath("loop.xml");
    QFile::link(loop, loop);

    struct Case {
        QString path;
        FileOpenFault fault;
        int errnum; // of the look at the name
        const char* text;
        const char* withReason; // the text given the look's errno
    };
    const char* const notRegular = "通常のファイルではありません（FIFO、デバイスなど）。";
    const Case cases[] = {
        {plain, FileOpenFault::None, 0, "", ""},
        {linkToPlain, FileOpenFault::None, 0, "", ""},
        {dir.filePath("none.xml"), FileOpenFault::Missing, ENOENT, "ファイルが見つかりません。",
         "ファイルが見つかりません。"},
        {QString(), FileOpenFault::Missing, ENOENT, "ファイルが見つかりません。", "ファイルが見つかりません。"},
        {dir.path(), FileOpenFault::Folder, EISDIR, "フォルダです。ファイルではありません。",
         "フォルダです。ファイルではありません。"},
        {fifo, FileOpenFault::NotRegular, EINVAL, notRegular, notRegular},
        {link, FileOpenFault::NotRegular, EINVAL, notRegular, notRegular},
        {socket, FileOpenFault::NotRegular, EINVAL, notRegular, notRegular},
        {QStringLiteral("/dev/zero"), FileOpenFault::NotRegular, EINVAL, notRegular, notRegular},
        {loop, FileOpenFault::Unreadable, ELOOP, "ファイルを開けません。",
         "ファイルを開けません。フォルダやファイルがあるべき所にリンクがあります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(RegularFileFault(c.path), c.fault);
        int looked = -1;
        EXPECT_EQ(RegularFileFault(c.path, &looked), c.fault);
        EXPECT_EQ(looked, c.errnum);
        QFile file;
        FileOpenFault fault = FileOpenFault::Unreadable;
        int opening = -1;
        EXPECT_EQ(OpenRegularFile(file, c.path, &fault, {}, &opening), c.fault == FileOpenFault::None);
        EXPECT_EQ(fault, c.fault);
        EXPECT_EQ(opening, c.errnum);
        EXPECT_EQ(FileOpenFaultText(fault), QString::fromUtf8(c.text));
        EXPECT_EQ(FileOpenFaultText(fault, opening), QString::fromUtf8(c.withReason));
        if (c.fault == FileOpenFault::None) {
            EXPECT_EQ(file.readAll(), QByteArray("<a/>"));
        }
        for (const FileReadMode mode : {FileReadMode::Blocking, FileReadMode::NonBlocking}) {
            const RegularFile opened(c.path, mode);
            EXPECT_EQ(opened.fault(), c.fault);
            EXPECT_EQ(opened.isOpen(), c.fault == FileOpenFault::None);
            EXPECT_EQ(opened.hasStatus(), c.fault == FileOpenFault::None);
            if (!opened.isOpen())
                continue;
            // The opened file's status comes with it: no second look is needed.
            EXPECT_EQ(opened.size(), 4);
            EXPECT_EQ(opened.modifiedMs(), QFileInfo(c.path).lastModified().toMSecsSinceEpoch());
            EXPECT_EQ((::fcntl(opened.fd(), F_GETFL) & O_NONBLOCK) != 0, mode == FileReadMode::NonBlocking);
        }
    }
}

// The opened file has one owner at a time and closes itself: moved, the old
// object holds nothing; gone, its descriptor is closed; released, it is the
// new owner's to close.
TEST(RegularFileTest, OneOwnerClosesTheFile)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("P0000001.JPG");
    ASSERT_TRUE(writeFile(plain, "12345"));
    const auto isOpenFd = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };

    int fd = -1;
    {
        RegularFile first(plain);
        ASSERT_TRUE(first.isOpen());
        fd = first.fd();
        RegularFile second(std::move(first));
        EXPECT_FALSE(first.isOpen()); // NOLINT(bugprone-use-after-move): the moved-from state is the point
        EXPECT_EQ(second.fd(), fd);
        EXPECT_EQ(second.size(), 5);
        RegularFile third;
        EXPECT_FALSE(third.isOpen());
        EXPECT_EQ(third.fault(), FileOpenFault::Missing);
        third = std::move(second);
        EXPECT_EQ(third.fd(), fd);
        EXPECT_TRUE(isOpenFd(fd));
        // Assigning over an open file closes it.
        third = RegularFile(plain);
        EXPECT_FALSE(isOpenFd(fd));
        fd = third.fd();
        EXPECT_TRUE(isOpenFd(fd));
    }
    EXPECT_FALSE(isOpenFd(fd));

    RegularFile released(plain);
    fd = released.release();
    EXPECT_FALSE(released.isOpen());
    { const RegularFile gone(std::move(released)); }
    EXPECT_TRUE(isOpenFd(fd));
    ::close(fd);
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
    // A name whose status cannot be read says why, not only that it failed.
    const QString loop = dir.filePath("MEET.XML");
    ASSERT_TRUE(QFile::link(loop, loop));
    xml::XmlStream looped(loop);
    EXPECT_EQ(looped.next(), xml::XmlStream::Token::Error);
    EXPECT_EQ(looped.reason(), QStringLiteral("ファイルを開けません。フォルダやファイルがあるべき所にリンクがあります。"));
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
