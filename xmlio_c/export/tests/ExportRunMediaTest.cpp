// Media division and placement through whole runs.
#include "ExportRunFixture.h"

#include "mdlExportLists.h"
#include "mdlSaveFolderCheck.h"

using namespace ob;
using namespace ob::test;

namespace {

FakeFile projectFile(FixtureProject& p, const QString& relative, const QString& stored, qint64 length,
                     qint32 serial = 0)
{
    return {relative, p.AddFile(stored, length), length, serial};
}

QStringList folderEntries(const CExportXML& x, const QString& root)
{
    QStringList out;
    for (const auto& f : x.OutputFiles())
        if (f->SrcFileName.isEmpty())
            out << f->FileName.mid(root.size());
    return out;
}

// The bytes of the files below folder.
qint64 diskBytes(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// The prompts shown so far, each "title:text".
QStringList shownPrompts(const ScriptedPromptService& prompts)
{
    QStringList texts;
    for (const Prompt& prompt : prompts.shown)
        texts << prompt.title + QLatin1Char(':') + prompt.text;
    return texts;
}

// The requests for the first medium and for the second one.
QString insert1()
{
    return QStringLiteral("ディスクの準備:'1 枚目' のディスクを挿入して下さい。\n準備ができたら [OK] をクリックしてください。");
}
QString insert2()
{
    return QStringLiteral("メディアの挿入:新しいメディアを挿入して [OK] をクリックしてください。\n\nメディアは '2 枚目'  になります。");
}

} // namespace

TEST_F(ExportRun, DividedOnAFixedDiskFillsDiskFoldersInOrder)
{
    owner.divide = true;
    owner.diskSize = 1000;
    ExportRun::project->SetCodes(6, 5, 5, 5);
    FixtureProject& p = *project;
    auto& w = writers.scripts;
    w["CExportXMLDRAWING_03#S"].files = {projectFile(p, "/DRAWINGS/D1.P21", "DRAWINGS/a.p21", 400, 1),
                                       projectFile(p, "/DRAWINGS/D2.P21", "DRAWINGS/b.p21", 400, 2),
                                       projectFile(p, "/DRAWINGS/D3.P21", "DRAWINGS/c.p21", 400, 3)};
    w["CExportXMLDRAWING_03#S"].needSpace = 1200;
    w["CExportXMLMEET_03"].files = {projectFile(p, "/MEET/ORG/M0001_01.DOC", "MEET/ORG/m.doc", 300)};
    w["CExportXMLMEET_03"].needSpace = 300;
    w["CExportXMLPLAN_03"].files = {projectFile(p, "/PLAN/ORG/PLA01_01.DOC", "PLAN/ORG/p.doc", 600)};
    w["CExportXMLPLAN_03"].needSpace = 600;
    w["CExportXMLPHOTO_03"].files = {projectFile(p, "/PHOTO/PIC/P0000001.JPG", "PHOTO/PIC/P0000001.JPG", 400),
                                     projectFile(p, "/PHOTO/PIC/P0000002.JPG", "PHOTO/PIC/P0000002.JPG", 400),
                                     projectFile(p, "/PHOTO/PIC/P0000003.JPG", "PHOTO/PIC/P0000003.JPG", 400)};
    w["CExportXMLOTHRS_03"].files = {projectFile(p, "/OTHRS/ORG001/O1.PDF", "OTHRS/ORG/o.pdf", 100)};
    w["CExportXMLOTHRS_03"].needSpace = 100;

    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML()) << messages(x).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(x.MediaCount(), 5);

