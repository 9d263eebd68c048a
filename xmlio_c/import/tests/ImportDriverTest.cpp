// The driver on hand-written deliverables: statuses, skipped categories,
// guideline codes, media, copy answers, names that would leave their folder,
// and what a failed or cancelled run leaves behind.
#include "FolderListing.h"
#include "FileSizeLimit.h"
#include "ImportTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include "RuntimeErrors.h"
#include "basPathSafety.h"
#include "basRegCtrl2.h"
#include "mdlAppCommon.h"

using namespace ob;
using namespace ob::test;

namespace {

QString Index03(int mediaNo = 1, const QString& count = QStringLiteral("1"), const QString& extra = {})
{
    return Xml(QStringLiteral("constdata"), QStringLiteral("03"),
               QStringLiteral("<基礎情報><メディア番号>%1</メディア番号><メディア総枚数>%2</メディア総枚数>"
                              "<その他フォルダ名>OTHRS</その他フォルダ名>%3</基礎情報>"
                              "<工事件名等><工事名称>道路工事</工事名称></工事件名等>")
                   .arg(mediaNo)
                   .arg(count, extra));
}

// A meeting file of the newer edition with one record per original file.
QString Meet03(const QStringList& files)
{
    QString body;
    for (const QString& file : files)
        body += QStringLiteral("<打合せ簿情報><打合せ簿名称>m</打合せ簿名称><オリジナルファイル情報>"
                               "<打合せ簿オリジナルファイル名>%1</打合せ簿オリジナルファイル名></オリジナルファイル情報></打合せ簿情報>")
                    .arg(file);
    return Xml(QStringLiteral("meetdata"), QStringLiteral("03"), body);
}

class ImportDriver : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        medium = root.path() + QStringLiteral("/cd");
        save = root.path() + QStringLiteral("/new");
    }

    // A deliverable of an index file and the given management files; every
    // other category is skipped by the answers.
    void Deliverable(const QMap<QString, QString>& files, const QString& index = Index03())
    {
        Write(medium + QStringLiteral("/INDEX_C.XML"), index);
        for (auto it = files.begin(); it != files.end(); ++it)
            Write(medium + QLatin1Char('/') + it.key(), it.value());
    }
    void IgnoreQuestions(int n)
    {
        for (int i = 0; i < n; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    }

    QString medium;
    QString save;
};

} // namespace

TEST_F(ImportDriver, OnlyIndexAndPhotoSkipsFiveCategories)
{
    Deliverable({{QStringLiteral("PHOTO/PHOTO.XML"), Xml(QStringLiteral("photodata"), QStringLiteral("02"), {})}});
    IgnoreQuestions(5);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(Findings(*x), (QStringList{QStringLiteral("打合せ簿管理ファイル 'MEET.XML' は見つかりませんでした。"),
                                         QStringLiteral("施工計画書管理ファイル 'PLAN.XML' は見つかりませんでした。"),
                                         QStringLiteral("発注図管理ファイル 'DRAWINGS.XML' は見つかりませんでした。"),
                                         QStringLiteral("完成図管理ファイル 'DRAWINGF.XML' は見つかりませんでした。"),
                                         QStringLiteral("その他資料管理ファイル 'OTHRS.XML' は見つかりませんでした。")}));
    EXPECT_EQ(question->asked.size(), 5u);
    EXPECT_TRUE(question->asked.front().message.startsWith(QStringLiteral("ファイル 'MEET/MEET.XML' が見つかりません。\n")));
    const GuidelineSettings g = x->Guideline();
    // Skipped drawing files take the drawing code of the index file's edition.
    EXPECT_EQ((std::vector<int>{g.IndexC, g.Photo, g.DrawingS, g.DrawingF}), (std::vector<int>{6, 2, 5, 5}));
    // The stored record is the one the run reports.
    {
        sql::Database db;
        db.open(save + QStringLiteral("/index.dt"), sql::Database::Mode::ReadOnly);
        EXPECT_EQ(GuidelineSettings::fromBytes(
                      db.scalar(QStringLiteral("SELECT DataSource FROM tSYSOPTION WHERE DataType = 2")).toByteArray()),
                  g);
    }
    // Statuses in step order, progress never going back, ending at 100.
    EXPECT_EQ(owner.statuses.front(), QStringLiteral("提出データ読み込みの準備をしています...| "));
    EXPECT_TRUE(owner.statuses.contains(QStringLiteral("|写真属性情報ファイルの内容を読み込んでいます...")));
    EXPECT_TRUE(owner.statuses.contains(QStringLiteral("　|終了処理中です...")));
    // The project moves in entry by entry, index.dt last.
    EXPECT_EQ(owner.statuses.back(), QStringLiteral("|'index.dt' を保存先フォルダへ移しています..."));
    EXPECT_EQ(owner.progress, (std::vector<float>{0, 5, 15, 30, 40, 50, 60, 80, 90, 100}));
    // The project stands in the save folder, its staging folder is gone.
    EXPECT_EQ(Tree(save).filter(QStringLiteral(".~tm")), QStringList());
    EXPECT_TRUE(QFileInfo(save + QStringLiteral("/OTHRS/ORG")).isDir());
}

