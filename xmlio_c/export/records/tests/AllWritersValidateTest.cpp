/*
 * Runs the record writers on one well-filled project and validates the XML they return against the
 * DTD of their edition. FillEverything inserts the rows, the case table pairs a writer with a
 * guideline code and the expected DTD, and the test goes through the table once without and once
 * with the data check. Cases of one pass share the project, so a change one writer stores is seen
 * by the ones after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CExportXMLDRAWING_02.h"
#include "CExportXMLDRAWING_03.h"
#include "CExportXMLFACILITY_02.h"
#include "CExportXMLFACILITY_03.h"
#include "CExportXMLMEET_02.h"
#include "CExportXMLMEET_03.h"
#include "CExportXMLOTHRS_02.h"
#include "CExportXMLOTHRS_03.h"
#include "CExportXMLPLAN_02.h"
#include "CExportXMLPLAN_03.h"
#include "RecordTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

// A project with something in every category, including values the
// serialiser must escape and fields left empty.
void FillEverything(Project& p)
{
    // The two drawing tables have these columns in common, so one set of statements fills both.
    for (const char* t : {"tDRAWING_S", "tDRAWING_F"}) {
        const QString table = QString::fromLatin1(t);
        p.exec(QStringLiteral("INSERT INTO %1 (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, TargetKosyu,"
                              " AddedZumenTypeMark, PlaceFW, DatumFY, compnote, vno) VALUES"
                              " (1, '1', 'A & <B>', 'a.p21', 'D0GN001Z.P21', '', 'ZZ', '1.0', '2.0', '\"注\"', 1),"
                              " (2, '2', 'C', 'c.sfc', 'D0GN002Z.SFC', '7', '', '', '', '', 2)").arg(table));
        // The layer goes to drawing 2 and the coordinate below, with only Y filled, to drawing 1.
        p.exec(QStringLiteral("INSERT INTO %1_LAYER (LayerID, LinkID, LayerName, LayerNote, vno) VALUES (1, 2, 'L', '', 1)").arg(table));
        p.exec(QStringLiteral("INSERT INTO %1_COORDINATEXY (CoordinateXYID, LinkID, ZoneNo, X, Y, vno) VALUES (1, 1, '', '', '3', 1)").arg(table));
    }
    // Serial number 10000 is the first that FourCharPart writes with a letter, as A000. No photo
    // row is inserted for PhotoLinkID 1, while DrawLinkID 1 is met by the next insert.
    p.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meetname, issuedate, UpperSerialNo, LowerSerialNo, DrawLinkID, PhotoLinkID, vno)"
                          " VALUES (1, '10000', '<会議>', '20040229', '1', '2', 1, 1, 1)"));
    p.exec(QStringLiteral("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, vno) VALUES (1, 1, 2, 2, 1)"));
    p.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 1, 'm.doc', 1)"));
    // The plan gets no original files, so its writers run with none registered.
    p.exec(QStringLiteral("INSERT INTO tPLAN (planid, serialno, planname, vno) VALUES (1, '1', 'P', 1)"));
    p.exec(QStringLiteral("INSERT INTO tFACILITY (facilityid, serialno, facilityname, vno) VALUES (1, '1', 'F', 1)"));
    p.exec(QStringLiteral("INSERT INTO tFACILITY_ORGFILES (id, facilityid, FileName, FileNameJP, vno) VALUES (1, 1, 'f.pdf', 'エフ', 1)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, 'ORG001', 1)"));
    // The type gives the CHK prefix in the older edition; SubFolderID 1 places the document in the
    // newer one.
    p.exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, storage, SubFolderID, vno) VALUES"
                          " (1, '1', 'O', '段階確認書', 'S', 1, 1)"));
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno) VALUES (1, 1, 'o.doc', 1)"));
    // LinkID 1 equals the file's id, the key BuildDocument uses when ReserveLinkID is below 1.
    p.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES_RESERVE (id, LinkID, Reserve, vno) VALUES (1, 1, 'r', 1)"));
}

// The make function builds a new writer for each run, so no counters carry over from one case to
// the next.
struct Case {
    const char* name;
    std::function<std::unique_ptr<CExportWriter>()> make;
    int code;
    const char* dtd;
    bool typeFinish;
};

// Returning the base pointer gives each instantiation the same signature, so it fits the make
// member of Case.
template <class T>
std::unique_ptr<CExportWriter> make()
{
    return std::make_unique<T>();
}

} // namespace

TEST(AllWriters, EveryEditionValidatesAgainstItsDtdInBothModes)
{
    // CExportXMLDRAWING_03 appears twice because codes 5 and 6 are expected to lead to different
    // DTDs.
    const Case cases[] = {
        {"DRAWINGS 02", make<CExportXMLDRAWING_02>, 2, "DRAW02.DTD", false},
        {"DRAWINGF 02", make<CExportXMLDRAWING_02>, 3, "DRAW02.DTD", true},
        {"DRAWINGS 03 civil", make<CExportXMLDRAWING_03>, 5, "DRAW03.DTD", false},
        {"DRAWINGF 03 telecom", make<CExportXMLDRAWING_03>, 6, "DRAW_E03.DTD", true},
        {"MEET 02", make<CExportXMLMEET_02>, 1, "MEET02.DTD", false},
        {"MEET 03", make<CExportXMLMEET_03>, 6, "MEET03.DTD", false},
        {"PLAN 02", make<CExportXMLPLAN_02>, 2, "PLAN02.DTD", false},
        {"PLAN 03", make<CExportXMLPLAN_03>, 7, "PLAN03.DTD", false},
        {"OTHRS 02", make<CExportXMLOTHRS_02>, 1, "OTHRS02.DTD", false},
        {"OTHRS 03", make<CExportXMLOTHRS_03>, 7, "OTHRS03.DTD", false},
        {"FACILITY 01", make<CExportXMLFACILITY_02>, 2, "FCL01.DTD", false},
        {"FACILITY 03", make<CExportXMLFACILITY_03>, 7, "FCL03.DTD", false},
    };
    for (const bool dataCheck : {false, true}) {
        Project p;
        FillEverything(p);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dataCheck ? " (data check)" : ""));
            auto writer = c.make();
            const QString out = RunWriter(*writer, p, c.code, dataCheck, true, c.typeFinish);
            // An empty result ends the test here, as there is nothing to validate; the EXPECT
            // checks below let the remaining cases run.
            ASSERT_FALSE(out.isEmpty());
            EXPECT_TRUE(writer->ExportXML());
            const auto validation = Validate(out, QString::fromLatin1(c.dtd));
            EXPECT_TRUE(validation.valid) << validation.errors.join(QLatin1Char('\n')).toStdString();
        }
    }
}
