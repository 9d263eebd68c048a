// The export wizard's rules without its window.
#include <gtest/gtest.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CExportWizard.h"
#include "ExportDialogs.h"
#include "ExportTestSupport.h"
#include "FolderListing.h"
#include "PromptService.h"
#include "WizardProject.h"
#include "basFileIO.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include "mdlDividePresets.h"
#include "mdlExportLists.h"
#include "mdlExportWizard.h"
#include "mdlSaveFolderCheck.h"
#include "mdlProjectSummary.h"
#include "mdlRegistrationCheck.h"

using namespace ob;
using namespace ob::test;

namespace {

struct Prompts {
    std::shared_ptr<ScriptedPromptService> service = std::make_shared<ScriptedPromptService>();
    Prompts() { SetPromptService(service); }
    ~Prompts() { SetPromptService(nullptr); }
    QStringList texts() const
    {
        QStringList t;
        for (const Prompt& p : service->shown)
            t << p.text;
        return t;
    }
};

IncludeChoice all()
{
    IncludeChoice c;
    c.fill(true);
    return c;
}

IncludeChoice only(int box)
{
    IncludeChoice c{};
    c[kIncludeIndex] = true;
    c[box] = true;
    return c;
}

} // namespace

TEST(ExportWizardRules, DatesAreShownAsStored)
{
    const std::pair<const char*, const char*> cases[] = {
        {"20040401", "2004/04/01"}, {"20040230", "2004/02/30"}, {"2004013X", "2004013X"},
        {"H16.4.1 ", "H16.4.1 "},   {"2004041", ""},            {"200404011", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormatDate8(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(ExportWizardRules, ProgressRoundsHalvesToEvenWithinTheRange)
{
    struct Case {
        float percentage;
        int min, max, value;
    };
    const Case cases[] = {{0, 0, 100, 0},      {12.5f, 0, 100, 12}, {13.5f, 0, 100, 14}, {99.6f, 0, 100, 100},
                          {20.4f, 0, 100, 20}, {-3, 0, 100, 0},     {250, 0, 100, 100},  {50, 0, 1000, 500},
                          {0.25f, 0, 1000, 2}, {0.75f, 0, 1000, 8}, {50, 10, 100, 45}};
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBarValue(c.percentage, c.min, c.max), c.value) << c.percentage << " of " << c.max;
}

TEST(ExportWizardRules, PageButtonsFinishTextAndSummary)
{
    EXPECT_FALSE(ButtonsOfPage(1).backVisible);
    EXPECT_TRUE(ButtonsOfPage(1).forceNextEnabled);
    for (int page = 2; page <= 6; ++page) {
        EXPECT_TRUE(ButtonsOfPage(page).backVisible) << page;
        EXPECT_TRUE(ButtonsOfPage(page).nextVisible) << page;
    }
    for (int page : {7, 8}) {
        EXPECT_FALSE(ButtonsOfPage(page).backVisible);
        EXPECT_FALSE(ButtonsOfPage(page).nextVisible);
    }
    EXPECT_EQ(PageHeading(4), QStringLiteral("提出データの保存先の選択"));

    EXPECT_EQ(FinishText({}), QStringLiteral("提出データの作成は正常に終了しました。"));
    QString result;
    AppendResultLine(result, QStringLiteral("A"));
    AppendResultLine(result, QStringLiteral("B"));
    EXPECT_EQ(FinishText(result), QStringLiteral("提出データの作成中にエラーが発生しました。\n\nA\nB"));

    EXPECT_EQ(ConfirmationSummary(QStringLiteral("工事"), QStringLiteral("国道"), QStringLiteral("/s"), false, {}),
              QStringLiteral("工事名称 : 工事\n工事箇所 : 国道\n保存先 : /s\nデータ分割: しない\n"));
    EXPECT_EQ(ConfirmationSummary(QStringLiteral("工事"), QString(), QStringLiteral("/s"), true,
                                  DividePresetName(0)),
              QStringLiteral("工事名称 : 工事\n工事箇所 : \n保存先 : /s\nデータ分割: する\n"
                             "データ分割方式: CD-R (650MB) 形式\n"));
    EXPECT_EQ(DividePresetAt(0).megabytes, 640);
    EXPECT_EQ(DividePresetAt(4).sector, 512);
    EXPECT_EQ(DividePresetName(kDivideCustom), QStringLiteral("カスタマイズ"));
}

TEST(ExportWizardRules, MediumLabelsComeFromTheExportDisk)
{
    auto disk = std::make_shared<FakeDisk>();
    disk->drives.push_back({QStringLiteral("/media/usb"), {kDriveRemovable, true, 1234567, 512}});
    disk->drives.push_back({QStringLiteral("/net"), {kDriveNetwork, false, 99, 512}});
    disk->fallback.free = 500;
    SetExportDisk(disk);
    const auto usb = MediaInfoOf(QStringLiteral("/media/usb/out/"));
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->kind, QStringLiteral("リムーバブル ディスク"));
    EXPECT_EQ(usb->free, FormatFileSize(1234567) + QStringLiteral(" (1,234,567 バイト)"));
    EXPECT_EQ(MediaInfoOf(QStringLiteral("/net/x"))->kind, QStringLiteral("ネットワーク ドライブ"));
    EXPECT_EQ(MediaInfoOf(QStringLiteral("/net/x"))->free, QStringLiteral("0 バイト")); // not ready
    EXPECT_EQ(MediaInfoOf(QStringLiteral("/home"))->kind, QStringLiteral("ハード ディスク"));
    EXPECT_EQ(MediaInfoOf(QStringLiteral("/home"))->free, FormatFileSize(500) == QStringLiteral("500 バイト")
                                                             ? QStringLiteral("500 バイト")
                                                             : FormatFileSize(500) + QStringLiteral(" (500 バイト)"));
    EXPECT_FALSE(MediaInfoOf(QStringLiteral("relative/x")));
    EXPECT_EQ(DriveKindText(kDriveCdRom), QStringLiteral("CD-ROM"));
    EXPECT_EQ(DriveKindText(kDriveRamDisk), QStringLiteral("RAM ディスク"));
    EXPECT_EQ(DriveKindText(kDriveUnknown), QStringLiteral("不明"));
    EXPECT_EQ(NeededSpaceText(std::nullopt), QStringLiteral("(不明)"));
    EXPECT_EQ(NeededSpaceText(10240), QStringLiteral("約 ") + FormatFileSize(10240));

    // The proposal: removable base as it is, else the first free numbered name.
    QTemporaryDir tmp, stick;
    disk->drives.push_back({stick.path(), {kDriveRemovable, true, 1000, 512}});
    EXPECT_EQ(ProposeSaveFolder(stick.path()), stick.path());
    const QString base = tmp.path();
    EXPECT_EQ(ProposeSaveFolder(base), base + QStringLiteral("/提出データ"));
    QDir(base).mkpath(QStringLiteral("提出データ"));
    QDir(base).mkpath(QStringLiteral("提出データ1"));
    EXPECT_EQ(ProposeSaveFolder(base + QStringLiteral("/")), base + QStringLiteral("/提出データ2"));
    // Every numbered name taken: the first that holds nothing of a
    // deliverable, else the last.
    QTemporaryDir taken;
    for (int n = 0; n <= 100; ++n) {
        const QString name = taken.path() + QStringLiteral("/提出データ") + (n ? QString::number(n) : QString());
        QDir().mkpath(name);
        if (n != 7) {
            QFile index(name + QStringLiteral("/INDEX_C.XML"));
            ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        }
    }
    EXPECT_EQ(ProposeSaveFolder(taken.path()), taken.path() + QStringLiteral("/提出データ7"));
    QFile(taken.path() + QStringLiteral("/提出データ7/INDEX_C.XML")).open(QIODevice::WriteOnly);
    EXPECT_EQ(ProposeSaveFolder(taken.path()), taken.path() + QStringLiteral("/提出データ100"));
    // A folder that does not exist falls back to an existing base.
    EXPECT_TRUE(ProposeSaveFolder(base + QStringLiteral("/missing")).startsWith(QLatin1Char('/')));
    EXPECT_FALSE(ProposeSaveFolder(base + QStringLiteral("/missing")).startsWith(base + QStringLiteral("/missing")));
    // The base is never a folder that holds a deliverable or lies inside one
    // (undivided or divided), nor the project or a folder inside it: the
    // proposal would be part of them. The home folder takes its place.
    QTemporaryDir others;
    const QString o = others.path();
    for (const char* file : {"earlier/INDEX_C.XML", "earlier/MEET/MEET.XML", "divided/DISK1/INDEX_EC.XML",
                             "project/index.dt", "project/MEET/ORG/m.doc"}) {
        QDir().mkpath(QFileInfo(o + QLatin1Char('/') + QString::fromUtf8(file)).path());
        QFile f(o + QLatin1Char('/') + QString::fromUtf8(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(o).mkpath(QStringLiteral("earlier/MEET/sub"));
    QDir(o).mkpath(QStringLiteral("divided/DISK1/PHOTO"));
    for (const char* typed : {"earlier", "earlier/MEET", "earlier/MEET/sub", "divided", "divided/DISK1",
                              "divided/DISK1/PHOTO", "project", "project/MEET/ORG"}) {
        const QString proposal = ProposeSaveFolder(o + QLatin1Char('/') + QString::fromUtf8(typed), o + QStringLiteral("/project"));
        EXPECT_TRUE(proposal.startsWith(QDir::homePath() + QStringLiteral("/提出データ"))) << typed << " " << proposal.toStdString();
    }
    SetExportDisk(nullptr);
}

TEST(ExportWizardRules, SaveFolderChecksInTheirOrder)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    const QString project = root + QStringLiteral("/project");
    QDir(root).mkpath(QStringLiteral("project/MEET/ORG"));
    QDir(root).mkpath(QStringLiteral("out/PHOTO"));
    QDir(root).mkpath(QStringLiteral("full/PHOTO"));
    QFile f(root + QStringLiteral("/full/PHOTO/x.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir(root).mkpath(QStringLiteral("other"));
    QFile other(root + QStringLiteral("/other/readme.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    QFile::link(project, root + QStringLiteral("/link"));
    // Folders holding what a deliverable would write or stand beside, names
    // in any case; and one whose category folders are only empty.
    auto touch = [&](const QString& relative) {
        QDir().mkpath(QFileInfo(root + QLatin1Char('/') + relative).path());
        QFile file(root + QLatin1Char('/') + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("index/index_ec.xml"));
    touch(QStringLiteral("dtd/INDE_C01.DTD"));
    touch(QStringLiteral("menu/Menu.htm"));
    touch(QStringLiteral("sheets/xsls/INDEX.XSL"));
    touch(QStringLiteral("meet/meet/ORG/M0001_01.DOC"));
    touch(QStringLiteral("facility/FACILITY"));
    QDir(root).mkpath(QStringLiteral("disk/disk2"));
    touch(QStringLiteral("disk9/DISK9/x"));
    QDir(root).mkpath(QStringLiteral("link2"));
    QFile::link(root + QStringLiteral("/other"), root + QStringLiteral("/link2/PLAN"));
    QFile::link(root + QStringLiteral("/index"), root + QStringLiteral("/toindex"));
    for (const char* empty : {"MEET", "PLAN", "DRAWINGS", "XSLS", "PHOTO"})
        QDir(root).mkpath(QStringLiteral("empty/") + QString::fromLatin1(empty));
    // Empty, but named in another case than the run writes it: the run's
    // folder would stand beside it, one name on the media Windows reads.
    QDir(root).mkpath(QStringLiteral("emptymeet/meet"));
    QDir(root).mkpath(QStringLiteral("emptyxsls/Xsls"));
    QDir(root).mkpath(QStringLiteral("usersfolder/資料"));
    QDir(root).mkpath(QStringLiteral("userslink"));
    QFile::link(root + QStringLiteral("/other"), root + QStringLiteral("/userslink/資料"));
    touch(QStringLiteral("hidden/.directory"));
    QDir(root).mkpath(QStringLiteral("linkedcopy"));
    QFile::link(root + QStringLiteral("/other/readme.txt"), root + QStringLiteral("/linkedcopy/.~tmcp-9-1"));
    touch(QStringLiteral("partial/.~tmcp-2147483647-1"));
    touch(QStringLiteral("partial/.~tmcp-Ab12Cd"));
    QDir(root).mkpath(QStringLiteral("emptied"));
    touch(QStringLiteral("divided/DISK1/INDEX_C.XML"));
    // Where no folder stands: a file, a FIFO, a link leading nowhere.
    touch(QStringLiteral("afile.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe")).constData(), 0600), 0);
    QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/nowhere"));
    const QString holds = QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。");
    const QString stands = QStringLiteral(" が存在しています。\r\n保存先には提出データと同じ名前のファイル/フォルダがあってはいけません。");
    const QString noFolder = QStringLiteral("です。\r\n保存先にはフォルダを指定してください。");
    const QString inside = QStringLiteral(" は提出データのフォルダです。\r\n提出データのフォルダの中には提出データを作成できません。別の保存先を選択してください。");

    const QString badChars = QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |");
    const QString inProject =
        QStringLiteral("工事データのフォルダの中には提出データを作成できません。別の保存先を選択してください。");
    struct Case {
        QString path;
        bool divide;
        bool accepted;
        QString message; // empty: no message
    };
    const Case cases[] = {
        {QStringLiteral("   "), false, false, QStringLiteral("フォルダ名が入力されていません。")},
        {root + QStringLiteral("/a:b"), false, false, badChars},
        {root + QStringLiteral("\\a"), false, false, badChars},
        {root + QStringLiteral("/a|b"), false, false, badChars},
        {root + QStringLiteral("/a;b"), false, false, badChars},
        {QStringLiteral("relative/out"), false, false, QStringLiteral("relative/out は有効なフォルダではありません。")},
        {project, false, false, inProject},
        {project + QStringLiteral("/MEET"), false, false, inProject},
        {project + QStringLiteral("/PHOTO"), false, false, inProject}, // checked as the project folder
        {root + QStringLiteral("/link/MEET"), false, false, inProject}, // through a link
        {root + QStringLiteral("/full"), false, false,
         root + QStringLiteral("/full/PHOTO にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。")},
        // Undivided, a last element PHOTO is checked as its parent.
        {root + QStringLiteral("/full/photo"), false, false,
         root + QStringLiteral("/full/PHOTO にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。")},
        // Divided, it is the folder itself, which holds a file.
        {root + QStringLiteral("/full/PHOTO"), true, false,
         root + QStringLiteral("/full/PHOTO") + holds + QStringLiteral("\r\nファイル/フォルダ ") + root
             + QStringLiteral("/full/PHOTO/x.jpg があります。")},
        {root + QStringLiteral("/index"), false, false, root + QStringLiteral("/index/index_ec.xml") + stands},
        {root + QStringLiteral("/dtd"), true, false, root + QStringLiteral("/dtd/INDE_C01.DTD") + stands},
        {root + QStringLiteral("/menu"), false, false, root + QStringLiteral("/menu/Menu.htm") + stands},
        {root + QStringLiteral("/sheets"), false, false, root + QStringLiteral("/sheets/xsls") + holds},
        {root + QStringLiteral("/meet"), false, false, root + QStringLiteral("/meet/meet") + holds},
        {root + QStringLiteral("/facility"), false, false, root + QStringLiteral("/facility/FACILITY") + stands},
        // A medium folder, empty or not, for a divided export or not.
        {root + QStringLiteral("/disk"), true, false, root + QStringLiteral("/disk/disk2") + stands},
        {root + QStringLiteral("/disk9"), false, false, root + QStringLiteral("/disk9/DISK9") + holds},
        {root + QStringLiteral("/link2"), false, false, root + QStringLiteral("/link2/PLAN") + stands},
        // Empty category folders are no earlier deliverable, but the
        // folder is not empty.
        {root + QStringLiteral("/empty"), true, false,
         root + QStringLiteral("/empty") + holds + QStringLiteral("\r\nファイル/フォルダ ") + root
             + QStringLiteral("/empty/DRAWINGS があります。")},
        {root + QStringLiteral("/emptymeet"), false, false, root + QStringLiteral("/emptymeet/meet") + stands},
        {root + QStringLiteral("/emptyxsls"), true, false, root + QStringLiteral("/emptyxsls/Xsls") + stands},
        // Chosen through a link: what the link leads to is looked at.
        {root + QStringLiteral("/toindex"), false, false, root + QStringLiteral("/toindex/index_ec.xml") + stands},
        // Anything at all of the user's would be delivered, listed by
        // nothing: the folder itself is named, and the first entry in it.
        {root + QStringLiteral("/out/"), false, false,
         root + QStringLiteral("/out") + holds + QStringLiteral("\r\nファイル/フォルダ ") + root
             + QStringLiteral("/out/PHOTO があります。")},
        {root + QStringLiteral("/other"), false, false,
         root + QStringLiteral("/other") + holds + QStringLiteral("\r\nファイル/フォルダ ") + root
             + QStringLiteral("/other/readme.txt があります。")},
        {root + QStringLiteral("/usersfolder"), false, false,
         root + QStringLiteral("/usersfolder") + holds + QStringLiteral("\r\nファイル/フォルダ ") + root
             + QStringLiteral("/usersfolder/資料 があります。")},
        {root + QStringLiteral("/userslink"), false, false,
         root + QStringLiteral("/userslink") + holds + QStringLiteral("\r\nファイル/フォルダ ") + root
             + QStringLiteral("/userslink/資料 があります。")},
        // No folder at all: what stands there is named.
        {root + QStringLiteral("/afile.txt"), false, false, root + QStringLiteral("/afile.txt はファイル") + noFolder},
        {root + QStringLiteral("/afile.txt/new"), false, false, root + QStringLiteral("/afile.txt はファイル") + noFolder},
        {root + QStringLiteral("/pipe"), false, false, root + QStringLiteral("/pipe は名前付きパイプ (FIFO)") + noFolder},
        {root + QStringLiteral("/nowhere"), false, false,
         root + QStringLiteral("/nowhere はリンク先のないシンボリックリンク") + noFolder},
        // What a file manager does not show is named.
        {root + QStringLiteral("/hidden"), false, false,
         root + QStringLiteral("/hidden") + holds + QStringLiteral("\r\n隠しファイル/フォルダ ") + root
             + QStringLiteral("/hidden/.directory があります。")},
        {root + QStringLiteral("/linkedcopy"), false, false,
         root + QStringLiteral("/linkedcopy") + holds + QStringLiteral("\r\n隠しファイル/フォルダ ") + root
             + QStringLiteral("/linkedcopy/.~tmcp-9-1 があります。")},
        // A killed run's partial copy at the root: the run clears it.
        {root + QStringLiteral("/partial"), false, true, {}},
        {root + QStringLiteral("/emptied"), false, true, {}},
        // Inside an earlier deliverable, undivided or divided, the folder
        // new or not.
        {root + QStringLiteral("/index/提出データ"), false, false, root + QStringLiteral("/index") + inside},
        {root + QStringLiteral("/divided/DISK1/new/deep"), false, false, root + QStringLiteral("/divided/DISK1") + inside},
        {root + QStringLiteral("/divided/提出データ"), true, false, root + QStringLiteral("/divided") + inside},
    };
    for (const Case& c : cases) {
        for (const bool quiet : {false, true}) {
            Prompts prompts;
            EXPECT_EQ(CheckSaveFolder(c.path, quiet, c.divide, project), c.accepted) << c.path.toStdString();
            const QStringList expected = quiet || c.message.isEmpty() ? QStringList() : QStringList{c.message};
            EXPECT_EQ(prompts.texts(), expected) << c.path.toStdString();
            if (!prompts.service->shown.empty()) {
                EXPECT_EQ(prompts.service->shown[0].icon(), vbExclamation);
                EXPECT_EQ(prompts.service->shown[0].title, ExportWizardCaption());
            }
        }
    }

    // The root folder holds the machine's own folders: refused, the first
    // of them named on a line of its own.
    EXPECT_TRUE(OccupiedSaveFolderRefusal(QStringLiteral("/")).startsWith(QStringLiteral("/") + holds + QStringLiteral("\r\n")));

    // A missing folder: quiet accepts it without making it; else the user is
    // asked, No refuses, Yes makes the whole tree.
    const QString missing = root + QStringLiteral("/new/deep");
    {
        Prompts prompts;
        EXPECT_TRUE(CheckSaveFolder(missing, true, false, project));
        EXPECT_TRUE(prompts.texts().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    {
        Prompts prompts;
        prompts.service->Answer(vbNo);
        EXPECT_FALSE(CheckSaveFolder(missing, false, false, project));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("'") + missing
                                               + QStringLiteral("' は存在しません。\r\n\r\n新しくフォルダを作成しますか?")});
        EXPECT_EQ(prompts.service->shown[0].icon(), vbInformation);
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    {
        Prompts prompts;
        prompts.service->Answer(vbYes);
        EXPECT_TRUE(CheckSaveFolder(missing + QStringLiteral("/"), false, false, project));
        EXPECT_TRUE(QFileInfo(missing).isDir());
    }
    if (::geteuid() != 0) {
        // A PHOTO folder that cannot be listed.
        QDir(root).mkpath(QStringLiteral("closed/PHOTO"));
        QFile::setPermissions(root + QStringLiteral("/closed/PHOTO"), QFile::WriteOwner);
        Prompts prompts;
        EXPECT_FALSE(CheckSaveFolder(root + QStringLiteral("/closed"), false, false, project));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("ドライブの準備ができていません。")});
        QFile::setPermissions(root + QStringLiteral("/closed/PHOTO"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The save folder itself cannot be listed: never taken for an empty
        // one.
        QDir(root).mkpath(QStringLiteral("unlisted"));
        QFile::setPermissions(root + QStringLiteral("/unlisted"), QFile::WriteOwner | QFile::ExeOwner);
        prompts.service->shown.clear();
        EXPECT_FALSE(CheckSaveFolder(root + QStringLiteral("/unlisted"), false, false, project));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("ドライブの準備ができていません。")});
        QFile::setPermissions(root + QStringLiteral("/unlisted"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    {
        // Folders that cannot be made are told with the reason (one below a
        // file is refused before, as no folder: see the table above).
        const struct {
            QString path;
            QString reason;
        } unmade[] = {
            {root + QLatin1Char('/') + QString(86, QChar(0x5DE5)),
             QStringLiteral("フォルダ名が長すぎます。名前は 255 バイト (全角でおよそ 85 文字) までです。")},
        };
        for (const auto& c : unmade) {
            Prompts prompts;
            prompts.service->Answer(vbYes);
            EXPECT_FALSE(CheckSaveFolder(c.path, false, false, project));
            EXPECT_EQ(prompts.texts().value(1), QStringLiteral("フォルダを作成できませんでした。\r\n") + c.reason);
        }
    }
    {
        // A folder that cannot be made.
        QDir(root).mkpath(QStringLiteral("locked"));
        QFile::setPermissions(root + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner);
        Prompts prompts;
        prompts.service->Answer(vbYes);
        const bool made = CheckSaveFolder(root + QStringLiteral("/locked/x"), false, false, project);
        QFile::setPermissions(root + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (::geteuid() != 0) {
            EXPECT_FALSE(made);
            EXPECT_EQ(prompts.texts().value(1),
                      QStringLiteral("フォルダを作成できませんでした。\r\nこの場所にフォルダを作成する権限がありません。"));
        }
    }
}

// A save folder that cannot be opened, here because the process has no
// descriptor left, is never taken for one that holds nothing.
TEST(ExportWizardRules, ASaveFolderThatCannotBeOpenedIsRefused)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QStringLiteral("/out");
    QDir().mkpath(folder);
    ASSERT_EQ(OccupiedSaveFolderRefusal(folder), QString());
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    std::vector<int> held;
    rlimit few = old;
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        held.push_back(fd);
    const QString refusal = OccupiedSaveFolderRefusal(folder);
    for (const int fd : held)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(refusal, QStringLiteral("ドライブの準備ができていません。"));
}

TEST(ExportWizardRules, ProjectSummaryAndTheBoxesItSetsUp)
{
    WizardProject p(7, 5, 6);
    ProjectSummary s = LoadProjectSummary(p.IndexPath());
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.kojiName, QStringLiteral("道路改良工事"));
    EXPECT_EQ(s.kojiRosen, QStringLiteral("国道1号"));
    EXPECT_EQ(s.kojiBegin, QStringLiteral("2024/04/01"));
    EXPECT_EQ(s.kojiEnd, QStringLiteral("2025/03/31"));
    EXPECT_EQ(s.file, p.IndexPath());
    EXPECT_TRUE(s.FacilityEnabled());
    EXPECT_TRUE(s.StyleSheetEnabled());
    EXPECT_FALSE(s.MediaInfoEnabled());

    struct Codes {
        int indexC, photo;
        bool loaded, facility, styleSheet, mediaInfo;
    };
    const Codes codes[] = {{1, 1, true, false, false, true},  {2, 2, true, true, false, true},
                           {6, 3, true, false, true, true},   {7, 4, true, true, true, true},
                           {6, 5, true, false, true, false},  {5, 5, false, false, false, false},
                           {0, 5, false, false, false, false}, {4, 1, false, false, false, false}};
    for (const Codes& c : codes) {
        p.SetCodes(c.indexC, c.photo, 6);
        s = LoadProjectSummary(p.IndexPath());
        EXPECT_EQ(s.loaded, c.loaded) << c.indexC;
        EXPECT_EQ(s.refusal.isEmpty(), c.loaded) << c.indexC;
        if (!c.loaded) {
            EXPECT_EQ(s.refusal, UnexportableGuidelineText());
        }
        EXPECT_EQ(s.FacilityEnabled(), c.facility) << c.indexC;
        if (c.loaded) {
            EXPECT_EQ(s.StyleSheetEnabled(), c.styleSheet) << c.indexC;
            EXPECT_EQ(s.MediaInfoEnabled(), c.mediaInfo) << c.photo;
        }
    }

    // Another program's file, an older layout and a missing file are refused
    // without a word.
    p.SetCodes(6, 5, 5);
    Prompts prompts;
    p.Index(QStringLiteral("UPDATE tSYSINFO SET Major = '2'"));
    EXPECT_FALSE(LoadProjectSummary(p.IndexPath()).loaded);
    p.Index(QStringLiteral("UPDATE tSYSINFO SET Major = '1', UseAppName = 'Other'"));
    EXPECT_FALSE(LoadProjectSummary(p.IndexPath()).loaded);
    p.Index(QStringLiteral("UPDATE tSYSINFO SET UseAppName = 'Orbisk'"));
    EXPECT_TRUE(LoadProjectSummary(p.IndexPath()).loaded);
    p.Index(QStringLiteral("DROP TABLE tKOJI"));
    EXPECT_FALSE(LoadProjectSummary(p.IndexPath()).loaded);
    EXPECT_FALSE(LoadProjectSummary(p.folder + QStringLiteral("/none.dt")).loaded);
    EXPECT_FALSE(LoadProjectSummary(QString()).loaded);
    EXPECT_TRUE(prompts.texts().isEmpty());

    // A read-only project is read.
    WizardProject ro(6, 5, 5);
    QFile::setPermissions(ro.IndexPath(), QFile::ReadOwner);
    QFile::setPermissions(ro.folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(LoadProjectSummary(ro.IndexPath()).loaded);
    QFile::setPermissions(ro.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Each file counts as large as it is. What the run writes of its own (the
// management files, DTDs) stays the same while only the files change, so
// the differences are the files' bytes.
TEST(ExportWizardRules, RequiredSpaceCountsEachFileAsLargeAsItIs)
{
    WizardProject p;
    EXPECT_EQ(ComputeRequiredSpace(p.folder + QStringLiteral("/none.dt"), all()), 0);
    p.Index(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, ZumenFileName, vno) VALUES (1, 'empty.p21', 1),"
                           " (2, 'one.p21', 2), (3, 'exact.p21', 3), (4, 'over.sfc', 4), (5, 'missing.p21', 5),"
                           " (6, '../escape.p21', 6), (7, 'plain.pdf', 7)"));
    p.Index(QStringLiteral("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, 's.pdf', 1)"));
    const std::optional<qint64> none = ComputeRequiredSpace(p.IndexPath(), only(kIncludeDrawingS));
    ASSERT_TRUE(none.has_value());
    p.AddFile(QStringLiteral("DRAWINGS/empty.p21"), 0);
    p.AddFile(QStringLiteral("DRAWINGS/one.p21"), 1);
    p.AddFile(QStringLiteral("DRAWINGS/exact.p21"), 5120);
    p.AddFile(QStringLiteral("DRAWINGS/over.sfc"), 5121);
    p.AddFile(QStringLiteral("escape.p21"), 100); // outside its folder: never counted
    p.AddFile(QStringLiteral("DRAWINGS/SPEC/s.pdf"), 10);
    EXPECT_EQ(*ComputeRequiredSpace(p.IndexPath(), only(kIncludeDrawingS)) - *none, 0 + 1 + 5120 + 5121 + 10);
    // The raster companions of SXF drawings, found in any case; none beside
    // another kind of drawing, nor one of a drawing not registered.
    p.AddFile(QStringLiteral("DRAWINGS/ONE.TIF"), 700);
    p.AddFile(QStringLiteral("DRAWINGS/over.Jpg"), 300);
    p.AddFile(QStringLiteral("DRAWINGS/over.png"), 20);
    p.AddFile(QStringLiteral("DRAWINGS/plain.pdf"), 4);
    p.AddFile(QStringLiteral("DRAWINGS/plain.tif"), 9000);
    p.AddFile(QStringLiteral("DRAWINGS/other.tif"), 9000);
    EXPECT_EQ(*ComputeRequiredSpace(p.IndexPath(), only(kIncludeDrawingS)) - *none,
              0 + 1 + 5120 + 5121 + 10 + 700 + 300 + 20 + 4);
    EXPECT_EQ(ComputeRequiredSpace(p.IndexPath(), only(kIncludeDrawingF)),
              ComputeRequiredSpace(p.IndexPath(), only(kIncludeIndex)));
    // A drawing folder that stands but cannot be listed: its companions are
    // not known, so neither is the size.
    for (const ListingStep failing : {ListingStep::Open, ListingStep::Read}) {
        SetListingSeam([&](ListingStep step, const QString& folder) {
            return step == failing && folder.endsWith(QStringLiteral("/DRAWINGS")) ? EIO : 0;
        });
        EXPECT_EQ(ComputeRequiredSpace(p.IndexPath(), only(kIncludeDrawingS)), std::nullopt);
        EXPECT_TRUE(ComputeRequiredSpace(p.IndexPath(), only(kIncludeDrawingF)).has_value());
        SetListingSeam(nullptr);
    }

    // Photos: only those marked for export and filed in a folder, with their
    // reference drawings.
    p.Photo(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, PicFileName, FlagsXMLExport, Folder1) VALUES"
                           " (1, 'a.jpg', 1, 'F'), (2, 'b.jpg', 0, 'F'), (3, 'c.jpg', 1, '')"));
    p.Photo(QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName) VALUES (1, 1, 'da.jpg'), (2, 2, 'db.jpg')"));
    const std::optional<qint64> noPhotos = ComputeRequiredSpace(p.IndexPath(), only(kIncludePhoto));
    ASSERT_TRUE(noPhotos.has_value());
    for (const char* name : {"PHOTO/PIC/a.jpg", "PHOTO/PIC/b.jpg", "PHOTO/PIC/c.jpg", "PHOTO/DRA/da.jpg", "PHOTO/DRA/db.jpg"})
        p.AddFile(QString::fromLatin1(name), 6000);
    EXPECT_EQ(*ComputeRequiredSpace(p.IndexPath(), only(kIncludePhoto)) - *noPhotos, 2 * 6000);

    // A register that cannot be read makes the size unknown.
    WizardProject full;
    full.FillEverything();
    EXPECT_TRUE(ComputeRequiredSpace(full.IndexPath(), all()).has_value());
    full.Index(QStringLiteral("DROP TABLE tPLAN_ORGFILES"));
    EXPECT_EQ(ComputeRequiredSpace(full.IndexPath(), all()), std::nullopt);
}

TEST(ExportWizardRules, RegistrationProblemsInTheirOrder)
{
    WizardProject p(7, 5, 6);
    // Order drawings: an empty file name, an empty output name, a name used
    // three times, a missing file and a stored name leading out of its folder.
    p.Index(QStringLiteral("INSERT INTO tDRAWING_S (zumenid, ZumenFileName, OutputFileName, vno) VALUES"
                           " (1, '', 'X.P21', 1), (2, 'a.p21', '', 2), (3, 'a.p21', 'D.P21', 3),"
                           " (4, 'a.p21', 'd.p21', 4), (5, 'missing.p21', 'D.P21', 5), (6, '../a.p21', 'E.P21', 6)"));
    p.AddFile(QStringLiteral("DRAWINGS/a.p21"), 1);
    p.AddFile(QStringLiteral("a.p21"), 1);
    p.Index(QStringLiteral("INSERT INTO tDRAWING_S_SPECFILES (id, FileName, vno) VALUES (1, '', 1), (2, 'gone.pdf', 2)"));
    // Meeting records without a title row but with files; plans without rows.
    p.Index(QStringLiteral("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, vno) VALUES (1, 1, '', 1), (2, 1, 'gone.doc', 2)"));
    // Other documents: a document without a name, a file that is missing.
    p.Index(QStringLiteral("INSERT INTO tOTHRS (othrsid, othrsname, vno) VALUES (1, '', 1)"));
    p.Index(QStringLiteral("INSERT INTO tOTHRS_ORGFILES (id, othrsid, FileName, vno) VALUES (1, 1, 'gone.doc', 1)"));

    ScriptedExportDialogs dialogs;
    dialogs.confirmAnswers.assign(40, 1); // 無視 throughout
    Prompts prompts;
    EXPECT_TRUE(CheckRegistrations(p.IndexPath(), all(), dialogs));
    const QStringList expected = {
        "発注図にファイル名の登録されてないデータがあります。",
        "発注図に出力ファイル名の登録されてないデータがあります。",
        "発注図に出力ファイル名が重複しているデータがあります。", // row 3 (D.P21, 3 uses)
        "発注図に出力ファイル名が重複しているデータがあります。", // row 4
        "発注図に登録されているファイルが見つかりません。",     // row 5
        "発注図に登録されているファイルが見つかりません。",     // row 6, outside its folder
        "発注図-特記仕様書オリジナルファイルにファイル名の登録されてないデータがあります。",
        "発注図-特記仕様書オリジナルファイルに登録されているファイルが見つかりません。",
        "打合せ簿に標題が１個も含まれていません。",
        "打合せ簿にファイル名の登録されてないデータがあります。",
        "打合せ簿に登録されているファイルが見つかりません。",
        "施工計画書に標題が１個も含まれていません。",
        "完成図にファイルが１個も含まれていません。",
        "写真が 1 枚も含まれていません。",
        "その他資料に資料名が設定されてないデータがあります。",
        "その他資料に登録されているファイルが見つかりません。",
        "設備図書に標題が１個も含まれていません。",
    };
    EXPECT_EQ(Lines(QStringList(dialogs.confirmsShown.begin(), dialogs.confirmsShown.end())), Lines(expected));
    EXPECT_TRUE(prompts.texts().isEmpty());

    // すべて無視 skips every check that follows; 中止 fails at once.
    ScriptedExportDialogs ignoreAll;
    ignoreAll.confirmAnswers = {1, 0};
    EXPECT_TRUE(CheckRegistrations(p.IndexPath(), all(), ignoreAll));
    EXPECT_EQ(ignoreAll.confirmsShown.size(), 2u);
    ScriptedExportDialogs abort;
    abort.confirmAnswers = {1, 1, 2};
    EXPECT_FALSE(CheckRegistrations(p.IndexPath(), all(), abort));
    EXPECT_EQ(abort.confirmsShown.size(), 3u);
    // Closing the window answers 中止.
    ScriptedExportDialogs closed;
    EXPECT_FALSE(CheckRegistrations(p.IndexPath(), all(), closed));
    EXPECT_EQ(closed.confirmsShown.size(), 1u);

    // Only the chosen categories are looked at.
    ScriptedExportDialogs plansOnly;
    plansOnly.confirmAnswers = {1};
    EXPECT_TRUE(CheckRegistrations(p.IndexPath(), only(kIncludePlan), plansOnly));
    EXPECT_EQ(Lines(QStringList(plansOnly.confirmsShown.begin(), plansOnly.confirmsShown.end())),
              "施工計画書に標題が１個も含まれていません。");
}

// A name without a code and a code without a name (empty, blank or NULL)
// are told, row by row and before any category, whatever categories
// are chosen; a whole or an empty row is not.
TEST(ExportWizardRules, AddressRowsMissingACodeOrANameAreTold)
{
    WizardProject p;
    p.FillEverything();
    p.Index(QStringLiteral("DELETE FROM tKOJI_ADDR"));
    p.Index(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '', '静岡県浜松市中区', 1), "
                           "(2, NULL, '静岡県浜松市中央区', 2), (3, '13101', '東京都千代田区', 3), (4, '22131', '', 4), "
                           "(5, '', '', 5), (6, '22137', ' ', 6)"));
    p.Index(QStringLiteral("DELETE FROM tPLAN"));
    Prompts prompts;
    ScriptedExportDialogs ignore;
    ignore.confirmAnswers.assign(10, 1);
    EXPECT_TRUE(CheckRegistrations(p.IndexPath(), only(kIncludePlan), ignore));
    EXPECT_EQ(Lines(QStringList(ignore.confirmsShown.begin(), ignore.confirmsShown.end())),
              Lines({"工事情報の住所情報に住所コードの登録されてないデータがあります。",
                     "工事情報の住所情報に住所コードの登録されてないデータがあります。",
                     "工事情報の住所情報に住所の登録されてないデータがあります。",
                     "工事情報の住所情報に住所の登録されてないデータがあります。",
                     "施工計画書に標題が１個も含まれていません。"}));
    // 中止 at the first one: nothing is written, nothing else is asked.
    ScriptedExportDialogs abort;
    abort.confirmAnswers = {2};
    EXPECT_FALSE(CheckRegistrations(p.IndexPath(), all(), abort));
    EXPECT_EQ(abort.confirmsShown.size(), 1u);
    EXPECT_TRUE(prompts.texts().isEmpty());

    // A name under a coded row without a code of its own: asked about where
    // the rows hold their own codes; as saved before this version (a run's
    // further names without their code) it is a name of that run.
    p.Index(QStringLiteral("DELETE FROM tKOJI_ADDR"));
    p.Index(QStringLiteral("INSERT INTO tKOJI_ADDR (id, AddrCode, Addr, vno) VALUES (1, '13101', '東京都千代田区', 1), "
                           "(2, '', '東京都中央区', 2), (3, '13102', '東京都中央区', 3)"));
    ScriptedExportDialogs savedBefore;
    EXPECT_TRUE(CheckRegistrations(p.IndexPath(), only(kIncludeIndex), savedBefore));
    EXPECT_TRUE(savedBefore.confirmsShown.empty());
    p.Index(QStringLiteral("INSERT INTO tSYSOPTION (ID, DataType, DataSource, Comments) "
                           "VALUES (4, 4, x'0100000000000000', '住所コード設定')"));
    ScriptedExportDialogs own;
    own.confirmAnswers = {1};
    EXPECT_TRUE(CheckRegistrations(p.IndexPath(), only(kIncludeIndex), own));
    EXPECT_EQ(Lines(QStringList(own.confirmsShown.begin(), own.confirmsShown.end())),
              Lines({"工事情報の住所情報に住所コードの登録されてないデータがあります。"}));
}

TEST(ExportWizardRules, RegistrationsOfACompleteProjectPassWithoutAQuestion)
{
    WizardProject p;
    p.FillEverything();
    ScriptedExportDialogs dialogs;
    Prompts prompts;
    EXPECT_TRUE(CheckRegistrations(p.IndexPath(), all(), dialogs));
    EXPECT_TRUE(dialogs.confirmsShown.empty());
    EXPECT_TRUE(prompts.texts().isEmpty());

    // A read-only project is checked too.
    QFile::setPermissions(p.IndexPath(), QFile::ReadOwner);
    QFile::setPermissions(p.PhotoPath(), QFile::ReadOwner);
    EXPECT_TRUE(CheckRegistrations(p.IndexPath(), all(), dialogs));
    QFile::setPermissions(p.IndexPath(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(p.PhotoPath(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(ExportWizardRules, UnreadableDatabasesAndTablesAreNamed)
{
    WizardProject p;
    p.FillEverything();
    ScriptedExportDialogs dialogs;
    {
        Prompts prompts;
        QFile::remove(p.PhotoPath());
        EXPECT_FALSE(CheckRegistrations(p.IndexPath(), all(), dialogs));
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts()[0].contains(p.PhotoPath()));
        EXPECT_EQ(prompts.service->shown[0].icon(), vbExclamation);
        // Without photos chosen the photo file is not needed.
        IncludeChoice noPhoto = all();
        noPhoto[kIncludePhoto] = false;
        EXPECT_TRUE(CheckRegistrations(p.IndexPath(), noPhoto, dialogs));
    }
    {
        Prompts prompts;
        p.Index(QStringLiteral("DROP TABLE tPLAN_ORGFILES"));
        EXPECT_FALSE(CheckRegistrations(p.IndexPath(), only(kIncludePlan), dialogs));
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("tPLAN_ORGFILES")));
    }
    {
        Prompts prompts;
        EXPECT_FALSE(CheckRegistrations(p.folder + QStringLiteral("/none.dt"), all(), dialogs));
        EXPECT_EQ(prompts.texts().size(), 1);
    }
    EXPECT_TRUE(dialogs.confirmsShown.empty());
}

TEST(ExportWizardOwner, ProgressStatusAndTheCancelQuestion)
{
    CExportWizard w;
    std::vector<int> values;
    QStringList status;
    w.ShowProgress = [&](int v) { values.push_back(v); };
    w.ShowStatus = [&](const QString& a, const QString& b) { status << a + QLatin1Char('|') + b; };
    w.UpdateProgress(12.5f);
    w.UpdateProgress(101);
    w.UpdateStatus(QStringLiteral("a"), QString());
    EXPECT_EQ(values, (std::vector<int>{12, 100}));
    EXPECT_EQ(status, QStringList{QStringLiteral("a|")});

    Prompts prompts;
    EXPECT_FALSE(w.QuestionCancel()); // not cancelled: nobody is asked
    EXPECT_TRUE(prompts.texts().isEmpty());
    w.SetCanceled(true);
    prompts.service->Answer(vbNo);
    EXPECT_FALSE(w.QuestionCancel());
    EXPECT_FALSE(w.Canceled());
    ASSERT_EQ(prompts.service->shown.size(), 1u);
    const Prompt& q = prompts.service->shown[0];
    EXPECT_EQ(q.text, QStringLiteral("提出データ作成ウィザードは完了していません。中断した場合は作成をやり直す必要があります。"
                                     "\r\n\r\n提出データのコピーを中断しますか?"));
    EXPECT_EQ(q.icon(), vbQuestion);
    EXPECT_EQ(q.buttonSet(), vbYesNo);
    EXPECT_EQ(q.defaultResult(), vbNo);
    EXPECT_EQ(q.title, ExportWizardCaption());
    EXPECT_TRUE(w.ResultText.isEmpty());
    w.SetCanceled(true);
    prompts.service->Answer(vbYes);
    EXPECT_TRUE(w.QuestionCancel());
    EXPECT_EQ(w.FinishText(), QStringLiteral("提出データの作成中にエラーが発生しました。\n\n"
                                             "ユーザーにより提出データの作成が中断されました。"));

    w.MediumSize = 685;
    w.ChosenSectorSize = 512;
    EXPECT_EQ(w.DiskSize(), 685000000);
    EXPECT_EQ(w.SectorSize(), 512);
}

TEST(ExportWizardOwner, ARunThatStopsNeverReadsAsASuccess)
{
    WizardProject p;
    p.FillEverything();
    QTemporaryDir out;
    const QStringList logBefore = ReadExportLog(ExportLogPath());
    IncludeChoice everything = all();

    // Too little room: 中止, and yes to the run's own question.
    {
        auto disk = std::make_shared<FakeDisk>();
        disk->fallback.free = 10;
        SetExportDisk(disk);
        auto dialogs = std::make_shared<ScriptedExportDialogs>();
        dialogs->confirmAnswers = {1};
        SetExportDialogs(dialogs);
        Prompts prompts;
        prompts.service->Answer(vbYes);
        CExportWizard w;
        w.ProjectFile = p.IndexPath();
        w.SaveFolder = out.path() + QStringLiteral("/a");
        EXPECT_FALSE(w.RunExport(everything, true, false));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("提出データのコピーを中断しますか?")});
        EXPECT_EQ(w.FinishText(), QStringLiteral("提出データの作成中にエラーが発生しました。\n\n"
                                                 "ユーザーにより提出データの作成が中断されました。"));
        EXPECT_FALSE(w.Canceled());
        SetExportDialogs(nullptr);
        SetExportDisk(nullptr);
    }
    // A save folder that cannot be made: the run says so in its box.
    {
        QFile blocker(out.path() + QStringLiteral("/file"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Prompts prompts;
        CExportWizard w;
        w.ProjectFile = p.IndexPath();
        w.SaveFolder = out.path() + QStringLiteral("/file/sub");
        EXPECT_FALSE(w.RunExport(everything, true, false));
        EXPECT_TRUE(w.FinishText().startsWith(QStringLiteral("提出データの作成中にエラーが発生しました。\n\n")))
            << w.FinishText().toStdString();
    }
    EXPECT_EQ(ReadExportLog(ExportLogPath()), logBefore);
    EXPECT_FALSE(QFileInfo::exists(p.folder + QStringLiteral("/xmlFileList.log")));
}
