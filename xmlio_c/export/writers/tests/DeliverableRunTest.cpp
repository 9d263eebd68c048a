// Whole export runs of a project with something in every category, through
// the real writers: the shipped stylesheets shown with xsltproc, hostile
// projects, and a division onto small media.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include "CExportXML.h"
#include "Cp932.h"
#include "ExportTestSupport.h"
#include "WriterFixture.h"
#include "mdlAppCommon.h"
#include "mdlExportNames.h"
#include "xml/XmlReader.h"

using namespace ob;
using ob::test::ProjectFixture;

namespace {

void Touch(const ProjectFixture& p, const QString& relative, const QByteArray& content)
{
    const QString path = p.folder + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
}

// Something in every category, each with its registered file, and photos.
void Fill(ProjectFixture& p, int photos = 2, int photoBytes = 100)
{
    sql::Database& db = p.index;
    db.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', '舗装工事', '20040401')"));
    for (const char* t : {"tDRAWING_S", "tDRAWING_F"})
        db.exec(QStringLiteral("INSERT INTO %1 (zumenid, ZumenNo, ZumenName, ZumenFileName, OutputFileName, TargetKosyu, vno)"
                               " VALUES (1, '1', '平面図', 'plan.p21', 'D0PL001Z.P21', '1', 1)").arg(QString::fromLatin1(t)));
    Touch(p, QStringLiteral("DRAWINGS/plan.p21"), "drawing-s");
    Touch(p, QStringLiteral("DRAWINGF/plan.p21"), "drawing-f");
    db.exec(QStringLiteral("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, '特記.pdf', 1)"));
    Touch(p, QStringLiteral("DRAWINGS/SPEC/特記.pdf"), "spec");
    db.exec(QStringLiteral("INSERT INTO tMEET (meetid, serialno, meetname, issuedate, vno) VALUES (1, '1', '協議', '20040401', 1)"));
    db.exec(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 1, '議事録.doc', 1)"));
    Touch(p, QStringLiteral("MEET/ORG/議事録.doc"), "meet");
    db.exec(QStringLiteral("INSERT INTO tPLAN (planid, serialno, planname, vno) VALUES (1, '1', '計画', 1)"));
    db.exec(QStringLiteral("INSERT INTO tPLAN_ORGFILES (id, planid, FileName, vno) VALUES (1, 1, '計画.xls', 1)"));
    Touch(p, QStringLiteral("PLAN/ORG/計画.xls"), "plan");
    db.exec(QStringLiteral("INSERT INTO tFACILITY (facilityid, serialno, facilityname, vno) VALUES (1, '1', '設備', 1)"));
    db.exec(QStringLiteral("INSERT INTO tFACILITY_ORGFILES (id, facilityid, FileName, vno) VALUES (1, 1, '設備.pdf', 1)"));
    Touch(p, QStringLiteral("FACILITY/ORG/設備.pdf"), "facility");
    db.exec(QStringLiteral("INSERT INTO tOTHRS_SUBFOLDER (FolderID, FolderName, vno) VALUES (1, 'ORG001', 1)"));
    db.exec(QStringLiteral("INSERT INTO tOTHRS (othrsid, serialno, othrsname, othrstypename, SubFolderID, vno) VALUES"
                           " (1, '1', '報告', '工事履行報告書', 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno) VALUES (1, 1, '報告.pdf', 1)"));
    Touch(p, QStringLiteral("OTHRS/ORG/報告.pdf"), "others");

    ProjectFixture::Insert(p.photo, "tPicInfoFolder", "FolderID, ParentID, Level, ViewNo", {1, 0, 1, 1});
    for (int i = 1; i <= photos; ++i) {
        const QString name = QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0'));
        ProjectFixture::Insert(p.photo, "tPicInfo", "PicInfoID, SerialNo, FolderID, ViewNo, PicFileName, Folder1, PicFileTitle",
                               {i, QString::number(i), 1, i, name, "工事", QStringLiteral("写真%1").arg(i)});
        p.MakeFile(QStringLiteral("PHOTO/PIC/") + name, photoBytes);
    }
}

struct RunResult {
    bool answer = false;
    QStringList findings;
    QString save;
};

RunResult Export(ProjectFixture& p, bool sheets = false, bool sheetsEx = false, bool divide = false, qint64 diskSize = 0)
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
    result.answer = run.ExportXML();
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
        Fill(p, 3);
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
                if (file.endsWith(QStringLiteral("PHOTO.XML")))
                    EXPECT_EQ(html.count(QStringLiteral("<img")), 3);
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