// The new project's databases take the mode a new project made by the
// main program has, under whatever mask the user has.
TEST_F(ImportDriver, TheNewProjectsDatabasesTakeTheProjectMode)
{
    Deliverable({{QStringLiteral("PHOTO/PHOTO.XML"), Xml(QStringLiteral("photodata"), QStringLiteral("02"), {})}});
    const struct {
        mode_t mask;
        unsigned mode;
    } cases[] = {{022, 0644}, {027, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        IgnoreQuestions(5);
        const QString into = save + QString::number(c.mask);
        const mode_t saved = ::umask(c.mask);
        auto x = Driver(medium, into);
        const bool ok = x->ImportXML();
        ::umask(saved);
        ASSERT_TRUE(ok) << Report(*x).toStdString();
        for (const char* name : {"index.dt", "photo.dt"}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(into + QLatin1Char('/') + QLatin1String(name)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode) << name;
        }
    }
}

// A value may carry characters no box takes as character references
// (&#x7F; is legal XML): they are not stored, and the run tells once, by
// element, which characters it took out, by their codes. The line break of
// 工事内容, a value of one line, is stored as the file has it and told where
// it stands.
TEST_F(ImportDriver, RefusedCharactersOfValuesAreTakenOutAndTold)
{
    const QString index = Xml(QStringLiteral("constdata"), QStringLiteral("03"),
                              QStringLiteral("<基礎情報><メディア番号>1</メディア番号><メディア総枚数>1</メディア総枚数>"
                                             "<その他フォルダ名>OTHRS</その他フォルダ名></基礎情報>"
                                             "<工事件名等><工事名称>道路&#x7F;工事&#x200B;</工事名称>"
                                             "<工事内容>一行目&#x85;&#xA;二行目</工事内容></工事件名等>"));
    Deliverable({{QStringLiteral("MEET/MEET.XML"),
                  Xml(QStringLiteral("meetdata"), QStringLiteral("03"),
                      QStringLiteral("<打合せ簿情報><打合せ簿名称>&#x202E;協議&#x7F;</打合せ簿名称></打合せ簿情報>"))}},
                index);
    IgnoreQuestions(5);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(x->Taken().notice(QStringLiteral("提出データの値")),
              QStringLiteral("提出データの値から使用できない文字を削除しました。\r\n"
                             "工事名称: 制御文字 (U+007F)、ゼロ幅スペース (U+200B)\r\n"
                             "工事内容: 制御文字 (U+0085)\r\n"
                             "打合せ簿名称: 書字方向の制御文字 (U+202E)、制御文字 (U+007F)\r\n"
                             "提出データの値の次の 1 行の項目に改行があります。値はそのまま読み込みました。\r\n"
                             "工事内容 (INDEX_C.XML 2 行目)"));
    sql::Database db;
    db.open(save + QStringLiteral("/index.dt"), sql::Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT KojiName || '|' || KojiNaiyo FROM tKOJI")).toString(),
              QStringLiteral("道路工事|一行目\n二行目"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT meetname FROM tMEET")).toString(), QStringLiteral("協議"));
}

// An older index naming a facility folder: the electric edition's codes and
// the facility file read.
TEST_F(ImportDriver, OlderIndexWithFacility)
{
    Write(medium + QStringLiteral("/INDEX_C.XML"),
          Xml(QStringLiteral("constdata"), QStringLiteral("02"),
              QStringLiteral("<基礎情報><メディア番号>1</メディア番号><設備図書フォルダ名>FACILITY</設備図書フォルダ名></基礎情報>")));
    Write(medium + QStringLiteral("/DRAWINGS/DRAWINGS.XML"),
          Xml(QStringLiteral("drawingdata"), QStringLiteral("02"), QStringLiteral("<図面情報><図面名>a</図面名></図面情報>")));
    Write(medium + QStringLiteral("/FACILITY/FACILITY.XML"),
          Xml(QStringLiteral("facilitydata"), QStringLiteral("01"),
              QStringLiteral("<設備図書情報><設備図書名称>受変電</設備図書名称></設備図書情報>")));
    IgnoreQuestions(5);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(x->Guideline().IndexC, 2);
    EXPECT_EQ(x->Guideline().DrawingS, 3);
    EXPECT_EQ(x->Guideline().DrawingF, 3); // skipped: the index file's edition with the facility
    EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT facilityname FROM tFACILITY")),
              QStringList{QStringLiteral("受変電")});
}

// A file that does not parse, and a meeting file of a version no reader
// reads, are findings; the import goes on.
TEST_F(ImportDriver, UnreadableFilesAreFindings)
{
    Deliverable({{QStringLiteral("MEET/MEET.XML"), Xml(QStringLiteral("meetdata"), QStringLiteral("01"), {})},
                 {QStringLiteral("PLAN/PLAN.XML"), QStringLiteral("<plandata DTD_version=\"03\"><施工計画書情報>")}});
    IgnoreQuestions(4);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    const QStringList findings = Findings(*x);
    ASSERT_GE(findings.size(), 2);
    EXPECT_EQ(findings.at(0), QStringLiteral("管理ファイル 'MEET/MEET.XML' の DTD_version '01' は読み込めないため、読み込みませんでした。"));
    EXPECT_EQ(findings.at(1),
              QStringLiteral("ファイル '%1/PLAN/PLAN.XML' を読み込めませんでした。\r\n(1 行目) タグ <plandata> が閉じられないまま、ファイルが終わっています。")
                  .arg(medium));
    for (const auto& log : x->ErrorLogs())
        EXPECT_EQ(log->ErrType, 99);
}

// A divided deliverable: DISK2's files are found beside DISK1 without a
// question on a fixed disk; on a disc the user names DISK2's MEET/ORG folder,
// which is understood as the medium DISK2.
TEST_F(ImportDriver, DividedDeliverable)
{
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "fixed disk" : "disc");
        const QString base = root.path() + (fixed ? QStringLiteral("/fixed") : QStringLiteral("/disc"));
        medium = base + QStringLiteral("/DISK1");
        save = base + QStringLiteral("/new");
        Write(medium + QStringLiteral("/INDEX_C.XML"), Index03(1, QStringLiteral("2")));
        Write(medium + QStringLiteral("/MEET/MEET.XML"), Meet03({QStringLiteral("a.doc"), QStringLiteral("b.doc")}));
        WriteBytes(medium + QStringLiteral("/MEET/ORG/a.doc"), "on one");
        Write(base + QStringLiteral("/DISK2/INDEX_C.XML"), Index03(2, QStringLiteral("2")));
        WriteBytes(base + QStringLiteral("/DISK2/MEET/ORG/b.doc"), "on two");
        disk->type = fixed ? kDriveFixed : kDriveCdRom;
        question->answers.clear();
        question->asked.clear();
        if (!fixed)
            question->answers.push_back({media::DiskChangeAnswer::Resume, base + QStringLiteral("/DISK2/MEET/ORG/")});
        IgnoreQuestions(5);
        auto x = Driver(medium, save);
        ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/b.doc")), QByteArray("on two"));
        EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/a.doc")), QByteArray("on one"));
        EXPECT_EQ(question->asked.size(), fixed ? 5u : 6u);
        if (!fixed) {
            EXPECT_TRUE(question->asked.front().message.startsWith(QStringLiteral("ファイル '/MEET/ORG/b.doc' が見つかりません。")));
        }
    }
}

