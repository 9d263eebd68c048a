/*
 * Checks how a mail is composed from the selected documents and how it is handed to the desktop's
 * mail program. Composing turns a node tag and document tags into a subject, text lines,
 * attachments, their total size and an address, reading the open project and the files in its
 * folder. Sending is tested with a fake xdg-email script placed first on PATH, which records its
 * arguments for the test to read back. The codes set beforehand change both wording and fields, so
 * each test sets them before composing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "OpenProjectFixture.h"
#include "basRegCtrl2.h"
#include "mdlSendMail.h"

using namespace ob;
using namespace ob::mdlSendMail;

namespace {

// Adds to the open project one known project row, fixed mail settings and the means to replace the
// mail program.
class SendMailFixture : public test::OpenProjectFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the statements below need the open database.
        test::OpenProjectFixture::SetUp();
        Exec("DELETE FROM tKOJI");
        // The address is stored with a blank on either side; the composed mail must carry it
        // without them.
        Exec("INSERT INTO tKOJI (ID, KojiName, KojiRosen, OrderChargeName, OrderChargeEmail)"
             " VALUES (1, '護岸工事', '一級河川', '担当', ' tanto@example.jp ')");
        // The settings are not part of the temporary project and one test changes them, so they
        // are written afresh before each test.
        WriteSetting(QStringLiteral("Options"), QStringLiteral("MailToAddress"), 1);
        WriteSetting(QStringLiteral("Options"), QStringLiteral("MailToMessage"), 1);
        WriteSetting(QStringLiteral("Options"), QStringLiteral("MailToAttach"), 500);
    }

    // A fake xdg-email first on PATH that writes each argument on its own
    // NUL-terminated record.
    QString InstallFakeMailer(int exitCode = 0)
    {
        const QString bin = dir.path() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        record = dir.path() + QStringLiteral("/args");
        QFile f(bin + QStringLiteral("/xdg-email"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The doubled backslash leaves \0 in the script for the shell's printf to turn into a NUL
        // byte. A newline as separator would split an argument that contains line breaks, such as
        // the mail body.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(record)
                    .arg(exitCode)
                    .toUtf8());
        f.close();
        // Without the execute permission the script would be passed over in the search along PATH.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The old value is kept for TearDown. The fake folder goes in front, so it wins over an
        // installed xdg-email.
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
        return bin;
    }
    QStringList RecordedArguments() const
    {
        QFile f(record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Each argument ends in a NUL, so the split yields one empty piece after the last of them,
        // which is dropped. Empty arguments in between are kept.
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        args.removeLast();
        return args;
    }
    void TearDown() override
    {
        // An empty value means that no fake was installed and PATH was never changed.
        if (!oldPath.isEmpty())
            qputenv("PATH", oldPath);
        test::OpenProjectFixture::TearDown();
    }

    QString record;
    QByteArray oldPath;
};

using ComposeMailTest = SendMailFixture;
using SendMailTest = SendMailFixture;

} // namespace

TEST_F(ComposeMailTest, DrawingsWithAndWithoutTheirFile)
{
    SetCodes(1, 2);
    Exec("INSERT INTO tDRAWING_S (zumenid, ZumenFileName, ZumenName, ZumenNo, ZumenSyakudo) VALUES"
         " (1, 'D1.P21', '平面図', 'No1', '1:500'), (2, 'D2.P21', '縦断図', 'No2', '1:100')");
    // Only the first drawing gets its file. The second has a row but no file, and is therefore
    // absent from the lines as well as from the attachments.
    const QString d1 = MakeFile("DRAWINGS/D1.P21", 100);
    const auto m = ComposeMail(QStringLiteral("drawings"), {QStringLiteral("docdrws1"), QStringLiteral("docdrws2")});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->subject, QStringLiteral("発注図面情報を送ります"));
    EXPECT_EQ(m->lines, (QStringList{QStringLiteral("工事名称: 護岸工事"), QStringLiteral("河川-路線名等: 一級河川"), QString(),
                                     QStringLiteral("図面ファイル名: D1.P21"), QStringLiteral("図面名: 平面図"),
                                     QStringLiteral("図面番号: No1"), QStringLiteral("図面尺度: 1:500"), QString()}));
    EXPECT_EQ(m->attachments, QStringList{d1});
    EXPECT_EQ(m->totalSize, 100);
    EXPECT_EQ(m->address, QStringLiteral("tanto@example.jp"));
    // The codes also change the subject: under 1 and 2 the ordered drawings are called 発注図面, under
    // 6 and 5 発注図. An empty document list still yields the category's subject.
    SetCodes(6, 5);
    EXPECT_EQ(ComposeMail(QStringLiteral("drawingf"), {})->subject, QStringLiteral("完成図情報を送ります"));
    // A node of no category: the two project lines and no subject.
    const auto root = ComposeMail(QStringLiteral("root"), {QStringLiteral("docdrws1")});
    EXPECT_TRUE(root->subject.isEmpty());
    EXPECT_EQ(root->lines.size(), 2);
    EXPECT_FALSE(ComposeMail(QString(), {}));
}

TEST_F(ComposeMailTest, MeetingRecordsWithRelatedFilesAskedOncePerRecord)
{
    SetCodes(6, 5);
    // The first record points to its drawings by 11 and to its photo by 12; the second has 0 for
    // both and so no related files.
    Exec("INSERT INTO tMEET (meetid, meettypename, meetname, kanrikubun, DrawLinkID, PhotoLinkID) VALUES"
         " (1, '協議', '護岸の協議', '施工', 11, 12), (2, '指示', '別件', '', 0, 0)");
    Exec("INSERT INTO tMEET_ORGFILES (id, meetid, FileName, FileNameJP, SoftwareName, Naiyo, vno) VALUES"
         " (1, 1, 'M1.pdf', '協議書', 'Soft 1', '内容', 1), (2, 1, '../x.pdf', '', '', '', 2)");
    MakeFile("MEET/ORG/M1.pdf", 5);
    // This file exists at the place "../x.pdf" leads to from MEET/ORG, so its absence from the
    // mail is due to the name and not to a missing file.
    MakeFile("MEET/x.pdf", 5);
    // Drawing links by the record's DrawLinkID: by id to the drawing's file, the stored name only without an id.
    Exec("INSERT INTO tDRAWING_S (zumenid, ZumenFileName) VALUES (4, 'D4.P21')");
    // The first link has drawing id 4 and gives D4.P21 although stale.P21 exists too. The second
    // has no id, so its stored name is used, in DRAWINGF for type 2. The third carries the
    // record's own id 1 instead of 11 and must not be picked up.
    Exec("INSERT INTO tMEET_REFERRER_DRAW (ReferrerID, LinkID, ZumenType, ZumenID, FileName, vno) VALUES"
         " (1, 11, 1, 4, 'stale.P21', 1), (2, 11, 2, 0, 'F9.P21', 2), (3, 1, 1, 4, '', 3)");
    MakeFile("DRAWINGS/D4.P21", 7);
    MakeFile("DRAWINGS/stale.P21", 7);
    MakeFile("DRAWINGF/F9.P21", 3);
    // The link's serial number 3 is matched with PicInfoID 3; the picture's own SerialNo of 99
    // plays no part.
    Exec("INSERT INTO tMEET_REFERRER_PHOTO (ReferrerID, LinkID, SerialNo, vno) VALUES (1, 12, '3', 1)");
    {
        sql::Database photo;
        photo.open(folder + QStringLiteral("/photo.dt"));
        photo.exec(QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName) VALUES (3, '99', 'P0000003.JPG')"));
    }
    MakeFile("PHOTO/PIC/P0000003.JPG", 11);

    // Answers are used up in record order: Yes for the first record, No for the second.
    prompts->Answer(vbYes);
    prompts->Answer(vbNo);
    const auto m = ComposeMail(QStringLiteral("meet"), {QStringLiteral("docmeet1"), QStringLiteral("docmeet2")});
    ASSERT_TRUE(m);
    ASSERT_EQ(prompts->shown.size(), 2u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("関連資料のファイルも添付しますか？　"));
    EXPECT_EQ(prompts->shown[0].title, QStringLiteral("メール送信"));
    EXPECT_EQ(m->subject, QStringLiteral("打合せ簿情報を送ります"));
    const QStringList expected = {
        QStringLiteral("工事名称: 護岸工事"), QStringLiteral("河川-路線名等: 一級河川"), QString(),
        QStringLiteral("打合せ簿種類: 協議"), QStringLiteral("打合せ簿名称: 護岸の協議"), QStringLiteral("管理区分: 施工"),
        QString(), QStringLiteral("関連資料－図面ファイル名: D4.P21"),
        QString(), QStringLiteral("関連資料－図面ファイル名: F9.P21"),
        QString(), QStringLiteral("関連資料－シリアル番号: 3"), QStringLiteral("写真ファイル名: P0000003.JPG"),
        QString(), QStringLiteral("打合せ簿オリジナルファイル名: M1.pdf"),
        QStringLiteral("打合せ簿オリジナルファイル日本語名: 協議書"),
        QStringLiteral("打合せ簿オリジナルファイル作成ソフトバージョン情報: Soft 1"), QStringLiteral("オリジナルファイル内容: 内容"),
        QString(), // the name that leaves its folder is never attached
        QString(), QStringLiteral("打合せ簿種類: 指示"), QStringLiteral("打合せ簿名称: 別件"), QStringLiteral("管理区分: "),
    };
    EXPECT_EQ(m->lines, expected);
    // Attachments follow the order of the text: drawings, photo, then the original file. Their
    // sizes 7, 3, 11 and 5 add up to 26.
    EXPECT_EQ(m->attachments, (QStringList{folder + "/DRAWINGS/D4.P21", folder + "/DRAWINGF/F9.P21",
                                           folder + "/PHOTO/PIC/P0000003.JPG", folder + "/MEET/ORG/M1.pdf"}));
    EXPECT_EQ(m->totalSize, 7 + 3 + 11 + 5);

    // The older edition asks nothing and names the record's number.
    SetCodes(1, 2);
    // The recorded prompts are cleared so that the next check sees only what the older edition
    // asks, which is nothing.
    prompts->shown.clear();
    const auto older = ComposeMail(QStringLiteral("dirmeet2"), {QStringLiteral("anything")});
    EXPECT_TRUE(prompts->shown.empty());
    EXPECT_TRUE(older->lines.contains(QStringLiteral("打合せ簿番号: ")));
}

TEST_F(ComposeMailTest, PlansOtherDocumentsAndFacilities)
{
    SetCodes(7, 5);
    Exec("INSERT INTO tPLAN (planid, planname) VALUES (1, '計画書')");
    Exec("INSERT INTO tOTHRS (othrsid, othrsname, SubFolderNameJP, SubFolderName) VALUES (1, '資料', '品質', 'ORG001')");
    Exec("INSERT INTO tFACILITY (facilityid, facilityname) VALUES (1, '設備')");
    Exec("INSERT INTO tFACILITY_ORGFILES (id, facilityid, FileName, FileNameJP) VALUES (1, 1, 'F.pdf', '設備図')");
    MakeFile("FACILITY/ORG/F.pdf");
    auto m = ComposeMail(QStringLiteral("plan"), {QStringLiteral("docplan1")});
    // The first two lines are the project's name and river, so mid(2) starts at the blank line
    // before the document and mid(3) skips that as well.
    EXPECT_EQ(m->lines.mid(2), (QStringList{QString(), QStringLiteral("施工計画書名称: 計画書")}));
    m = ComposeMail(QStringLiteral("othrs_folder1"), {QStringLiteral("docothrs1")});
    EXPECT_EQ(m->subject, QStringLiteral("その他資料情報を送ります"));
    EXPECT_EQ(m->lines.mid(3), (QStringList{QStringLiteral("資料名: 資料"), QStringLiteral("その他サブフォルダ名: 品質 <ORG001>")}));
    m = ComposeMail(QStringLiteral("facility"), {QStringLiteral("docfacility1")});
    EXPECT_TRUE(m->lines.contains(QStringLiteral("設備図書オリジナルファイル日本語名: 設備図")));
    // With index code 7 the Japanese file name of a facility gets a line; with 6 the same data
    // yields none.
    SetCodes(6, 5);
    m = ComposeMail(QStringLiteral("facility"), {QStringLiteral("docfacility1")});
    EXPECT_FALSE(m->lines.contains(QStringLiteral("設備図書オリジナルファイル日本語名: 設備図")));
}

TEST(PlainAddressTest, OnlyOnePlainAddress)
{
    EXPECT_EQ(PlainAddress(QStringLiteral(" a@b.jp ")), QStringLiteral("a@b.jp"));
    // Refused are a missing part, a second @, a blank inside, a list of addresses and a control
    // character. The \x01 escape ends at the @, which is no hex digit.
    for (const char* bad : {"", "a", "a@b@c", "a b@c", "a@b,c@d", "@b", "a@", "a\x01@b"})
        EXPECT_TRUE(PlainAddress(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST_F(SendMailTest, SizeQuestionAtTheLimitAndArgumentsArriveWhole)
{
    SetCodes(6, 5);
    InstallFakeMailer();
    // Quotes, a semicolon and a line break would be altered or split if a shell read the command
    // line, so the body arriving intact shows that each argument is passed on as it is.
    Exec("INSERT INTO tDRAWING_S (zumenid, ZumenFileName, ZumenName) VALUES (1, 'D1.P21', 'a \"b\"; c\nd')");
    // 500 KB is 500 * 1024 = 512000 bytes. Exactly that much is sent without a question; 512001
    // bytes bring it up.
    const QString d1 = MakeFile("DRAWINGS/D1.P21", 512000);
    EXPECT_TRUE(SendMail(QStringLiteral("drawings"), {QStringLiteral("docdrws1")}));
    EXPECT_TRUE(prompts->shown.empty());
    const QStringList args = RecordedArguments();
    // Three option and value pairs plus the recipient at the end make seven.
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args[0], QStringLiteral("--subject"));
    EXPECT_EQ(args[1], QStringLiteral("発注図情報を送ります"));
    EXPECT_EQ(args[2], QStringLiteral("--body"));
    EXPECT_TRUE(args[3].contains(QStringLiteral("図面名: a \"b\"; c\nd\n")));
    EXPECT_EQ(args[4], QStringLiteral("--attach"));
    EXPECT_EQ(args[5], d1);
    EXPECT_EQ(args[6], QStringLiteral("tanto@example.jp"));

    // One byte more: the question names the limit; No sends nothing.
    MakeFile("DRAWINGS/D1.P21", 512001);
    // The record of the first mail has to go, or its presence would hide whether the mailer was
    // started again.
    QFile::remove(record);
    prompts->Answer(vbNo);
    EXPECT_FALSE(SendMail(QStringLiteral("drawings"), {QStringLiteral("docdrws1")}));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text,
              QStringLiteral("添付するファイルの合計が ' 500 KB ' 以上になっています。\n\nメールの送信を続けますか？"));
    EXPECT_FALSE(QFile::exists(record));

    // Without the address setting there is no recipient.
    WriteSetting(QStringLiteral("Options"), QStringLiteral("MailToAddress"), 0);
    // The attachment is still one byte over the limit, but with this setting at 0 the mail goes
    // out although no answer is queued. Without a recipient six arguments remain.
    WriteSetting(QStringLiteral("Options"), QStringLiteral("MailToMessage"), 0);
    EXPECT_TRUE(SendMail(QStringLiteral("drawings"), {QStringLiteral("docdrws1")}));
    EXPECT_EQ(RecordedArguments().size(), 6);
}

TEST_F(SendMailTest, AFailingMailerIsReported)
{
    InstallFakeMailer(3);
    // The root node has no attachments and so raises no size question, which leaves the failure
    // message as the only prompt. Exit code 3 from the mailer is enough to make the call return
    // false.
    EXPECT_FALSE(SendMail(QStringLiteral("root"), {}));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("メールソフトを起動できませんでした。"));
}
