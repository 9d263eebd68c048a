// The installed SXF checker components: created by their identifiers from the
// library folder, and reached by the content check of a drawing file.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ComponentFactory.h"
#include "check/CheckPoint.h"
#include "check/files/CCheckFile.h"
#include "check/files/ISxfLayerChecker.h"
#include "check/records/DrawingRecords.h"
#include "check/testing/GoldenFindings.h"
#include "check/testing/TestDrawings.h"
#include "TreePath.h"

using namespace ob;

namespace {

QString fixture(const char* name) { return ob::test::TreePath(OB_SXF_FIXTURES "/") + QLatin1String(name); }

} // namespace

TEST(SxfComponent, BothIdentifiersMakeAChecker)
{
    for (const char* id : {kSxfCheckerCivil, kSxfCheckerElectric}) {
        EXPECT_FALSE(ComponentLibraryPath(QLatin1String(id)).isEmpty()) << id;
        EXPECT_TRUE(CreateObjectAs<ISxfLayerChecker>(QLatin1String(id))) << id;
    }
    EXPECT_FALSE(CreateObjectFromLibrary(QStringLiteral("libobsxfchk.so"), QStringLiteral("Other")));
}

// The electrical checker knows the cable object, the civil one does not; the
// drawing's new layers reach the component; an unreadable drawing fails.
TEST(SxfComponent, TheContentCheckUsesTheCheckerOfTheDrawingStandard)
{
    struct Case {
        int code;
        const char* file;
        const char* added;
        int result;
        const char* errLayer;
        const char* discuss;
    };
    const Case cases[] = {
        {5, "mixed.sfc", nullptr, CCheckFile::Examined, "「D-CBL-LINE」「D-OTRS-TXT1」", ""},
        {2, "mixed.sfc", "D-CBL-LINE", CCheckFile::Examined, "「D-OTRS-TXT1」", ""},
        {6, "mixed.sfc", nullptr, CCheckFile::Examined, "", "「D-OTRS-TXT1」"},
        {3, "standard.p21", nullptr, CCheckFile::Examined, "", ""},
        {5, "truncated.p21", nullptr, CCheckFile::Failed, "", ""},
    };
    for (const Case& c : cases) {
        CCheckFile f;
        f.FilePath = fixture(c.file);
        f.StandardTypeDrawing = c.code;
        if (c.added) {
            f.AddLayers = std::make_shared<CLayers>();
            f.AddLayers->Add(1)->AddLayerName = QString::fromLatin1(c.added);
        }
        EXPECT_EQ(f.CheckFile(), c.result) << c.file << " " << c.code;
        EXPECT_EQ(f.ErrLayer(), QString::fromUtf8(c.errLayer)) << c.file << " " << c.code;
        EXPECT_EQ(f.DisscussLayer(), QString::fromUtf8(c.discuss)) << c.file << " " << c.code;
        EXPECT_EQ(f.ReturnMsg().isEmpty(), c.result != CCheckFile::Examined || QLatin1String(c.file) != "mixed.sfc");
    }
}

// A drawing of tens of megabytes takes a while to read. Cancel pressed while
// it is read, and Yes at the question, stop the installed checker inside its
// read: the file is reported as stopped, with none of what was read of it,
// not as a clean drawing and not as a faulty one.
TEST(SxfComponent, YesAtTheCancelQuestionStopsTheReadOfAHugeDrawing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("D0PL001Z.P21"));
    ASSERT_TRUE(testdrawings::WriteLongDrawing(path, 64));
    golden::ScriptedCheckOwner owner;
    owner.canceled = true; // pressed: the first question the read meets is answered Yes
    owner.cancelAnswers = {true};
    CheckPoint points(&owner);
    CCheckFile f;
    f.FilePath = path;
    f.StandardTypeDrawing = 5;
    f.Points = &points;
    EXPECT_EQ(f.CheckFile(), CCheckFile::Stopped);
    EXPECT_EQ(owner.questions, 1);
    EXPECT_TRUE(owner.Stopped());
    EXPECT_EQ(f.ErrLayer(), QString());
    EXPECT_EQ(f.ReturnMsg(), QString());
    EXPECT_EQ(f.FailureMsg(), QString());
}
