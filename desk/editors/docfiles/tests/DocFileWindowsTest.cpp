// The document-file editors as a user drives them, on an opened project.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "DocFileFixture.h"
#include "EditorWindowRegistry.h"
#include "IEditFileProperty.h"
#include "IEditOrgFileInfo.h"
#include "IEditOrgFileInfo2.h"
#include "IEditOrgFileInfoOthrs.h"
#include "IMeetDrawLinkList.h"
#include "IMeetSerialNo.h"
#include "basFileTime.h"
#include "frmEditFileProperty.h"
#include "frmMeetDrawLinkList.h"
#include "mdlRuleMeet.h"

using namespace ob;
using namespace ob::testing;

namespace {

template <class T>
T* Child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(c) << name;
    return c;
}

void Click(QWidget* w, const char* name)
{
    QPushButton* b = Child<QPushButton>(w, name);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << name;
    b->click();
}

QString MakeFile(const QString& path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    return path;
}

// Types a value into a field and leaves it.
void Type(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->setText(text);
    QTest::keyClick(e, Qt::Key_Return);
}

} // namespace

class FilePropertyTest : public DocFileFixture {};

TEST_F(FilePropertyTest, EmptyFileSizesAndNothingCheckedWritesNothing)
{
    const QString path = MakeFile(folder + "/MEET/ORG/empty file.txt", 0);
    QDateTime created, accessed, written;
    ASSERT_TRUE(GetFileTimes(path, &created, &accessed, &written));
    auto dialog = CreateEditor<IEditFileProperty>(nullptr);
    ASSERT_TRUE(dialog);
    dialog->SetFileName(path);
    QWidget* w = dialog->Widget();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("'empty file.txt' のプロパティ"));
    EXPECT_EQ(Child<QLineEdit>(w, "txtSize")->text(), QStringLiteral("0 KB ( バイト)"));
    const QString disk = Child<QLineEdit>(w, "txtDiskSize")->text();
    EXPECT_TRUE(disk.startsWith(QStringLiteral("1 KB (")) && disk.endsWith(QStringLiteral(" バイト)"))) << disk.toStdString();
    EXPECT_EQ(Child<QLineEdit>(w, "txtYear1")->text().toInt(), written.date().year());
    EXPECT_FALSE(Child<QCheckBox>(w, "chkChange0")->isEnabled()); // no settable creation time here
    EXPECT_FALSE(Child<QLineEdit>(w, "txtYear1")->isEnabled());
    Click(w, "cmdOK");
    EXPECT_FALSE(dialog->Edit());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompts->shown.empty());
    QDateTime c2, a2, w2;
    GetFileTimes(path, &c2, &a2, &w2);
    EXPECT_EQ(w2, written);
}

TEST_F(FilePropertyTest, LastWriteAloneChangesOnlyItAndTheDayFollowsTheMonth)
{
    const QString path = MakeFile(folder + "/a.txt", 10);
    const QDateTime access(QDate(2003, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(SetFileTimes(path, {}, access, QDateTime(QDate(2003, 1, 2), QTime(3, 4, 5))));
    frmEditFileProperty dialog;
    dialog.SetFileName(path);
    dialog.show();
    Child<QCheckBox>(&dialog, "chkChange1")->setChecked(true);
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "txtYear1")->isEnabled());
    Type(Child<QLineEdit>(&dialog, "txtYear1"), "2004");
    Type(Child<QLineEdit>(&dialog, "txtMonth1"), "4");
    // 31 April is refused with the month's own range; the day returns.
    Type(Child<QLineEdit>(&dialog, "txtDay1"), "31");
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("日は 1 ～ 30 の範囲にしてください。"));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "txtDay1")->text(), QStringLiteral("2"));
    Type(Child<QLineEdit>(&dialog, "txtDay1"), "30");
    Type(Child<QLineEdit>(&dialog, "txtHour1"), "10");
    Type(Child<QLineEdit>(&dialog, "txtMinute1"), "20");
    Type(Child<QLineEdit>(&dialog, "txtSecond1"), "30");
    // A typed point is no digit.
    QLineEdit* minute = Child<QLineEdit>(&dialog, "txtMinute1");
    minute->setFocus();
    minute->clear();
    QTest::keyClicks(minute, "1.5");
    EXPECT_EQ(minute->text(), QStringLiteral("15"));
    minute->setText("20");
    Snapshot(&dialog, "frmEditFileProperty");
    Click(&dialog, "cmdOK");
    EXPECT_TRUE(dialog.Edit());
    QDateTime c, a, w;
    ASSERT_TRUE(GetFileTimes(path, &c, &a, &w));
    EXPECT_EQ(w, QDateTime(QDate(2004, 4, 30), QTime(10, 20, 30)));
    EXPECT_EQ(a, access);
}