    const QStringList index = {"INDEX_C.XML", "INDE_C03.DTD"};
    auto diskFolder = [&](int n, QStringList rest) {
        QStringList all;
        for (const QString& f : index + rest)
            all << QStringLiteral("DISK%1/").arg(n) + f;
        all << QStringLiteral("DISK%1").arg(n);
        return all;
    };
    QStringList expected;
    // The first category keeps its management files on medium 1 and only
    // its registered files move on; the file that opened medium 2 takes the
    // drawing management files with it.
    expected += diskFolder(1, {"DRAWINGS", "DRAWINGS/D1.P21", "DRAWINGS/D2.P21", "DRAWINGS/DRAW03.DTD", "DRAWINGS/DRAWINGS.XML"});
    expected += diskFolder(2, {"DRAWINGS", "DRAWINGS/D3.P21", "DRAWINGS/DRAW03.DTD", "DRAWINGS/DRAWINGS.XML", "MEET",
                         "MEET/MEET.XML", "MEET/MEET03.DTD", "MEET/ORG", "MEET/ORG/M0001_01.DOC"});
    // No photo fits beside the plan: PHOTO.XML goes only where photos are.
    expected += diskFolder(3, {"DRAWINGF", "DRAWINGF/DRAW03.DTD", "DRAWINGF/DRAWINGF.XML", "PLAN", "PLAN/ORG",
                         "PLAN/ORG/PLA01_01.DOC", "PLAN/PLAN.XML", "PLAN/PLAN03.DTD"});
    expected += diskFolder(4, {"PHOTO", "PHOTO/DRA", "PHOTO/PHOTO.XML", "PHOTO/PHOTO03.DTD", "PHOTO/PIC",
                         "PHOTO/PIC/P0000001.JPG", "PHOTO/PIC/P0000002.JPG"});
    // After the photos the later categories follow on the photos' last medium.
    expected += diskFolder(5, {"OTHRS", "OTHRS/ORG001", "OTHRS/ORG001/O1.PDF", "OTHRS/OTHRS.XML", "OTHRS/OTHRS03.DTD",
                         "PHOTO", "PHOTO/DRA", "PHOTO/PHOTO.XML", "PHOTO/PHOTO03.DTD", "PHOTO/PIC",
                         "PHOTO/PIC/P0000003.JPG"});
    expected.sort();
    EXPECT_EQ(Lines(tree(save)), Lines(expected));

    // The photo writer was told where its photos begin, and what is left of
    // a medium beside its index file, PHOTO.XML and the photo DTD.
    EXPECT_EQ(writers.log.firstMediaNo.at("CExportXMLPHOTO_03"), 3);
    EXPECT_LT(writers.log.mediaSize.at("CExportXMLPHOTO_03"), 1000);
    EXPECT_GT(writers.log.mediaSize.at("CExportXMLPHOTO_03"), 800);
    for (int n = 1; n <= 5; ++n)
        EXPECT_LE(diskBytes(save + QStringLiteral("/DISK%1").arg(n)), 1000) << n;
    EXPECT_EQ(writers.log.sectorSize.at("CExportXMLPHOTO_03"), 2048);
    // One index per medium, each knowing its number and the count.
    EXPECT_EQ(writers.log.indexSaves, (QStringList{"1/0", "1/5", "2/5", "3/5", "4/5", "5/5"}));
    EXPECT_EQ(read(save + QStringLiteral("/DISK3/INDEX_C.XML")), QByteArray("<constdata>3/5</constdata>"));
    EXPECT_EQ(read(save + QStringLiteral("/DISK2/DRAWINGS/D3.P21")), QByteArray(400, 'x'));
    EXPECT_EQ(read(save + QStringLiteral("/DISK1/DRAWINGS/DRAW03.DTD")), QByteArray("DRAW03.DTD dtd"));
    EXPECT_TRUE(disk->flushed.isEmpty()); // fixed disks are not flushed
}

TEST_F(ExportRun, UndividedOutputStaysInTheSaveFolder)
{
    FixtureProject& p = *project;
    writers.scripts["CExportXMLPHOTO_03"].files = {
        projectFile(p, "/PHOTO/PIC/P0000001.JPG", "PHOTO/PIC/P0000001.JPG", 400)};
    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML());
    EXPECT_EQ(x.MediaCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/DISK1")));
    EXPECT_TRUE(QFileInfo::exists(save + QStringLiteral("/PHOTO/PIC/P0000001.JPG")));
    // The photos are laid out on the one medium of 10^12 bytes.
    EXPECT_EQ(writers.log.mediaSize.at("CExportXMLPHOTO_03"), 1000000000000LL);
    EXPECT_EQ(writers.log.firstMediaNo.at("CExportXMLPHOTO_03"), 1);
}

