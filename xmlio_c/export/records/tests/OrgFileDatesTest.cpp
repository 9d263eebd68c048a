/*
 * Runs five record writers over the same setup and checks that the Date column of each
 * original-file table is refreshed from disk. For each case a new Project gets two records, three
 * file rows and a trigger that makes one name update fail, and then two of the three files are
 * created. The writer runs last, and the dates are read back from the table it updated.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CExportXMLFACILITY_03.h"
#include "CExportXMLMEET_03.h"
#include "CExportXMLOTHRS_02.h"
#include "CExportXMLOTHRS_03.h"
#include "CExportXMLPLAN_02.h"
#include "RecordTestSupport.h"

using namespace ob;
using namespace ob::test;

namespace {

// Fits the std::function member of the case table, so a writer is constructed only when its own
// round begins.
template <class T>
std::unique_ptr<CExportWriter> make()
{
    return std::make_unique<T>();
}

} // namespace

// Every writer with original files takes their dates from the files, also for
// a record that fails and for a document no sub-folder takes; a file that is
// not on disk keeps its stored date.
TEST(OrgFileDates, EveryCategoryRefreshesFromTheFilesWhateverBecomesOfItsRecord)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CExportWriter>()> make;
        int code;
        const char* records;  // two rows; the first gets a file that cannot be stored back
        const char* table;
        const char* key;
        const char* folder;
    };
    const Case cases[] = {
        {"meet", make<CExportXMLMEET_03>, 7, "INSERT INTO tMEET (meetid, serialno, vno) VALUES (1, '1', 1), (2, '2', 2)",
         "tMEET_ORGFILES", "meetid", "MEET/ORG"},
        {"plan", make<CExportXMLPLAN_02>, 2, "INSERT INTO tPLAN (planid, serialno, vno) VALUES (1, '1', 1), (2, '2', 2)",
         "tPLAN_ORGFILES", "planid", "PLAN/ORG"},
        {"facility", make<CExportXMLFACILITY_03>, 7,
         "INSERT INTO tFACILITY (facilityid, serialno, vno) VALUES (1, '1', 1), (2, '2', 2)", "tFACILITY_ORGFILES",
         "facilityid", "FACILITY/ORG"},
        {"othrs 02", make<CExportXMLOTHRS_02>, 1,
         "INSERT INTO tOTHRS (othrsid, serialno, othrstypename, vno) VALUES (1, '1', '段階確認書', 1), (2, '2', '段階確認書', 2)",
         "tOTHRS_ORGFILES", "othrsid", "OTHRS/ORG"},
        // The second document lies in no sub-folder.
        {"othrs 03", make<CExportXMLOTHRS_03>, 7,
         "INSERT INTO tOTHRS (othrsid, serialno, SubFolderID, vno) VALUES (1, '1', 1, 1), (2, '2', 9, 2)",
         "tOTHRS_ORGFILES", "othrsid", "OTHRS/ORG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        p.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, 'ORG001', 1)"));
        p.exec(QString::fromUtf8(c.records));
        const QString table = QString::fromLatin1(c.table);
        p.exec(QStringLiteral("INSERT INTO %1 (id, %2, FileName, Date, vno) VALUES"
                              " (1, 1, 'refused.doc', 'old', 1), (2, 2, 'other.doc', 'old', 1), (3, 2, 'absent.doc', 'old', 2)")
                   .arg(table, QString::fromLatin1(c.key)));
        // The trigger fires only for updates that set OutputFileName, so a separate update of Date
        // on row 1 still goes through. Were both columns set in one statement, the abort would
        // leave 'old' in place.
        p.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF OutputFileName ON %1"
                              " WHEN NEW.id = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table));
        p.touch(QString::fromLatin1(c.folder) + QStringLiteral("/refused.doc"));
        p.touch(QString::fromLatin1(c.folder) + QStringLiteral("/other.doc"));
        auto writer = c.make();
        ASSERT_FALSE(RunWriter(*writer, p, c.code).isEmpty());
        // File times differ from run to run, so lengths are compared: 19 characters for a date
        // taken from a file, 3 for the 'old' kept by absent.doc. The inner ORDER BY fixes the
        // sequence.
        const QString dates = QStringLiteral("SELECT group_concat(length(Date), ',') FROM (SELECT Date FROM %1 ORDER BY id)").arg(table);
        EXPECT_EQ(p.text(dates), QStringLiteral("19,19,3"));
    }
}
