// Whole export runs of a project with something in every category, through
// the real writers: the shipped stylesheets shown with xsltproc, hostile
// projects, and a division onto small media.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QMap>
#include <QSet>

#include <functional>

#include "CExportXML.h"
#include "Cp932.h"
#include "DeliverableAudit.h"
#include "ExportTestSupport.h"
#include "WriterFixture.h"
#include "mdlAppCommon.h"
#include "mdlExportNames.h"
#include "xml/XmlReader.h"

using namespace ob;
using ob::test::ProjectFixture;

namespace {

struct RunResult {
    bool answer = false;
    QStringList findings;
    QString save;
};

RunResult Export(ProjectFixture& p, bool sheets = false, bool sheetsEx = false, bool divide = false, qint64 diskSize = 0,
                 const QStringList& besides = {})
{
    test::ScriptedOwner owner;
    owner.divide = divide;
    owner.diskSize = diskSize;
    CExportXML run;
    run.Owner = &owner;
    run.KojiFolder = p.folder;
    run.SaveFolder = p.Out(QStringLiteral("out"));
    run.ExportStyleSheet = sheets;
    run.ExportStyleSheetEx = sheetsEx;
    QDir().mkpath(run.SaveFolder);
    RunResult result;
    result.answer = test::AuditedExport(run, besides);
    for (const auto& log : run.ErrorLogs())
        result.findings << log->ErrCustomMessage;
    result.save = run.SaveFolder;
    return result;
}

// The texts of the elements without element children.
void LeafTexts(const xml::Node* node, QStringList* out)
{
    bool hasElements = false;
    for (const auto& child : node->childNodes())
        if (child->nodeType() == xml::NodeType::Element) {
            hasElements = true;
            LeafTexts(child.get(), out);
        }
    if (!hasElements && node->nodeType() == xml::NodeType::Element && !node->text().isEmpty())
        out->append(node->text());
}

QString Transform(const QString& sheet, const QString& xmlFile, QString* error)
{
    QProcess xsltproc;
    xsltproc.setWorkingDirectory(QFileInfo(xmlFile).path());
    QStringList args{QStringLiteral("--nonet")};
    if (!sheet.isEmpty())
        args << sheet;
    args << xmlFile;
    xsltproc.start(QStringLiteral("xsltproc"), args);
    if (!xsltproc.waitForFinished(30000) || xsltproc.exitCode() != 0) {
        *error = QString::fromLocal8Bit(xsltproc.readAllStandardError());
        return {};
    }
    return Cp932::decode(xsltproc.readAllStandardOutput());
}

} // namespace

