// The photo import wizard's rules without windows: the check of a chosen
// PHOTO.XML, the proposed save folder, the space a run needs with its labels,
// and the owner's cancel question.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CImportPhotoWizard.h"
#include "Cp932.h"
#include "ExportDisk.h"
#include "FolderListing.h"
#include "PromptService.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"
#include "mdlImportPHOTO.h"
#include "mdlImportWizard.h"
#include "sql/Sqlite.h"

using namespace ob;

// GoogleTest finds this by argument-dependent lookup, which searches the namespace of QString, the
// global one. It therefore has to stay out of the unnamed namespace below, or failed comparisons
// would no longer print the text as one quoted string.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Writes a whole file, replacing one that stands there. The ASSERT needs a void function and
// leaves only this helper, so the calling test goes on after a failed open. The file closes when f
// goes out of scope, so the bytes are on hand for whatever reads the path next.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Creates every missing parent, so a case can name a folder of its own without making it
    // first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writeXml(const QString& path, const QString& version, const QString& body)
{
    const QString attr = version.isNull() ? QString() : QStringLiteral(" DTD_version=\"%1\"").arg(version);
    // The bytes have to be CP932 to agree with the declared Shift_JIS. The two-argument arg()
    // fills both places in one pass, so a percent sign in the body is not taken for a place
    // marker.
    writeBytes(path, Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<photodata%1>%2</photodata>\n")
                                       .arg(attr, body)));
}

// A disk whose kind, free space and readiness the test decides, whatever path is asked about. The
// overrides read the fields at each call, so a test can change them between two calls on the
// object it has already installed.
class PlayedDisk : public LocalExportDisk {
public:
    int DriveType(const QString&) override { return type; }
    qint64 FreeBytes(const QString&) override { return free; }
    bool IsReady(const QString&) override { return true; }
    int type = kDriveFixed;
    qint64 free = 1000000;
};

// Puts a scripted prompt service in place for each test, so that boxes are recorded and answered
// without a window. The prompt service and the export disk are settings shared by the whole
// process, which is why TearDown resets both, also for tests that never set a disk.
class PhotoWizardRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture keeps its own reference to the installed object: through it a test reads the
        // boxes shown and lines up the answers.
        prompts = std::make_shared<ScriptedPromptService>();
        SetPromptService(prompts);
    }
    void TearDown() override
    {
        SetPromptService(nullptr);
        SetExportDisk(nullptr);
    }
    // One file and what its check must give. The tables fill the fields by position, so a new
    // field belongs at the end or every row has to change. Empty braces for values mean that all
    // four texts must come back empty.
    struct Case {
        QString path;
        bool ok;
        QString message; // the one box shown (its start, unless exact); empty: none
        PhotoInfoValues values;
        KojiBoxChange box;
    };
    // Checks each file with the title "題", starting from old values and an
    // enabled construction box.
    void expectChecks(const std::vector<Case>& cases, bool exactMessage)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.toStdString());
            // The service collects boxes over the whole test; without this the count below would
            // include those of earlier files.
            prompts->shown.clear();
            // The old texts and the enabled box make a missing write visible: a refused file must
            // come back with four empty texts and None, so the check has to overwrite both even
            // when it fails.
            PhotoInfoValues values{"old", "old", "old", "old"};
            KojiBoxChange box = KojiBoxChange::Enable;
            EXPECT_EQ(CheckManagementFile(c.path, QStringLiteral("題"), &values, &box), c.ok);
            EXPECT_EQ(values, c.values);
            EXPECT_EQ(box, c.box);
            if (c.message.isEmpty()) {
                EXPECT_TRUE(prompts->shown.empty());
                continue;
            }
            // Guards the index 0 used below. A failure here leaves the function, so the remaining
            // files of the table are not checked.
            ASSERT_EQ(prompts->shown.size(), 1u);
            // Exact comparison is for messages the test knows in full; otherwise only the start
            // counts, as where the parser's reason follows.
            if (exactMessage)
                EXPECT_EQ(prompts->shown[0].text, c.message);
            else
                EXPECT_TRUE(prompts->shown[0].text.startsWith(c.message)) << prompts->shown[0].text.toStdString();
            EXPECT_EQ(prompts->shown[0].title, QStringLiteral("題"));
            EXPECT_EQ(prompts->shown[0].icon(), vbExclamation);
        }
    }
    QTemporaryDir dir;
    std::shared_ptr<ScriptedPromptService> prompts;
};

} // namespace

