// Whole exports of a small project into a temporary folder.
#include "ExportRunFixture.h"

#include <QCoreApplication>

#include <unistd.h>

#include "Cp932.h"
#include "mdlExportLists.h"
#include "mdlRunLeftovers.h"
#include "staging/RunFolderHandle.h"
#include "staging/RunLock.h"

using namespace ob;
using namespace ob::test;

TEST_F(ExportRun, FullExportWithStylesheetsAndExtras)
{
    project->SetCodes(7, 6, 5, 5);
    FixtureProject& p = *project;
    const QString drawing = p.AddFile(QStringLiteral("DRAWINGS/平面図.p21"), 50);
    const QString meetOrg = p.AddFile(QStringLiteral("MEET/ORG/議事録,第1回.doc"), 20);
    p.AddFile(QStringLiteral("PHOTO/PIC/P0000001.JPG"), 30);
    auto& w = writers.scripts;
    w["CExportXMLDRAWING_03#S"].files = {{QStringLiteral("/DRAWINGS/D0001.P21"), drawing, 50, 1}};
    w["CExportXMLDRAWING_03#S"].document = "<drawingdata/>";
    w["CExportXMLMEET_03"].files = {{QStringLiteral("/MEET/ORG/M0001_01.DOC"), meetOrg, 20, 0}};
    w["CExportXMLPHOTO_03"].files = {{QStringLiteral("/PHOTO/PIC/P0000001.JPG"), QString(), 30, 1}};
    w["CExportXMLFACILITY_03"].hasData = false;

    CExportXML x;
    configure(x);
    x.SaveFolder = save + QStringLiteral("/");
    x.ExportStyleSheet = true;
    x.ExportStyleSheetEx = true;
    ASSERT_TRUE(x.ExportXML()) << Lines(messages(x));
    EXPECT_EQ(Lines(messages(x)),
              "設備図書データがないため、設備図書管理ファイル (FACILITY.XML) は作成されませんでした。");

    QStringList expected = {
        "Autorun.inf", "INDEX_EC.XML", "INDEX_EC.XSL", "IND_EC03.DTD", "Menu.htm", "XSLS", "XSLS/INDEX.XSL",
        "XSLS/INDEX2.XSL", "XSLS/Menu1.htm", "XSLS/Menu2.htm", "DRAWINGS", "DRAWINGS/D0001.P21",
        "DRAWINGS/DRAW03.XSL", "DRAWINGS/DRAW_E03.DTD", "DRAWINGS/DRAWINGS.XML", "DRAWINGF",
        "DRAWINGF/DRAW03.DTD", "DRAWINGF/DRAW03.XSL", "DRAWINGF/DRAWINGF.XML", "MEET", "MEET/MEET.XML",
        "MEET/MEET.XSL", "MEET/MEET03.DTD", "MEET/ORG", "MEET/ORG/M0001_01.DOC", "PLAN", "PLAN/PLAN.XML",
        "PLAN/PLAN.XSL", "PLAN/PLAN03.DTD", "PHOTO", "PHOTO/DRA", "PHOTO/PHOTO.XML", "PHOTO/PHOTO03.DTD",
        "PHOTO/PHOTO03.XSL", "PHOTO/PIC", "PHOTO/PIC/P0000001.JPG", "OTHRS", "OTHRS/OTHRS.XML", "OTHRS/OTHRS.XSL",
        "OTHRS/OTHRS03.DTD"};
    expected.sort();
    EXPECT_EQ(Lines(tree(save)), Lines(expected));

    // The stylesheet sources behind their deliverable names.
    EXPECT_EQ(read(save + QStringLiteral("/DRAWINGS/DRAW03.XSL")), QByteArray("DRAWS03E.XSL sheet"));
    EXPECT_EQ(read(save + QStringLiteral("/DRAWINGF/DRAW03.XSL")), QByteArray("DRAWF03.XSL sheet"));
    EXPECT_EQ(read(save + QStringLiteral("/PHOTO/PHOTO03.XSL")), QByteArray("PHOTO03J.XSL sheet"));
    EXPECT_EQ(read(save + QStringLiteral("/XSLS/Menu1.htm")), QByteArray("Menu1_EC.htm sheet"));
    EXPECT_EQ(read(save + QStringLiteral("/DRAWINGS/DRAWINGS.XML")), QByteArray("<drawingdata/>"));
    EXPECT_EQ(read(save + QStringLiteral("/DRAWINGS/D0001.P21")), QByteArray(50, 'x'));
    EXPECT_EQ(read(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG")), QByteArray(30, 'x'));

    // The list names every placed file with its absolute target and source.
    const QStringList list = Cp932::decode(read(project->folder + QStringLiteral("/xmlFileList.log")))
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.front().toInt(), list.size() - 1);
    EXPECT_EQ(list.front().toInt(), x.OutputFiles().Count());
    EXPECT_TRUE(list.contains(QStringLiteral("1,1,%1/DRAWINGS/D0001.P21,%2").arg(save, drawing)));
    EXPECT_TRUE(list.contains(QStringLiteral("2,0,%1/MEET/ORG/M0001_01.DOC,\"%2\"").arg(save, meetOrg)));
    EXPECT_TRUE(list.contains(QStringLiteral("5,1,%1/PHOTO/PIC/P0000001.JPG,%2/PHOTO/PIC/P0000001.JPG")
                                  .arg(save, project->folder)));
    EXPECT_TRUE(list.contains(QStringLiteral("5,0,%1/PHOTO/PIC,").arg(save)));
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(ExportRun, StoredNamesThatLeaveTheirFolderAreSkippedWithAFinding)
{
    FixtureProject& p = *project;
    const QString outside = root.path() + QStringLiteral("/secret.txt");
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("secret");
    f.close();
    const QString good = p.AddFile(QStringLiteral("PLAN/ORG/good.doc"), 5);
    writers.scripts["CExportXMLPLAN_03"].files = {
        {QStringLiteral("/PLAN/ORG/../../../escape.doc"), good, 5, 0},
        {QStringLiteral("/PLAN/ORG/PLA01_02.DOC"), project->folder + QStringLiteral("/PLAN/ORG/../../../secret.txt"), 6, 0},
        {QStringLiteral("/PLAN/ORG/PLA01_01.DOC"), good, 5, 0}};
    writers.scripts["CExportXMLPHOTO_03"].files = {{QStringLiteral("/PHOTO/PIC/..\\..\\x.jpg"), QString(), 3, 0}};

    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML());
    EXPECT_EQ(Lines(messages(x)),
              Lines({QStringLiteral("施工計画書の登録ファイル 'good.doc' は保存場所またはファイル名が正しくないため、提出データに含まれませんでした。"),
                     QStringLiteral("施工計画書の登録ファイル 'secret.txt' は保存場所またはファイル名が正しくないため、提出データに含まれませんでした。"),
                     QStringLiteral("写真ファイル '..\\..\\x.jpg' はファイル名が正しくないため、提出データに含まれませんでした。")}));
    EXPECT_TRUE(QFile::exists(save + QStringLiteral("/PLAN/ORG/PLA01_01.DOC")));
    EXPECT_FALSE(QFile::exists(save + QStringLiteral("/PLAN/ORG/PLA01_02.DOC")));
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/escape.doc")));
}

// A file that cannot be copied leaves the deliverable incomplete: the other
// copies are made, the run answers False and writes no list, and an old list
// of an earlier run is gone as well.
TEST_F(ExportRun, AFailedCopyFinishesTheOthersAndAnswersFalse)
{
    const QString good = project->AddFile(QStringLiteral("OTHRS/ORG/ok.pdf"), 4);
    writers.scripts["CExportXMLOTHRS_03"].files = {
        {QStringLiteral("/OTHRS/ORG001/O1.PDF"), project->folder + QStringLiteral("/OTHRS/ORG/gone.pdf"), 5, 0},
        {QStringLiteral("/OTHRS/ORG001/O2.PDF"), good, 4, 0}};
    QFile old(project->folder + QStringLiteral("/xmlFileList.log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("1\r\n");
    old.close();
    CExportXML x;
    configure(x);
    EXPECT_FALSE(x.ExportXML());
    EXPECT_EQ(Lines(messages(x)),
              Lines({QStringLiteral("ファイル%1/OTHRS/ORG001/O1.PDFのコピーに失敗しました。").arg(save)}));
    EXPECT_TRUE(QFile::exists(save + QStringLiteral("/OTHRS/ORG001/O2.PDF")));
    EXPECT_FALSE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(ExportRun, DataCheckExportWritesOnlyTheManagementFiles)
{
    const QString drawing = project->AddFile(QStringLiteral("DRAWINGS/a.p21"), 50);
    writers.scripts["CExportXMLDRAWING_03#S"].files = {{QStringLiteral("/DRAWINGS/D0001.P21"), drawing, 50, 1}};
    writers.scripts["CExportXMLPHOTO_03"].files = {{QStringLiteral("/PHOTO/PIC/P0000001.JPG"), QString(), 30, 1}};
    CExportXML x;
    configure(x);
    x.DataCheck = true;
    x.XMLFileOnly = true;
    ASSERT_TRUE(x.ExportXML());
    QStringList expected = {"INDEX_C.XML", "INDE_C03.DTD", "DRAWINGS", "DRAWINGS/DRAW03.DTD",
                            "DRAWINGS/DRAWINGS.XML", "DRAWINGF", "DRAWINGF/DRAW03.DTD", "DRAWINGF/DRAWINGF.XML",
                            "MEET", "MEET/MEET.XML", "MEET/MEET03.DTD", "PLAN", "PLAN/PLAN.XML", "PLAN/PLAN03.DTD",
                            "PHOTO", "PHOTO/DRA", "PHOTO/PHOTO.XML", "PHOTO/PHOTO03.DTD", "PHOTO/PIC", "OTHRS",
                            "OTHRS/OTHRS.XML", "OTHRS/OTHRS03.DTD"};
    expected.sort();
    EXPECT_EQ(Lines(tree(save)), Lines(expected));
    EXPECT_FALSE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
    // No size check and no media questions.
    EXPECT_TRUE(prompts->shown.empty());
    EXPECT_FALSE(owner.status2.contains(QStringLiteral("ファイルサイズを確認しています...")));
}

TEST_F(ExportRun, MissingWriterClassesLeaveTheirFilesOut)
{
    writers.missing = {QStringLiteral("CExportXMLMEET_03"), QStringLiteral("CExportXMLINDEX_C03")};
    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML());
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/MEET")));
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/INDEX_C.XML")));
    EXPECT_TRUE(QFileInfo::exists(save + QStringLiteral("/PLAN/PLAN.XML")));
}

// Links that appear in the save folder once the run has looked at it are
// never written through, and two sources for one target give the first one
// the place and a finding for the second; both leave the run answering False
// only when a copy failed.
TEST_F(ExportRun, LinksInTheSaveFolderAndDuplicateTargets)
{
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    const QString victim = root.path() + QStringLiteral("/victim.doc");
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("keep");
    v.close();
    disk->whenAskedForRoom = [&](const QString&) {
        ASSERT_TRUE(QFile::link(elsewhere, save + QStringLiteral("/MEET")));
        QDir().mkpath(save + QStringLiteral("/PLAN/ORG"));
        ASSERT_TRUE(QFile::link(victim, save + QStringLiteral("/PLAN/ORG/P1.DOC")));
    };

    const QString meet = project->AddFile(QStringLiteral("MEET/ORG/m.doc"), 3);
    const QString plan = project->AddFile(QStringLiteral("PLAN/ORG/p.doc"), 3);
    const QString first = project->AddFile(QStringLiteral("DRAWINGS/first.p21"), 7);
    const QString second = project->AddFile(QStringLiteral("DRAWINGS/second.p21"), 9);
    auto& w = writers.scripts;
    w["CExportXMLMEET_03"].files = {{QStringLiteral("/MEET/ORG/M1.DOC"), meet, 3, 0}};
    w["CExportXMLPLAN_03"].files = {{QStringLiteral("/PLAN/ORG/P1.DOC"), plan, 3, 0}};
    w["CExportXMLDRAWING_03#S"].files = {{QStringLiteral("/DRAWINGS/DUP.P21"), first, 7, 1},
                                         {QStringLiteral("/DRAWINGS/dup.p21"), second, 9, 2}};

    CExportXML x;
    configure(x);
    EXPECT_FALSE(x.ExportXML());
    const QString link = QStringLiteral("の保存先にシンボリックリンクがあるため、リンク先には書き込みませんでした。");
    EXPECT_EQ(Lines(messages(x)),
              Lines({QStringLiteral("提出データのファイル 'DRAWINGS/dup.p21' には '%1' と '%2' の二つの登録ファイルが割り当てられて"
                                    "いるため、後の 'second.p21' は提出データに含まれませんでした。")
                         .arg(first, second),
                     QStringLiteral("ファイル%1/MEET/MEET.XML").arg(save) + link,
                     QStringLiteral("ファイル%1/MEET/MEET03.DTD").arg(save) + link,
                     QStringLiteral("ファイル%1/MEET/ORG/M1.DOC").arg(save) + link,
                     QStringLiteral("ファイル%1/PLAN/ORG/P1.DOC").arg(save) + link}));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_EQ(read(victim), QByteArray("keep"));
    EXPECT_EQ(read(save + QStringLiteral("/DRAWINGS/DUP.P21")), QByteArray(7, 'x'));
    EXPECT_FALSE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
}

// A killed run leaves its temporary folder and maybe a hidden partial copy
// (at the medium's root when it was killed on its first copy, the index
// file; anything deeper stands in a category folder, which a save folder may
// hold only empty): the next run clears both, and leaves a live run's folder
// alone, and nothing in a folder of the user's beside the deliverable (the
// partial copy of another run writing there now).
TEST_F(ExportRun, TheNextRunClearsWhatAKilledRunLeft)
{
    // A process id that is not running: beyond the kernel's largest.
    const QString dead = tempFolder + QStringLiteral("/~tmxml-2147483647-abcdef");
    QDir().mkpath(dead);
    QFile(dead + QStringLiteral("/index1.xml")).open(QIODevice::WriteOnly);
    // A live run's holds its lock, whoever's it is.
    const QString live = tempFolder + QStringLiteral("/~tmxml-%1-abcdef").arg(QCoreApplication::applicationPid());
    QDir().mkpath(live);
    const import::RunLock liveLock = import::RunLock::Take(import::FolderHandle::Open(live));
    ASSERT_TRUE(liveLock.IsHeld());
    QFile(save + QStringLiteral("/.~tmcp-Ab12Cd")).open(QIODevice::WriteOnly);
    QFile(save + QStringLiteral("/.~tmcp-2147483647-3")).open(QIODevice::WriteOnly);

    // The partial copies are the one thing the save folder may hold.
    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML()) << Lines(messages(x));
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/.~tmcp-Ab12Cd")));
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/.~tmcp-2147483647-3")));
    EXPECT_EQ(tempLeftovers(), QStringList{live.mid(tempFolder.size() + 1)});

    // Only regular files at the root go: a link of that name and the
    // folders below are the user's.
    const QString other = root.path() + QStringLiteral("/other");
    const QString users = other + QStringLiteral("/資料/提出データ/MEET");
    QDir().mkpath(users);
    QFile(users + QStringLiteral("/.~tmcp-Ef34Gh")).open(QIODevice::WriteOnly);
    QFile(other + QStringLiteral("/.~tmcp-Ij56Kl")).open(QIODevice::WriteOnly);
    QFile::link(users + QStringLiteral("/.~tmcp-Ef34Gh"), other + QStringLiteral("/.~tmcp-link"));
    EXPECT_EQ(ClearStaleCopies(other), QStringList());
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/.~tmcp-Ij56Kl")));
    EXPECT_TRUE(QFileInfo(other + QStringLiteral("/.~tmcp-link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(users + QStringLiteral("/.~tmcp-Ef34Gh")));

    // One that cannot be removed would be delivered: the run stops and
    // says so.
    if (::geteuid() != 0) {
        QFile(save + QStringLiteral("/.~tmcp-Mn78Op")).open(QIODevice::WriteOnly);
        for (const QFileInfo& entry : QDir(save).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
        QFile::setPermissions(save, QFile::ReadOwner | QFile::ExeOwner);
        CExportXML stuck;
        configure(stuck);
        const bool answer = stuck.ExportXML();
        QFile::setPermissions(save, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(answer);
        EXPECT_EQ(messages(stuck),
                  QStringList{save + QStringLiteral("/.~tmcp-Mn78Op を削除できないため、提出データを作成できません。")});
        EXPECT_EQ(tree(save), QStringList{QStringLiteral(".~tmcp-Mn78Op")});
    }
}

// Whatever another program puts into the save folder after the wizard looked
// at it is found before the run writes, or, once it writes, is never written
// over and no medium folder is taken over: the run answers False with a
// finding that names it, and what was put there stays as it was.
TEST_F(ExportRun, WhatAppearsInTheSaveFolderIsNeitherWrittenOverNorWrittenBeside)
{
    enum class When { BeforeTheRun, WhileBuilding, WhileWriting };
    const QString holds = QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。");
    const QString stands = QStringLiteral(" が存在しています。\r\n保存先には提出データと同じ名前のファイル/フォルダがあってはいけません。");
    const QString overwritten = QStringLiteral("は保存先に既にあるため、上書きしませんでした。");
    struct Case {
        const char* name;
        When when;
        const char* planted; // relative to the save folder
        bool divide;
        QString finding;     // %S: the save folder
    };
    const Case cases[] = {
        {"an index file before the run", When::BeforeTheRun, "index_c.xml", false, QStringLiteral("%S/index_c.xml") + stands},
        {"a file in a category folder while the documents are built", When::WhileBuilding, "MEET/old.doc", false,
         QStringLiteral("%S/MEET") + holds},
        {"a medium folder while the documents are built", When::WhileBuilding, "DISK3/INDEX_C.XML", true,
         QStringLiteral("%S/DISK3") + holds},
        {"the index file while the medium is written", When::WhileWriting, "INDEX_C.XML", false,
         QStringLiteral("ファイル%S/INDEX_C.XML") + overwritten},
        {"a management file while the medium is written", When::WhileWriting, "MEET/MEET.XML", false,
         QStringLiteral("ファイル%S/MEET/MEET.XML") + overwritten},
        {"an extension file while the medium is written", When::WhileWriting, "Menu.htm", false,
         QStringLiteral("ファイル%S/Menu.htm") + overwritten},
        {"the next medium's folder while the first is written", When::WhileWriting, "DISK2/keep.txt", true,
         QStringLiteral("%S/DISK2") + holds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(save).removeRecursively();
        QDir().mkpath(save);
        writers.scripts.clear();
        disk->whenAskedForRoom = nullptr;
        const QString planted = save + QLatin1Char('/') + QString::fromLatin1(c.planted);
        auto plant = [planted] {
            QDir().mkpath(QFileInfo(planted).path());
            QFile file(planted);
            ASSERT_TRUE(file.open(QIODevice::NewOnly));
            file.write("theirs");
        };
        switch (c.when) {
        case When::BeforeTheRun: plant(); break;
        case When::WhileBuilding: writers.scripts["CExportXMLMEET_03"].whileBuilding = plant; break;
        case When::WhileWriting: disk->whenAskedForRoom = [&](const QString&) { plant(); }; break;
        }
        if (c.divide) {
            // Three photos of 400 bytes on media of 1000: two media.
            owner.divide = true;
            owner.diskSize = 1000;
            writers.scripts["CExportXMLPHOTO_03"].files = {
                {QStringLiteral("/PHOTO/PIC/P0000001.JPG"), QString(), 400, 1},
                {QStringLiteral("/PHOTO/PIC/P0000002.JPG"), QString(), 400, 2},
                {QStringLiteral("/PHOTO/PIC/P0000003.JPG"), QString(), 400, 3}};
            for (int i = 1; i <= 3; ++i)
                project->AddFile(QStringLiteral("PHOTO/PIC/P000000%1.JPG").arg(i), 400);
        } else {
            owner.divide = false;
        }
        CExportXML x;
        configure(x);
        x.ExportStyleSheetEx = true;
        EXPECT_FALSE(x.ExportXML());
        QString finding = c.finding;
        finding.replace(QStringLiteral("%S"), save);
        EXPECT_TRUE(messages(x).contains(finding)) << Lines(messages(x));
        EXPECT_EQ(read(planted), QByteArray("theirs"));
        if (c.when != When::WhileWriting) {
            // Refused before anything was written.
            QStringList only{QString::fromLatin1(c.planted)};
            if (only[0].contains(QLatin1Char('/')))
                only.prepend(only[0].section(QLatin1Char('/'), 0, 0));
            EXPECT_EQ(tree(save), only);
        }
        EXPECT_FALSE(QFile::exists(project->folder + QStringLiteral("/xmlFileList.log")));
    }
}
