// Where the special-specification files of a medium are looked for: the
// DRAWINGS/SPEC folder of the medium that holds the management file, whatever the letter case
// of the names on the medium, and never through a link that leaves it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

#include "FailingListing.h"

#include "checkers/MediaOriginalPass.h"
#include "checkers/SpecFolderCheck.h"

namespace ob::verify {
namespace {

struct FolderCase {
    const char* what;
    QStringList folders; // made under the medium
    QString link;        // "name=target folder outside the medium", made under DRAWINGS
    QString expected;    // relative to the medium; "-" for empty
};

TEST(SpecFolderCheck, FolderOfFindsDrawingsSpecOfTheMedium)
{
    const std::vector<FolderCase> cases = {
        {"exact names", {"DRAWINGS/SPEC"}, {}, "DRAWINGS/SPEC"},
        {"other letter case", {"drawings/Spec"}, {}, "drawings/Spec"},
        {"no SPEC folder yet", {"DRAWINGS"}, {}, "DRAWINGS/SPEC"},
        {"no DRAWINGS folder", {}, {}, "DRAWINGS/SPEC"},
        {"SPEC is a link out of the medium", {"DRAWINGS"}, "SPEC=outside", "-"},
    };
    for (const FolderCase& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString medium = dir.filePath(QStringLiteral("medium"));
        for (const QString& f : c.folders)
            ASSERT_TRUE(QDir().mkpath(medium + u'/' + f)) << c.what;
        if (!c.link.isEmpty()) {
            const QStringList parts = c.link.split(u'=');
            const QString target = dir.filePath(parts.at(1));
            ASSERT_TRUE(QDir().mkpath(target)) << c.what;
            ASSERT_TRUE(QFile::link(target, medium + QStringLiteral("/DRAWINGS/") + parts.at(0))) << c.what;
        }
        const QString found = SpecFolderCheck::FolderOf(medium + QStringLiteral("/DRAWINGS/DRAWINGS.XML"));
        EXPECT_EQ(found, c.expected == u"-" ? QString() : medium + u'/' + c.expected) << c.what;
    }
}

QStringList messagesOf(const CErrorLogs& logs)
{
    QStringList m;
    for (const auto& log : logs)
        m << QStringLiteral("%1/%2/%3 ").arg(log->ErrTagID).arg(log->ErrSubTagID).arg(log->ErrInfoID) + log->DisplayMessage();
    return m;
}

void put(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Entries of DRAWINGS/SPEC that no program can open by their name are each
// named in a finding, not passed over; a medium-relative path names them.
TEST(SpecFolderCheck, EntriesThatCannotBeOpenedAreFindings)
{
    struct Entry {
        const char* what;
        QString name;   // in DRAWINGS/SPEC
        QString target; // a link to this (relative to the temporary folder); empty: a file;
                        // "/folder": a folder; "/fifo": a FIFO
        QString expected;
    };
    const QString cannot = QStringLiteral("は開くことができないため、チェックできませんでした。");
    const std::vector<Entry> entries = {
        {"a control character", QStringLiteral("SPEC01\n.PDF"), {},
         QStringLiteral("2/0/0 特記仕様書オリジナルファイル[DRAWINGS/SPEC/SPEC01[制御文字].PDF]") + cannot},
        {"a link that leads nowhere", QStringLiteral("SPEC02.PDF"), QStringLiteral("gone.pdf"),
         QStringLiteral("2/0/0 特記仕様書オリジナルファイル[DRAWINGS/SPEC/SPEC02.PDF]") + cannot},
        {"a link out of the medium", QStringLiteral("SPEC03.PDF"), QStringLiteral("outside.pdf"),
         QStringLiteral("2/0/0 特記仕様書オリジナルファイル[DRAWINGS/SPEC/SPEC03.PDF]") + cannot},
        {"a file that opens", QStringLiteral("SPEC04.TXT"), {}, {}},
        {"a folder", QStringLiteral("SPEC05.PDF"), QStringLiteral("/folder"),
         QStringLiteral("2/0/0 特記仕様書オリジナルファイル[DRAWINGS/SPEC/SPEC05.PDF]") + cannot},
        {"a link to a folder out of the medium", QStringLiteral("SPEC06.PDF"), QStringLiteral("outside"),
         QStringLiteral("2/0/0 特記仕様書オリジナルファイル[DRAWINGS/SPEC/SPEC06.PDF]") + cannot},
        {"a FIFO, never opened", QStringLiteral("SPEC07.TXT"), QStringLiteral("/fifo"),
         QStringLiteral("2/0/0 特記仕様書オリジナルファイル[DRAWINGS/SPEC/SPEC07.TXT]") + cannot},
    };
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    put(medium + QStringLiteral("/INDEX_C.XML"));
    put(dir.filePath(QStringLiteral("outside.pdf")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("outside"))));
    QStringList expected;
    for (const Entry& e : entries) {
        const QString path = medium + QStringLiteral("/DRAWINGS/SPEC/") + e.name;
        if (e.target.isEmpty())
            put(path);
        else if (e.target == u"/folder")
            ASSERT_TRUE(QDir().mkpath(path)) << e.what;
        else if (e.target == u"/fifo")
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << e.what;
        else
            ASSERT_TRUE(QFile::link(dir.filePath(e.target), path)) << e.what;
        if (!e.expected.isEmpty())
            expected << e.expected;
    }
    SpecFolderCheck check;
    check.Folder = SpecFolderCheck::FolderOf(medium + QStringLiteral("/DRAWINGS/DRAWINGS.XML"));
    check.ContentCheck = true; // the file that opens is read; the FIFO must not be
    CErrorLogs logs;
    EXPECT_TRUE(check.Run(logs, 2));
    EXPECT_EQ(messagesOf(logs).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// A medium that shows every name in lower case (ISO 9660 without Joliet, as
// Linux mounts it) holds the upper-case names the guideline asks for.
TEST(SpecFolderCheck, ALowerCaseMediumIsJudgedWithoutCase)
{
    struct Case {
        const char* what;
        QStringList files; // below the medium
        QStringList expected;
    };
    const QString rule = QStringLiteral("はファイル名命名規則に準拠していません。");
    const std::vector<Case> cases = {
        {"every name lower case", {"index_c.xml", "drawings/spec/spec01.pdf", "drawings/spec/memo.txt"},
         {QStringLiteral("2/0/0 特記仕様書オリジナルファイル[drawings/spec/memo.txt]") + rule}},
        {"upper-case names beside: the spelling is the name",
         {"INDEX_C.XML", "DRAWINGS/SPEC/spec01.pdf", "DRAWINGS/SPEC/SPEC02.PDF"},
         {QStringLiteral("2/0/0 特記仕様書オリジナルファイル[DRAWINGS/SPEC/spec01.pdf]") + rule}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString medium = dir.filePath(QStringLiteral("m"));
        for (const QString& f : c.files)
            put(medium + u'/' + f);
        EXPECT_EQ(MediumShowsLowerCaseNames(medium), c.files[0] == u"index_c.xml") << c.what;
        SpecFolderCheck check;
        check.Folder = SpecFolderCheck::FolderOf(medium + QStringLiteral("/DRAWINGS/DRAWINGS.XML"));
        CErrorLogs logs;
        EXPECT_TRUE(check.Run(logs, 2));
        EXPECT_EQ(messagesOf(logs), c.expected) << c.what;
    }
}

// A folder whose names could not be read -- SPEC itself, or the medium's
// root the letter case is judged by -- fails the check naming the folder
// and why, and no file of it is passed as checked; a readable SPEC folder
// gives the naming finding.
TEST(SpecFolderCheck, AFolderThatCannotBeListedFailsTheCheck)
{
    QTemporaryDir dir;
    const QString medium = dir.filePath(QStringLiteral("medium"));
    put(medium + QStringLiteral("/INDEX_C.XML"));
    put(medium + QStringLiteral("/DRAWINGS/SPEC/SPEC01.PDF"));
    put(medium + QStringLiteral("/DRAWINGS/SPEC/memo.txt"));
    const QString spec = medium + QStringLiteral("/DRAWINGS/SPEC");
    const QString failed = QStringLiteral("2/0/0 特記仕様書オリジナルファイルのチェックに失敗しました。");
    const struct {
        const char* what;
        QString folder; // whose listing fails; empty: none
        ListingStep step;
        int nth;
        int error;
        bool passed;
        QStringList expected;
    } cases[] = {
        {"readable", {}, ListingStep::Open, 1, 0, true,
         {QStringLiteral("2/0/0 特記仕様書オリジナルファイル[DRAWINGS/SPEC/memo.txt]はファイル名命名規則に準拠していません。")}},
        {"SPEC not opened", spec, ListingStep::Open, 1, EACCES, false,
         {QStringLiteral("2/0/0 フォルダ '") + spec + QStringLiteral("' の中を読めませんでした。アクセスが拒否されました。"),
          failed}},
        {"SPEC broken off after one name", spec, ListingStep::Read, 2, EIO, false,
         {QStringLiteral("2/0/0 フォルダ '") + spec
              + QStringLiteral("' の中を読めませんでした。読み書き中に入出力エラーが発生しました。"),
          failed}},
        {"the medium's root not opened", medium, ListingStep::Open, 1, EIO, false,
         {QStringLiteral("2/0/0 フォルダ '") + medium
              + QStringLiteral("' の中を読めませんでした。読み書き中に入出力エラーが発生しました。"),
          failed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpecFolderCheck check;
        check.Folder = SpecFolderCheck::FolderOf(medium + QStringLiteral("/DRAWINGS/DRAWINGS.XML"));
        CErrorLogs logs;
        bool passed = false;
        if (c.folder.isEmpty()) {
            passed = check.Run(logs, 2);
        } else {
            // Only the folder's own listing fails, not one of a folder below.
            const test::FailingListing failing(c.step, c.folder, c.nth, c.error);
            passed = check.Run(logs, 2);
            EXPECT_EQ(failing.Where(), c.folder);
        }
        EXPECT_EQ(passed, c.passed);
        EXPECT_EQ(messagesOf(logs).join(u'\n').toStdString(), c.expected.join(u'\n').toStdString());
    }
}

} // namespace
} // namespace ob::verify