TEST_F(ExportRun, OlderGuidelinesListTheirEmptyFolders)
{
    project->SetCodes(2, 3, 3, 2);
    writers.scripts["CExportXMLMEET_02"].files = {
        projectFile(*project, "/MEET/ORG/M0001_01.DOC", "MEET/ORG/m.doc", 10)};
    writers.scripts["CExportXMLPHOTO_02"].hasData = false;
    {
        CExportXML x;
        configure(x);
        ASSERT_TRUE(x.ExportXML());
        EXPECT_EQ(folderEntries(x, save),
                  (QStringList{"/DRAWINGS/SPEC", "/PLAN/ORG", "/DRAWINGF", "/PHOTO", "/OTHRS/ORG", "/FACILITY/ORG"}));
        for (const char* folder : {"DRAWINGS/SPEC", "PLAN/ORG", "DRAWINGF", "PHOTO", "OTHRS/ORG", "FACILITY/ORG"})
            EXPECT_TRUE(QFileInfo(save + QLatin1Char('/') + QString::fromLatin1(folder)).isDir()) << folder;
    }
    QDir(save).removeRecursively();
    {
        // A data check lists every folder and copies no registered file.
        CExportXML x;
        configure(x);
        x.DataCheck = true;
        ASSERT_TRUE(x.ExportXML());
        EXPECT_EQ(folderEntries(x, save), (QStringList{"/DRAWINGS/SPEC", "/MEET/ORG", "/PLAN/ORG", "/DRAWINGF",
                                                       "/PHOTO", "/OTHRS/ORG", "/FACILITY/ORG"}));
        EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/MEET/ORG/M0001_01.DOC")));
        EXPECT_TRUE(QFileInfo::exists(save + QStringLiteral("/MEET/MEET.XML")));
    }
    // The newer guidelines list none of them.
    QDir(save).removeRecursively();
    project->SetCodes(6, 5, 5, 5);
    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML());
    EXPECT_EQ(folderEntries(x, save), (QStringList{"/PHOTO/PIC", "/PHOTO/DRA"}));
}