// Documents whose names on the medium differ in case from the management
// file: each is found, the spelling as written first, else the first of the
// folder's spellings in sorted order; the copy keeps the management file's
// name. Their folder is listed once, not once per document.
TEST_F(ImportDriver, NamesInAnotherCaseListTheirFolderOnce)
{
    Deliverable({{QStringLiteral("MEET/MEET.XML"),
                  Meet03({QStringLiteral("A.DOC"), QStringLiteral("b.doc"), QStringLiteral("c.doc"), QStringLiteral("E.DOC")})}});
    const QString org = medium + QStringLiteral("/MEET/ORG");
    for (const char* name : {"a.doc", "B.doc", "b.DOC", "C.DOC", "c.doc", "e.doc"})
        WriteBytes(org + QLatin1Char('/') + QString::fromLatin1(name), name);
    IgnoreQuestions(5);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(Tree(save + QStringLiteral("/MEET/ORG")),
              (QStringList{QStringLiteral("A.DOC"), QStringLiteral("E.DOC"), QStringLiteral("b.doc"), QStringLiteral("c.doc")}));
    EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/A.DOC")), QByteArray("a.doc"));
    EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/b.doc")), QByteArray("B.doc"));
    EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/c.doc")), QByteArray("c.doc"));
    EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/E.DOC")), QByteArray("e.doc"));
    EXPECT_EQ(Findings(*x).filter(QStringLiteral("MEET/ORG")), QStringList()) << Report(*x).toStdString();
    EXPECT_EQ(CaseBlindListings(org), 1);
}

