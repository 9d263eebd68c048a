// The photo picker on a generated photo.dt: one folder of 5,000 photos shown
// in the photo list (one query, rows from a model). Run offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include "PromptService.h"
#include "basRegCtrl2.h"
#include "frmMeetPhotoLinkList.h"
#include "mdlDBAccess.h"
#include "sql/Sqlite.h"

namespace {

constexpr int kPhotos = 5000;

struct Project {
    QTemporaryDir dir;
    QString folder;

    Project()
    {
        folder = dir.path() + "/bench";
        ob::mdlDBAccess::CreateProjectFolders(folder);
        ob::mdlDBAccess::OpenProject(folder);
        ob::sql::Database photo;
        photo.open(ob::mdlDBAccess::PhotoDatabasePath());
        ob::sql::Savepoint sp(photo, "seed");
        photo.exec("DELETE FROM tPicInfo");
        photo.exec("DELETE FROM tPicInfoFolder");
        photo.exec("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (1, 0, '施工状況', 1, 1)");
        auto row = photo.prepare("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, PicFileTitle, "
                                 "Place, ShootDate, ManagedVal) VALUES (?, ?, ?, 1, ?, ?, ?, '20040615', ?)");
        for (int i = 1; i <= kPhotos; ++i) {
            row.bind(1, i).bind(2, QString::number(i)).bind(3, QStringLiteral("P%1.JPG").arg(i, 7, 10, QLatin1Char('0')))
                .bind(4, i).bind(5, QStringLiteral("写真タイトル %1").arg(i)).bind(6, QStringLiteral("撮影箇所 %1").arg(i))
                .bind(7, QStringLiteral("管理値 %1").arg(i));
            row.exec();
        }
        sp.release();
    }
};

void BM_PickerFolderOf5000(benchmark::State& state)
{
    Project project;
    ob::frmMeetPhotoLinkSelect picker;
    picker.SetDataFileName(ob::mdlDBAccess::PhotoDatabasePath());
    picker.show();
    for (auto _ : state) {
        picker.ShowFolder(0);
        picker.ShowFolder(1);
        QApplication::processEvents();
        if (picker.PhotoList()->model()->rowCount() != kPhotos)
            state.SkipWithError("the folder did not fill");
    }
    picker.close();
    ob::mdlDBAccess::CloseProject(); // before the project folder goes
}
BENCHMARK(BM_PickerFolderOf5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ob::SetPromptService(std::make_shared<ob::ScriptedPromptService>());
    ob::WriteSetting(QStringLiteral("Common"), QStringLiteral("Path"), QStringLiteral(OB_APP_DIR));
    ob::mdlDBAccess::InitDatabaseEngine(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ob::mdlDBAccess::CloseProject();
    return 0;
}
