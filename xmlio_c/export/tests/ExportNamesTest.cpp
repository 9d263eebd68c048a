/*
 * Pins the fixed tables that turn an export code into file names, DTDs, stylesheets and writer
 * classes. Plain value lookups are compared row by row or one by one, then the predicates that say
 * which codes may be exported are swept over a range of codes. The lookups and the predicates are
 * separate: a code can have names and still be refused for export. The last test checks the form
 * of the product constants, not their text.
 */
#include <gtest/gtest.h>

#include "mdlExportNames.h"
#include "mdlWriterFactory.h"

using namespace ob;

TEST(ExportNames, IndexCodesPickFilesAndWriters)
{
    struct Row {
        int code;
        const char* file;
        const char* dtd;
        const char* xsl;
        const char* indexClass;
        const char* facilityClass;
        const char* facilityDtd;
        const char* meetClass;
    };
    // Code 5 has a full row although the sweep further down expects it not to be exportable as an
    // index code. Codes 1 and 2 share everything but the DTD.
    const Row rows[] = {
        {1, "INDEX_C.XML", "INDE_C02.DTD", "", "CExportXMLINDEX_C02", "CExportXMLFACILITY_02", "FCL01.DTD", "CExportXMLMEET_02"},
        {2, "INDEX_C.XML", "INDE_C01.DTD", "", "CExportXMLINDEX_C02", "CExportXMLFACILITY_02", "FCL01.DTD", "CExportXMLMEET_02"},
        {6, "INDEX_C.XML", "INDE_C03.DTD", "INDE_C03.XSL", "CExportXMLINDEX_C03", "CExportXMLFACILITY_02", "FCL01.DTD", "CExportXMLMEET_03"},
        {7, "INDEX_EC.XML", "IND_EC03.DTD", "INDEX_EC.XSL", "CExportXMLINDEX_C03", "CExportXMLFACILITY_03", "FCL03.DTD", "CExportXMLMEET_03"},
        {5, "INDEX_C.XML", "INDE_C02.DTD", "", "CExportXMLINDEX_C03", "CExportXMLFACILITY_02", "FCL01.DTD", "CExportXMLMEET_03"},
    };
    for (const Row& r : rows) {
        // All rows fail on the same source lines, so the trace is what tells which code broke.
        SCOPED_TRACE(r.code);
        EXPECT_EQ(IndexFileName(r.code), QString::fromLatin1(r.file));
        EXPECT_EQ(IndexDTDName(r.code), QString::fromLatin1(r.dtd));
        EXPECT_EQ(IndexXSLName(r.code), QString::fromLatin1(r.xsl));
        // For the index the sheet is read and delivered under one name, hence the same expected
        // column twice; drawings below differ.
        EXPECT_EQ(IndexXSLSource(r.code), QString::fromLatin1(r.xsl));
        EXPECT_EQ(IndexWriterClass(r.code), QString::fromLatin1(r.indexClass));
        EXPECT_EQ(FacilityWriterClass(r.code), QString::fromLatin1(r.facilityClass));
        EXPECT_EQ(FacilityDTDName(r.code), QString::fromLatin1(r.facilityDtd));
        EXPECT_EQ(MeetWriterClass(r.code), QString::fromLatin1(r.meetClass));
    }
    EXPECT_EQ(MeetXSLName(6), "MEET_03.XSL");
    EXPECT_EQ(MeetXSLName(7), "MEET.XSL");
    EXPECT_EQ(PlanDTDName(7), "PLAN03.DTD");
    EXPECT_EQ(OthrsDTDName(2), "OTHRS02.DTD");
    EXPECT_EQ(OthrsXSLSource(6), "OTHRS_03.XSL");
    EXPECT_EQ(FacilityXSLName(7), "FACILITY.XSL");
    EXPECT_EQ(FacilityXSLName(2), "");
    EXPECT_TRUE(HasFacilityFile(2));
    EXPECT_TRUE(HasFacilityFile(7));
    // Code 6 has a facility class and DTD in the table above, yet no facility file, so a non-empty
    // name must not be taken as a sign that the file is wanted.
    EXPECT_FALSE(HasFacilityFile(6));
}

TEST(ExportNames, DrawingAndPhotoSheetsComeFromTheirSources)
{
    EXPECT_EQ(DrawingDTDName(5), "DRAW03.DTD");
    EXPECT_EQ(DrawingDTDName(6), "DRAW_E03.DTD");
    EXPECT_EQ(DrawingDTDName(2), "DRAW02.DTD");
    EXPECT_EQ(DrawingSXSLSource(6), "DRAWS03E.XSL");
    // Source and deliverable names differ here: code 6 reads DRAWS03E.XSL but delivers it as
    // DRAW03.XSL.
    EXPECT_EQ(DrawingSXSLName(6), "DRAW03.XSL");
    EXPECT_EQ(DrawingFXSLSource(5), "DRAWF03.XSL");
    EXPECT_EQ(DrawingFXSLSource(6), "DRAWF03E.XSL");
    EXPECT_EQ(DrawingFXSLName(3), "");
    // The flag changes only which sheet is read; the delivered name below takes no flag and stays
    // PHOTO03.XSL.
    EXPECT_EQ(PhotoXSLSource(5, true), "PHOTO03J.XSL");
    EXPECT_EQ(PhotoXSLSource(5, false), "PHOTO03.XSL");
    EXPECT_EQ(PhotoXSLName(5), "PHOTO03.XSL");
    EXPECT_EQ(PhotoXSLSource(3, true), "");
    EXPECT_EQ(PhotoDTDName(4), "PHOTO02.DTD");
    EXPECT_EQ(DrawingWriterClass(3), "CExportXMLDRAWING_02");
    // Drawings change class between codes 3 and 4, while photos at code 4 still use the 02 class.
    EXPECT_EQ(DrawingWriterClass(4), "CExportXMLDRAWING_03");
    EXPECT_EQ(PhotoWriterClass(4), "CExportXMLPHOTO_02");
    EXPECT_EQ(PhotoWriterClass(0), "CExportXMLPHOTO_03");
    EXPECT_EQ(UpperStandardNameFor(7), "電通200406-01");
    EXPECT_EQ(UpperStandardNameFor(5), "");
}

TEST(ExportNames, OnlyCodesWithAWriterHeaderAreExportable)
{
    // Starts below zero and runs past the highest accepted code, so both ends are covered. Drawing
    // code 4 is refused even though a writer class name exists for it.
    for (int code = -1; code <= 9; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(IsExportableIndexCode(code), code == 1 || code == 2 || code == 6 || code == 7);
        EXPECT_EQ(IsExportableDrawingCode(code), (code >= 1 && code <= 3) || code == 5 || code == 6);
        EXPECT_EQ(IsExportablePhotoCode(code), code >= 1 && code <= 5);
    }
}

#include "ProductInfo.h"

TEST(ExportNames, ProductInformationIsOneLineEach)
{
    for (const QString& text : {ProductInfo::kSoftwareName, ProductInfo::kVersion, ProductInfo::kMakerName,
                                ProductInfo::kMakerContact, ProductInfo::kComponentRevision}) {
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    }
    // toInt sets this to true only when the whole text parses as an int, so a revision such as
    // "12a" would fail.
    bool number = false;
    ProductInfo::kComponentRevision.toInt(&number);
    EXPECT_TRUE(number);
}