// The same folder that could not be listed: the documents written in the
// management file's spelling are found, each of the others is told by the
// folder and the reason, not as a file missing from the medium, and no disc
// is asked for.
TEST_F(ImportDriver, NamesInAnotherCaseInAFolderThatCannotBeListedAreToldAsUnread)
{
    Deliverable({{QStringLiteral("MEET/MEET.XML"), Meet03({QStringLiteral("A.DOC"), QStringLiteral("b.doc")})}});
    const QString org = medium + QStringLiteral("/MEET/ORG");
    for (const char* name : {"A.DOC", "B.DOC"})
        WriteBytes(org + QLatin1Char('/') + QString::fromLatin1(name), name);
    SetListingSeam([org](ListingStep step, const QString& folder) {
        return step == ListingStep::Open && QDir::cleanPath(folder) == org ? EACCES : 0;
    });
    IgnoreQuestions(5); // the other management files of the medium
    auto x = Driver(medium, save);
    const bool ok = x->ImportXML();
    SetListingSeam({});
    ASSERT_TRUE(ok) << Report(*x).toStdString();
    EXPECT_EQ(Tree(save + QStringLiteral("/MEET/ORG")), QStringList{QStringLiteral("A.DOC")});
    EXPECT_EQ(Findings(*x).filter(QStringLiteral("MEET/ORG")),
              QStringList{QStringLiteral("フォルダ '%1' の中を読めませんでした。アクセスが拒否されました。"
                                         "ファイル '%2/MEET/ORG/b.doc' があるかどうか確かめられませんでした。")
                              .arg(org, medium)})
        << Report(*x).toStdString();
}

namespace {

// While it lives, every opening of the listing of folder fails with EACCES
// from the nth on (the earlier ones go through).
class UnlistedFrom {
public:
    UnlistedFrom(const QString& folder, int nth)
    {
        auto seen = std::make_shared<int>(0);
        SetListingSeam([folder, nth, seen](ListingStep step, const QString& at) {
            return step == ListingStep::Open && QDir::cleanPath(at) == folder && ++*seen >= nth ? EACCES : 0;
        });
    }
    ~UnlistedFrom() { SetListingSeam({}); }
    UnlistedFrom(const UnlistedFrom&) = delete;
    UnlistedFrom& operator=(const UnlistedFrom&) = delete;
};

QString Unlisted(const QString& folder)
{
    return QStringLiteral("フォルダ '%1' の中を読めませんでした。アクセスが拒否されました。").arg(folder);
}

const QString kMissingTail = QStringLiteral("メディアを交換するかまたは場所を指定し [続行] を選択して下さい。\n"
                                            "このファイルを読み込まない場合は [無視] を選択してください。");

} // namespace

// A medium whose root cannot be listed: each management file not found as
// written is told as not known to be there, in the question and when
// skipped, never as missing.
TEST_F(ImportDriver, ManagementFilesInAnUnlistedMediumAreToldAsUnread)
{
    Deliverable({});
    IgnoreQuestions(6);
    auto x = Driver(medium, save);
    bool ok = false;
    {
        const UnlistedFrom unlisted(medium, 1);
        ok = x->ImportXML();
    }
    ASSERT_TRUE(ok) << Report(*x).toStdString();
    ASSERT_EQ(question->asked.size(), 6u);
    EXPECT_EQ(question->asked.front().message,
              Unlisted(medium) + QStringLiteral("ファイル 'MEET/MEET.XML' があるかどうか確かめられませんでした。\n") + kMissingTail);
    const QStringList findings = Findings(*x);
    EXPECT_TRUE(findings.contains(Unlisted(medium) + QStringLiteral("ファイル 'MEET/MEET.XML' があるかどうか確かめられませんでした。")))
        << Report(*x).toStdString();
    EXPECT_TRUE(findings.contains(Unlisted(medium) + QStringLiteral("ファイル 'PHOTO/PHOTO.XML' があるかどうか確かめられませんでした。")))
        << Report(*x).toStdString();
    EXPECT_EQ(findings.filter(QStringLiteral("見つかりません")), QStringList()) << Report(*x).toStdString();
}