TEST_F(PhotoWizardRules, ManagementFileCheckReadsTheValuesOfEachEdition)
{
    const QString d = dir.path();
    const QString koji02 = QStringLiteral("<工事情報><工事件名等><工事番号>7</工事番号><工事名称>橋梁工事</工事名称></工事件名等></工事情報>");
    // The lower-case file name is deliberate: the name check must accept it as PHOTO.XML.
    writeXml(d + "/v02/photo.xml", "02",
             koji02 + QStringLiteral("<ソフトウェア情報><ソフトウェア名>撮影ソフト</ソフトウェア名><バージョン情報>3.1</バージョン情報></ソフトウェア情報>"
                                     "<基礎情報><媒体情報予備>予備</媒体情報予備></基礎情報>"));
    // These two tell a missing software block from a missing name inside it. The shown text is
    // name, space, version: without the block it is empty, without the name it is " 3.1" with the
    // space kept.
    writeXml(d + "/nosoft/PHOTO.XML", "02", koji02);
    writeXml(d + "/noname/PHOTO.XML", "02",
             koji02 + QStringLiteral("<ソフトウェア情報><バージョン情報>3.1</バージョン情報></ソフトウェア情報>"));
    // In this edition the number and name stand directly under the construction element, and the
    // software name and version under the basic information, so the check has to look in other
    // places than for 02.
    writeXml(d + "/v01/PHOTO.XML", "01",
             QStringLiteral("<工事情報><工事番号>8</工事番号><工事名称>道路工事</工事名称></工事情報>"
                            "<基礎情報><ソフトウェア名>旧ソフト</ソフトウェア名><バージョン情報>1</バージョン情報>"
                            "<媒体情報予備>A</媒体情報予備></基礎情報>"));
    // This edition carries no construction information: the first value becomes the fixed sentence
    // below, the others are empty and the box is disabled.
    writeXml(d + "/v03/PHOTO.XML", "03", QStringLiteral("<写真情報/>"));
    // Well-formed but without any construction element: accepted with empty values, and the box is
    // left as it is (None), not disabled as for 03.
    writeXml(d + "/empty/PHOTO.XML", "02", QString());
    writeXml(d + "/bad/PHOTO.XML", "02", QStringLiteral("<工事情報></基礎情報>"));
    // Same content as an accepted file, so only its name can be the reason for the refusal.
    writeXml(d + "/name/PHOTO.XM_", "02", koji02);

    const QString fixed = QStringLiteral("（選択したファイルの適用基準には、工事情報は含まれていません。）");
    const std::vector<Case> cases = {
        {d + "/none/PHOTO.XML", false, QStringLiteral("ファイル '%1/none/PHOTO.XML' が見つかりません。").arg(d), {}, KojiBoxChange::None},
        {d + "/name/PHOTO.XM_", false, QStringLiteral("ファイルは PHOTO.XML ではありません。\r\nPHOTO.XMLを選択してください。"), {},
         KojiBoxChange::None},
        {d + "/bad/PHOTO.XML", false, QStringLiteral("ファイル '"), {}, KojiBoxChange::None},
        {d + "/v02/photo.xml", true, {}, {"7", "橋梁工事", "撮影ソフト 3.1", "予備"}, KojiBoxChange::Enable},
        {d + "/nosoft/PHOTO.XML", true, {}, {"7", "橋梁工事", "", ""}, KojiBoxChange::Enable},
        {d + "/noname/PHOTO.XML", true, {}, {"7", "橋梁工事", " 3.1", ""}, KojiBoxChange::Enable},
        {d + "/v01/PHOTO.XML", true, {}, {"8", "道路工事", "旧ソフト 1", "A"}, KojiBoxChange::Enable},
        {d + "/v03/PHOTO.XML", true, {}, {fixed, "", "", ""}, KojiBoxChange::Disable},
        {d + "/empty/PHOTO.XML", true, {}, {}, KojiBoxChange::None},
    };
    expectChecks(cases, false);
}

