// The record collections of the report, the reading of serial numbers and the
// name and kind rules of the record-file checkers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "check/checkers/CCheckXMLMEET.h"
#include "check/checkers/CCheckXMLOTHRS_02.h"
#include "check/checkers/CCheckXMLOTHRS_03.h"
#include "check/records/CMeetInfo2.h"
#include "check/records/COthrsInfo.h"
#include "rules/mdlXMLFileName.h"

using namespace ob;

TEST(RecordRulesTest, SerialTextsReadAsTheirLeadingNumberHalvesToEven)
{
    // Halves go to the even neighbour, 2.5 to 2 but 3.5 to 4. Text after the number is dropped,
    // blanks around it do no harm, and a text with no number, an empty one or one too large for
    // int gives 0.
    const struct {
        const char* text;
        int serial;
    } cases[] = {{"3", 3},   {"03", 3}, {"007", 7}, {"2.5", 2}, {"3.5", 4},     {"12abc", 12},
                 {"abc", 0}, {"", 0},   {"-4", -4}, {" 5 ", 5}, {"99999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CCheckXMLRecordFile::SerialOf(QString::fromUtf8(c.text)), c.serial) << c.text;
}

TEST(RecordRulesTest, NameRulesOfOriginalFilesAndSubFolders)
{
    using namespace mdlXMLFileName;
    // The refused rows mark the borders: M001 is a digit short, PLN is not PLA, FCL1 has one
    // character where two are needed (A1 will do), FCL01_01 lacks an extension, and full-width
    // digits do not count as digits in a subfolder name. IsSubFolderName fits the table's plain
    // function pointer only while it is static.
    const struct {
        bool (*rule)(const QString&);
        const char* name;
        bool ok;
    } cases[] = {
        {IsMeetFileName, "M0001_A1.PDF", true},    {IsMeetFileName, "M001_A1.PDF", false},
        {IsPlanFileName, "PLA01_A1.PDF", true},    {IsPlanFileName, "PLN01_A1.PDF", false},
        {IsFacilityFileName, "FCL01_A1.PDF", true}, {IsFacilityFileName, "FCLA1_01.DOC", true},
        {IsFacilityFileName, "FCL1_01.PDF", false}, {IsFacilityFileName, "PRG01_01.PDF", false},
        {IsFacilityFileName, "FCL01_01", false},    {IsPrgFileName, "PRG01_01.PDF", true},
        {IsPrgFileName, "PRGA1_B2.DOC", true},      {IsChkFileName, "CHK01_01.PDF", true},
        {IsChkFileName, "PRG01_01.PDF", false},     {IsPrgFileName, "PRG01-01.PDF", false},
        {CCheckXMLOTHRS_03::IsSubFolderName, "ORG001", true},
        {CCheckXMLOTHRS_03::IsSubFolderName, "ORG01", false},
        {CCheckXMLOTHRS_03::IsSubFolderName, "ORG0001", false},
        {CCheckXMLOTHRS_03::IsSubFolderName, "DOC001", false},
        {CCheckXMLOTHRS_03::IsSubFolderName, "org001", false},
        {CCheckXMLOTHRS_03::IsSubFolderName, "ORG００１", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule(QString::fromUtf8(c.name)), c.ok) << c.name;
}

TEST(RecordRulesTest, MeetingKindsAndDocumentKinds)
{
    for (const char* kind : {"指示", "承諾", "協議", "提出", "提示", "報告", "通知"})
        EXPECT_TRUE(CCheckXMLMEET::IsMeetKind(QString::fromUtf8(kind))) << kind;
    // The whole text must match: a longer word that starts with a kind, or a leading blank, is
    // enough to fail.
    for (const char* kind : {"指示書", "", " 指示"})
        EXPECT_FALSE(CCheckXMLMEET::IsMeetKind(QString::fromUtf8(kind))) << kind;
    EXPECT_TRUE(CCheckXMLOTHRS_02::IsDataKind(QString::fromUtf8("工事履行報告書")));
    EXPECT_TRUE(CCheckXMLOTHRS_02::IsDataKind(QString::fromUtf8("段階確認書")));
    EXPECT_FALSE(CCheckXMLOTHRS_02::IsDataKind(QString::fromUtf8("その他")));
}

TEST(RecordRulesTest, RecordsAreKeyedKAndTheirNumberAndNeverThrow)
{
    CMeetInfo2s meets;
    const auto nine = meets.Add(9);
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->Key, "K9");
    EXPECT_EQ(nine->MeetID, 9);
    EXPECT_EQ(meets.Add(9), nullptr); // a number already kept
    meets.Add(2);
    EXPECT_EQ(meets.Count(), 2);
    EXPECT_EQ(meets.Item(QStringLiteral("K9")), nine);
    EXPECT_EQ(meets.Item(2)->MeetID, 2);
    EXPECT_EQ(meets.Item(QStringLiteral("K3")), nullptr);
    EXPECT_EQ(meets.Item(5), nullptr);
    meets.Remove(QStringLiteral("K3"));
    // No record is numbered 1, so the count falling to one shows that an int given to Remove is a
    // place in the collection, not a record number; removing the absent key K3 just before is no
    // error.
    meets.Remove(1);
    EXPECT_EQ(meets.Count(), 1);
    meets.Clear();
    EXPECT_EQ(meets.Count(), 0);

    CSubFolderInfos folders;
    const auto folder = folders.Add(12);
    EXPECT_EQ(folder->Key, "K12");
    EXPECT_EQ(folder->OthrsInfo->Add(3)->OthrsID, 3);
}

TEST(RecordRulesTest, OriginalFileListIsStrict)
{
    // Where the record collection above answers a repeated number or an absent key with null, this
    // one throws: invalid_argument for a repeated key, out_of_range for an absent key or place. A
    // file added without a key still counts.
    COrgFileInfo2s files;
    files.Add(QStringLiteral("1"))->FileName = QStringLiteral("A.PDF");
    files.Add(); // without key
    EXPECT_EQ(files.Count(), 2);
    EXPECT_EQ(files.Item(QStringLiteral("1"))->FileName, "A.PDF");
    EXPECT_THROW(files.Add(QStringLiteral("1")), std::invalid_argument);
    EXPECT_THROW(files.Item(QStringLiteral("2")), std::out_of_range);
    EXPECT_THROW(files.Remove(5), std::out_of_range);
}