// The copy of the documents. A document under another case in its folder,
// a link out of the medium, found by the first listing of its folder; the
// look for that link lists the folder again and fails: not known, told as
// such, never asked for as a missing file. And a disc the user names for a
// missing document whose folders are in lower case and cannot be listed:
// the next question and the ignore say so.
TEST_F(ImportDriver, DocumentsBehindAFolderThatCannotBeListedAreToldAsUnread)
{
    {
        SCOPED_TRACE("link out, folder listed the second time");
        Deliverable({{QStringLiteral("MEET/MEET.XML"), Meet03({QStringLiteral("b.doc")})}});
        const QString org = medium + QStringLiteral("/MEET/ORG");
        WriteBytes(root.path() + QStringLiteral("/outside.doc"), "outside");
        QDir().mkpath(org);
        ASSERT_EQ(::symlink(QFile::encodeName(root.path() + QStringLiteral("/outside.doc")).constData(),
                            QFile::encodeName(org + QStringLiteral("/B.DOC")).constData()),
                  0);
        IgnoreQuestions(6);
        auto x = Driver(medium, save);
        bool ok = false;
        {
            const UnlistedFrom unlisted(org, 2);
            ok = x->ImportXML();
        }
        ASSERT_TRUE(ok) << Report(*x).toStdString();
        EXPECT_EQ(Findings(*x).filter(QStringLiteral("b.doc")),
                  QStringList{Unlisted(org) + QStringLiteral("ファイル '%1/MEET/ORG/b.doc' があるかどうか確かめられませんでした。").arg(medium)})
            << Report(*x).toStdString();
        EXPECT_EQ(question->asked.size(), 5u); // the other management files only
    }
    {
        SCOPED_TRACE("a named disc that cannot be listed");
        const QString base = root.path() + QStringLiteral("/disc");
        medium = base + QStringLiteral("/DISK1");
        save = base + QStringLiteral("/new");
        const QString second = base + QStringLiteral("/DISK2");
        Write(medium + QStringLiteral("/INDEX_C.XML"), Index03(1, QStringLiteral("2")));
        Write(medium + QStringLiteral("/MEET/MEET.XML"), Meet03({QStringLiteral("b.doc")}));
        Write(second + QStringLiteral("/INDEX_C.XML"), Index03(2, QStringLiteral("2")));
        WriteBytes(second + QStringLiteral("/meet/org/b.doc"), "on two");
        disk->type = kDriveCdRom;
        question->answers.clear();
        question->asked.clear();
        question->answers.push_back({media::DiskChangeAnswer::Resume, second});
        IgnoreQuestions(6);
        auto x = Driver(medium, save);
        bool ok = false;
        {
            const UnlistedFrom unlisted(second, 1);
            ok = x->ImportXML();
        }
        ASSERT_TRUE(ok) << Report(*x).toStdString();
        ASSERT_GE(question->asked.size(), 2u);
        EXPECT_EQ(question->asked.at(0).message,
                  QStringLiteral("ファイル '/MEET/ORG/b.doc' が見つかりません。\n") + kMissingTail);
        EXPECT_EQ(question->asked.at(1).message,
                  Unlisted(second) + QStringLiteral("ファイル '/MEET/ORG/b.doc' があるかどうか確かめられませんでした。\n") + kMissingTail);
        EXPECT_EQ(Findings(*x).filter(QStringLiteral("b.doc")),
                  QStringList{Unlisted(second) + QStringLiteral("ファイル '/MEET/ORG/b.doc' があるかどうか確かめられませんでした。")})
            << Report(*x).toStdString();
    }
}

