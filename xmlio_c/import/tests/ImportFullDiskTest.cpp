// A save folder on a disk that fills: the run stops and says why in the
// words of the run-time errors, never in the database engine's English.
// Each run goes in a child with mounts of its own, its save folder a small
// memory file system there, so the mount ends with the child.
#include "BoundedChild.h"
#include "FullDisk.h"
#include "ImportTestSupport.h"
#include "mdlAppCommon.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace ob;
using namespace ob::test;

namespace {

class ImportFullDisk : public ImportTest {};

} // namespace

TEST_F(ImportFullDisk, AFullDiskIsToldAsFull)
{
    const QString medium = root.path() + QStringLiteral("/cd");
    Write(medium + QStringLiteral("/INDEX_C.XML"),
          Xml(QStringLiteral("constdata"), QStringLiteral("03"),
              QStringLiteral("<基礎情報><メディア番号>1</メディア番号></基礎情報><工事件名等><工事名称>道路工事</工事名称></工事件名等>")));
    // Meeting records enough to make index.dt grow by more than a megabyte.
    QString meetings;
    for (int i = 0; i < 4000; ++i)
        meetings += QStringLiteral("<打合せ簿情報><打合せ簿名称>%1</打合せ簿名称></打合せ簿情報>").arg(QString(100, QChar(0x6253)));
    Write(medium + QStringLiteral("/MEET/MEET.XML"), Xml(QStringLiteral("meetdata"), QStringLiteral("03"), meetings));
    struct Row {
        const char* name;
        const char* fillAt; // the status line at which the disk fills; none: before the run
        QStringList said;   // result, findings and boxes, %1 the installation folder
    };
    const Row rows[] = {
        {"full from the start", nullptr,
         {QStringLiteral("failed"), QStringLiteral("'%1/index.tpl' をコピーできませんでした。ディスクがいっぱいです。"),
          QStringLiteral("[box] '%1/index.tpl' をコピーできませんでした。ディスクがいっぱいです。")}},
        {"full once the databases stand", "打合せ簿管理ファイルの内容を読み込んでいます...",
         {QStringLiteral("failed"), QStringLiteral("データベースの処理に失敗しました。ディスクがいっぱいです。"),
          QStringLiteral("[box] ディスクがいっぱいです。")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString save = root.path() + QLatin1Char('/') + QString::fromLatin1(row.name).replace(u' ', u'_');
        QDir().mkpath(save);
        prompts->shown.clear();
        question->answers.clear();
        for (int i = 0; i < 7; ++i)
            question->answers.push_back({media::DiskChangeAnswer::Ignore, {}});
        const std::optional<QByteArray> said = RunInBoundedChild([&]() -> QByteArray {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", QFile::encodeName(save).constData(), "tmpfs", 0, "size=4m") != 0)
                return "skip: no memory file system";
            if (!row.fillAt)
                FillDisk(save);
            else
                owner.onStatus = [&](const QString& line) {
                    if (line == QString::fromUtf8(row.fillAt))
                        FillDisk(save);
                };
            auto x = Driver(medium, save);
            const bool ok = x->ImportXML();
            return ((ok ? QStringLiteral("ok\n") : QStringLiteral("failed\n")) + Report(*x)).toUtf8();
        });
        ASSERT_TRUE(said.has_value());
        if (said->startsWith("skip: "))
            GTEST_SKIP() << said->toStdString();
        const QString text = QString::fromUtf8(*said);
        EXPECT_EQ(text, row.said.join(QLatin1Char('\n')).arg(AppPath()));
    }
}
