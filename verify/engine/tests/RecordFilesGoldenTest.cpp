#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CCheckXML.h"
#include "VerifyRecordReaders.h"
#include "basFileTime.h"
#include "basPathSafety.h"
#include "check/checkers/CCheckXMLRecordFile.h"
#include "check/files/DocumentTextTools.h"
#include "check/records/CFacilityInfo.h"
#include "check/records/CMeetInfo2.h"
#include "check/records/COthrsInfo.h"
#include "check/records/DrawingRecords.h"
#include "check/records/CPlanInfo.h"
#include "check/testing/GoldenFindings.h"
#include "checkers/MediaOriginalPass.h"
#include "media/DiskChangeQuestion.h"
#include "TreePath.h"

using namespace ob;
using namespace ob::verify;

namespace {

// The medium of a case: the fixture's management file in the deliverable
// folder, with these header values beside it (space-separated lists, paths
// relative to their disc):
//   step: meet              the management file the driver checks
//   elc: 1                  the medium is of the telecom edition
//   files: MEET/ORG/a.pdf   files on the first disc
//   disc2: MEET/ORG/b.pdf   files on the second disc (a sibling folder)
//   gone: MEET/ORG/e.pdf    files on the first disc at the walk, taken away
//                           before the pass over the originals (a disc changed)
//   old: MEET/ORG/a.pdf     files last written on 2000-01-01 (either disc)
//   links: MEET/ORG/c.pdf   links on the first disc to a canary outside both discs
//   selflinks: MEET/ORG/d.pdf  links on the first disc to themselves (never
//                           looked at: the status call fails with ELOOP)
//   answers: resume:{disc2}/MEET/ORG ignore ignoreall cancel
//   confirm: yes no          the owner's answers to its cancel question, which
//                           a cancel in the disc question asks (none: No)
//   content: a.pdf=1/①      what the content check answers by file name
//                           (result/ReturnMsg/TypeMsg; unlisted: 1, nothing found)
//   listed: MEET/ORG        a folder whose listings (to find names without
//                           regard to case) the value Listings counts
// Findings name the discs {root} and {disc2}; values: CheckXML, Asked (the
// disc questions), Records (the keys read), Report (the result window's rows of
// them), CanaryRead, Statuses (the lines a
// checker shows, "line1|line2;…", between the driver's line of the file and its
// closing line).
const QMap<QString, MediaFile>& steps()
{
    static const QMap<QString, MediaFile> m = {{QStringLiteral("meet"), MediaFile::Meet},
                                               {QStringLiteral("plan"), MediaFile::Plan},
                                               {QStringLiteral("facility"), MediaFile::Facility},
                                               {QStringLiteral("othrs"), MediaFile::Othrs},
                                               {QStringLiteral("drawings"), MediaFile::DrawingS},
                                               {QStringLiteral("drawingf"), MediaFile::DrawingF}};
    return m;
}

QStringList listOf(const golden::Fixture& fx, const char* key)
{
    return fx.header.value(QLatin1String(key)).split(u' ', Qt::SkipEmptyParts);
}

void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

template <class Records>
QString keysOf(const std::shared_ptr<void>& records)
{
    QStringList keys;
    if (records)
        for (const auto& r : *std::static_pointer_cast<Records>(records))
            keys << r->Key;
    return keys.join(u',');
}

golden::Runner recordRunner(std::shared_ptr<media::ScriptedDiskChangeQuestion>& question)
{
    return [&question](const golden::Fixture& fx, const golden::Case&, const QString& root, const QString&) {
        golden::Outcome out;
        const QString disc2 = QFileInfo(root).absolutePath() + QStringLiteral("/disc2");
        const QString canary = QFileInfo(root).absolutePath() + QStringLiteral("/outside/canary.pdf");
        writeFile(canary);
        QDir().mkpath(disc2);
        for (const QString& f : listOf(fx, "files"))
            writeFile(root + u'/' + f);
        for (const QString& f : listOf(fx, "disc2"))
            writeFile(disc2 + u'/' + f);
        const QStringList gone = listOf(fx, "gone");
        for (const QString& f : gone)
            writeFile(root + u'/' + f);
        SetBeforeOriginalPass([&root, gone] {
            for (const QString& f : gone)
                QFile::remove(root + u'/' + f);
        });
        for (const QString& f : listOf(fx, "links")) {
            QDir().mkpath(QFileInfo(root + u'/' + f).absolutePath());
            QFile::link(canary, root + u'/' + f);
        }
        for (const QString& f : listOf(fx, "selflinks")) {
            QDir().mkpath(QFileInfo(root + u'/' + f).absolutePath());
            QFile::link(root + u'/' + f, root + u'/' + f);
        }
        for (const QString& f : listOf(fx, "folderlinks")) {
            QDir().mkpath(QFileInfo(root + u'/' + f).absolutePath());
            QFile::link(QFileInfo(canary).absolutePath(), root + u'/' + f);
        }
        const QDateTime old(QDate(2000, 1, 1), QTime(12, 0));
        for (const QString& f : listOf(fx, "old"))
            for (const QString& disc : {root, disc2})
                if (QFileInfo::exists(disc + u'/' + f))
                    SetFileTimes(disc + u'/' + f, {}, {}, old);

        question = std::make_shared<media::ScriptedDiskChangeQuestion>();
        for (QString a : listOf(fx, "answers")) {
            a.replace(QStringLiteral("{disc2}"), disc2).replace(QStringLiteral("{root}"), root);
            if (a.startsWith(QLatin1String("resume:")))
                question->answers.push_back({media::DiskChangeAnswer::Resume, a.mid(7)});
            else if (a == u"ignore")
                question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
            else if (a == u"ignoreall")
                question->answers.push_back({media::DiskChangeAnswer::IgnoreAll, {}});
            else
                question->answers.push_back({media::DiskChangeAnswer::Cancel, {}});
        }
        media::SetDiskChangeQuestion(question);

        QMap<QString, CCheckXMLRecordFile::ContentResult> answers;
        for (const QString& c : listOf(fx, "content")) {
            const QStringList parts = c.section(u'=', 1).split(u'/');
            answers.insert(c.section(u'=', 0, 0).toUpper(),
                           {parts.value(0).toInt(), parts.value(1), parts.value(2), parts.value(3)});
        }
        bool canaryRead = false;
        CCheckXMLRecordFile::SetContentCheck([&](const QString& path) {
            if (QFileInfo(path).canonicalFilePath() == QFileInfo(canary).canonicalFilePath())
                canaryRead = true;
            return answers.value(QFileInfo(path).fileName().toUpper(), {1, {}, {}, {}});
        });

        CCheckXML driver;
        golden::ScriptedCheckOwner owner;
        for (const QString& c : listOf(fx, "confirm"))
            owner.cancelAnswers << (c == u"yes");
        driver.SetOwner(&owner);
        driver.SetMediaDir(root);
        driver.IsELCxml = fx.header.value(QStringLiteral("elc")) == QLatin1String("1");
        if (fx.header.contains(QStringLiteral("datemin")))
            driver.KojiBeginDate = fx.header.value(QStringLiteral("datemin")).toInt();
        if (fx.header.contains(QStringLiteral("datemax")))
            driver.KojiEndDate = fx.header.value(QStringLiteral("datemax")).toInt();
        const MediaFile step = steps().value(fx.header.value(QStringLiteral("step")));
        driver.SetIsCheck(step, true);
        // The files no script answers for (the special-specification files)
        // meet a document tool that refuses them, whatever this machine has
        // installed.
        DocumentTextTools refusing;
        refusing.byExtension.insert(QStringLiteral(".pdf"), {QStringLiteral("false"), {QStringLiteral("{in}")}});
        SetDocumentTextTools(&refusing);
        const bool result = driver.CheckXML();
        SetDocumentTextTools(nullptr);
        CCheckXMLRecordFile::SetContentCheck({});
        SetBeforeOriginalPass({});

        for (const QString& line : golden::FindingLines(*driver.ErrorLogs()))
            out.findings << QString(line).replace(disc2, QStringLiteral("{disc2}")).replace(root, QStringLiteral("{root}"));
        out.values.insert(QStringLiteral("CheckXML"), result ? QStringLiteral("True") : QStringLiteral("False"));
        out.values.insert(QStringLiteral("Asked"), QString::number(question->asked.size()));
        out.values.insert(QStringLiteral("CanaryRead"), canaryRead ? QStringLiteral("yes") : QStringLiteral("no"));
        if (const QString listed = fx.header.value(QStringLiteral("listed")); !listed.isEmpty())
            out.values.insert(QStringLiteral("Listings"), QString::number(CaseBlindListings(root + u'/' + listed)));
        // The status lines a checker showed, after the driver's own line for the file.
        QStringList statuses;
        for (const QStringList& st : owner.statuses.mid(3, owner.statuses.size() - 4))
            statuses << st.join(u'|');
        out.values.insert(QStringLiteral("Statuses"), statuses.join(u';'));
        const std::shared_ptr<void> records = driver.Records(step);
        QString keys;
        switch (step) {
        case MediaFile::Meet: keys = keysOf<CMeetInfo2s>(records); break;
        case MediaFile::Plan: keys = keysOf<CPlanInfos>(records); break;
        case MediaFile::Facility: keys = keysOf<CFacilityInfos>(records); break;
        case MediaFile::Othrs: keys = keysOf<CSubFolderInfos>(records); break;
        case MediaFile::DrawingS:
        case MediaFile::DrawingF: keys = keysOf<CDrawingInfos>(records); break;
        default: break;
        }
        out.values.insert(QStringLiteral("Records"), keys);
        // The rows the result window lists: "number:field|field…", by number.
        using Reader = void (*)(const void*, QHash<int, report::ReportRecord>&);
        const QMap<MediaFile, Reader> readers = {
            {MediaFile::Meet, ReadMeetRecords},         {MediaFile::Plan, ReadPlanRecords},
            {MediaFile::Facility, ReadFacilityRecords}, {MediaFile::Othrs, ReadOthrsRecords},
            {MediaFile::DrawingS, ReadDrawingRecords},  {MediaFile::DrawingF, ReadDrawingRecords}};
        QHash<int, report::ReportRecord> rows;
        readers.value(step)(records.get(), rows);
        QList<int> ids = rows.keys();
        std::sort(ids.begin(), ids.end());
        QStringList listed;
        for (int id : ids) {
            QString row = QString::number(id) + u':' + rows[id].fields.join(u'|');
            for (auto d = rows[id].documents.constBegin(); d != rows[id].documents.constEnd(); ++d)
                row += QStringLiteral("/%1=%2").arg(d.key()).arg(d.value());
            listed << row;
        }
        out.values.insert(QStringLiteral("Report"), listed.join(u';'));
        return out;
    };
}

class VerifyRecordFilesGolden : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { media::SetDiskChangeQuestion(nullptr); }
};

} // namespace

TEST_P(VerifyRecordFilesGolden, Fixture)
{
    std::shared_ptr<media::ScriptedDiskChangeQuestion> question;
    const QString diff =
        golden::RunFixture(ob::test::TreePath(OB_VERIFY_GOLDEN_DIR "/") + QLatin1String(GetParam()), recordRunner(question));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, VerifyRecordFilesGolden, ::testing::Values("meet03.golden", "plan03.golden", "facility03.golden", "othrs03.golden", "drawings03.golden", "drawingf03.golden", "drawings02.golden", "drawingf02.golden"));