// A medium is known by the head of its index file (number and construction
// name): reading it does not read the file whole, so a file cut far behind
// the head still names its medium, and one cut inside the head does not.
TEST_F(ImportDriver, AMediumIsKnownByTheHeadOfItsIndexFile)
{
    QString reserves;
    for (int i = 0; i < 5000; ++i)
        reserves += QStringLiteral("<予備>行%1</予備>\n").arg(i);
    const QString whole = Index03(2, QStringLiteral("2"));
    const qsizetype end = whole.indexOf(QStringLiteral("</constdata>"));
    Write(root.path() + QStringLiteral("/late/INDEX_C.XML"), whole.left(end) + reserves + QStringLiteral("<予備>行"));
    const qsizetype name = whole.indexOf(QStringLiteral("道路"));
    Write(root.path() + QStringLiteral("/early/INDEX_C.XML"), whole.left(name));
    struct Row {
        const char* folder;
        QString kojiName;
        bool known;
    } rows[] = {
        {"/late", QString(), true},
        {"/late", QStringLiteral("道路工事"), true},
        {"/late", QStringLiteral("橋梁工事"), false},
        {"/early", QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        import::CImportXML x;
        x.INDEXCFileName = QStringLiteral("INDEX_C.XML");
        x.KojiName = row.kojiName;
        int number = 0;
        EXPECT_EQ(x.CheckMedium(root.path() + QLatin1String(row.folder), &number), row.known);
        EXPECT_EQ(number, row.known ? 2 : 0);
    }    // A folder whose index file is in lower case and that cannot be listed is
    // no medium, and says why; one without an index file says nothing.
    const QString lower = root.path() + QStringLiteral("/lower");
    Write(lower + QStringLiteral("/index_c.xml"), whole);
    for (const bool listable : {true, false}) {
        SCOPED_TRACE(listable ? "listed" : "not listed");
        import::CImportXML x;
        x.INDEXCFileName = QStringLiteral("INDEX_C.XML");
        int number = 0;
        QString unread;
        bool known = false;
        {
            const UnlistedFrom unlisted(listable ? QString() : lower, 1);
            known = x.CheckMedium(listable ? root.path() + QStringLiteral("/none") : lower, &number, &unread);
        }
        EXPECT_FALSE(known);
        EXPECT_EQ(number, 0);
        EXPECT_EQ(unread, listable ? QString() : Unlisted(lower));
    }
}

// Each answer to a failed copy. The failing copies are documents larger than
// the files the process may write.
TEST_F(ImportDriver, CopyFailureAnswers)
{
    struct Case {
        const char* name;
        std::vector<int> confirms;   // 0 すべて無視, 1 無視, 2 再試行, 3 中止
        std::vector<int> prompts;    // answers to the abort question
        bool result;
        int confirmsShown;
    };
    const Case cases[] = {
        {"ignore all", {0}, {}, true, 1},
        {"ignore each", {1, 1}, {}, true, 2},
        {"retry then ignore", {2, 1, 1}, {}, true, 3},
        {"abort, no, ignore", {3, 1, 1}, {vbNo}, true, 3},
        {"abort, yes", {3}, {vbYes}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = root.path() + QLatin1Char('/') + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        medium = base + QStringLiteral("/cd");
        save = base + QStringLiteral("/new");
        Write(medium + QStringLiteral("/INDEX_C.XML"), Index03());
        Write(medium + QStringLiteral("/MEET/MEET.XML"), Meet03({QStringLiteral("x.doc"), QStringLiteral("y.doc")}));
        WriteBytes(medium + QStringLiteral("/MEET/ORG/x.doc"), QByteArray(8 << 20, 'x'));
        WriteBytes(medium + QStringLiteral("/MEET/ORG/y.doc"), QByteArray(8 << 20, 'y'));
        QDir().mkpath(save);
        dialogs->confirmAnswers.assign(c.confirms.begin(), c.confirms.end());
        dialogs->confirmsShown.clear();
        prompts->answers.assign(c.prompts.begin(), c.prompts.end());
        question->answers.clear();
        question->asked.clear();
        // Only the five management files the deliverable lacks are asked for:
        // a document that is there but fails is never asked for as missing.
        IgnoreQuestions(5 + 2);
        owner.canceled = false;
        auto x = Driver(medium, save);
        bool result = false;
        {
            const FileSizeLimit limit(4 << 20);
            result = x->ImportXML();
        }
        EXPECT_EQ(result, c.result) << Report(*x).toStdString();
        EXPECT_EQ(int(dialogs->confirmsShown.size()), c.confirmsShown);
        EXPECT_EQ(owner.canceled, !c.result);
        ASSERT_FALSE(dialogs->confirmsShown.empty());
        EXPECT_EQ(dialogs->confirmsShown.front(),
                  QStringLiteral("ファイル '%1/MEET/ORG/x.doc' のコピーに失敗しました。ファイルが大きすぎて書き込めません。").arg(medium));
        if (c.result) {
            // The file size limit stands for any copy that fails with the
            // file in place (as a document its reader may not open).
            EXPECT_EQ(Findings(*x).filter(QStringLiteral("のコピーに失敗しました。")),
                      (QStringList{QStringLiteral("ファイル '%1/MEET/ORG/x.doc' のコピーに失敗しました。ファイルが大きすぎて書き込めません。").arg(medium),
                                   QStringLiteral("ファイル '%1/MEET/ORG/y.doc' のコピーに失敗しました。ファイルが大きすぎて書き込めません。").arg(medium)}))
                << Report(*x).toStdString();
            EXPECT_EQ(question->asked.size(), 5u);
            for (const auto& asked : question->asked)
                EXPECT_FALSE(asked.message.contains(QStringLiteral("MEET/ORG"))) << asked.message.toStdString();
        } else {
            EXPECT_EQ(Tree(save), QStringList());
        }
    }
}

// Two originals of one name from two sub-folders: the second lands as A-1.DOC
// and its row says so; a finding names both.
TEST_F(ImportDriver, SameNameFromTwoSubFoldersKeepsBoth)
{
    const QString folder = QStringLiteral(
        "<サブフォルダ情報><その他サブフォルダ名>%1</その他サブフォルダ名><その他資料情報><資料名>%1</資料名>"
        "<オリジナルファイル情報><オリジナルファイル名>A.DOC</オリジナルファイル名></オリジナルファイル情報></その他資料情報></サブフォルダ情報>");
    Deliverable({{QStringLiteral("OTHRS/OTHRS.XML"),
                  Xml(QStringLiteral("othrsdata"), QStringLiteral("03"), folder.arg(QStringLiteral("ORG001")) + folder.arg(QStringLiteral("ORG002")))}});
    WriteBytes(medium + QStringLiteral("/OTHRS/ORG001/A.DOC"), "first");
    WriteBytes(medium + QStringLiteral("/OTHRS/ORG002/A.DOC"), "second");
    IgnoreQuestions(5);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(Read(save + QStringLiteral("/OTHRS/ORG/A.DOC")), QByteArray("first"));
    EXPECT_EQ(Read(save + QStringLiteral("/OTHRS/ORG/A-1.DOC")), QByteArray("second"));
    EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT OthrsID, FileName FROM tOTHRS_ORGFILES ORDER BY id")),
              (QStringList{QStringLiteral("1|A.DOC"), QStringLiteral("2|A-1.DOC")}));
    EXPECT_TRUE(Findings(*x).contains(
        QStringLiteral("ファイル '/OTHRS/ORG002/A.DOC' は同じ名前のファイルがあるため 'A-1.DOC' として保存しました (tOTHRS_ORGFILES (id 2))。")))
        << Report(*x).toStdString();
}

// Hostile deliverables: each gives its finding, nothing is written outside
// the save folder and nothing read outside the medium.
TEST_F(ImportDriver, HostileDeliverables)
{
    struct Case {
        const char* name;
        QString meetFile;   // the original file's name in MEET.XML
        QString index;      // the index file, when not the plain one
        QString finding;    // a finding that starts so
        bool linkOut = false;
        bool sparse = false;
        bool entity = false;
    };
    const QString refused = QStringLiteral("tMEET_ORGFILES (id 1) のファイル名 '");
    const Case cases[] = {
        {"dot dot", QStringLiteral("../../escape.doc"), {}, refused},
        {"slash", QStringLiteral("a/b.doc"), {}, refused},
        {"backslash", QStringLiteral("..\\escape.doc"), {}, refused},
        {"absolute", QStringLiteral("/etc/passwd"), {}, refused},
        {"control", QStringLiteral("a&#9;b.doc"), {}, refused},
        {"link out", QStringLiteral("link.doc"), {}, QStringLiteral("ファイル '"), true},
        {"media count", QStringLiteral("ok.doc"), Index03(1, QStringLiteral("2147483647")),
         QStringLiteral("工事管理ファイル 'INDEX_C.XML' のメディア総枚数 2147483647 は 1 から 99 の範囲にないため")},
        {"sparse", {}, {}, QStringLiteral("管理ファイル 'MEET/MEET.XML' は大きすぎるため読み込みませんでした"), false, true},
        // Refused in the system's own sentence, not as a fault of form.
        {"entity", {}, {}, QStringLiteral("DOCTYPE に実体の宣言（<!ENTITY>）があります。実体を宣言したファイルは読み込みません。"), false, false, true},
    };
    const QString outside = root.path() + QStringLiteral("/outside.doc");
    WriteBytes(outside, "secret");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = root.path() + QLatin1Char('/') + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        medium = base + QStringLiteral("/cd");
        save = base + QStringLiteral("/new");
        Write(medium + QStringLiteral("/INDEX_C.XML"), c.index.isEmpty() ? Index03() : c.index);
        if (c.sparse) {
            QFile f(medium + QStringLiteral("/MEET/MEET.XML"));
            QDir().mkpath(medium + QStringLiteral("/MEET"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(300LL * 1024 * 1024));
        } else if (c.entity) {
            Write(medium + QStringLiteral("/MEET/MEET.XML"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<!DOCTYPE meetdata [<!ENTITY x SYSTEM \"file://%1\">]>"
                                 "<meetdata DTD_version=\"03\"><打合せ簿情報><打合せ簿名称>&x;</打合せ簿名称></打合せ簿情報></meetdata>")
                      .arg(outside));
        } else {
            Write(medium + QStringLiteral("/MEET/MEET.XML"), Meet03({c.meetFile}));
            WriteBytes(medium + QStringLiteral("/MEET/ORG/ok.doc"), "ok");
        }
        if (c.linkOut) {
            ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                                QFile::encodeName(medium + QStringLiteral("/MEET/ORG/link.doc")).constData()), 0);
        }
        question->answers.clear();
        IgnoreQuestions(6);
        auto x = Driver(medium, save);
        EXPECT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        if (!c.finding.isEmpty()) {
            EXPECT_FALSE(Findings(*x).filter(c.finding).isEmpty()) << Report(*x).toStdString();
        }
        // Nothing of the outside file came in, nothing went out.
        QDirIterator it(save, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            EXPECT_NE(Read(it.next()), QByteArray("secret")) << it.filePath().toStdString();
        if (QFileInfo::exists(save + QStringLiteral("/index.dt"))) {
            EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT COUNT(*) FROM tMEET WHERE meetname LIKE '%secret%'")),
                      QStringList{QStringLiteral("0")});
        }
        EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{QStringLiteral("cd"), QStringLiteral("new")}));
        EXPECT_EQ(Read(outside), QByteArray("secret"));
    }
}

