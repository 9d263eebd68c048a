// A trash that cannot take anything (its info a file): both replaces still
// finish and tell what stayed and why, and the opening of a project holding
// a folder bound for the trash answers. Each runs in a child the test waits
// for a bounded time, so a trash that holds its caller fails the test
// instead of hanging it.
#include "BoundedChild.h"
#include "PhotoProgramImport.h"
#include "PhotoProgramTestSupport.h"
#include "PhotoTrashTestSupport.h"
#include "staging/StagingFolders.h"

#include <QRegularExpression>

namespace ob::test {
namespace {

using PhotoTrashRefused = PhotoImportWithTrashTest;

// Each line with the project folder as "<p>" and the run's number as "<n>".
QStringList Shown(QStringList lines, const QString& project)
{
    static const QRegularExpression run(QStringLiteral("\\.~tm(imp|old)-[0-9a-z-]+"));
    for (QString& line : lines)
        line = line.replace(project, QStringLiteral("<p>")).replace(run, QStringLiteral(".~tm\\1-<n>"));
    return lines;
}

} // namespace

TEST_F(PhotoTrashRefused, BothReplacesFinishAndTellAndTheOpeningAnswers)
{
    const QString addFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx-add"), "add 1", "add 2");
    const QString replaceFile = MakeTwoPhotoDataFile(root.path() + QStringLiteral("/gx-replace"), "replaced 1", "replaced 2");
    WriteSource(QStringLiteral("PIC/IMG1.JPG"), "replaced 1");
    WriteSource(QStringLiteral("PIC/IMG2.JPG"), "replaced 2");
    WritePhotoXml(Photo02(1, QStringLiteral("IMG1.JPG"), QStringLiteral("1")) + Photo02(2, QStringLiteral("IMG2.JPG"), QStringLiteral("1")));
    const struct {
        const char* name;
        std::function<bool(const QString&, QStringList&)> replace;
    } kinds[] = {
        {"photo program",
         [&](const QString& project, QStringList& log) {
             return RunProgramInto(project, replaceFile, photo::PhotoImportOption::Replace, log);
         }},
        {"photo import", [&](const QString& project, QStringList& log) { return RunPhotoImport(photoimport::kReadReplace, project, log); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString project = root.path() + QStringLiteral("/project");
        QDir(project).removeRecursively();
        QDir(root.path() + QStringLiteral("/data")).removeRecursively();
        MakeProject(project);
        QDir().mkpath(root.path() + QStringLiteral("/data/Trash/files"));
        WriteFile(root.path() + QStringLiteral("/data/Trash/info"), "not a folder");

        const std::optional<QByteArray> said = RunInBoundedChild([&] {
            // An add whose copies are kept for the old data, bound for the
            // trash once the data is replaced; made here, as a run of this
            // process that is over.
            QStringList added;
            {
                const PicFolderBlockedAfterTheNote blocked(project);
                RunProgramInto(project, addFile, photo::PhotoImportOption::Add, added);
            }
            QStringList replaced;
            const bool ok = kind.replace(project, replaced);
            return (QStringList{QString::number(added.filter(QStringLiteral("作業フォルダ '")).size()),
                                ok ? QStringLiteral("replaced") : QStringLiteral("failed")}
                    + replaced + QStringList{QStringLiteral("opening")} + ClearStaleStagingFolders(project))
                .join(QLatin1Char('\n'))
                .toUtf8();
        });
        ASSERT_TRUE(said.has_value()) << "the trash held the run";
        const QString reason = QStringLiteral("フォルダがあるべき所にフォルダ以外のものがあります。");
        EXPECT_EQ(Shown(QString::fromUtf8(*said).split(QLatin1Char('\n')), project),
                  (QStringList{QStringLiteral("1"), QStringLiteral("replaced"),
                               // The kept copies cannot move in at the replace's own clearing.
                               QStringLiteral("'<p>/PHOTO/PIC' はフォルダではなくリンクなどのため、写真のファイルをそこへ移しませんでした。"),
                               QStringLiteral("'<p>/.~tmold-<n>/photo.dt' をごみ箱に移せませんでした。") + reason
                                   + QStringLiteral("'<p>/photo-1.dt' として残しました。"),
                               QStringLiteral("'<p>/.~tmold-<n>/PHOTO' をごみ箱に移せませんでした。") + reason
                                   + QStringLiteral("'<p>/PHOTO-1' として残しました。"),
                               QStringLiteral("作業フォルダ '<p>/.~tmimp-<n>' をごみ箱に移せませんでした。") + reason
                                   + QStringLiteral("そのまま残しています。"),
                               QStringLiteral("opening"),
                               QStringLiteral("作業フォルダ '<p>/.~tmimp-<n>' をごみ箱に移せませんでした。") + reason
                                   + QStringLiteral("そのまま残しています。")}));
        EXPECT_EQ(Photos(project), (QStringList{QStringLiteral("P0000001.JPG=replaced 1"), QStringLiteral("P0000002.JPG=replaced 2")}));
    }
}

} // namespace ob::test
