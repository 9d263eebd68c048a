// Photo records packed while the file pass runs come back with every text the
// result window lists, across the blocks they are packed in.
#include <gtest/gtest.h>

#include "checkers/ParkedPhotoRecords.h"

using namespace ob;
using namespace ob::verify;

TEST(ParkedPhotoRecordsTest, RecordsComeBackWholeAcrossBlocks)
{
    ParkedPhotoRecords parked;
    // 40,000 records of some 60 bytes fill several blocks; the 20,000th has a
    // title larger than a block.
    const QString huge(600 * 1024, QChar(u'写'));
    for (int n = 1; n <= 40000; ++n) {
        if (n == 7)
            continue; // a photo with findings stays whole elsewhere
        CPicInfo2 r;
        r.picid = n;
        r.SerialNo = QString::number(n);
        r.PicFileName = QStringLiteral("P%1.JPG").arg(n, 7, 10, QLatin1Char('0'));
        r.Folder2 = QStringLiteral("施工状況写真");
        r.PicFileTitle = n == 20000 ? huge : QStringLiteral("掘削状況");
        r.ContractorNote = n == 40000 ? QStringLiteral("最後") : QString();
        r.OldFilmNo = QStringLiteral("not listed");
        parked.Park(r);
    }
    EXPECT_FALSE(parked.Has(7));
    EXPECT_EQ(parked.Restore(7), nullptr);
    EXPECT_EQ(parked.Restore(40001), nullptr);
    struct Row {
        int id;
        const char* serial;
        const char* file;
        qsizetype titleLength;
        const char* note;
    };
    const Row rows[] = {{1, "1", "P0000001.JPG", 4, ""},
                        {19999, "19999", "P0019999.JPG", 4, ""},
                        {20000, "20000", "P0020000.JPG", 600 * 1024, ""},
                        {20001, "20001", "P0020001.JPG", 4, ""},
                        {40000, "40000", "P0040000.JPG", 4, "最後"}};
    for (const Row& row : rows) {
        const std::shared_ptr<CPicInfo2> r = parked.Restore(row.id);
        ASSERT_NE(r, nullptr) << row.id;
        EXPECT_EQ(r->picid, row.id);
        EXPECT_EQ(r->Key, QString::number(row.id) + u'K');
        EXPECT_EQ(r->SerialNo, QString::fromUtf8(row.serial));
        EXPECT_EQ(r->PicFileName, QString::fromUtf8(row.file));
        EXPECT_EQ(r->Folder2, QStringLiteral("施工状況写真"));
        EXPECT_EQ(r->PicFileTitle.size(), row.titleLength) << row.id;
        EXPECT_EQ(r->ContractorNote, QString::fromUtf8(row.note));
        EXPECT_TRUE(r->OldFilmNo.isEmpty()); // only what the window lists is kept
    }
    parked.Clear();
    EXPECT_FALSE(parked.Has(1));
}
