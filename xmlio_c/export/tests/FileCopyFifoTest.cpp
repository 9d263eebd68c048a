// The safe copy and the export refuse a source that is no regular file
// without reading it: a FIFO would keep the copy waiting for good.
#include "ExportRunFixture.h"
#include "FifoRelease.h"
#include "mdlFileCopy.h"

namespace ob::test {
namespace {

TEST(FileCopyFifo, NonRegularSourcesAreRefusedUnread)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.path() + QStringLiteral("/fifo");
    ASSERT_TRUE(MakeFifo(fifo));
    // Links are followed, so their targets' types count.
    const QString linkToFifo = dir.path() + QStringLiteral("/fifo-link");
    const QString linkToDevice = dir.path() + QStringLiteral("/device-link");
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), linkToDevice));
    const struct {
        const char* name;
        QString source;
    } cases[] = {{"fifo", fifo},
                 {"device", QStringLiteral("/dev/null")},
                 {"link to a fifo", linkToFifo},
                 {"link to a device", linkToDevice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.path() + QStringLiteral("/copy-") + QString::fromLatin1(c.name).replace(u' ', u'-');
        FifoRelease release(fifo);
        const CopyResult result = CopyFileSafely(c.source, target);
        EXPECT_TRUE(release.Finished()) << "the copy waited on the FIFO";
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.notRegular);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

} // namespace

// A registered file that is a FIFO fails its copy with a finding, and the
// other copies are made.
TEST_F(ExportRun, AFifoAsARegisteredFileIsAFailedCopy)
{
    const QString good = project->AddFile(QStringLiteral("OTHRS/ORG/ok.pdf"), 4);
    const QString fifo = project->folder + QStringLiteral("/OTHRS/ORG/pipe.pdf");
    ASSERT_TRUE(MakeFifo(fifo));
    writers.scripts["CExportXMLOTHRS_03"].files = {{QStringLiteral("/OTHRS/ORG001/O1.PDF"), fifo, 5, 0},
                                                   {QStringLiteral("/OTHRS/ORG001/O2.PDF"), good, 4, 0}};
    CExportXML x;
    configure(x);
    FifoRelease release(fifo);
    const bool ok = x.ExportXML();
    EXPECT_TRUE(release.Finished()) << "the export waited on the FIFO";
    EXPECT_FALSE(ok);
    EXPECT_EQ(Lines(messages(x)), Lines({QStringLiteral("ファイル%1/OTHRS/ORG001/O1.PDFのコピーに失敗しました。").arg(save)}));
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/OTHRS/ORG001/O1.PDF")));
    EXPECT_TRUE(QFile::exists(save + QStringLiteral("/OTHRS/ORG001/O2.PDF")));
}

} // namespace ob::test
