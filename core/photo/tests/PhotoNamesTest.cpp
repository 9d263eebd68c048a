// Photo and drawing file names and photo identifiers of an import run.
#include "PhotoDbFixture.h"

#include <QFile>

#include <cerrno>

#include "FolderListing.h"

#include "photo/PhotoNames.h"

using namespace ob;
using namespace ob::PhotoNames;

namespace {

void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(PhotoNames, PhotoNameTakesSevenDigitsOfTheNumberAndTheExtensionRead)
{
    struct Case {
        const char* number;
        const char* nameRead;
        const char* expected;
    } cases[] = {
        {"12", "IMG0001.JPG", "P0000012.JPG"},
        {"12", "IMG0001", "P0000012.IMG0001"},        // no dot: the whole name is the extension
        {"12345678", "IMG0001.JPG", "P2345678.JPG"},  // only the last seven digits
        {"1234567", "a.jpg", "P1234567.jpg"},         // the extension keeps its case
        {"12", "a.b.tiff", "P0000012.tiff"},          // after the last dot
        {"12", "IMG0001.", "P0000012"},               // empty extension: no dot either
        {"12", "", "P0000012"},
        {"0", "x.JPG", "P0000000.JPG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoFileName(QString::fromUtf8(c.number), QString::fromUtf8(c.nameRead)), QString::fromUtf8(c.expected))
            << c.number << " " << c.nameRead;
    EXPECT_EQ(PhotoFileName(41, QStringLiteral("b.JPG")), QStringLiteral("P0000041.JPG"));
    EXPECT_EQ(DrawingFileName(3, QStringLiteral("plan.PDF")), QStringLiteral("D0000003.PDF"));
    EXPECT_EQ(DrawingFileName(3, QString()), QStringLiteral("D0000003"));
}

TEST(PhotoNames, SerialNumberIsTheTextAsA32BitIntegerAndItsDecimalText)
{
    struct Case {
        const char* text;
        qint32 picid;
        const char* serialNo;
    } cases[] = {
        {"12", 12, "12"},
        {"0012", 12, "12"},
        {"12345678", 12345678, "12345678"},
        {"abc", 0, "0"},              // no number: 0, and its text
        {"99999999999", 0, "0"},      // beyond 32 bits
        {"", 0, ""},                  // none read: nothing
    };
    for (const Case& c : cases) {
        const SerialNumber s = ReadSerialNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(s.picid, c.picid) << c.text;
        EXPECT_EQ(s.serialNo, QString::fromUtf8(c.serialNo)) << c.text;
    }
}

TEST(DrawingFileNamer, NumbersTheRunsDrawingsAndSkipsNamesAlreadyTaken)
{
    QTemporaryDir tmp;
    const QString dra = tmp.path() + QStringLiteral("/PHOTO/DRA");
    const QString staging = tmp.path() + QStringLiteral("/staging");
    QDir().mkpath(dra);
    QDir().mkpath(staging);
    Touch(dra + QStringLiteral("/D0000001.JPG"));
    Touch(dra + QStringLiteral("/D0000002.PDF"));       // another extension does not block .JPG
    Touch(staging + QStringLiteral("/d0000003.jpg"));   // names compare without case

    DrawingFileNamer namer({dra, staging}, {QStringLiteral("D0000004.JPG")});
    EXPECT_EQ(namer.Next(QStringLiteral("a.JPG")), QStringLiteral("D0000002.JPG"));
    EXPECT_EQ(namer.Next(QStringLiteral("b.JPG")), QStringLiteral("D0000005.JPG"));
    EXPECT_EQ(namer.Next(QStringLiteral("c.PDF")), QStringLiteral("D0000006.PDF"));
    EXPECT_EQ(namer.Next(QString()), QStringLiteral("D0000007"));
    EXPECT_EQ(namer.Counter(), 7);

    // A fresh run starts at 1 again; with nothing taken the third drawing is 3.
    DrawingFileNamer fresh({tmp.path() + QStringLiteral("/missing")});
    fresh.Next(QStringLiteral("x.JPG"));
    fresh.Next(QStringLiteral("y.TIF"));
    EXPECT_EQ(fresh.Next(QStringLiteral("z.JPG")), QStringLiteral("D0000003.JPG"));
}

// A folder of the project that could not be listed holds names that are not
// known: both namers say so, whether the listing could not begin or broke off
// after the first name; a folder not yet made holds none.
TEST(TakenNames, AFolderThatCouldNotBeListedIsToldNeverTakenForEmpty)
{
    QTemporaryDir tmp;
    const QString pic = tmp.path() + QStringLiteral("/PHOTO/PIC");
    QDir().mkpath(pic);
    Touch(pic + QStringLiteral("/P0000001.JPG"));
    Touch(pic + QStringLiteral("/P0000002.JPG"));
    const struct {
        const char* name;
        ListingStep step;
        int nth;
        int error;
        const char* told;
    } cases[] = {
        {"no descriptor left", ListingStep::Open, 1, EMFILE, "同時に開いているファイルが多すぎます。"},
        {"a folder the user may not read", ListingStep::Open, 1, EACCES, "アクセスが拒否されました。"},
        {"the listing broken off after one name", ListingStep::Read, 2, EIO, "読み書き中に入出力エラーが発生しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int seen = 0;
        SetListingSeam([&](ListingStep step, const QString& folder) {
            return folder == pic && step == c.step && ++seen == c.nth ? c.error : 0;
        });
        const QString told = QStringLiteral("フォルダ '%1' の中を読めませんでした。").arg(pic) + QString::fromUtf8(c.told);
        EXPECT_EQ(PhotoFileNamer({pic}).Unlisted(), told);
        seen = 0;
        EXPECT_EQ(DrawingFileNamer({tmp.path() + QStringLiteral("/missing"), pic}).Unlisted(), told);
        SetListingSeam({});
    }
    EXPECT_EQ(PhotoFileNamer({pic, tmp.path() + QStringLiteral("/missing")}).Unlisted(), QString());
}

// A photo's base is counted on from its number up to P9999999 and no
// further: never round to P0000000 and the names below.
TEST(PhotoFileNamer, TheBaseOfAPhotoEndsAtP9999999)
{
    const struct {
        qint32 number;
        QStringList inUse;
        const char* expected;
    } cases[] = {
        {9999998, {QStringLiteral("P9999998.TIF")}, "P9999999"},
        {9999999, {}, "P9999999"},
        {9999999, {QStringLiteral("P9999999.jpg")}, ""},
        {9999999, {QStringLiteral("P9999999.TIF")}, ""},
        {10000000, {}, ""},
        {0, {}, "P0000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const PhotoFileNamer namer({}, c.inUse);
        EXPECT_EQ(namer.NextBase(c.number, {QStringLiteral("JPG"), QStringLiteral("TIF")}), QString::fromUtf8(c.expected));
    }
}

class PhotoIdentityTest : public ob::test::PhotoDbTest {};

TEST_F(PhotoIdentityTest, AddedPhotosFollowTheLargestIdentifier)
{
    EXPECT_EQ(NewPhotoIdentity(db).picid, 1);
    db.exec(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo) VALUES (40, '40'), (7, '7')"));
    const SerialNumber first = NewPhotoIdentity(db);
    EXPECT_EQ(first.picid, 41);
    EXPECT_EQ(first.serialNo, QStringLiteral("41"));
    EXPECT_EQ(PhotoFileName(first.serialNo, QStringLiteral("IMG0001.JPG")), QStringLiteral("P0000041.JPG"));
    db.exec(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo) VALUES (41, '41')"));
    EXPECT_EQ(NewPhotoIdentity(db).picid, 42);
}

TEST_F(PhotoIdentityTest, DrawingRowsReserveTheirNames)
{
    db.exec(QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName) VALUES (1, 1, 'D0000001.JPG'), (2, 1, '')"));
    const QStringList inUse = DrawingNamesInUse(db);
    EXPECT_EQ(inUse, QStringList{QStringLiteral("D0000001.JPG")});
    // The row's file is missing from PHOTO/DRA: its name is still not given again.
    DrawingFileNamer namer({Folder(QStringLiteral("PHOTO/DRA"))}, inUse);
    EXPECT_EQ(namer.Next(QStringLiteral("a.JPG")), QStringLiteral("D0000002.JPG"));
}

} // namespace