// Every shipped stylesheet, applied by xsltproc to what an export wrote,
// shows the values of its management file, and the photo sheets one picture
// per photo. The menu links the index file the export wrote.
TEST(DeliverableRun, ShippedStylesheetsShowTheValuesWithXsltproc)
{
    if (QProcess::execute(QStringLiteral("xsltproc"), {QStringLiteral("--version")}) != 0)
        GTEST_SKIP() << "xsltproc is not installed (scripts/setup installs it)";
    QSet<QByteArray> shown; // contents of the stylesheets applied
    struct Codes {
        int indexC, drawing, photo;
        bool ex;
    };
    for (const Codes& c : {Codes{6, 5, 5, false}, Codes{6, 5, 5, true}, Codes{7, 6, 5, false}, Codes{7, 6, 5, true}}) {
        SCOPED_TRACE(c.indexC * 10 + c.ex);
        ProjectFixture p;
        test::FixtureProject(p.folder).SetCodes(c.indexC, c.drawing, c.drawing, c.photo);
        FillEveryCategory(p, 3);
        const RunResult run = Export(p, true, c.ex);
        ASSERT_TRUE(run.answer) << run.findings.join(QLatin1Char('\n')).toStdString();

        QStringList xmlFiles;
        QDirIterator it(run.save, {QStringLiteral("*.XML")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            xmlFiles << it.next();
        ASSERT_GE(xmlFiles.size(), 7);
        const QString indexName = c.indexC == 7 ? QStringLiteral("INDEX_EC.XML") : QStringLiteral("INDEX_C.XML");
        for (const QString& file : xmlFiles) {
            SCOPED_TRACE(file.toStdString());
            const xml::ParseResult parsed = xml::LoadXmlFile(file);
            ASSERT_TRUE(parsed.ok());
            QStringList values;
            LeafTexts(parsed.document->documentElement(), &values);
            // The sheet the file names, and for the index the extension sheets.
            QStringList sheets{QString()};
            if (QFileInfo(file).fileName() == indexName && c.ex)
                sheets << run.save + QStringLiteral("/XSLS/INDEX.XSL") << run.save + QStringLiteral("/XSLS/INDEX2.XSL");
            for (const QString& sheet : sheets) {
                QString error;
                const QString html = Transform(sheet, file, &error);
                ASSERT_FALSE(html.isEmpty()) << error.toStdString();
                for (const QString& value : values)
                    EXPECT_TRUE(html.contains(value)) << value.toStdString();
                if (file.endsWith(QStringLiteral("PHOTO.XML"))) {
                    EXPECT_EQ(html.count(QStringLiteral("<img")), 3);
                }
            }
        }
        // Which shipped sheets were shown: every stylesheet in the deliverable.
        QDirIterator xsl(run.save, {QStringLiteral("*.XSL")}, QDir::Files, QDirIterator::Subdirectories);
        while (xsl.hasNext()) {
            QFile f(xsl.next());
            f.open(QIODevice::ReadOnly);
            shown.insert(f.readAll());
        }
        const QString menu = Cp932::decode(test::ReadBytes(run.save + QStringLiteral("/Menu.htm")));
        if (c.ex) {
            EXPECT_TRUE(menu.contains(QStringLiteral("href=\"") + indexName + QLatin1Char('"')));
            EXPECT_EQ(menu.count(QStringLiteral("href=\"INDEX_")), 1);
        }
    }
    // Every stylesheet the installation ships was among them.
    QDirIterator shipped(XslFolder(), {QStringLiteral("*.XSL")}, QDir::Files);
    int count = 0;
    while (shipped.hasNext()) {
        const QString path = shipped.next();
        ++count;
        EXPECT_TRUE(shown.contains(test::ReadBytes(path))) << path.toStdString();
    }
    EXPECT_GE(count, 15);
}

namespace {

// Every file below folder with its bytes, to see that nothing was touched.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, it.fileInfo().isDir() ? QByteArray("<dir>") : test::ReadBytes(path));
    }
    return files;
}

} // namespace