// A cancel confirmed at any of the run's questions leaves the save folder as
// the user chose it: here holding a PHOTO folder of its own.
TEST_F(ImportDriver, CancelAtEachStepLeavesSaveFolderAsChosen)
{
    Deliverable({{QStringLiteral("MEET/MEET.XML"), Meet03({QStringLiteral("a.doc")})}});
    WriteBytes(medium + QStringLiteral("/MEET/ORG/a.doc"), "a");
    WriteBytes(save + QStringLiteral("/PHOTO/mine.jpg"), "mine");
    const QStringList before = Tree(save);
    int questions = 0;
    {
        IgnoreQuestions(5);
        auto x = Driver(medium, save + QStringLiteral("-count"));
        ASSERT_TRUE(x->ImportXML());
        questions = owner.questions;
    }
    ASSERT_GT(questions, 5);
    for (int n = 1; n <= questions; ++n) {
        SCOPED_TRACE(n);
        owner.questions = 0;
        owner.cancelAtQuestion = n;
        question->answers.clear();
        IgnoreQuestions(5);
        auto x = Driver(medium, save);
        EXPECT_FALSE(x->ImportXML());
        EXPECT_EQ(Tree(save), before);
    }
    // Run to the end: the project joins the user's PHOTO folder.
    owner.questions = 0;
    owner.cancelAtQuestion = 0;
    question->answers.clear();
    IgnoreQuestions(5);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(Read(save + QStringLiteral("/PHOTO/mine.jpg")), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(save + QStringLiteral("/PHOTO/PIC")).isDir());
    EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/a.doc")), QByteArray("a"));
}

