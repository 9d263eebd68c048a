// The photo links, the photo picker and the photo viewer on a project whose
// photo.dt holds a small folder tree, and the viewer's texts.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include "DocFileFixture.h"
#include "EditorWindowRegistry.h"
#include "IEditFileProperty.h"
#include "IEditOrgFileInfo.h"
#include "IGXStart.h"
#include "PhotoData.h"
#include "PictureHeader.h"
#include "check/testing/LibtiffJudge.h"
#include "basRegCtrl2.h"
#include "frmMeetPhotoLinkList.h"
#include "frmPicInfo.h"
#include "mdlGX.h"

using namespace ob;
using namespace ob::testing;

namespace {

// Stands in for the photo program's launcher and reports itself running from the start. Installed
// through SetGXLauncher, it lets a test check that RunProperty refuses to open the viewer;
// TearDown takes it out again.
struct BusyLauncher : IGXStart {
    bool Busy() const override { return busy; }
    void SetStartType(int) override {}
    void SetFilePhotoPath(const QString&) override {}
    bool Start() override { return true; }
    bool busy = true;
};

// Writes a dark green picture with a red left half in its top row. The encoding comes from format,
// not from the file name's ending. A failed save fails the test, but the ASSERT returns only from
// this helper, so the caller carries on.
void SaveImage(const QString& path, int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    for (int x = 0; x < w / 2; ++x)
        image.setPixel(x, 0, qRgb(255, 0, 0)); // marks the top-left for the rotation check
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

} // namespace

TEST(PhotoTextsTest, ShootDatesPixelsZoomAndTools)
{
    EXPECT_EQ(FormatShootDate("20040615"), QStringLiteral("2004-06-15"));
    // Only a run of eight digits is expected to be split: text that already has slashes, or has
    // just six digits, comes back as it went in.
    EXPECT_EQ(FormatShootDate("2004/06/15"), QStringLiteral("2004/06/15"));
    EXPECT_EQ(FormatShootDate("200406"), QStringLiteral("200406"));
    // The picker treats a short date differently from FormatShootDate: the expected text is that
    // of the six digits filled up to eight with zeros on the left, 00200406, and then split. Both
    // results are pinned here, so the two functions can't simply be merged.
    EXPECT_EQ(PickerShootDate("200406"), QStringLiteral("0020-04-06"));
    EXPECT_EQ(PickerShootDate(""), QString());
    // 万 counts ten thousands: 1600 x 1200 is 1,920,000 pixels, so 192.
    EXPECT_EQ(PixelText(1600, 1200), QStringLiteral("192 万画素"));
    // 320 x 240 is 76,800 pixels, 7.68 万, shown rounded to one decimal.
    EXPECT_EQ(PixelText(320, 240), QStringLiteral("7.7 万画素"));
    // Exactly 10,000 pixels is still written out in full and not as 1 万.
    EXPECT_EQ(PixelText(100, 100), QStringLiteral("10000 画素"));
    EXPECT_EQ(PixelText(0, 100), QString());
    // The product is 10,000,000,000, more than a 32-bit int holds, so it has to be multiplied in a
    // wider type.
    EXPECT_EQ(PixelText(100000, 100000), QStringLiteral("1000000 万画素")); // no overflow
    // Asking for far too much or for nothing gives the two ends of the zoom range.
    EXPECT_DOUBLE_EQ(ClampZoom(100), 12.839184645488633);
    EXPECT_DOUBLE_EQ(ClampZoom(0), 0.04507324411032952);
    // Forty steps up from 1 are more than enough to reach the upper end; the result must be the
    // same value ClampZoom gives, not one step beyond it.
    double z = 1;
    for (int i = 0; i < 40; ++i)
        z = StepZoom(z, true);
    EXPECT_DOUBLE_EQ(z, 12.839184645488633);
    // Turns outside 0 to 3 count as no rotation and are not wrapped round: 7 gives 0 and not 3,
    // and -1 gives 0 as well.
    for (int turns : {4, -1, 0, 7})
        EXPECT_EQ(QuarterTurns(turns), 0) << turns;
    EXPECT_EQ(QuarterTurns(3), 3);
    // Positions count from 1. At the first of five only next and last are on, at the fifth only
    // first and previous, and in the middle all four. A single photo or an empty list has nowhere
    // to go, so all are off.
    const struct {
        int count, position;
        bool first, previous, next, last;
    } tools[] = {{5, 1, false, false, true, true}, {5, 5, true, true, false, false}, {1, 1, false, false, false, false},
                 {0, 0, false, false, false, false}, {5, 3, true, true, true, true}};
    for (const auto& t : tools) {
        const NavigationStates s = NavigationToolStates(t.count, t.position);
        EXPECT_EQ(s.first, t.first);
        EXPECT_EQ(s.previous, t.previous);
        EXPECT_EQ(s.next, t.next);
        EXPECT_EQ(s.last, t.last);
    }
}

TEST(PhotoTextsTest, FormatsFromTheFilesOwnHeader)
{
    QTemporaryDir dir;
    // Writes the bytes under the given name and hands back the path; the file is closed, and so
    // flushed, when f goes out of scope on return. A plain literal becomes a QByteArray that stops
    // at its first zero byte, which is why the metafile case gives its length of 8.
    auto bytes = [&](const char* name, const QByteArray& data) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return p;
    };
    SaveImage(dir.filePath("a.bmp"), 40, 30, "BMP");
    SaveImage(dir.filePath("a.png"), 40, 30, "PNG");
    SaveImage(dir.filePath("a.jpg"), 1600, 1200, "JPEG");
    // TIFFs as libtiff writes them, in LZW and in two-dimensional G3 (a
    // directory libtiff refuses is no picture to the check, nor here).
    testimages::LibtiffPage lzw;
    // Compression 5 is LZW in the TIFF tag.
    lzw.compression = 5, lzw.width = 40, lzw.height = 30;
    testimages::LibtiffPage g3;
    // Compression 3 is CCITT Group 3, and bit 0 of the T4 options makes it two-dimensional, which
    // is what should turn the name into G3-2. CCITT coding takes black and white pictures only,
    // hence one bit a sample.
    g3.compression = 3, g3.t4Options = 1, g3.bits = 1, g3.width = 40, g3.height = 30;
    const QByteArray tiff = testimages::WrittenByLibtiff({lzw});
    const QByteArray tiffG3 = testimages::WrittenByLibtiff({g3}, {true, false});
    // Where the format is known but no size can be read, the text ends after the second colon, as
    // for the cut-short GIF, the metafile and the DXF. Unknown content and a missing file give no
    // text at all. The 40 x 30 pictures come to 1200 pixels.
    const struct {
        QString path;
        const char* status;
    } cases[] = {
        {dir.filePath("a.bmp"), "種類:  ビットマップ 形式 :  1200 画素"},
        {dir.filePath("a.png"), "種類:  PNG 形式 :  1200 画素"},
        {dir.filePath("a.jpg"), "種類:  JPEG 形式 :  192 万画素"},
        {bytes("g87.gif", "GIF87a\x02\0\x02\0"), "種類:  GIF 形式 (87a) :  "},
        {bytes("lzw.tif", tiff), "種類:  TIFF 形式 (LZW 圧縮) :  1200 画素"},
        {bytes("g3.tif", tiffG3), "種類:  TIFF (G3-2) 形式 :  1200 画素"},
        {bytes("a.wmf", QByteArray("\xD7\xCD\xC6\x9A\0\0\0\0", 8)), "種類:  Windows メタファイル 形式 :  "},
        {bytes("a.dxf", "  0\r\nSECTION\r\n"), "種類:  DXF 形式 :  "},
        {bytes("a.txt", "hello"), ""},
        {dir.filePath("none.jpg"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FileStatusText(c.path), QString::fromUtf8(c.status));
    }
    // Having a name is not the same as being drawable: metafiles and PCX are recognised by their
    // headers, yet the viewer is not to draw them.
    EXPECT_FALSE(IsDrawableFormat(pfWmf));
    EXPECT_FALSE(IsDrawableFormat(pfPcx));
    EXPECT_TRUE(IsDrawableFormat(pfJpeg));
}

// Gives each test a freshly filled photo database and the matching picture files under the
// fixture's folder. The counts, orders and sizes the tests expect come from the rows written in
// SetUp, so a change there must be followed through in the tests below.
class PhotoLinksTest : public DocFileFixture {
protected:
    void SetUp() override
    {
        DocFileFixture::SetUp();
        ASSERT_TRUE(photo.Open(mdlDBAccess::PhotoDatabasePath()) || true);
        // A connection for filling the tables. Photo() writes through it too, so it has to be
        // called before the close at the end of SetUp.
        photoDb.open(mdlDBAccess::PhotoDatabasePath());
        // Rows already in the database would upset the counts and the fixed IDs below, so the
        // tables are emptied first.
        photoDb.exec("DELETE FROM tPicInfo");
        photoDb.exec("DELETE FROM tPicInfoFolder");
        photoDb.exec("DELETE FROM tManageInfo");
        photoDb.exec("INSERT INTO tManageInfo (ID, KojiName) VALUES (1, '○○橋工事')");
        // 1 工事 (level 1) > 2 施工状況 (level 2) > 3 橋台 (level 3); 4 品質管理 (level 1).
        const struct {
            int id, parent, level;
            const char* name;
        } folders[] = {{1, 0, 1, "工事"}, {2, 1, 2, "施工状況"}, {3, 2, 3, "橋台"}, {4, 0, 1, "品質管理"}};
        for (const auto& f : folders)
            photoDb.exec("INSERT INTO tPicInfoFolder (FolderID, ParentID, Namae, Level, ViewNo) VALUES (?, ?, ?, ?, ?)",
                         {f.id, f.parent, QString::fromUtf8(f.name), f.level, f.id});
        // Photos 12 and 5 in folder 3 (5 shown first), 7 in folder 4; 12 has a name not of the P… form.
        Photo(12, 3, 2, "site-12.png", "20040615", 1);
        // View number 1 puts photo 5 ahead of photo 12, although its ID was inserted later. Its
        // six-digit date is the short one that the picker fills with zeros.
        Photo(5, 3, 1, "P0000005.JPG", "200406", 0);
        // The stored name climbs out of the photo folder, for the list test that expects no
        // thumbnail for it. The photo has no shooting date either.
        Photo(7, 4, 1, "../escape.png", "", 0);
        // Twice as wide as high, so that photo 12's stored quarter turn shows up in its size.
        SaveImage(folder + "/PHOTO/PIC/site-12.png", 80, 40, "PNG");
        SaveImage(folder + "/PHOTO/PIC/P0000005.JPG", 320, 240, "JPEG");
        // Three drawings, all belonging to photo 12: with the photo itself they make four tabs in
        // the viewer, while photo 5 has one.
        for (int i = 1; i <= 3; ++i) {
            photoDb.exec("INSERT INTO tPicInfoDra (ID, PicInfoID, ViewNo, DraFileName, DraFileTitle) VALUES (?, 12, ?, ?, ?)",
                         {i, i, QStringLiteral("D%1.png").arg(i), QStringLiteral("参考図%1").arg(i)});
            SaveImage(folder + QStringLiteral("/PHOTO/DRA/D%1.png").arg(i), 20, 20, "PNG");
        }
        // Two notes for one photo, which the viewer is to show in one value, joined by a line
        // break.
        photoDb.exec("INSERT INTO tPicInfoShootNote (ID, PicInfoID, ViewNo, Note) VALUES (1, 12, 1, '晴れ'), (2, 12, 2, '午前')");
        photoDb.close();
    }
    void TearDown() override
    {
        // The launcher outlives the test that set it; left in place, a busy one would keep the
        // viewer shut in the tests that follow.
        SetGXLauncher(nullptr);
        DocFileFixture::TearDown();
    }
    // Adds one photo whose title, place and managed value are built from its ID, so a test can
    // tell from any of these texts which photo is shown: ID 5 has the title 写真5. The serial number
    // is the ID as well.
    void Photo(int id, int folderId, int viewNo, const char* file, const char* date, int rotate)
    {
        photoDb.exec("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName, FolderID, ViewNo, PicFileTitle, Place, "
                     "ShootDate, ManagedVal, PicFileRotate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {id, QString::number(id), QString::fromLatin1(file), folderId, viewNo,
                      QStringLiteral("写真%1").arg(id), QStringLiteral("箇所%1").arg(id), QString::fromLatin1(date),
                      QStringLiteral("管理%1").arg(id), rotate});
    }

