// A source that ends before the size it had when it was opened, or that holds
// more once read, changed while it was read: the copy is a failure, and nothing
// stands under the target's name. The file is resized between the open and the
// copy, so no race decides.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "basRegularFile.h"
#include "NotCopiedTexts.h"
#include "mdlFileCopy.h"

namespace ob {
namespace {

TEST(FileCopyShrink, ASourceCutAfterItsOpenIsAFailedCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes(3 * 1024 * 1024 + 17, 'j');
    const struct {
        const char* name;
        qint64 resizeTo; // -1: left as written
        bool ok;
    } cases[] = {
        {"whole", -1, true},
        {"cut to nothing", 0, false},
        {"cut to a third", 1024 * 1024, false},
        {"one byte short", 3 * 1024 * 1024 + 16, false},
        {"one byte longer", 3 * 1024 * 1024 + 18, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath(QStringLiteral("S.JPG"));
        const QString target = dir.filePath(QStringLiteral("copy/T.JPG"));
        QFile::remove(target);
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("copy"))));
        {
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        const RegularFile opened(source, FileReadMode::NonBlocking);
        ASSERT_TRUE(opened.isOpen());
        if (c.resizeTo >= 0) {
            ASSERT_TRUE(QFile::resize(source, c.resizeTo));
        }
        const CopyResult result = CopyOpenedFile(opened, target);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.changed, !c.ok);
        EXPECT_FALSE(result.notRegular);
        if (c.ok) {
            QFile copy(target);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), bytes);
        } else {
            EXPECT_NE(result.errnum, 0);
            // What every import tells of it.
            EXPECT_EQ(CopyFailedText(QStringLiteral("MEET/ORG/M0001_01.PDF"), result),
                      QStringLiteral("ファイル 'MEET/ORG/M0001_01.PDF' のコピーに失敗しました。読み込み中にファイルが変更されました。"));
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(QDir(dir.filePath(QStringLiteral("copy"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList());
        }
    }
}

} // namespace
} // namespace ob
