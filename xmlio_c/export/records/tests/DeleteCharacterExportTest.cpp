// A construction name holding DEL (U+007F), as a paste left it before the
// boxes refused it or as another program stored it: the deliverable's
// management files hold no 0x7F byte, and the data check's own copy keeps
// it, so that the check reports the value with its item's finding.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "CExportXML.h"
#include "Cp932.h"
#include "DeliverableAudit.h"
#include "ExportTestSupport.h"
#include "RecordTestSupport.h"
#include "check/mdlCheckerFactory.h"
#include "report/ReportCategories.h"
#include "rules/CErrorLogs.h"

using namespace ob;
using namespace ob::test;

namespace {

// The bytes of every management file below folder, by name.
QMap<QString, QByteArray> ManagementFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, {QStringLiteral("*.XML")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        files.insert(QDir(folder).relativeFilePath(f.fileName()), f.readAll());
    }
    return files;
}

QString Export(Project& p, bool dataCheck)
{
    FixtureProject(p.folder()).SetCodes(6, 5, 5, 5);
    ScriptedOwner owner;
    CExportXML run;
    run.Owner = &owner;
    run.DataCheck = dataCheck;
    run.XMLFileOnly = dataCheck;
    run.KojiFolder = p.folder();
    run.SaveFolder = p.folder() + (dataCheck ? QStringLiteral("/work") : QStringLiteral("/out"));
    run.ExportPhoto = false;
    QDir().mkpath(run.SaveFolder);
    EXPECT_TRUE(AuditedExport(run));
    return run.SaveFolder;
}

} // namespace

TEST(DeleteCharacterExport, TheDeliverableHoldsNoneAndTheDataCheckReportsIt)
{
    Project p;
    p.exec(QStringLiteral("INSERT INTO tKOJI (ID, KojiNendo, KojiName, KojiBegin) VALUES (1, '2004', ?, '20040401')"),
           {QString::fromUtf16(u"舗装\u007F工事")});

    const QMap<QString, QByteArray> delivered = ManagementFiles(Export(p, false));
    ASSERT_TRUE(delivered.contains(QStringLiteral("INDEX_C.XML")));
    for (auto it = delivered.cbegin(); it != delivered.cend(); ++it)
        EXPECT_FALSE(it.value().contains('\x7F')) << it.key().toStdString();
    EXPECT_TRUE(delivered.value(QStringLiteral("INDEX_C.XML")).contains(Cp932::encode(QStringLiteral("<工事名称>舗装工事</工事名称>"))));

    const QString work = Export(p, true);
    const QByteArray checked = ManagementFiles(work).value(QStringLiteral("INDEX_C.XML"));
    EXPECT_TRUE(checked.contains(Cp932::encode(QString::fromUtf16(u"<工事名称>舗装\u007F工事</工事名称>"))));
    std::unique_ptr<CCheckXMLBase> checker = MakeChecker(QStringLiteral("CCheckXMLINDEXC_03"));
    ASSERT_TRUE(checker);
    auto logs = std::make_shared<CErrorLogs>();
    checker->SetFileName(work + QStringLiteral("/INDEX_C.XML"));
    checker->SetErrorLogs(logs);
    checker->SetStandardType(6);
    checker->SetSourceRoot(p.folder());
    checker->Check();
    QStringList forbidden;
    for (const auto& l : *logs)
        if (l->DisplayMessage() == QStringLiteral("使ってはいけない文字が使用されています。"))
            forbidden << QStringLiteral("%1 %2 %3 %4").arg(l->ErrTagID).arg(l->ErrSubTagID).arg(l->ErrType)
                             .arg(report::IndexItemName(l->ErrTagID, l->ErrSubTagID, true));
    EXPECT_EQ(forbidden, QStringList{QStringLiteral("11 4 4 工事名称")});
}