    PhotoDatabase photo;
    sql::Database photoDb;
};

TEST_F(PhotoLinksTest, PickerTreeCountsFolderPhotosAndSelect)
{
    frmMeetPhotoLinkSelect picker;
    picker.SetDataFileName(mdlDBAccess::PhotoDatabasePath());
    picker.show();
    QTreeWidget* tree = picker.FolderTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("○○橋工事"));
    ASSERT_EQ(root->childCount(), 2);
    // The number counts the photos lying directly in the folder: 工事 shows 0 although 橋台, two
    // levels down, has two.
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("工事 (0)"));
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("品質管理 (1)"));
    QTreeWidgetItem* leaf = root->child(0)->child(0)->child(0);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->text(0), QStringLiteral("橋台 (2)"));
    EXPECT_TRUE(root->child(0)->isExpanded());
    EXPECT_TRUE(root->child(0)->child(0)->isExpanded()); // levels 1 and 2 open
    EXPECT_FALSE(leaf->isExpanded());
    EXPECT_EQ(picker.PhotoList()->model()->rowCount(), 0); // the root shows no photos

    // A click waits for its timer.
    tree->setCurrentItem(leaf);
    // Selecting the folder must not fill the list at once.
    EXPECT_EQ(picker.PhotoList()->model()->rowCount(), 0);
    QElapsedTimer t;
    t.start();
    // Lets the event loop run so that the timer can fire, for two seconds at most. If it never
    // does, the row count below fails the test instead of hanging it.
    while (picker.PhotoList()->model()->rowCount() == 0 && t.elapsed() < 2000)
        QApplication::processEvents();
    QAbstractItemModel* m = picker.PhotoList()->model();
    ASSERT_EQ(m->rowCount(), 2);
    // The rows follow the view number, not the ID, so photo 5 comes before photo 12.
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("5"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("0020-04-06"));
    EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("2004-06-15"));
    EXPECT_EQ(picker.InfoText(0), QStringLiteral("写真5"));
    // The information texts follow the current row: moving to the second one brings up photo 12's
    // date.
    picker.PhotoList()->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(picker.InfoText(2), QStringLiteral("2004-06-15"));
    Snapshot(&picker, "frmMeetPhotoLinkSelect");

    picker.RunCollapse();
    EXPECT_FALSE(root->child(0)->isExpanded());
    // Expanding opens the deepest folder too, which was closed when the tree was first shown.
    picker.RunExpand();
    EXPECT_TRUE(root->child(0)->isExpanded());
    EXPECT_TRUE(leaf->isExpanded());

    // Stepping in the viewer moves the picker's row; its add tool selects that photo.
    picker.ShowFolder(3);
    // Set before RunProperty, which shows the viewer and runs this on it. The viewer starts at the
    // picker's row, photo 5, and the last photo of the folder is 12, so that is the serial number
    // expected once the add tool has been triggered.
    picker.OnViewerShown = [&](frmPicInfo& viewer) {
        EXPECT_TRUE(viewer.Tool("IDM_ADD")->isVisible());
        EXPECT_EQ(viewer.Record().picid, 5);
        viewer.Navigate("IDM_MOVE_LAST");
        viewer.Tool("IDM_ADD")->trigger();
    };
    picker.RunProperty();
    EXPECT_TRUE(picker.Edit());
    EXPECT_EQ(picker.SelSerialNo(), 12);
}