// A damaged file is refused with the reason in the user's words and its line
// named once, whichever read of the check finds the fault.
TEST_F(PhotoWizardRules, ADamagedManagementFileIsRefusedInJapanese)
{
    const QString d = dir.path();
    writeBytes(d + "/cut/PHOTO.XML",
               Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<photodata DTD_version=\"03\">\n<写真情報>")));
    writeXml(d + "/mismatch/PHOTO.XML", "02", QStringLiteral("\n<工事情報></基礎情報>"));
    writeBytes(d + "/entity/PHOTO.XML",
               Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<!DOCTYPE photodata [\n<!ENTITY x \"x\">\n]>\n"
                                            "<photodata DTD_version=\"02\"><工事情報>&x;</工事情報></photodata>\n")));
    const std::vector<Case> cases = {
        {d + "/cut/PHOTO.XML", false,
         QStringLiteral("ファイル '%1/cut/PHOTO.XML' を読み込めませんでした。\r\n(3 行目) タグ <写真情報> が閉じられないまま、ファイルが終わっています。").arg(d),
         {}, KojiBoxChange::None},
        {d + "/mismatch/PHOTO.XML", false,
         QStringLiteral("ファイル '%1/mismatch/PHOTO.XML' を読み込めませんでした。\r\n(3 行目) 開始タグ <工事情報> と終了タグ </基礎情報> が対応していません。").arg(d),
         {}, KojiBoxChange::None},
        // The refusal of a declared entity in the system's own sentence.
        {d + "/entity/PHOTO.XML", false,
         QStringLiteral("ファイル '%1/entity/PHOTO.XML' を読み込めませんでした。\r\n(3 行目) DOCTYPE に実体の宣言（<!ENTITY>）があります。"
                        "実体を宣言したファイルは読み込みません。")
             .arg(d),
         {}, KojiBoxChange::None},
    };
    expectChecks(cases, true);
}

// The check gives the run's verdict on the whole file: a large file cut or
// padded with NULs at its end is refused by its name, however far behind the
// values the page shows the fault lies; the same file whole gives its
// values; and a file the import would refuse for its size is refused with
// the import's words before anything is read.
TEST_F(PhotoWizardRules, ManagementFileCheckGivesTheRunsVerdictOnTheWholeFile)
{
    const QString d = dir.path();
    QString photos;
    // Each record takes 88 bytes in CP932 plus its digits, so the 50000 make about 4.6 MB between
    // the values at the head and the fault at the end. A check that stopped once it had its values
    // would miss the fault.
    for (int i = 1; i <= 50000; ++i)
        photos += QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号></写真ファイル情報></写真情報>\n").arg(i);
    const QString head02 = QStringLiteral("<基礎情報><媒体情報予備>予備</媒体情報予備></基礎情報>"
                                          "<ソフトウェア情報><ソフトウェア名>撮影ソフト</ソフトウェア名><バージョン情報>3.1</バージョン情報></ソフトウェア情報>"
                                          "<工事情報><工事件名等><工事番号>7</工事番号><工事名称>橋梁工事</工事名称></工事件名等></工事情報>\n");
    // Returns the encoded bytes instead of writing them, because the cuts below are made on bytes,
    // not on characters.
    const auto file = [](const QString& version, const QString& body) {
        return Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<photodata DTD_version=\"%1\">%2</photodata>\n")
                                 .arg(version, body));
    };
    const QByteArray whole02 = file(QStringLiteral("02"), head02 + photos);
    const QByteArray whole03 = file(QStringLiteral("03"), photos);
    writeBytes(d + "/whole02/PHOTO.XML", whole02);
    // The last 40 bytes are the root's end tag with its line break (13), the line break of the
    // last record (1), its outer end tag (11) and 15 of the 19 bytes of the end tag before that.
    // The file thus stops inside a tag.
    writeBytes(d + "/cut02/PHOTO.XML", whole02.left(whole02.size() - 40));
    writeBytes(d + "/cut03/PHOTO.XML", whole03.left(whole03.size() - 40));
    writeBytes(d + "/nul02/PHOTO.XML", whole02.left(whole02.size() - 40) + QByteArray(4096, '\0'));
    // Here the document itself is complete and only the NULs follow it, so the refusal must come
    // from what stands after the root's end.
    writeBytes(d + "/nul03/PHOTO.XML", whole03 + QByteArray(4096, '\0'));
    {
        QDir().mkpath(d + "/big");
        QFile big(d + "/big/PHOTO.XML");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte more than 256 MB, 268435457 in all.
        ASSERT_TRUE(big.resize(256LL * 1024 * 1024 + 1)); // sparse: no disk is used
    }
    // Only the start of the message: the reason after the line break depends on where the reading
    // fails.
    const auto unreadable = [&d](const char* folder) {
        return QStringLiteral("ファイル '%1/%2/PHOTO.XML' を読み込めませんでした。\r\n").arg(d, QLatin1String(folder));
    };
    std::vector<Case> cases = {
        {d + "/whole02/PHOTO.XML", true, {}, {"7", "橋梁工事", "撮影ソフト 3.1", "予備"}, KojiBoxChange::Enable},
        {d + "/cut02/PHOTO.XML", false, unreadable("cut02"), {}, KojiBoxChange::None},
        {d + "/cut03/PHOTO.XML", false, unreadable("cut03"), {}, KojiBoxChange::None},
        {d + "/nul02/PHOTO.XML", false, unreadable("nul02"), {}, KojiBoxChange::None},
        {d + "/nul03/PHOTO.XML", false, unreadable("nul03"), {}, KojiBoxChange::None},
    };
    expectChecks(cases, false);
    // Checked apart from the others because this message is compared in full; it gives the bare
    // file name and not the path.
    cases = {{d + "/big/PHOTO.XML", false, QStringLiteral("写真属性情報ファイル 'PHOTO.XML' は大きすぎるため読み込めませんでした (256 MB)。"),
              {}, KojiBoxChange::None}};
    expectChecks(cases, true);
}

