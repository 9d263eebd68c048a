/*
 * Checks the helpers that turn record and file numbers into short delivery names, without a
 * database or files on disk. The number parts are tested first, then the names built from a
 * prefix, a number part, an index and the upper-cased extension. An empty string is the result for
 * whatever cannot be named.
 */
#include <gtest/gtest.h>

#include "mdlOrgFileName.h"

using namespace ob::records;

TEST(OrgFileName, NumberParts)
{
    struct Case {
        qint64 n;
        const char* two;
        const char* four;
    };
    // Past the plain digits a letter replaces the leading ones. For two characters 123 splits into
    // 12 and 3, and 12 - 10 = 2 gives C, hence C3; the range ends at 359. For four characters
    // 10234 splits into 10 and 234, hence A234, ending at 35999.
    const Case cases[] = {
        {0, "00", "0000"},      {7, "07", "0007"},      {99, "99", "0099"},     {100, "A0", "0100"},
        {109, "A9", "0109"},    {110, "B0", "0110"},    {123, "C3", "0123"},    {359, "Z9", "0359"},
        {360, "", "0360"},      {9999, "", "9999"},     {10000, "", "A000"},    {10234, "", "A234"},
        {10999, "", "A999"},    {11000, "", "B000"},    {35999, "", "Z999"},    {36000, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TwoCharPart(c.n), QString::fromLatin1(c.two)) << c.n;
        EXPECT_EQ(FourCharPart(c.n), QString::fromLatin1(c.four)) << c.n;
    }
}

TEST(OrgFileName, OutputNames)
{
    struct Case {
        const char* prefix;
        qint64 number;
        int width;
        qint64 index;
        const char16_t* file;
        const char* expected;
    };
    // The width applies to the record number only; the index has two characters, so 105 becomes A5
    // and 360 empties the whole name. Of the stored name only the text after the last dot is used,
    // so Japanese stems do no harm.
    const Case cases[] = {
        {"M", 12, 4, 2, u"議事録.doc", "M0012_02.DOC"},
        {"M", 10234, 4, 3, u"図面.pdf", "MA234_03.PDF"},
        {"M", 35999, 4, 1, u"a.pdf", "MZ999_01.PDF"},
        {"M", 36000, 4, 1, u"a.pdf", ""},
        {"M", 1, 4, 105, u"a.pdf", "M0001_A5.PDF"},
        {"M", 1, 4, 360, u"a.pdf", ""},
        {"PLA", 7, 2, 1, u"計画書.xls", "PLA07_01.XLS"},
        {"PLA", 123, 2, 1, u"a.Doc", "PLAC3_01.DOC"},
        {"PLA", 359, 2, 1, u"a.doc", "PLAZ9_01.DOC"},
        {"PLA", 360, 2, 1, u"a.doc", ""},
        {"FCL", 123, 2, 2, u"図面.pdf", "FCLC3_02.PDF"},
        {"CHK", 3, 2, 2, u"確認.pdf", "CHK03_02.PDF"},
        {"ORG", 1, 2, 2, u"報告.doc", "ORG01_02.DOC"},
        {"", 1, 2, 1, u"a.doc", ""},                     // a type without prefix gets no name
        {"M", 12, 4, 1, u"README", "M0012_01"},          // no dot: no extension
        {"M", 12, 4, 1, u"trailing.", "M0012_01"},       // ends in a dot: no extension
        {"M", 12, 4, 1, u"archive.tar.gz", "M0012_01.GZ"},
        {"M", 12, 4, 1, u".hidden", "M0012_01.HIDDEN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeOrgFileOutputName(QString::fromLatin1(c.prefix), c.number, c.width, c.index,
                                        QString::fromUtf16(c.file)),
                  QString::fromLatin1(c.expected))
            << c.prefix << c.number << "_" << c.index;
}

TEST(OrgFileName, SpecNames)
{
    EXPECT_EQ(MakeSpecFileName(1, QStringLiteral("a.pdf")), QStringLiteral("SPEC01.PDF"));
    EXPECT_EQ(MakeSpecFileName(2, QStringLiteral("b.Doc")), QStringLiteral("SPEC02.DOC"));
    EXPECT_EQ(MakeSpecFileName(3, QStringLiteral("c")), QStringLiteral("SPEC03"));
    EXPECT_EQ(MakeSpecFileName(100, QStringLiteral("x.pdf")), QStringLiteral("SPECA0.PDF"));
    EXPECT_EQ(MakeSpecFileName(110, QStringLiteral("x.pdf")), QStringLiteral("SPECB0.PDF"));
    EXPECT_EQ(MakeSpecFileName(359, QStringLiteral("x.pdf")), QStringLiteral("SPECZ9.PDF"));
    // QString compares null and empty strings as equal, so this accepts either.
    EXPECT_EQ(MakeSpecFileName(360, QStringLiteral("x.pdf")), QString());
}

TEST(OrgFileName, LeadingNumber)
{
    EXPECT_EQ(LeadingNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(LeadingNumber(QStringLiteral("  12abc")), 12);
    EXPECT_EQ(LeadingNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(LeadingNumber(QString()), 0);
    EXPECT_EQ(LeadingNumber(QStringLiteral("-5")), -5);
    // The digits exceed 64 bits; the result must land above 35999, the last number with a
    // four-character part, and not wrap to a usable one.
    EXPECT_GT(LeadingNumber(QStringLiteral("99999999999999999999999")), 35999);
}