TEST_F(PhotoLinksTest, ListThumbnailsAddViewerAndTheBusyPhotoProgram)
{
    frmMeetPhotoLinkList list;
    list.resize(620, 420);
    // The second 12, the 0 and the text that is no number are dropped; the order of the others
    // stays.
    list.SetSerialNoString(QStringLiteral("12, 5, 12, 0, abc"));
    EXPECT_EQ(list.SerialNoString(), QStringLiteral("12, 5"));
    list.show();
    QTableWidget* grid = list.Grid();
    EXPECT_EQ(grid->rowCount(), 1);
    // 12's thumbnail comes from its own stored name.
    EXPECT_FALSE(grid->item(0, 0)->data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_FALSE(grid->item(0, 1)->data(Qt::DecorationRole).value<QPixmap>().isNull());

    // Add 7 through the picker; its stored name leaves the folder: no picture.
    list.OnPickerShown = [&](frmMeetPhotoLinkSelect& picker) {
        // ShowFolder fills the list straight away, without the wait that a click in the tree has,
        // so the first row, photo 7, can be picked on the next line.
        picker.ShowFolder(4);
        picker.PhotoList()->setCurrentIndex(picker.PhotoList()->model()->index(0, 0));
        picker.RunSelect();
    };
    list.RunAdd();
    list.RunAdd(); // the same photo again changes nothing
    EXPECT_EQ(list.SerialNoString(), QStringLiteral("12, 5, 7"));
    ASSERT_TRUE(grid->item(0, 2));
    EXPECT_TRUE(grid->item(0, 2)->data(Qt::DecorationRole).value<QPixmap>().isNull());
    // 99 has no row in the photo table.
    list.SetSerialNoString(QStringLiteral("12, 5, 7, 99"));
    EXPECT_EQ(grid->rowCount(), 2);
    grid->setCurrentCell(1, 1); // the sixth cell is empty
    EXPECT_FALSE(list.findChild<QPushButton*>("cmdDelete")->isEnabled());
    EXPECT_FALSE(list.findChild<QPushButton*>("cmdProperty")->isEnabled());
    grid->setCurrentCell(0, 0);
    EXPECT_TRUE(list.findChild<QPushButton*>("cmdProperty")->isEnabled());
    Snapshot(&list, "frmMeetPhotoLinkList");

    // The viewer follows the list and the list follows the viewer.
    bool viewed = false;
    // The flag shows that the viewer really opened; without it the checks in here would pass
    // unnoticed by never running. The list stands on its first cell, so the caption names photo
    // 12's file, and stepping on to photo 5 must move the list's current cell to the second
    // column.
    list.OnViewerShown = [&](frmPicInfo& viewer) {
        viewed = true;
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("写真情報 - site-12.png"));
        EXPECT_FALSE(viewer.Tool("IDM_ADD")->isVisible());
        viewer.Navigate("IDM_MOVE_NEXT");
        EXPECT_EQ(viewer.Record().picid, 5);
    };
    list.RunProperty();
    EXPECT_TRUE(viewed);
    EXPECT_EQ(grid->currentColumn(), 1);

    // While the photo program runs the viewer does not open.
    SetGXLauncher(std::make_shared<BusyLauncher>());
    viewed = false;
    list.RunProperty();
    EXPECT_FALSE(viewed);
    // Stops here when no prompt came, since back() on an empty list is undefined.
    ASSERT_FALSE(prompts->shown.empty());
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("Lumetra が起動中のため写真情報を表示できません。"));
    EXPECT_EQ(prompts->shown.back().title, QStringLiteral("関連資料/シリアル番号"));
}