TEST_F(PhotoWizardRules, SuggestedSaveFolderCountsUpFromTheConstructionName)
{
    const QString base = dir.path() + QStringLiteral("/工事");
    QDir().mkpath(base);
    // The proposal is built below the folder stored here, so this has to be written before the
    // first call.
    WriteSetting(QStringLiteral("Recentc"), QStringLiteral("Folder1"), base);
    EXPECT_EQ(ProposeImportFolder(QStringLiteral("橋梁工事")), base + QStringLiteral("/橋梁工事"));
    QDir().mkpath(base + QStringLiteral("/橋梁工事"));
    // The number is appended without a separator and starts at 1; with 1 taken as well the next
    // call gives 2.
    EXPECT_EQ(ProposeImportFolder(QStringLiteral("橋梁工事")), base + QStringLiteral("/橋梁工事1"));
    // A file of the name counts as taken too.
    writeBytes(base + QStringLiteral("/橋梁工事1"), "x");
    EXPECT_EQ(ProposeImportFolder(QStringLiteral("橋梁工事")), base + QStringLiteral("/橋梁工事2"));
    // An empty name falls back to a folder 工事 inside base, whose own last part happens to be the
    // same word.
    EXPECT_EQ(ProposeImportFolder(QString()), base + QStringLiteral("/工事"));
}