TEST_F(ExportRun, OutputThatCannotFitStopsBeforeAnythingIsWritten)
{
    FixtureProject& p = *project;
    {
        // Undivided onto a small medium: the one medium is 10^12 bytes, so
        // make the writer claim more than that.
        writers.scripts["CExportXMLMEET_03"].needSpace = 2000000000000LL;
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_EQ(messages(x), QStringList{QStringLiteral("保存先にデータが収まらないため、提出データの作成を中断します。")});
        EXPECT_TRUE(tree(save).isEmpty());
        writers.scripts["CExportXMLMEET_03"].needSpace = 0;
    }
    {
        // A registered file larger than one medium of a division.
        owner.divide = true;
        owner.diskSize = 500;
        writers.scripts["CExportXMLPLAN_03"].files = {projectFile(p, "/PLAN/ORG/PLA01_01.DOC", "PLAN/ORG/big.doc", 600)};
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_EQ(messages(x), QStringList{QStringLiteral("’big.doc' のファイルサイズが分割メディアサイズを超えています。")});
        EXPECT_TRUE(tree(save).isEmpty());
    }
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(ExportRun, RemovableMediaAreAskedForOneAfterTheOther)
{
    const QString second = root.path() + QStringLiteral("/media2");
    QDir().mkpath(second);
    FakeDisk::Drive stick;
    stick.type = kDriveRemovable;
    stick.free = 10000;
    stick.block = 16384;
    disk->drives = {{save, stick}, {second, stick}};
    disk->media = {save, second};
    FixtureProject& p = *project;
    writers.scripts["CExportXMLDRAWING_03#S"].files = {projectFile(p, "/DRAWINGS/D1.P21", "DRAWINGS/a.p21", 4000),
                                                     projectFile(p, "/DRAWINGS/D2.P21", "DRAWINGS/b.p21", 4000),
                                                     projectFile(p, "/DRAWINGS/D3.P21", "DRAWINGS/c.p21", 4000)};
    // The first choice is the medium just written, the second a new folder
    // on it: both refused, asked again.
    dialogs->folderAnswers = {save, save + QStringLiteral("/新しいフォルダ"), second};

    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML()) << Lines(messages(x));
    EXPECT_EQ(x.MediaCount(), 2);

    EXPECT_EQ(Lines(shownPrompts(*prompts)), Lines(QStringList{
        insert1(),
        insert2(),
        QStringLiteral("メディアの挿入:ディスクには既にインデックスファイルが存在しています。別のディスクを挿入してください。"),
        insert2(),
        QStringLiteral("メディアの挿入:'") + save
            + QStringLiteral("/新しいフォルダ' は 1 枚目のメディアにあります。\n別のメディアを挿入し、そのメディアのフォルダを選択してください。"),
        insert2(),
    }));
    EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/新しいフォルダ")));
    const QStringList others = {"DRAWINGF", "DRAWINGF/DRAW03.DTD", "DRAWINGF/DRAWINGF.XML", "MEET", "MEET/MEET.XML",
                                "MEET/MEET03.DTD", "OTHRS", "OTHRS/OTHRS.XML", "OTHRS/OTHRS03.DTD", "PHOTO",
                                "PHOTO/DRA", "PHOTO/PHOTO.XML", "PHOTO/PHOTO03.DTD", "PHOTO/PIC", "PLAN",
                                "PLAN/PLAN.XML", "PLAN/PLAN03.DTD"};
    QStringList first = QStringList{"DRAWINGS", "DRAWINGS/D1.P21", "DRAWINGS/D2.P21", "DRAWINGS/DRAW03.DTD",
                                    "DRAWINGS/DRAWINGS.XML", "INDEX_C.XML", "INDE_C03.DTD"};
    EXPECT_EQ(Lines(tree(save)), Lines(first));
    QStringList rest = QStringList{"DRAWINGS", "DRAWINGS/D3.P21", "DRAWINGS/DRAW03.DTD", "DRAWINGS/DRAWINGS.XML",
                                   "INDEX_C.XML", "INDE_C03.DTD"} + others;
    rest.sort();
    EXPECT_EQ(Lines(tree(second)), Lines(rest));
    EXPECT_EQ(read(second + QStringLiteral("/INDEX_C.XML")), QByteArray("<constdata>2/2</constdata>"));
    // Each medium is flushed before the next is asked for.
    EXPECT_EQ(disk->flushed, (QStringList{save, second}));
    EXPECT_TRUE(disk->flushedFiles.contains(second + QStringLiteral("/DRAWINGS/D3.P21")));
    // The list names where the files really went.
    bool listed = false;
    for (const auto& f : x.OutputFiles())
        listed |= f->FileName == second + QStringLiteral("/DRAWINGS/D3.P21");
    EXPECT_TRUE(listed);
    // Photos on a removable drive are counted in its own allocation unit.
    EXPECT_EQ(writers.log.sectorSize.at("CExportXMLPHOTO_03"), 16384);
    EXPECT_EQ(writers.log.mediaSize.at("CExportXMLPHOTO_03"), 9500);
}