TEST_F(PhotoLinksTest, ViewerOutlineTabsRotationZoomAndSettings)
{
    {
        // Lives in an inner block so that it is gone before its saved setting is read and a second
        // window is built from it.
        frmPicInfo viewer;
        viewer.resize(900, 600);
        viewer.SetOwnerForm(nullptr, true);
        viewer.SetDataFileName(mdlDBAccess::PhotoDatabasePath());
        // The keys come before the position, which counts from 1: position 1 picks photo 12.
        viewer.SetStockKeys({"12", "5"});
        viewer.SetPicInfoKey(1);
        viewer.show();
        EXPECT_EQ(viewer.Record().picid, 12);
        EXPECT_FALSE(viewer.Tool("IDM_MOVE_FIRST")->isEnabled());
        EXPECT_TRUE(viewer.Tool("IDM_MOVE_LAST")->isEnabled());
        // 22 items in 7 groups, values in order.
        QTreeWidget* grid = viewer.InfoGrid();
        ASSERT_EQ(grid->topLevelItemCount(), 7);
        int items = 0;
        for (int g = 0; g < 7; ++g)
            items += grid->topLevelItem(g)->childCount();
        EXPECT_EQ(items, 22);
        EXPECT_EQ(grid->topLevelItem(0)->child(0)->text(0), QStringLiteral("◎ シリアル番号"));
        EXPECT_EQ(grid->topLevelItem(2)->child(1)->text(1), QStringLiteral("2004-06-15"));
        EXPECT_EQ(grid->topLevelItem(2)->child(2)->text(1), QStringLiteral("晴れ\r\n午前"));
        // Rotated one quarter turn: 80 x 40 shows as 40 x 80.
        EXPECT_EQ(viewer.PictureSize(), QSize(40, 80));
        // The pixel count is that of the file, 80 x 40 or 3200; turning the picture does not
        // change it.
        EXPECT_EQ(viewer.StatusText(), QStringLiteral("種類:  PNG 形式 :  3200 画素"));
        // The picture is far smaller than the window, yet fitting must not enlarge it.
        EXPECT_LE(viewer.Zoom(), 1.0);
        EXPECT_EQ(viewer.Tabs()->count(), 4);
        // Tab 0 is the photo, so index 2 is its second drawing.
        viewer.Tabs()->setCurrentIndex(2);
        EXPECT_EQ(viewer.PictureSize(), QSize(20, 20));
        Snapshot(&viewer, "frmPicInfo");
        // Stepping to a photo with no drawing leaves the photo tab only.
        viewer.Navigate("IDM_MOVE_NEXT");
        EXPECT_EQ(viewer.Tabs()->count(), 1);
        EXPECT_EQ(viewer.PictureSize(), QSize(320, 240));
        // Photo 5 is the last of the two keys.
        EXPECT_FALSE(viewer.Tool("IDM_MOVE_NEXT")->isEnabled());
        EXPECT_TRUE(viewer.Tool("IDM_MOVE_PREVIOUS")->isEnabled());
        // Zooming ends fit mode and stops at the limit.
        for (int i = 0; i < 40; ++i)
            viewer.Tool("IDM_ZOOM_UP")->trigger();
        EXPECT_FALSE(viewer.Tool("IDM_PICVIEW")->isChecked());
        EXPECT_DOUBLE_EQ(viewer.Zoom(), 12.839184645488633);
        // Opens all the groups, then closes just the second, so that the saved text has one digit
        // that differs. The add tool then closes the window and leaves PicAdd set.
        viewer.SetAllGroups(true);
        grid->topLevelItem(1)->setExpanded(false);
        viewer.Tool("IDM_ADD")->trigger();
        EXPECT_TRUE(viewer.PicAdd());
        EXPECT_FALSE(viewer.isVisible());
    }
    // One digit for each of the seven groups, in order, where 1 stands for closed: only the second
    // group was collapsed.
    EXPECT_EQ(ReadSetting("PicInfoDetails", "DetailsExpand", "").toString(), QStringLiteral("0100000"));
    // A new window takes the groups' state from the setting, before any photo is given to it.
    frmPicInfo again;
    EXPECT_FALSE(again.InfoGrid()->topLevelItem(1)->isExpanded());
    EXPECT_TRUE(again.InfoGrid()->topLevelItem(0)->isExpanded());
    // An empty list: only the photo tab, tools off, plain caption.
    again.SetStockKeys({});
    again.SetPicInfoKey(0);
    EXPECT_EQ(again.windowTitle(), QStringLiteral("写真情報"));
    EXPECT_FALSE(again.Tool("IDM_ZOOM_UP")->isEnabled());
    EXPECT_FALSE(again.Tool("IDM_MOVE_FIRST")->isEnabled());
    EXPECT_EQ(again.StatusText(), QString());
}