// Projects that attack the export, each with the finding it must give, the
// answer of the run, and nothing outside the project and save folders touched.
TEST(DeliverableRun, HostileProjects)
{
    struct Case {
        const char* name;
        bool whileWriting; // done once the run writes, else before it starts
        std::function<void(ProjectFixture&, const QString& outside, const QString& save)> attack;
        bool answer;
        QStringList findings; // each must start one finding
        std::function<void(const QString& save)> check;
        QStringList besides = {}; // what the attack put into the save folder
    };
    const QString outsideLink = QStringLiteral("はプロジェクトのフォルダの外を指しているため、提出データに含まれませんでした。");
    const QString missing = QStringLiteral("が見つからないため、提出データに含まれませんでした。");
    const QString throughLink = QStringLiteral("の保存先にシンボリックリンクがあるため、リンク先には書き込みませんでした。");
    const QString standing = QStringLiteral("保存先には提出データと同じ名前のファイル/フォルダがあってはいけません。");
    auto remove = [](ProjectFixture& p, const char* relative) {
        QFile::remove(p.folder + QLatin1Char('/') + QString::fromUtf8(relative));
    };
    const Case cases[] = {
        {"a registered file linked to a file outside", false,
         [&](ProjectFixture& p, const QString& outside, const QString&) {
             remove(p, "MEET/ORG/議事録.doc");
             QFile::link(outside + QStringLiteral("/secret.doc"), p.folder + QStringLiteral("/MEET/ORG/議事録.doc"));
         },
         true, {QStringLiteral("打合せ簿のシリアル番号 '1' のファイル '議事録.doc' ") + outsideLink},
         [](const QString& save) { EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/MEET/ORG/M0001_01.DOC"))); }},
        {"a document folder linked to a folder outside", false,
         [&](ProjectFixture& p, const QString& outside, const QString&) {
             QDir(p.folder + QStringLiteral("/PLAN/ORG")).removeRecursively();
             QFile::link(outside, p.folder + QStringLiteral("/PLAN/ORG"));
         },
         true, {QStringLiteral("施工計画書のシリアル番号 '1' のファイル '計画.xls' ") + outsideLink},
         [](const QString& save) { EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/PLAN/ORG/PLA01_01.XLS"))); }},
        {"a raster companion linked outside", false,
         [&](ProjectFixture& p, const QString& outside, const QString&) {
             QFile::link(outside + QStringLiteral("/secret.doc"), p.folder + QStringLiteral("/DRAWINGS/plan.tif"));
         },
         true, {QStringLiteral("発注図の図面名 '平面図' のラスタファイル 'plan.tif' ") + outsideLink}, nullptr},
        {"a link inside the save folder", false,
         [&](ProjectFixture&, const QString& outside, const QString& save) {
             QFile::link(outside, save + QStringLiteral("/MEET"));
         },
         false, {QStringLiteral("%SAVE%/MEET が存在しています。\r\n") + standing},
         [](const QString& save) {
             EXPECT_EQ(QDir(save).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                       QStringList{QStringLiteral("MEET")});
         },
         {QStringLiteral("MEET")}},
        {"a link planted inside the save folder while the run writes", true,
         [&](ProjectFixture&, const QString& outside, const QString& save) {
             QFile::link(outside, save + QStringLiteral("/MEET"));
         },
         false, {QStringLiteral("ファイル%SAVE%/MEET/MEET.XML") + throughLink}, nullptr, {QStringLiteral("MEET")}},
        {"two drawings with one deliverable name", false,
         [&](ProjectFixture& p, const QString&, const QString&) {
             p.index.exec(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, TargetKosyu, vno)"
                                         " VALUES (2, '2', '縦断図', 'long.p21', 'D0PL001Z.P21', '1', 2)"));
             Touch(p, QStringLiteral("DRAWINGS/long.p21"), "second");
         },
         true, {QStringLiteral("提出データのファイル 'DRAWINGS/D0PL001Z.P21' には '")},
         [](const QString& save) {
             EXPECT_EQ(test::ReadBytes(save + QStringLiteral("/DRAWINGS/D0PL001Z.P21")), QByteArray("drawing-s"));
         }},
        {"a folder where a copy goes", false,
         [&](ProjectFixture&, const QString&, const QString& save) {
             QDir().mkpath(save + QStringLiteral("/MEET/ORG/M0001_01.DOC"));
         },
         false, {QStringLiteral("%SAVE%/MEET にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。")},
         [](const QString& save) { EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/PLAN"))); }, {QStringLiteral("MEET")}},
        // The user's own files, hidden or not, a link and a folder: each
        // would be delivered, listed by nothing. The folder itself is named, and
        // the first of them.
        {"the user's own files in the save folder", false,
         [&](ProjectFixture&, const QString& outside, const QString& save) {
             for (const char* file : {"メモ.txt", ".hidden", "資料/表.xls"}) {
                 QDir().mkpath(QFileInfo(save + QLatin1Char('/') + QString::fromUtf8(file)).path());
                 QFile(save + QLatin1Char('/') + QString::fromUtf8(file)).open(QIODevice::WriteOnly);
             }
             QFile::link(outside, save + QStringLiteral("/外"));
         },
         false, {QStringLiteral("%SAVE% にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。"
                                "\r\n隠しファイル/フォルダ %SAVE%/.hidden があります。")},
         [](const QString& save) {
             QStringList held = QDir(save).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
             held.sort();
             EXPECT_EQ(held, (QStringList{QStringLiteral(".hidden"), QStringLiteral("メモ.txt"), QStringLiteral("外"),
                                          QStringLiteral("資料")}));
             EXPECT_EQ(QDir(save + QStringLiteral("/資料")).entryList(QDir::Files), QStringList{QStringLiteral("表.xls")});
         }},
        {"an empty category folder named in another case", false,
         [&](ProjectFixture&, const QString&, const QString& save) { QDir().mkpath(save + QStringLiteral("/meet")); },
         false, {QStringLiteral("%SAVE%/meet が存在しています。\r\n") + standing},
         [](const QString& save) {
             EXPECT_EQ(QDir(save).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                       QStringList{QStringLiteral("meet")});
         }},
        {"a copy that fails", true,
         [&](ProjectFixture&, const QString&, const QString& save) {
             QDir().mkpath(save + QStringLiteral("/MEET/ORG/M0001_01.DOC"));
         },
         false, {QStringLiteral("ファイル%SAVE%/MEET/ORG/M0001_01.DOCのコピーに失敗しました。")},
         [](const QString& save) { EXPECT_TRUE(QFileInfo::exists(save + QStringLiteral("/PLAN/ORG/PLA01_01.XLS"))); }, {QStringLiteral("MEET")}},
        {"a missing file in every category", false,
         [&](ProjectFixture& p, const QString&, const QString&) {
             for (const char* f : {"DRAWINGS/plan.p21", "DRAWINGF/plan.p21", "DRAWINGS/SPEC/特記.pdf", "MEET/ORG/議事録.doc",
                                   "PLAN/ORG/計画.xls", "FACILITY/ORG/設備.pdf", "OTHRS/ORG/報告.pdf", "PHOTO/PIC/P0000001.JPG"})
                 remove(p, f);
         },
         true,
         {QStringLiteral("発注図の図面名 '平面図' の図面ファイル 'plan.p21' ") + missing,
          QStringLiteral("発注図面の特記仕様書ファイル '特記.pdf' ") + missing,
          QStringLiteral("打合せ簿のシリアル番号 '1' のファイル '議事録.doc' ") + missing,
          QStringLiteral("施工計画書のシリアル番号 '1' のファイル '計画.xls' ") + missing,
          QStringLiteral("完成図の図面名 '平面図' の図面ファイル 'plan.p21' ") + missing,
          QStringLiteral("写真 (シリアル番号 1) の写真ファイル 'P0000001.JPG' ") + missing,
          QStringLiteral("その他資料の資料名 '報告' のファイル '報告.pdf' ") + missing},
         nullptr},
        {"control characters in stored names", false,
         [&](ProjectFixture& p, const QString&, const QString&) {
             p.photo.exec(QStringLiteral("UPDATE tPicInfo SET PicFileName = 'p\nnl.jpg' WHERE PicInfoID = 2"));
             p.index.exec(QStringLiteral("UPDATE tDRAWING_F SET OutputFileName = 'D0PL\n005Z.P21'"));
         },
         true,
         {QStringLiteral("写真 (シリアル番号 2) の写真ファイル名 'p\nnl.jpg' はファイル名として使えない"),
          QStringLiteral("完成図の図面名 '平面図' のファイル名 'D0PL\n005Z.P21' はファイル名として使えない")},
         [](const QString& save) {
             EXPECT_EQ(QDir(save + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files),
                       QStringList{QStringLiteral("P0000001.JPG")});
             EXPECT_EQ(QDir(save + QStringLiteral("/DRAWINGF")).entryList({QStringLiteral("*.P21")}, QDir::Files),
                       QStringList());
         }},
        {"a stored name beginning with U+FEFF", false,
         [&](ProjectFixture& p, const QString&, const QString&) {
             p.index.exec(QStringLiteral("UPDATE tOTHRS_ORGFILES SET FileName = ?"), {QStringLiteral("\uFEFFbom.pdf")});
             Touch(p, QStringLiteral("OTHRS/ORG/\uFEFFbom.pdf"), "with mark");
             Touch(p, QStringLiteral("OTHRS/ORG/bom.pdf"), "without");
         },
         true, {},
         [](const QString& save) {
             EXPECT_EQ(test::ReadBytes(save + QStringLiteral("/OTHRS/ORG001/ORG01_01.PDF")), QByteArray("with mark"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectFixture p;
        test::FixtureProject(p.folder).SetCodes(7, 6, 6, 5);
        FillEveryCategory(p);
        QTemporaryDir outsideDir;
        const QString outside = outsideDir.path();
        QFile secret(outside + QStringLiteral("/secret.doc"));
        secret.open(QIODevice::WriteOnly);
        secret.write("secret");
        secret.close();
        Touch(p, QStringLiteral("../never.txt"), "x"); // beside the project: must stay as it is
        const QString save = p.Out(QStringLiteral("out"));
        QDir().mkpath(save);
        // Once the run has looked at the save folder, it asks for the room
        // left right before it writes.
        auto disk = std::make_shared<test::FakeDisk>();
        if (c.whileWriting)
            disk->whenAskedForRoom = [&](const QString&) { c.attack(p, outside, save); };
        else
            c.attack(p, outside, save);
        SetExportDisk(disk);
        const auto before = Snapshot(outside);

        const RunResult run = Export(p, false, false, false, 0, c.besides);
        SetExportDisk(nullptr);
        EXPECT_EQ(run.answer, c.answer) << run.findings.join(QLatin1Char('\n')).toStdString();
        for (QString expected : c.findings) {
            expected.replace(QStringLiteral("%SAVE%"), save);
            bool found = false;
            for (const QString& f : run.findings)
                found |= f.startsWith(expected);
            EXPECT_TRUE(found) << expected.toStdString() << "\nin\n" << run.findings.join(QLatin1Char('\n')).toStdString();
        }
        if (c.findings.isEmpty()) {
            EXPECT_TRUE(run.findings.isEmpty()) << run.findings.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(Snapshot(outside), before);
        EXPECT_EQ(test::ReadBytes(QFileInfo(p.folder).path() + QStringLiteral("/never.txt")), QByteArray("x"));
        EXPECT_EQ(QFileInfo::exists(p.folder + QStringLiteral("/xmlFileList.log")), c.answer);
        if (c.check)
            c.check(save);
    }
}

// A divided export onto small media: every medium holds no more bytes than
// its size, the per-medium index, PHOTO.XML, DTDs and stylesheets included,
// and each medium's PHOTO.XML lies beside photos.
TEST(DeliverableRun, DividedOntoSmallMediaNoMediumOverflows)
{
    for (const qint64 size : {60000LL, 90000LL, 300000LL}) {
        SCOPED_TRACE(size);
        ProjectFixture p;
        test::FixtureProject(p.folder).SetCodes(6, 5, 5, 5);
        FillEveryCategory(p, 40, 9000);
        const RunResult run = Export(p, true, true, true, size);
        ASSERT_TRUE(run.answer) << run.findings.join(QLatin1Char('\n')).toStdString();
        const QStringList disks = QDir(run.save).entryList({QStringLiteral("DISK*")}, QDir::Dirs);
        ASSERT_GE(disks.size(), size < 300000 ? 5 : 2);
        int photos = 0;
        for (const QString& disk : disks) {
            qint64 bytes = 0;
            QDirIterator it(run.save + QLatin1Char('/') + disk, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                bytes += it.fileInfo().size();
            }
            EXPECT_LE(bytes, size) << disk.toStdString();
            const QString pic = run.save + QLatin1Char('/') + disk + QStringLiteral("/PHOTO/PIC");
            const int here = QDir(pic).entryList(QDir::Files).size();
            photos += here;
            EXPECT_EQ(QFileInfo::exists(run.save + QLatin1Char('/') + disk + QStringLiteral("/PHOTO/PHOTO.XML")), here > 0)
                << disk.toStdString();
        }
        EXPECT_EQ(photos, 40);
    }
}

namespace {

const char* const kChildProject = "OB_EXPORT_KILL_PROJECT";

CExportXML* StartedRun(const QString& project, test::ScriptedOwner& owner, CExportXML& run)
{
    run.Owner = &owner;
    run.KojiFolder = project;
    run.SaveFolder = project + QStringLiteral("/out");
    QDir().mkpath(run.SaveFolder);
    return &run;
}

} // namespace

// The child side of the kill test: an export of the project the parent names.
TEST(DeliverableRun, KillChildExport)
{
    const QString project = qEnvironmentVariable(kChildProject);
    if (project.isEmpty())
        GTEST_SKIP() << "run by DeliverableRun.KilledExportsLeaveNothingBroken";
    test::ScriptedOwner owner;
    CExportXML run;
    StartedRun(project, owner, run)->ExportXML();
}

// An export of a few thousand files killed at several points: the project's
// databases stay sound, no list claims a complete run, and the next run
// clears what the killed one left and leaves no temporary folder of its own.
TEST(DeliverableRun, KilledExportsLeaveNothingBroken)
{
    ProjectFixture p;
    test::FixtureProject(p.folder).SetCodes(6, 5, 5, 5);
    FillEveryCategory(p, 3000, 200);
    const QString tmp = p.Out(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    const QString save = p.folder + QStringLiteral("/out");
    const QString list = p.folder + QStringLiteral("/xmlFileList.log");
    auto filesIn = [](const QString& folder) {
        int n = 0;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext() && n < 100000) {
            it.next();
            ++n;
        }
        return n;
    };
    p.index.close();
    p.photo.close();

    // Killed before anything is copied, and after 1, 800 and 2000 files.
    for (const int after : {-1, 1, 800, 2000}) {
        SCOPED_TRACE(after);
        QDir(save).removeRecursively();
        // A list of an earlier complete run.
        QFile old(list);
        old.open(QIODevice::WriteOnly);
        old.write("0\r\n");
        old.close();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildProject), p.folder);
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DeliverableRun.KillChildExport")});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        if (after < 0) {
            QThread::msleep(30);
        } else {
            while (child.state() == QProcess::Running && filesIn(save) < after && waited.elapsed() < 60000)
                QThread::msleep(2);
        }
        const bool killedRunning = child.state() == QProcess::Running;
        if (after >= 0 && after <= 800) {
            EXPECT_TRUE(killedRunning); // in the middle of the copies
        }
        child.kill();
        child.waitForFinished();
        // Once the deliverable is being written, no list claims a complete
        // run (killed earlier, the old list and deliverable stand as they were).
        // The copies are fast: a slow look at the folder may find the run
        // already done and the process only ending, and then the list stands
        // beside the whole deliverable, never the old list beside a new one.
        if (killedRunning && filesIn(save) > 0 && QFileInfo::exists(list)) {
            EXPECT_EQ(QDir(save + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files).size(), 3000);
            QFile written(list);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_NE(written.readAll(), QByteArray("0\r\n"));
        }

        // Opened as the program's next opening opens them: a kill inside the
        // write of the codes back into index.dt leaves a hot journal, which a
        // read-only open cannot roll back ("attempt to write a readonly
        // database") while any writer's open does.
        for (const QString& db : {p.IndexPath(), p.PhotoPath()}) {
            sql::Database check;
            check.open(db);
            EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
    }

    // The next runs, in the same temporary folder. The first one finds the
    // killed run's files in the save folder: they would be delivered beside
    // its own, so it refuses the folder, as it refuses any earlier
    // deliverable, and leaves them as they are. Once the user has cleared
    // them (a hidden partial copy at the root is easily missed), the run
    // clears what is left of the killed one and writes the whole.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.toLocal8Bit());
    const auto killed = Snapshot(save);
    test::ScriptedOwner owner;
    CExportXML refused;
    EXPECT_FALSE(StartedRun(p.folder, owner, refused)->ExportXML());
    ASSERT_EQ(refused.ErrorLogs().Count(), 1);
    EXPECT_TRUE(refused.ErrorLogs().Item(1)->ErrCustomMessage.contains(QStringLiteral("にはファイル/フォルダが存在しています。")))
        << refused.ErrorLogs().Item(1)->ErrCustomMessage.toStdString();
    EXPECT_EQ(Snapshot(save), killed);
    for (const QFileInfo& entry : QDir(save).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
    QFile(save + QStringLiteral("/.~tmcp-Ab12Cd")).open(QIODevice::WriteOnly);
    CExportXML run;
    const bool answer = test::AuditedExport(*StartedRun(p.folder, owner, run));
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(QFileInfo::exists(list));
    // (The test program's own home folders lie there too.)
    EXPECT_EQ(QDir(tmp).entryList({QStringLiteral("~tm*")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    QDirIterator partial(save, {QStringLiteral(".~tm*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(partial.hasNext());
    EXPECT_EQ(QDir(save + QStringLiteral("/PHOTO/PIC")).entryList(QDir::Files).size(), 3000);
}