TEST_F(FilePropertyTest, DayPastTheMonthAfterAMonthChangeIsRefusedAtOK)
{
    const QString path = MakeFile(folder + "/b.txt", 10);
    frmEditFileProperty dialog;
    dialog.SetFileName(path);
    dialog.show();
    Child<QCheckBox>(&dialog, "chkChange2")->setChecked(true);
    Type(Child<QLineEdit>(&dialog, "txtMonth2"), "1");
    Type(Child<QLineEdit>(&dialog, "txtDay2"), "31");
    Type(Child<QLineEdit>(&dialog, "txtMonth2"), "6");
    prompts->shown.clear();
    Click(&dialog, "cmdOK");
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("日は 1 ～ 30 の範囲にしてください。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Edit());
}

TEST_F(FilePropertyTest, MissingFileSaysSoAndCannotBeSaved)
{
    frmEditFileProperty dialog;
    dialog.SetFileName(folder + "/gone.txt");
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("ファイルが見つかりません。"));
    dialog.show();
    Child<QCheckBox>(&dialog, "chkChange1")->setChecked(true);
    Click(&dialog, "cmdOK");
    EXPECT_EQ(prompts->shown.back().text, QStringLiteral("ファイルのプロパティの保存に失敗しました。"));
    EXPECT_FALSE(dialog.Edit());
}

// ---------------------------------------------------------------- original files

class OrgFileInfoTest : public DocFileFixture {};

TEST_F(OrgFileInfoTest, OtherDocumentsVariantReadsBackTrimmedFieldsAndReserveLines)
{
    const QString path = MakeFile(folder + "/OTHRS/ORG/doc 1.pdf", 3);
    auto dialog = CreateEditor<IEditOrgFileInfoOthrs>(nullptr);
    ASSERT_TRUE(dialog);
    dialog->SetComboSoftware(QStringLiteral("A\r\n\r\n  B  "));
    dialog->SetComboContents(QString());
    dialog->SetFileName(path);
    dialog->SetSerialNo("3");
    dialog->SetFileTitleJP(QStringLiteral(" 図面集 "));
    dialog->SetSoftware("Writer 1.0");
    dialog->SetContents(QStringLiteral("打合せ"));
    dialog->SetReserve(QStringLiteral("\r\n\r\n一\r\n\r\n三"));
    QWidget* w = dialog->Widget();
    ShowActive(w);
    QComboBox* software = Child<QComboBox>(w, "cboSoftware");
    EXPECT_EQ(software->count(), 2);
    EXPECT_EQ(software->itemText(1), QStringLiteral("B"));
    EXPECT_EQ(Child<QLineEdit>(w, "txtFileTitle")->text(), QStringLiteral("doc 1.pdf"));
    // Leaving the reserve text drops the leading empty lines, keeps the middle one.
    QPlainTextEdit* reserve = Child<QPlainTextEdit>(w, "txtReserve");
    reserve->setFocus();
    Child<QComboBox>(w, "cboContents")->setFocus();
    EXPECT_EQ(reserve->toPlainText(), QStringLiteral("一\n\n三"));
    EXPECT_EQ(dialog->Reserve(), QStringLiteral("一\r\n\r\n三"));
    Snapshot(w, "frmEditOrgFileInfoOthrs");
    Click(w, "cmdOK");
    EXPECT_TRUE(dialog->Edit());
    EXPECT_EQ(dialog->FileTitleJP(), QStringLiteral("図面集"));
    EXPECT_EQ(dialog->Software(), QStringLiteral("Writer 1.0"));
}

TEST_F(OrgFileInfoTest, OlderVariantHasNoJapaneseNameAndMissingFileIsNamed)
{
    auto dialog = CreateEditor<IEditOrgFileInfo>(nullptr);
    ASSERT_TRUE(dialog);
    dialog->SetFileName(folder + "/MEET/ORG/none.doc");
    dialog->SetEditType(18);
    QWidget* w = dialog->Widget();
    w->show();
    EXPECT_FALSE(w->findChild<QComboBox*>("cboFileTitleJP"));
    EXPECT_FALSE(w->findChild<QPlainTextEdit*>("txtReserve"));
    Click(w, "cmdOpen");
    ASSERT_EQ(prompts->shown.size(), 1u);
    EXPECT_EQ(prompts->shown[0].text, QStringLiteral("ファイル 'none.doc' が見つかりません。"));
    Snapshot(w, "frmEditOrgFileInfo");
    w->close(); // the close box is Cancel
    EXPECT_FALSE(dialog->Edit());
}

TEST_F(OrgFileInfoTest, PropertiesOpensTheFilePropertyDialog)
{
    const QString path = MakeFile(folder + "/PLAN/ORG/p.txt", 5);
    auto dialog = CreateEditor<IEditOrgFileInfo2>(nullptr);
    ASSERT_TRUE(dialog);
    dialog->SetFileName(path);
    dialog->Widget()->show();
    bool shown = false;
    WhenShown("frmEditFileProperty", [&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("'p.txt' のプロパティ"));
        Click(w, "cmdCancel");
    });
    Click(dialog->Widget(), "cmdProperties");
    EXPECT_TRUE(shown);
}