// Cancel in the disk question presses the wizard's Cancel; when the user does
// not confirm, the question comes again and the file can be skipped.
TEST_F(ImportDriver, CancelNotConfirmedAsksAgain)
{
    Deliverable({});
    owner.confirmCancel = false;
    question->answers.push_back({media::DiskChangeAnswer::Cancel, {}});
    IgnoreQuestions(6);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_EQ(owner.pressed, 1);
    EXPECT_EQ(question->asked.size(), 7u);
}

// Without the installation's template the run stops with the run-time error
// and leaves the save folder as it was.
TEST_F(ImportDriver, MissingTemplateStopsTheRun)
{
    Deliverable({});
    const QString installation = AppPath();
    const QString empty = root.path() + QStringLiteral("/empty-installation");
    QDir().mkpath(empty);
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), empty);
    ResetAppCommonCache();
    auto x = Driver(medium, save);
    const bool ok = x->ImportXML();
    WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), installation);
    ResetAppCommonCache();
    EXPECT_FALSE(ok);
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, ErrorText(errFileNotFound));
    EXPECT_EQ(Tree(save), QStringList());
}

// On a disc the user names a folder whose index file is not a medium of this
// deliverable: asked whether to go on; はい copies from there.
TEST_F(ImportDriver, ForeignMediumAfterConfirmation)
{
    disk->type = kDriveCdRom;
    Deliverable({{QStringLiteral("MEET/MEET.XML"), Meet03({QStringLiteral("b.doc")})}});
    const QString other = root.path() + QStringLiteral("/other");
    Write(other + QStringLiteral("/INDEX_C.XML"), Index03(0));
    WriteBytes(other + QStringLiteral("/MEET/ORG/b.doc"), "b");
    question->answers.push_back({media::DiskChangeAnswer::Resume, other});
    IgnoreQuestions(5);
    prompts->answers.push_back(vbYes);
    auto x = Driver(medium, save);
    ASSERT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.front().title, QStringLiteral("インデックス ファイル エラー"));
    EXPECT_EQ(prompts->shown.front().text,
              QStringLiteral("インデックス ファイル 'INDEX_C.XML' の内容が現在読み込み中のデータと一致していません。\nこのままファイルの読み込みを続けますか?"));
    EXPECT_EQ(Read(save + QStringLiteral("/MEET/ORG/b.doc")), QByteArray("b"));
}