TEST_F(PhotoWizardRules, NeededSpaceOfAManagementFileCountsPicAndDraFiles)
{
    const QString cd = dir.path() + QStringLiteral("/cd/PHOTO");
    writeBytes(cd + "/PHOTO.XML", "<x/>");
    writeBytes(cd + "/PIC/P0000001.JPG", QByteArray(100, 'p'));
    writeBytes(cd + "/PIC/P0000002.JPG", QByteArray(200, 'p'));
    // Lower case here, upper case in the data file's test below: the drawings must be found under
    // this spelling too.
    writeBytes(cd + "/dra/D0000001.JPG", QByteArray(50, 'd'));
    // Only files directly in the two folders count.
    writeBytes(cd + "/PIC/SUB/X.JPG", QByteArray(1000, 'x'));
    writeBytes(cd + "/OTHER/Y.JPG", QByteArray(1000, 'y'));
    // 100 + 200 + 50 = 350 bytes of pictures and drawing, and 3 * 4096 = 12288 on top, 12638 in
    // all. The 4 bytes of PHOTO.XML are not part of it.
    EXPECT_EQ(ManagementFileNeededSpace(cd + "/PHOTO.XML"), 350 + 3 * 4096);
    // A photo folder that does not exist gives a known size of 0, unlike one that exists but
    // cannot be listed, which gives no size.
    EXPECT_EQ(ManagementFileNeededSpace(dir.path() + "/nothing/PHOTO.XML"), 0);
    // A folder that cannot be listed, the photo folder itself or one of the
    // two, leaves the size unknown, never the sum of what could be seen.
    for (const QString& unlisted : {cd, cd + QStringLiteral("/dra")}) {
        SCOPED_TRACE(unlisted.toStdString());
        // Fails only the opening of the one folder with an I/O error; 0 lets every other listing
        // go on. The path is cleaned first so that a different spelling of the same folder still
        // matches.
        SetListingSeam([unlisted](ListingStep step, const QString& folder) {
            return step == ListingStep::Open && QDir::cleanPath(folder) == unlisted ? EIO : 0;
        });
        const std::optional<qint64> needed = ManagementFileNeededSpace(cd + "/PHOTO.XML");
        // Taken out before the comparison, so that neither the next round nor a later test lists
        // through it.
        SetListingSeam({});
        EXPECT_EQ(needed, std::nullopt);
    }
}

TEST_F(PhotoWizardRules, NeededSpaceOfADataFileCountsItsMarkedPhotosAndDrawings)
{
    const QString folder = dir.path() + QStringLiteral("/gx");
    const QString data = folder + QStringLiteral("/Photo.gxd");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(AppPath() + QStringLiteral("/photo.tpl"), data));
    // QFile::copy takes over the permissions of the template; were that read-only, the inserts
    // below would fail.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The inner scope closes the database before its size is taken and before the function
        // under test opens it.
        sql::Database db;
        db.open(data);
        const char* rows[][3] = {
            {"1", "A.JPG", "1"},    // counted with its drawing
            {"2", "B.JPG", "0"},    // not for the deliverable
            {"3", "GONE.JPG", "1"}, // no file: its drawing does not count either
            {"4", "../out.JPG", "1"}, // not a single name
        };
        for (const auto& r : rows)
            db.exec(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, PicFileName, FlagsXMLExport) VALUES (?1, ?2, ?3)"),
                    {QString::fromLatin1(r[0]).toInt(), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]).toInt()});
        // D1 belongs to the counted photo, D3 to the one whose picture is gone, and MISSING has no
        // file and so adds nothing.
        db.exec(QStringLiteral("INSERT INTO tPicInfoDra (ID, PicInfoID, DraFileName) VALUES (1, 1, 'D1.JPG'), (2, 3, 'D3.JPG'),"
                               " (3, 1, 'MISSING.JPG')"));
    }
    writeBytes(folder + "/PHOTO/PIC/A.JPG", QByteArray(100, 'a'));
    // Whatever must not count is 1000 bytes long, so one wrongly included file shows at once in
    // the sum.
    writeBytes(folder + "/PHOTO/PIC/B.JPG", QByteArray(1000, 'b'));
    writeBytes(folder + "/PHOTO/DRA/D1.JPG", QByteArray(30, 'd'));
    writeBytes(folder + "/PHOTO/DRA/D3.JPG", QByteArray(1000, 'd'));
    writeBytes(dir.path() + "/out.JPG", QByteArray(1000, 'o'));
    // The data file's own size plus 100 for A.JPG and 30 for D1.JPG. Unlike the sum for a
    // PHOTO.XML, nothing is added per file.
    EXPECT_EQ(PhotoProgramNeededSpace(data), QFileInfo(data).size() + 130);

    writeBytes(dir.path() + "/junk/Photo.gxd", "not a database at all, only text");
    EXPECT_FALSE(PhotoProgramNeededSpace(dir.path() + "/junk/Photo.gxd"));
}

