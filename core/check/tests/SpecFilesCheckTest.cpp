// The special-specification files: the list the data check's export leaves,
// the switches, and the three findings.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "Cp932.h"
#include "basFileTime.h"
#include "basRegCtrl2.h"
#include "check/CheckSettingsStore.h"
#include "check/files/CCheckSPECFiles.h"
#include "check/testing/GoldenFindings.h"

using namespace ob;

namespace {

// Makes the missing folders first and closes the file on return, so a date can be set afterwards.
// A failed open ends only this helper, since ASSERT returns from the function it stands in; the
// test itself goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Must come after writeBytes, as a later write would move the date to now.
void setDate(const QString& path, int y, int m, int d)
{
    ASSERT_TRUE(SetFileTimes(path, {}, {}, QDateTime(QDate(y, m, d), QTime(12, 0))));
}

// The settings hold for as long as the object lives, so it must be a named variable that outlasts
// the run. The destructor removes the keys rather than restoring older values, so later tests meet
// the defaults.
struct Switches {
    Switches(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const QString full = QString::fromLatin1(name);
            // A name may carry a subsection: DRAWINGS02/DRSpecDateCheck becomes the key
            // DRSpecDateCheck in section DRAWINGS02 under kSection. Without a slash the index is
            // -1, so mid(0) takes the whole name, as for DSDataCheck.
            const int slash = full.lastIndexOf(u'/');
            const QString section = slash < 0 ? checkset::kSection : checkset::kSection + u'/' + full.left(slash);
            checkset::WriteText(section, full.mid(slash + 1), QString::fromLatin1(value));
            written << qMakePair(section, full.mid(slash + 1));
        }
    }
    ~Switches()
    {
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        for (const auto& [section, name] : written)
            s.remove(section + u'/' + name);
    }
    QList<QPair<QString, QString>> written;
};

// Two trees share one temporary folder: project holds the original files, spec the list that names
// them by full path. A test writes files and list first, then calls run, which makes a new checker
// each time, so findings of earlier runs do not pile up.
class SpecFilesCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = dir.filePath(QStringLiteral("project"));
        spec = dir.filePath(QStringLiteral("work/DRAWINGS/SPEC"));
        QDir().mkpath(project);
        QDir().mkpath(spec);
    }
    QString source(const QString& name) { return project + QStringLiteral("/DRAWINGS/SPEC/") + name; }
    void list(const QStringList& lines) { writeBytes(spec + QStringLiteral("/xmlSpecFileList.log"), Cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))); }
    QStringList run(int code = 5, bool* ok = nullptr)
    {
        CCheckSPECFiles c;
        c.SPECDirName = spec;
        c.SourceRoot = project;
        // Dates as yyyymmdd numbers: the period runs from 1 April 2004 to 31 March 2005.
        c.DateMin = 20040401;
        c.DateMax = 20050331;
        c.SetStandardType(code);
        const bool result = c.CheckSPECFiles();
        if (ok)
            *ok = result;
        return golden::FindingLines(*c.ErrorLogs());
    }
    static QString line(const QString& message) { return golden::FindingLine(2, 0, 0, 0, 99, message); }

    QTemporaryDir dir;
    QString project, spec;
};

} // namespace

TEST_F(SpecFilesCheckTest, NoListNoFindings)
{
    bool ok = false;
    EXPECT_TRUE(run(5, &ok).isEmpty());
    EXPECT_TRUE(ok);
}

TEST_F(SpecFilesCheckTest, ListLinesMissingFilesAndPathsOutsideTheProject)
{
    const QString outside = dir.filePath(QStringLiteral("elsewhere/SPEC09.PDF"));
    writeBytes(outside, "x");
    writeBytes(source(QStringLiteral("SPEC02.PDF")), "x");
    // Four cases in one list: blanks around a path are cut before it is looked up and told; a line
    // without a tab is passed over; a file that is there gives nothing; SPEC09.PDF exists but lies
    // outside SourceRoot, so it is told as not found.
    list({QStringLiteral("  ") + source(QStringLiteral("SPEC01.PDF")) + QStringLiteral("  \tSPEC01.PDF"),
          QStringLiteral("a line without a tab"), source(QStringLiteral("SPEC02.PDF")) + QStringLiteral("\tSPEC02.PDF"),
          outside + QStringLiteral("\tSPEC09.PDF")});
    bool ok = false;
    EXPECT_EQ(run(5, &ok), (QStringList{
                               line(QStringLiteral("特記仕様書オリジナルファイル '") + source(QStringLiteral("SPEC01.PDF"))
                                    + QStringLiteral("' が見つかりません。")),
                               line(QStringLiteral("特記仕様書オリジナルファイル '") + outside
                                    + QStringLiteral("' が見つかりません。")),
                           }));
    EXPECT_TRUE(ok);
}