namespace {

// What the first and the second removable medium hold when inserted (a
// folder when it ends in '/'), and what the refusal of each names below it
// ("" for the medium itself, with the first entry it holds named after).
struct HeldMedia {
    const char* name;
    const char* onFirst;
    const char* firstNamed;
    const char* firstHeld; // the entry named after the medium, "" for none
    QStringList firstTree;
    const char* onSecond;
    const char* secondNamed;
    const char* secondHeld;
    QStringList secondTree;
    bool partialOnThird; // a killed run's partial copy at the third's root
};

const HeldMedia kHeldMedia[] = {
    {"AnEarlierDeliverable", "MEET/ORG/", "/MEET", "", {"MEET", "MEET/ORG"}, "photo/PIC/P0000009.JPG", "/photo", "",
     {"photo", "photo/PIC", "photo/PIC/P0000009.JPG"}, false},
    {"TheUsersFiles", "写真.jpg", "", "写真.jpg", {"写真.jpg"}, "メモ.txt", "", "メモ.txt", {"メモ.txt"}, true},
};

void make(const QString& folder, const char* relative)
{
    const QString path = folder + QLatin1Char('/') + QString::fromUtf8(relative);
    if (path.endsWith(QLatin1Char('/'))) {
        QDir().mkpath(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).path());
    QFile(path).open(QIODevice::WriteOnly);
}

class RemovableMedium : public ExportRun, public ::testing::WithParamInterface<HeldMedia> {};

} // namespace

// A removable medium is looked at as it is inserted: one that holds an
// earlier deliverable's folder or anything of the user's, the first one or a
// later one, is refused with the sentence naming it, is left as it is, and
// another one is asked for (a first medium that stayed taken would be asked
// for again and again). A partial copy that a killed run left at a medium's
// root is the one thing a medium may hold, and goes before the medium is
// written.
TEST_P(RemovableMedium, HoldingAnythingIsRefusedAsItIsInserted)
{
    const HeldMedia& c = GetParam();
    FakeDisk::Drive stick;
    stick.type = kDriveRemovable;
    stick.free = 10000;
    stick.block = 512;
    const QString second = root.path() + QStringLiteral("/media2");
    const QString third = root.path() + QStringLiteral("/media3");
    const QString partial = third + QStringLiteral("/.~tmcp-2147483647-1");
    QDir().mkpath(second);
    QDir().mkpath(third);
    make(second, c.onSecond);
    if (c.partialOnThird)
        QFile(partial).open(QIODevice::WriteOnly);
    disk->drives = {{save, stick}, {second, stick}, {third, stick}};
    disk->media = {save, second, third};
    FixtureProject& p = *project;
    writers.scripts["CExportXMLDRAWING_03#S"].files = {projectFile(p, "/DRAWINGS/D1.P21", "DRAWINGS/a.p21", 4000),
                                                     projectFile(p, "/DRAWINGS/D2.P21", "DRAWINGS/b.p21", 4000),
                                                     projectFile(p, "/DRAWINGS/D3.P21", "DRAWINGS/c.p21", 4000)};
    const QString holds = QStringLiteral(" にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。");
    const auto held = [](const QString& folder, const char* name) {
        return *name ? QStringLiteral("\r\nファイル/フォルダ ") + folder + QLatin1Char('/') + QString::fromUtf8(name)
                + QStringLiteral(" があります。")
                     : QString();
    };
    {
        // The first medium is refused; the user cancels the next request.
        make(save, c.onFirst);
        prompts->Answer(vbOK);
        prompts->Answer(vbOK);
        prompts->Answer(vbCancel);
        owner.answerWhenCanceled = true;
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_EQ(Lines(shownPrompts(*prompts)),
                  Lines({insert1(), QStringLiteral("ディスクの準備:") + save + QString::fromUtf8(c.firstNamed) + holds
                             + held(save, c.firstHeld),
                         insert1()}));
        EXPECT_EQ(tree(save), c.firstTree);
        // Another, empty medium is inserted.
        QDir(save).removeRecursively();
        QDir().mkpath(save);
    }
    prompts->shown.clear();
    prompts->answers.clear();
    owner.canceled = false;
    // The second medium is chosen first.
    dialogs->folderAnswers = {second, third};
    CExportXML x;
    configure(x);
    ASSERT_TRUE(x.ExportXML()) << Lines(messages(x));
    EXPECT_EQ(x.MediaCount(), 2);
    EXPECT_EQ(Lines(shownPrompts(*prompts)),
              Lines({insert1(), insert2(),
                     QStringLiteral("メディアの挿入:") + second + QString::fromUtf8(c.secondNamed) + holds
                         + held(second, c.secondHeld) + QStringLiteral("\n別のディスクを挿入してください。"),
                     insert2()}));
    EXPECT_EQ(tree(second), c.secondTree);
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_TRUE(QFileInfo(third + QStringLiteral("/DRAWINGS/D3.P21")).isFile());
}