TEST_F(PhotoWizardRules, MediaLabelsShowTheNeededSpaceAndWarnWhenShort)
{
    auto disk = std::make_shared<PlayedDisk>();
    SetExportDisk(disk);
    // The cases sit around this limit: a need of exactly 20000 still fits, 20001 does not,
    // although both labels round to 19.53 KB (20000 / 1024 = 19.53). The exact bytes in brackets
    // tell them apart.
    disk->free = 20000;
    struct Case {
        std::optional<qint64> needed;
        int type;
        QString kind;
        QString label;
        bool shortOfSpace;
    } cases[] = {
        {500, kDriveFixed, "ハード ディスク", "500 バイト", false},
        {12288, kDriveRemovable, "リムーバブル ディスク", "12.00 KB (12,288 バイト)", false},
        {20000, kDriveNetwork, "ネットワーク ドライブ", "19.53 KB (20,000 バイト)", false},
        {20001, kDriveCdRom, "CD-ROM", "19.53 KB (20,001 バイト)", true},
        // A size not found (a folder that could not be listed) is no 0.
        {std::nullopt, kDriveFixed, "ハード ディスク", "(不明)", true},
    };
    for (const Case& c : cases) {
        // The trace needs something printable, so the unknown size appears as -1 in a failure
        // message.
        SCOPED_TRACE(c.needed.value_or(-1));
        disk->type = c.type;
        const auto labels = PhotoMediaInfoOf(dir.path(), c.needed);
        // Without labels the lines below would dereference an empty optional.
        ASSERT_TRUE(labels);
        EXPECT_EQ(labels->kind, c.kind);
        EXPECT_EQ(labels->needed, c.label);
        EXPECT_EQ(labels->shortOfSpace, c.shortOfSpace);
    }
    // A path without a root leaves the labels as they are.
    EXPECT_FALSE(PhotoMediaInfoOf(QStringLiteral("relative/folder"), 1));
}

TEST_F(PhotoWizardRules, CancelQuestionIsAskedOnlyWhenRequested)
{
    CImportPhotoWizard wizard(1);
    EXPECT_FALSE(wizard.QuestionCancel());
    EXPECT_TRUE(prompts->shown.empty());

    // Answered No: the run goes on and the request is spent.
    wizard.SetCanceled(true);
    // The answer has to be lined up before the call, since the question is asked and answered
    // inside QuestionCancel.
    prompts->Answer(vbNo);
    EXPECT_FALSE(wizard.QuestionCancel());
    EXPECT_FALSE(wizard.Canceled());
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。\r\n"
                                                     "データの読み込みを中断しますか?"));
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("Lumetra データ読み込みウィザード"));
    // No is the preselected button, so confirming the box without choosing keeps the run going.
    EXPECT_EQ(prompts->shown[0].defaultResult(), vbNo);
    EXPECT_TRUE(wizard.CreateLog.isEmpty());

    // Answered Yes: the log gets its line, after a line break when it has text.
    wizard.CreateLog = QStringLiteral("前の行");
    // Goes through the button's own method this time; it must leave the same request behind as
    // SetCanceled, or no question would be asked and the result would be false.
    wizard.PressCancel();
    prompts->Answer(vbYes);
    EXPECT_TRUE(wizard.QuestionCancel());
    EXPECT_EQ(wizard.CreateLog, QStringLiteral("前の行\r\nユーザーによりLumetraデータの読み込みが中断されました。"));
}

TEST_F(PhotoWizardRules, FinishTextByOutcome)
{
    // The text brings its own leading line break. The error sentence adds two more, giving three,
    // and the success sentence one, giving two. The first flag decides before the second: with
    // both set the error sentence appears, with only the second set the text stands alone.
    EXPECT_EQ(PhotoFinishText(true, true, "\r\nA"), QStringLiteral("データの読み込み中にエラーが発生しました。\r\n\r\n\r\nA"));
    EXPECT_EQ(PhotoFinishText(false, false, "\r\nA"), QStringLiteral("データの読み込みは正常に終了しました。\r\n\r\nA"));
    EXPECT_EQ(PhotoFinishText(false, true, "\r\nA"), QStringLiteral("\r\nA"));
}
