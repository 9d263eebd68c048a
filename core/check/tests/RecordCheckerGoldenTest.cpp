// The record-file checkers on golden fixtures: findings, the records kept for
// the report, and that every finding of a record finds it under "K" and the
// number it carries.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "check/checkers/CCheckXMLFACILITY.h"
#include "check/checkers/CCheckXMLMEET.h"
#include "check/checkers/CCheckXMLOTHRS_02.h"
#include "check/checkers/CCheckXMLOTHRS_03.h"
#include "check/checkers/CCheckXMLPLAN.h"
#include "check/testing/GoldenFindings.h"
#include "rules/CErrorLogs.h"
#include "TreePath.h"

using namespace ob;

namespace {

using Values = QMap<QString, QString>;

// Files are numbered by their place in the collection, not by SerialNo, so files with equal or
// empty serials still get values of their own: the second file of K9 goes in as K9.Org2.
void putOrgFiles(Values& v, const QString& prefix, const COrgFileInfo2s& files)
{
    QStringList keys;
    for (const auto& f : files) {
        const QString p = prefix + QStringLiteral(".Org") + QString::number(keys.size() + 1);
        keys << p;
        v.insert(p, QStringList{f->SerialNo, f->FileName, f->FileNameJP, f->SoftWareName, f->Naiyo}.join(u'|'));
    }
}

// Serves record collections whose items have a Key and an OrgFileInfo; fill writes what is
// particular to the record class. The returned keys keep the collection's order, whereas the map
// sorts by key.
template <class Records, class Fill>
QStringList putRecords(Values& v, const Records& records, Fill fill)
{
    QStringList keys;
    for (const auto& r : records) {
        keys << r->Key;
        fill(v, r->Key, *r);
        putOrgFiles(v, r->Key, *r->OrgFileInfo);
    }
    return keys;
}

// The records as values ("Records", one value per record and original file)
// and the record findings that name no kept record ("Unresolved").
void recordValues(const CCheckXMLBase& checker, Values& v, const CErrorLogs& logs)
{
    QStringList keys;
    QStringList unresolved;
    // Collects, repeats included, the findings that carry a record number for which find says no;
    // number 7 with sub-number 2 is written as 7/2. Findings numbered 0 name no record and are
    // passed over.
    auto resolve = [&](auto find) {
        for (const auto& l : logs)
            if (l->ErrInfoID != 0 && !find(*l))
                unresolved << QString::number(l->ErrInfoID) + u'/' + QString::number(l->ErrSubInfoID);
    };
    // The casts pick the collection to read, since the classes keep different record types. A
    // checker of none of these classes leaves both lists empty, and Records and Unresolved still
    // go in, as empty values.
    if (const auto* m = dynamic_cast<const CCheckXMLMEET*>(&checker)) {
        keys = putRecords(v, *m->MeetInfoDt(), [](Values& v, const QString& k, const CMeetInfo2& r) {
            v.insert(k, QStringList{QString::number(r.MeetID), r.SerialNo, r.UpSerialNo, r.LwSerialNo, r.MeetTypeName,
                                    r.MeetName, r.KanriKUbun, r.MeetNo, r.Maker, r.OrderName, r.IssueDate,
                                    r.AcceptDate, r.CompleteDate}
                            .join(u'|'));
            v.insert(k + QStringLiteral(".Refer"), r.ReferZumen + u'/' + r.ReferPhoto);
        });
        resolve([m](const CErrorLog& l) { return m->MeetInfoDt()->Item(u'K' + QString::number(l.ErrInfoID)) != nullptr; });
    } else if (const auto* p = dynamic_cast<const CCheckXMLPLAN*>(&checker)) {
        keys = putRecords(v, *p->PlanInfoDt(), [](Values& v, const QString& k, const CPlanInfo& r) {
            v.insert(k, QStringList{QString::number(r.PlanID), r.SerialNo, r.PlanName}.join(u'|'));
        });
        resolve([p](const CErrorLog& l) { return p->PlanInfoDt()->Item(u'K' + QString::number(l.ErrInfoID)) != nullptr; });
    } else if (const auto* o = dynamic_cast<const CCheckXMLOTHRS_02*>(&checker)) {
        keys = putRecords(v, *o->OthrsInfoDt(), [](Values& v, const QString& k, const COthrsInfo& r) {
            v.insert(k, QStringList{QString::number(r.OthrsID), r.SerialNo, r.DataName, r.DataKind, r.FilePlace}.join(u'|'));
        });
        resolve([o](const CErrorLog& l) { return o->OthrsInfoDt()->Item(u'K' + QString::number(l.ErrInfoID)) != nullptr; });
    } else if (const auto* f = dynamic_cast<const CCheckXMLFACILITY*>(&checker)) {
        keys = putRecords(v, *f->FacilityInfoDt(), [](Values& v, const QString& k, const CFacilityInfo& r) {
            v.insert(k, QStringList{QString::number(r.FacilityID), r.SerialNo, r.FacilityName}.join(u'|'));
        });
        resolve([f](const CErrorLog& l) { return f->FacilityInfoDt()->Item(u'K' + QString::number(l.ErrInfoID)) != nullptr; });
    } else if (const auto* o3 = dynamic_cast<const CCheckXMLOTHRS_03*>(&checker)) {
        // This layout nests documents in folders, so the top-level keys are those of the folders
        // and a document's value goes under both keys, such as K12.K3.
        for (const auto& folder : *o3->OthrsInfoDt()) {
            keys << folder->Key;
            v.insert(folder->Key, folder->SubFolderName + u'|' + folder->SubFolderNameJP);
            const QStringList docs = putRecords(v, *folder->OthrsInfo, [&](Values& v, const QString& k, const COthrsInfo& r) {
                v.insert(folder->Key + u'.' + k, QStringList{QString::number(r.OthrsID), r.DataName}.join(u'|'));
                // putRecords files these under the document's key alone; they go in again under
                // the folder's key because document numbers can repeat between folders and an
                // insert at an equal key replaces the earlier value.
                putOrgFiles(v, folder->Key + u'.' + k, *r.OrgFileInfo);
            });
            v.insert(folder->Key + QStringLiteral(".Docs"), docs.join(u','));
        }
        // The finding's number names the folder and its sub-number the document: 12 and 3 need K3
        // inside K12. A sub-number of 0 means the folder alone. The folder is tested first so that
        // a missing one is not dereferenced.
        resolve([o3](const CErrorLog& l) {
            const auto folder = o3->OthrsInfoDt()->Item(u'K' + QString::number(l.ErrInfoID));
            return folder && (l.ErrSubInfoID == 0 || folder->OthrsInfo->Item(u'K' + QString::number(l.ErrSubInfoID)));
        });
    }
    v.insert(QStringLiteral("Records"), keys.join(u','));
    v.insert(QStringLiteral("Unresolved"), unresolved.join(u','));
}

// The content check stands in for the extraction tool by the file's name.
// "remover" also takes the file "gone.pdf" beside it away, as if it went
// between the walk and the pass.
CCheckXMLRecordFile::ContentResult fakeContent(const QString& path)
{
    const QFileInfo info(path);
    // completeBaseName drops only the last suffix, and the comparisons heed case: bad.pdf and
    // bad.doc match, Bad.pdf does not.
    const QString base = info.completeBaseName();
    // No return here: after the removal, remover falls through to the last line and is answered
    // like a file with no special name.
    if (base == QLatin1String("remover"))
        QFile::remove(info.absolutePath() + QStringLiteral("/gone.pdf"));
    if (base == QLatin1String("bad"))
        return {1, QStringLiteral("①②"), {}, {}};
    if (base == QLatin1String("broken"))
        return {2, {}, {}, {}};
    if (base == QLatin1String("notool"))
        return {3, {}, QStringLiteral("テキスト抽出ツールが見つかりません。"), {}};
    if (base == QLatin1String("other"))
        return {0, {}, QStringLiteral("のファイル内容のチェックは行いませんでした。"), {}};
    return {1, {}, {}, {}};
}

class RecordCheckerGoldenTest : public ::testing::TestWithParam<const char*> {
protected:
    // The hook is static, so it outlives the test that sets it; TearDown empties it even after a
    // failed test, lest later tests in the same process be answered by fakeContent.
    void SetUp() override { CCheckXMLRecordFile::SetContentCheck(fakeContent); }
    void TearDown() override { CCheckXMLRecordFile::SetContentCheck({}); }
};

} // namespace

TEST_P(RecordCheckerGoldenTest, Fixture)
{
    // The findings are read back from the checker's own collection.
    const golden::Runner inner = golden::CheckerRunner(
        [](const CCheckXMLBase& checker, Values& v) { recordValues(checker, v, *checker.ErrorLogs()); });
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/") + QLatin1String(GetParam()), inner);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EightClasses, RecordCheckerGoldenTest,
                         ::testing::Values("meet_02.golden", "meet_03.golden", "plan_02.golden", "plan_03.golden",
                                           "othrs_02.golden", "othrs_03.golden", "facility_02.golden",
                                           "facility_03.golden"),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the dot has to go: meet_02.golden becomes meet_02. The part kept
                             // must stay unique among the values.
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

TEST(RecordCheckerContentTest, TheSystemsOwnContentCheck)
{
    // Emptied here too, so that the test does not rest on what ran before it.
    CCheckXMLRecordFile::SetContentCheck({});
    const QString diff = golden::RunFixture(ob::test::TreePath(OB_GOLDEN_DIR "/plan_content.golden"), golden::CheckerRunner());
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}
