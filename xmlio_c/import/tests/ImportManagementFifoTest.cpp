// A FIFO where a management file is expected: the wizard's check and the
// import each say what stands there, the import goes on with the other
// files, and nothing waits on it.
#include "FifoRelease.h"
#include "ImportTestSupport.h"
#include "mdlImportWizard.h"

using namespace ob;
using namespace ob::test;

namespace {

class ImportManagementFifo : public ImportTest {};

} // namespace

TEST_F(ImportManagementFifo, EachManagementFileAsAFifoIsItsOwnFinding)
{
    const QString reason = QStringLiteral("通常のファイルではありません（FIFO、デバイスなど）。");
    const char* const files[] = {"INDEX_C.XML", "MEET/MEET.XML", "PHOTO/PHOTO.XML", "OTHRS/OTHRS.XML"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const QString name = QString::fromLatin1(file);
        const QString medium = root.path() + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_'))
            + QStringLiteral("/cd");
        const QString save = root.path() + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_'))
            + QStringLiteral("/new");
        if (name != QLatin1String("INDEX_C.XML"))
            Write(medium + QStringLiteral("/INDEX_C.XML"),
                  Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
        Write(medium + QStringLiteral("/PLAN/PLAN.XML"),
              Xml(QStringLiteral("plandata"), QStringLiteral("03"),
                  QStringLiteral("<施工計画書情報><施工計画書名称>計画</施工計画書名称></施工計画書情報>")));
        const QString fifo = medium + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(fifo).path());
        ASSERT_TRUE(MakeFifo(fifo));
        question->answers.clear();
        for (int i = 0; i < 8; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
        prompts->shown.clear();
        FifoRelease release(fifo);
        auto x = Driver(medium, save);
        const bool ok = x->ImportXML();
        EXPECT_TRUE(release.Finished()) << "the run waited on the FIFO";
        EXPECT_TRUE(ok) << Report(*x).toStdString();
        EXPECT_TRUE(Findings(*x).contains(QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n%2").arg(fifo, reason)))
            << Report(*x).toStdString();
        EXPECT_TRUE(x->UnreadFile());
        // The other files were read all the same.
        EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT planname FROM tPLAN")),
                  QStringList{QStringLiteral("計画")});
    }
}

TEST_F(ImportManagementFifo, TheWizardRefusesAFifoIndexFile)
{
    const QString path = root.path() + QStringLiteral("/cd/INDEX_C.XML");
    QDir().mkpath(root.path() + QStringLiteral("/cd"));
    ASSERT_TRUE(MakeFifo(path));
    FifoRelease release(path);
    IndexLabels labels;
    EXPECT_FALSE(CheckIndexFile(path, &labels));
    EXPECT_TRUE(release.Finished()) << "the check waited on the FIFO";
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown.at(0).text,
              QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n通常のファイルではありません（FIFO、デバイスなど）。").arg(path));
}

// A meeting records' file whose status cannot be read (here a link to
// itself) is its own finding with why, and the other files are read.
TEST_F(ImportManagementFifo, AManagementFileThatCannotBeLookedAtIsToldWithWhy)
{
    const QString medium = root.path() + QStringLiteral("/loop/cd");
    const QString save = root.path() + QStringLiteral("/loop/new");
    Write(medium + QStringLiteral("/INDEX_C.XML"),
          Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
    Write(medium + QStringLiteral("/PLAN/PLAN.XML"),
          Xml(QStringLiteral("plandata"), QStringLiteral("03"),
              QStringLiteral("<施工計画書情報><施工計画書名称>計画</施工計画書名称></施工計画書情報>")));
    const QString loop = medium + QStringLiteral("/MEET/MEET.XML");
    QDir().mkpath(QFileInfo(loop).path());
    ASSERT_TRUE(QFile::link(loop, loop));
    for (int i = 0; i < 8; ++i)
        question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
    auto x = Driver(medium, save);
    EXPECT_TRUE(x->ImportXML()) << Report(*x).toStdString();
    EXPECT_TRUE(Findings(*x).contains(QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n"
                                                     "ファイルを開けません。フォルダやファイルがあるべき所にリンクがあります。")
                                          .arg(loop)))
        << Report(*x).toStdString();
    EXPECT_TRUE(x->UnreadFile());
    EXPECT_EQ(Rows(save + QStringLiteral("/index.dt"), QStringLiteral("SELECT planname FROM tPLAN")),
              QStringList{QStringLiteral("計画")});
}

// An index file whose status cannot be read (here a link to itself) is
// there: the wizard's check says why it could not be looked at, never that
// it is missing.
TEST_F(ImportManagementFifo, TheWizardTellsWhyAnIndexFileCannotBeLookedAt)
{
    const QString path = root.path() + QStringLiteral("/cd/INDEX_C.XML");
    QDir().mkpath(root.path() + QStringLiteral("/cd"));
    ASSERT_TRUE(QFile::link(path, path));
    IndexLabels labels;
    EXPECT_FALSE(CheckIndexFile(path, &labels));
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown.at(0).text,
              QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n"
                             "ファイルを開けません。フォルダやファイルがあるべき所にリンクがあります。")
                  .arg(path));
}

// A link leading out of the medium to a device, where the index file or the
// meeting records' file is expected: the import names it as the wizard does,
// as what stands there, and asks for no other disc.
TEST_F(ImportManagementFifo, ALinkToADeviceReadsAsTheWizardSaysIt)
{
    const QString reason = QStringLiteral("通常のファイルではありません（FIFO、デバイスなど）。");
    for (const char* file : {"INDEX_C.XML", "MEET/MEET.XML"}) {
        SCOPED_TRACE(file);
        const QString name = QString::fromLatin1(file);
        const QString base = root.path() + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_'));
        const QString medium = base + QStringLiteral("/cd");
        if (name != QLatin1String("INDEX_C.XML"))
            Write(medium + QStringLiteral("/INDEX_C.XML"),
                  Xml(QStringLiteral("constdata"), QStringLiteral("03"), QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報>")));
        const QString link = medium + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
        question->answers.clear();
        question->asked.clear();
        // Every other management file is simply not there.
        for (int i = 0; i < 8; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
        prompts->shown.clear();
        auto x = Driver(medium, base + QStringLiteral("/new"));
        EXPECT_TRUE(x->ImportXML()) << Report(*x).toStdString();
        EXPECT_TRUE(Findings(*x).contains(QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n%2").arg(link, reason)))
            << Report(*x).toStdString();
        for (const auto& asked : question->asked)
            EXPECT_FALSE(asked.message.contains(QFileInfo(name).fileName())) << asked.message.toStdString();
        if (name == QLatin1String("INDEX_C.XML")) {
            prompts->shown.clear();
            IndexLabels labels;
            EXPECT_FALSE(CheckIndexFile(link, &labels));
            ASSERT_EQ(prompts->shown.size(), 1u);
            EXPECT_EQ(prompts->shown.at(0).text, QStringLiteral("ファイル '%1' を読み込めませんでした。\r\n%2").arg(link, reason));
        }
    }
}