TEST_F(SpecFilesCheckTest, GuidelineSettingsTestNeitherDateNorContent)
{
    const QString csv = source(QStringLiteral("X.CSV"));
    writeBytes(csv, "a,b");
    setDate(csv, 2006, 1, 1);
    list({csv + QStringLiteral("\tX.CSV")});
    // Both tests would have something to tell of this file, dated after the period and of a kind
    // whose content is told as not checked; while DSDataCheck is unset, these two switches have no
    // effect.
    Switches sw({{"DRAWINGS03/DRSpecDateCheck", "1"}, {"DRAWINGS03/DRSpecCharacterCheck", "1"}});
    EXPECT_TRUE(run(5).isEmpty()); // DSDataCheck defaults on
}

TEST_F(SpecFilesCheckTest, DatesAgainstThePeriod)
{
    const QString last = source(QStringLiteral("LAST.PDF")), after = source(QStringLiteral("AFTER.PDF"));
    writeBytes(last, "x");
    writeBytes(after, "x");
    // The last day belongs to the period: 20050331 passes, 20050401 is a day late.
    setDate(last, 2005, 3, 31);
    setDate(after, 2005, 4, 1);
    list({last + QStringLiteral("\tLAST.PDF"), after + QStringLiteral("\tAFTER.PDF")});
    Switches sw({{"DSDataCheck", "0"}, {"DRAWINGS02/DRSpecDateCheck", "1"}});
    EXPECT_EQ(run(2), (QStringList{line(QStringLiteral("特記仕様書オリジナルファイル[AFTER.PDF]の最終更新日が工期内に収まっていません。"))}));
    // Code 1 has no settings key: no test.
    EXPECT_TRUE(run(1).isEmpty());
}

TEST_F(SpecFilesCheckTest, ContentOfTheListedFiles)
{
    const QString csv = source(QStringLiteral("X.CSV")), jpg = source(QStringLiteral("P.JPG")), txt = source(QStringLiteral("T.TXT"));
    writeBytes(csv, "a,b");
    writeBytes(jpg, "jpeg");
    writeBytes(txt, Cp932::encode(QStringLiteral("丸①\r\n")));
    list({csv + QStringLiteral("\tX.CSV"), jpg + QStringLiteral("\tP.JPG"), txt + QStringLiteral("\tT.TXT")});
    Switches sw({{"DSDataCheck", "0"}, {"DRAWINGS03/DRSpecCharacterCheck", "1"}});
    // P.JPG gives no finding, while X.CSV is told as not checked. In T.TXT only ① is told, not the
    // 丸 beside it. The files were just written, long after the period, yet draw no date finding
    // because no date switch is set here.
    EXPECT_EQ(run(6), (QStringList{
                          line(QStringLiteral("特記仕様書オリジナルファイル[X.CSV]のファイル内容のチェックは行いませんでした。")),
                          line(QStringLiteral("特記仕様書オリジナルファイル[T.TXT]内で利用禁止文字「①」が使用されています。")),
                      }));
}

// A listed file whose status cannot be read (here a link to itself) is told
// with why, not as missing; a list that cannot be read fails the check with
// why, and no listed file passes unchecked.
TEST_F(SpecFilesCheckTest, ANameThatCannotBeLookedAtIsToldWithWhy)
{
    const QString loop = source(QStringLiteral("LOOP.PDF"));
    QDir().mkpath(QFileInfo(loop).path());
    // A link to itself is there as a name but cannot be followed, so its status fails for a reason
    // other than absence; GONE.PDF, truly absent, keeps the usual message.
    ASSERT_TRUE(QFile::link(loop, loop));
    list({loop + QStringLiteral("\tSPEC01.PDF"), source(QStringLiteral("GONE.PDF")) + QStringLiteral("\tSPEC02.PDF")});
    bool ok = false;
    EXPECT_EQ(run(5, &ok), (QStringList{
                               line(QStringLiteral("特記仕様書オリジナルファイル '") + loop
                                    + QStringLiteral("' を調べられませんでした。フォルダやファイルがあるべき所にリンクがあります。")),
                               line(QStringLiteral("特記仕様書オリジナルファイル '") + source(QStringLiteral("GONE.PDF"))
                                    + QStringLiteral("' が見つかりません。")),
                           }));
    EXPECT_TRUE(ok);

    const QString listPath = spec + QStringLiteral("/xmlSpecFileList.log");
    // The link needs this name free, so the real list goes first.
    ASSERT_TRUE(QFile::remove(listPath));
    ASSERT_TRUE(QFile::link(listPath, listPath));
    // The cause is told first, then the failure of the whole check, and nothing of the listed
    // files. The result is false here, whereas trouble with a single listed file left it true
    // above.
    EXPECT_EQ(run(5, &ok), (QStringList{
                               line(QStringLiteral("特記仕様書ファイルの一覧 '") + listPath
                                    + QStringLiteral("' を読み込めませんでした。ファイルを開けません。"
                                                     "フォルダやファイルがあるべき所にリンクがあります。")),
                               line(QStringLiteral("特記仕様書オリジナルファイルのチェックに失敗しました。")),
                           }));
    EXPECT_FALSE(ok);
}