INSTANTIATE_TEST_SUITE_P(ExportRun, RemovableMedium, ::testing::ValuesIn(kHeldMedia),
                         [](const ::testing::TestParamInfo<HeldMedia>& info) { return std::string(info.param.name); });

TEST_F(ExportRun, CancelInAMediumPromptStopsTheRun)
{
    FakeDisk::Drive stick;
    stick.type = kDriveRemovable;
    stick.free = 100000;
    disk->drives = {{save, stick}};
    prompts->Answer(vbCancel);
    owner.answerWhenCanceled = true;
    CExportXML x;
    configure(x);
    EXPECT_FALSE(x.ExportXML());
    EXPECT_EQ(owner.userAsked, 1);
    EXPECT_TRUE(tree(save).isEmpty());
    EXPECT_TRUE(tempLeftovers().isEmpty());
}

TEST_F(ExportRun, TooLittleRoomOnAFixedDiskIsConfirmed)
{
    disk->fallback.free = 10;
    {
        // 中止, then No: the confirmation comes back; 無視 goes on.
        dialogs->confirmAnswers = {1, 0};
        prompts->Answer(vbNo);
        CExportXML x;
        configure(x);
        EXPECT_TRUE(x.ExportXML());
        ASSERT_EQ(dialogs->confirmsShown.size(), 2u);
        EXPECT_EQ(dialogs->confirmsShown[0], QStringLiteral("ディスクの空き容量が足りません。"));
        ASSERT_EQ(prompts->shown.size(), 1u);
        EXPECT_EQ(prompts->shown[0].text, QStringLiteral("提出データのコピーを中断しますか?"));
        EXPECT_EQ(prompts->shown[0].defaultResult(), vbNo);
    }
    QDir(save).removeRecursively();
    {
        dialogs->confirmAnswers = {1};
        prompts->Answer(vbYes);
        CExportXML x;
        configure(x);
        EXPECT_FALSE(x.ExportXML());
        EXPECT_TRUE(owner.canceled);
        EXPECT_FALSE(QFileInfo::exists(save + QStringLiteral("/INDEX_C.XML")));
    }
}

// A removable medium exchanged for an empty one right after its first check
// found it free: the write test and the copies go to the medium that was
// looked at, never into the one that stands at its path now, which the run
// then finds gone and leaves empty.
TEST_F(ExportRun, ARemovableMediumExchangedAfterItsCheckGetsNothingWritten)
{
    FakeDisk::Drive stick;
    stick.type = kDriveRemovable;
    stick.free = 100000;
    stick.block = 16384;
    disk->drives = {{save, stick}};
    FixtureProject& p = *project;
    writers.scripts["CExportXMLDRAWING_03#S"].files = {projectFile(p, "/DRAWINGS/D1.P21", "DRAWINGS/a.p21", 400)};
    const QString looked = root.path() + QStringLiteral("/looked-at");
    bool swapped = false;
    SetSaveFolderCheckedSeam([&](const QString& folder) {
        if (swapped || folder != save)
            return;
        swapped = true;
        ASSERT_TRUE(QDir().rename(save, looked));
        ASSERT_TRUE(QDir().mkpath(save));
    });
    CExportXML x;
    configure(x);
    EXPECT_FALSE(x.ExportXML());
    SetSaveFolderCheckedSeam({});
    EXPECT_TRUE(swapped);
    EXPECT_EQ(Lines(tree(save)), Lines(QStringList()));
}
