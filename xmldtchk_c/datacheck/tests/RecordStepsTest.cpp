// The record-file steps of a check run with the real checkers: the facility
// file only for the telecommunication codes, and the records each step keeps
// for the report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "CCheckXML.h"
#include "Cp932.h"
#include "DataCheck.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "check/records/CFacilityInfo.h"
#include "check/records/CMeetInfo2.h"
#include "check/records/COthrsInfo.h"

using namespace ob;

namespace {

// Makes the parent folders, then stores the text in the encoding that the XML head declares.
void writeCp932(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Cp932::encode(text));
}

// Leaves the root element open; the caller adds the records and the closing tag. The root name
// fills both places of %1: for meetdata it gives the DOCTYPE name and the opening tag.
QString head(const char* root, const char* dtd, const char* version)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE %1 SYSTEM \"%2\">\r\n<%1 DTD_version=\"%3\">\r\n")
        .arg(QLatin1String(root), QLatin1String(dtd), QLatin1String(version));
}

// An index file of the code, a meeting-record file with serials 5 and 2, an
// other-documents file of the edition and a facility file without records.
void deliverable(const QString& root, int indexC)
{
    // Codes 6 and 7 take the 03 editions of the files below, codes 1 and 2 the older ones.
    const bool newer = indexC == 6 || indexC == 7;
    const char* indexDtd = indexC == 7 ? "IND_EC03.DTD" : indexC == 6 ? "INDE_C03.DTD" : indexC == 2 ? "INDE_C01.DTD" : "INDE_C02.DTD";
    writeCp932(root + (indexC == 7 ? "/INDEX_EC.XML" : "/INDEX_C.XML"),
               head("constdata", indexDtd, newer ? "03" : "02") + "</constdata>\r\n");
    QString meet = head("meetdata", newer ? "MEET03.DTD" : "MEET02.DTD", newer ? "03" : "02");
    // The serials run downwards so that a collection sorted by number could be told from one in
    // file order.
    for (const char* serial : {"5", "2"})
        meet += QStringLiteral("<打合せ簿情報><シリアル番号>%1</シリアル番号><打合せ簿種類>指示書</打合せ簿種類></打合せ簿情報>\r\n")
                    .arg(QLatin1String(serial));
    writeCp932(root + "/MEET/MEET.XML", meet + "</meetdata>\r\n");
    QString othrs = head("othrsdata", newer ? "OTHRS03.DTD" : "OTHRS02.DTD", newer ? "03" : "02");
    // The editions differ in shape, not just in version: the newer file lists subfolders, the
    // older one documents with serials. The test has to read them back as different record types.
    othrs += newer ? QStringLiteral("<サブフォルダ情報><その他サブフォルダ名>ORG001</その他サブフォルダ名></サブフォルダ情報>\r\n")
                   : QStringLiteral("<その他資料情報><シリアル番号>3</シリアル番号></その他資料情報>\r\n");
    writeCp932(root + "/OTHRS/OTHRS.XML", othrs + "</othrsdata>\r\n");
    // Written for every code, so that for 1 and 6 the lack of a facility finding shows the step
    // was left out, not that the file was absent.
    writeCp932(root + "/FACILITY/FACILITY.XML", head("facilitydata", newer ? "FCL03.DTD" : "FCL01.DTD", newer ? "03" : "01")
                                                    + "</facilitydata>\r\n");
}

int findingsOfTag(const CErrorLogs& logs, int tag)
{
    int n = 0;
    for (const auto& l : logs)
        n += l->ErrTagID == tag;
    return n;
}

} // namespace

TEST(RecordStepsTest, FacilityOnlyForCodesTwoAndSevenAndTheRecordsStayForTheReport)
{
    // Takes the place of the prompt service for all four runs, and is taken out again after the
    // loop.
    SetPromptService(std::make_shared<ScriptedPromptService>());
    for (const int indexC : {1, 2, 6, 7}) {
        SCOPED_TRACE(indexC);
        // A new folder for each code, since INDEX_C.XML of one run must not lie beside
        // INDEX_EC.XML of another.
        QTemporaryDir dir;
        deliverable(dir.path(), indexC);
        DataCheck dc;
        dc.SetStandardTypeIndexC(indexC);
        // The same flags for all codes, so the index code alone decides whether the facility step
        // runs.
        dc.Start(dir.path(), {}, {}, 1 | 4 | 64 | 128);
        ASSERT_TRUE(dc.CheckCompleted());
        const CCheckXML& d = *dc.Driver();
        // 設備図書情報を記入して下さい。 (group 42) only where facility documents exist.
        EXPECT_EQ(findingsOfTag(*d.ErrorLogs(), 42), indexC == 2 || indexC == 7 ? 1 : 0);
        // Without the facility step the pointer stays null, which the report can tell from an
        // empty set of records.
        EXPECT_EQ(d.FacilityInfoDt != nullptr, indexC == 2 || indexC == 7);

        const auto meets = std::static_pointer_cast<CMeetInfo2s>(d.MeetInfoDt);
        ASSERT_TRUE(meets);
        ASSERT_EQ(meets->Count(), 2);
        // The two wrong kinds name their records, which the report finds by "K" + ErrInfoID.
        int kinds = 0;
        for (const auto& l : *d.ErrorLogs())
            if (l->ErrTagID == 23 && l->ErrSubTagID == 2) {
                ++kinds;
                // The finding's ErrInfoID is turned into a key: an id of 5 looks up "K5". An id
                // that matches no record would leave the finding without its record.
                EXPECT_TRUE(meets->Item(u'K' + QString::number(l->ErrInfoID))) << l->ErrInfoID;
            }
        // Both records carry the same wrong kind. Without this count the loop would pass even if
        // neither had been reported.
        EXPECT_EQ(kinds, 2);
        // Serial 5 stands first in the file and stays at position 1, with the key built from its
        // serial and not its position.
        EXPECT_EQ(meets->Item(1)->Key, "K5");

        // The cast is unchecked, so the type has to follow the edition just as deliverable chose
        // it.
        if (indexC == 6 || indexC == 7)
            EXPECT_EQ(std::static_pointer_cast<CSubFolderInfos>(d.OthrsInfoDt)->Item(1)->SubFolderName, "ORG001");
        else
            EXPECT_EQ(std::static_pointer_cast<COthrsInfos>(d.OthrsInfoDt)->Item(1)->Key, "K3");
    }
    SetPromptService(nullptr);
}