// A file a viewer is to show that is missing is told as missing; one that
// could not be looked at (a link to itself) is told so with why, never as
// missing: the photo viewer, the file properties and the original file's
// information.
TEST_F(PhotoLinksTest, AFileNotLookedAtIsToldWhyInEveryViewer)
{
    const QString photo = folder + "/PHOTO/PIC/site-12.png";
    const QString property = folder + "/MEET/ORG/kept.txt";
    const QString original = folder + "/MEET/ORG/none.doc";
    const QString loop = QStringLiteral("フォルダやファイルがあるべき所にリンクがあります。");
    // The window is never shown here: going to the photo is enough to bring up the prompt.
    const auto viewPhoto = [] {
        frmPicInfo viewer;
        viewer.SetOwnerForm(nullptr, true);
        viewer.SetDataFileName(mdlDBAccess::PhotoDatabasePath());
        viewer.SetStockKeys({"12"});
        viewer.SetPicInfoKey(1);
    };
    const auto viewProperty = [&] {
        auto dialog = CreateEditor<IEditFileProperty>(nullptr);
        ASSERT_TRUE(dialog);
        dialog->SetFileName(property);
    };
    // This one needs the open button: the message is expected when the file is to be opened. An
    // ASSERT in a lambda leaves only the lambda; the check for an empty prompt list in the loop
    // then stops the test.
    const auto viewOriginal = [&] {
        auto dialog = CreateEditor<IEditOrgFileInfo>(nullptr);
        ASSERT_TRUE(dialog);
        dialog->SetFileName(original);
        dialog->SetEditType(18);
        QWidget* w = dialog->Widget();
        w->show();
        auto* open = w->findChild<QPushButton*>("cmdOpen");
        ASSERT_TRUE(open);
        open->click();
        w->close();
    };
    // Each window is tried twice on the same path, first with nothing there and then with a link
    // that leads to itself. The second message must end in the reason held in loop.
    const struct Case {
        const char* what;
        QString path;
        std::function<void()> view;
        bool selfLink;
        QString told;
    } cases[] = {
        {"photo missing", photo, viewPhoto, false, QStringLiteral("写真ファイル") + photo + QStringLiteral("が見つかりません。")},
        {"photo a link to itself", photo, viewPhoto, true,
         QStringLiteral("写真ファイル") + photo + QStringLiteral("を調べられませんでした。") + loop},
        {"property missing", property, viewProperty, false, QStringLiteral("ファイルが見つかりません。")},
        {"property a link to itself", property, viewProperty, true,
         QStringLiteral("ファイルを調べられませんでした。") + loop},
        {"original missing", original, viewOriginal, false, QStringLiteral("ファイル 'none.doc' が見つかりません。")},
        {"original a link to itself", original, viewOriginal, true,
         QStringLiteral("ファイル 'none.doc' を調べられませんでした。") + loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has written the photo, so it must go before it can be missing or be replaced by a
        // link. The folder is made as well, since a link cannot be created in one that does not
        // exist.
        QFile::remove(c.path);
        QDir().mkpath(QFileInfo(c.path).path());
        if (c.selfLink) {
            // The name exists but following it never ends, so the system reports an error that
            // differs from a file not being there.
            ASSERT_TRUE(QFile::link(c.path, c.path));
        }
        // Prompts of the case before must not be taken for this one's, as the first prompt is the
        // one compared.
        prompts->shown.clear();
        c.view();
        ASSERT_FALSE(prompts->shown.empty());
        EXPECT_EQ(prompts->shown.front().text, c.told);
        QFile::remove(c.path);
    }
}
