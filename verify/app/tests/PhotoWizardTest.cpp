// A medium whose photos lie in two places, checked from the wizard: the
// missing photo is asked for through the real disk-change dialog, found in
// the folder the chooser gives, and the run's photo records and findings
// reach the wizard's last run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "ChooserService.h"
#include "Cp932.h"
#include "PromptService.h"
#include "QtDiskChangeQuestion.h"
#include "VerifyMain.h"
#include "VerifySwitchNames.h"
#include "basRegCtrl2.h"
#include "check/testing/LibtiffDrawings.h"
#include "check/testing/TestImages.h"
#include "frmCheckXMLWis.h"
#include "frmReplaceDiskEx.h"
#include "media/DiskChangeQuestion.h"
#include "photo/CPicInfo2s.h"

using namespace ob;
using namespace ob::verify;

namespace {

// Checks a photo file whose second picture lies outside the medium, with the run started from the
// wizard. The helpers build the data: one writes bytes to a path, creating the folders it needs,
// the other gives the XML of one photo record. The test installs scripted prompt and chooser
// services and the real disk-change question before the wizard starts, because the run reaches
// them through global setters. While the wizard's Next click is still running, a timer plays the
// user in the disk-change dialog. Afterwards the test reads the findings and the kept photo
// records from the wizard's last run.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Uses n as serial number and as medium number, so photo 2 is expected on medium 2. The file name
// has six fixed zeros before n, which gives P0000002.JPG for 2; n must stay a single digit to keep
// the seven-digit form.
QString photo(int n, const char* kubun)
{
    return QStringLiteral("<写真情報><写真ファイル情報><シリアル番号>%1</シリアル番号><写真ファイル名>P000000%1.JPG</写真ファイル名>"
                          "<メディア番号>%2</メディア番号></写真ファイル情報><撮影工種区分><写真-大分類>工事</写真-大分類>"
                          "<写真区分>%3</写真区分><写真タイトル>写真%1</写真タイトル></撮影工種区分></写真情報>\r\n")
        .arg(n)
        .arg(n)
        .arg(QString::fromUtf8(kubun));
}

} // namespace

TEST(PhotoWizardTest, PhotosOnTwoDiscsAreCheckedFromTheWizard)
{
    auto prompts = std::make_shared<ScriptedPromptService>();
    auto chooser = std::make_shared<ScriptedChooserService>();
    SetPromptService(prompts);
    SetChooserService(chooser);
    media::SetDiskChangeQuestion(std::make_shared<media::QtDiskChangeQuestion>());
    {
        QSettings s(SettingsFilePath(), QSettings::IniFormat);
        // Switches stored by an earlier test would change which checks run, so the section is
        // emptied before the wizard reads it.
        s.remove(QLatin1String(vsw::kSection));
    }
    QTemporaryDir dir;
    const QString medium = dir.filePath("medium"), disc2 = dir.filePath("disc2");
    put(medium + "/INDEX_C.XML", Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
                                                              "<constdata DTD_version=\"03\"><基礎情報/></constdata>\r\n")));
    put(medium + "/PHOTO/PHOTO.XML",
        Cp932::encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<!DOCTYPE photodata SYSTEM \"PHOTO03.DTD\">\r\n"
                                     "<photodata DTD_version=\"03\">\r\n"
                                     "<基礎情報><写真フォルダ名>PHOTO/PIC</写真フォルダ名><適用要領基準>土木200406-01</適用要領基準></基礎情報>\r\n")
                      + photo(1, "施工状況写真") + photo(2, "施工状況写真") + QStringLiteral("</photodata>\r\n")));
    put(medium + "/PHOTO/PIC/P0000001.JPG", testimages::Jpeg(1280, 960));
    // The second medium holds the second photo, stored as TIFF G4.
    put(disc2 + "/PHOTO/PIC/P0000002.JPG", testimages::LibtiffDrawing(testimages::DrawingTables::AsWritten));

    auto w = StartVerify({"obverify", medium + "/INDEX_C.XML"}, false);
    ASSERT_EQ(w->ActivePage(), frmCheckXMLWis::kTargets);
    // Leaves box 5, the photo file, as the one ticked target. A box is clicked just when its state
    // differs from the wanted one, since a click toggles.
    for (int i = 0; i < 8; ++i)
        if (w->chkXMLFile[i]->isVisible() && w->chkXMLFile[i]->isChecked() != (i == 5))
            w->chkXMLFile[i]->click();
    // Queued before the run, because the chooser is asked while the Next click below has not yet
    // returned.
    chooser->Answer(disc2 + "/PHOTO/PIC");
    int dialogs = 0;
    QTimer poll;
    // The dialog appears inside the Next click, so the test cannot act on it in line; the timer
    // fires in the dialog's own event loop and presses its buttons there.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<media::frmReplaceDiskEx*>(top); d && d->isVisible()) {
                ++dialogs;
                EXPECT_TRUE(d->Message().startsWith(medium + "/PHOTO/PIC/P0000002.JPGが見つかりません。"));
                d->cmdFolder->click();
                EXPECT_EQ(d->Path(), disc2 + "/PHOTO/PIC");
                d->cmdResume->click();
            }
    });
    poll.start(10);
    while (w->ActivePage() < frmCheckXMLWis::kFinish && w->cmdNext->isEnabled()) {
        // A page that stays where it was after Next would make the loop endless, so that ends it.
        const int before = w->ActivePage();
        w->cmdNext->click();
        if (w->ActivePage() == before)
            break;
    }
    poll.stop();
    EXPECT_EQ(dialogs, 1);
    ASSERT_NE(w->LastRun(), nullptr);
    QStringList messages;
    for (const auto& e : *w->LastRun()->ErrorLogs())
        messages << QStringLiteral("%1/%2/%3 %4").arg(e->ErrTagID).arg(e->ErrSubTagID).arg(e->ErrInfoID).arg(e->DisplayMessage());
    // The numbers are tag, sub tag and info ID. The finding is about the format of P0000002.JPG
    // and not about its absence, which shows that the picture was read from the chosen folder.
    EXPECT_EQ(messages.join(u'\n').toStdString(),
              "31/0/2 写真[P0000002.JPG]は TIFF (G4) 形式 ファイルのため、基準案に準拠していません。");
    const auto records = std::static_pointer_cast<CPicInfo2s>(w->LastRun()->Records(MediaFile::Photo));
    ASSERT_NE(records, nullptr);
    // Only the photo a finding names is kept for the result window.
    ASSERT_EQ(records->Count(), 1);
    EXPECT_EQ(records->Item(1)->SerialNo, QStringLiteral("2"));
    EXPECT_EQ(records->Item(1)->PicFileTitle, QStringLiteral("写真2"));
    w->hide();
    SetPromptService(nullptr);
    SetChooserService(nullptr);
    media::SetDiskChangeQuestion(nullptr);
}
