// The questions of a running import answered in their own windows, as the
// component installs them: the disc change in frmReplaceDiskEx, a failed copy
// in frmConfirm; and Enter in the wizard's two text boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "FileSizeLimit.h"
#include "ImportWizardFixture.h"
#include "QtDiskChangeQuestion.h"
#include "QtExportDialogs.h"
#include "frmConfirm.h"
#include "frmImportXML.h"
#include "frmReplaceDiskEx.h"
#include "mdlImportWizard.h"

using namespace ob;
using namespace ob::test;

namespace {

// Answers every window of type T each time it shows, while it lives.
template <class T>
class Answerer : public QObject {
public:
    explicit Answerer(std::function<void(T*)> answer) : answer_(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~Answerer() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* w = dynamic_cast<T*>(watched)) {
                // Answered once its own event loop runs.
                QTimer::singleShot(0, w, [this, w] {
                    if (w->isVisible())
                        answer_(w);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(T*)> answer_;
};

// The first file below folder.
QString firstFileIn(const QString& folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

class ImportQuestionWindows : public ImportWizardTest {
protected:
    void SetUp() override
    {
        ImportWizardTest::SetUp();
        project.FillEverything();
        save = root.path() + QStringLiteral("/save");
        QDir().mkpath(save);
    }
    QString Report(frmImportXML& w) { return child<QPlainTextEdit>(w, "txtFinish")->toPlainText(); }

    QString save;
};

} // namespace

// A deliverable divided over two discs: the file on the second is asked for
// in the disc-change window, where the user types DISK2's folder and presses
// 続行; a category left off the discs is passed with 無視.
TEST_F(ImportQuestionWindows, DividedDeliverableOnADisc)
{
    const QString disk1 = root.path() + QStringLiteral("/cd/DISK1");
    const QString disk2 = root.path() + QStringLiteral("/cd/DISK2");
    const QString index = Deliverable(disk1);
    const QString moved = firstFileIn(disk1 + QStringLiteral("/MEET/ORG"));
    ASSERT_FALSE(moved.isEmpty());
    const QString name = QFileInfo(moved).fileName();
    QDir().mkpath(disk2 + QStringLiteral("/MEET/ORG"));
    ASSERT_TRUE(QFile::rename(moved, disk2 + QStringLiteral("/MEET/ORG/") + name));
    ASSERT_TRUE(QFile::copy(index, disk2 + QStringLiteral("/INDEX_C.XML")));
    ASSERT_TRUE(QDir(disk1 + QStringLiteral("/PLAN")).removeRecursively());
    disk->type = kDriveCdRom;
    media::SetDiskChangeQuestion(std::make_shared<media::QtDiskChangeQuestion>());

    QStringList asked;
    QStringList paths; // the medium each question starts from
    int ignored = 0;
    Answerer<media::frmReplaceDiskEx> user([&](media::frmReplaceDiskEx* d) {
        asked << d->Message();
        paths << d->Path();
        EXPECT_TRUE(d->cmdIgnoreAll->isHidden()); // the import offers no 全て無視
        if (!d->Message().contains(name)) {
            ++ignored;
            d->cmdIgnore->click();
            return;
        }
        if (qEnvironmentVariableIsSet("OB_SCREENSHOT_DIR"))
            shoot(*d, QStringLiteral("import-replace-disk"));
        d->txtPath->setFocus();
        d->txtPath->selectAll();
        QTest::keyClicks(d->txtPath, disk2);
        EXPECT_EQ(d->Path(), disk2);
        d->cmdResume->click();
    });

    frmImportXML w;
    w.show();
    ToConfirmation(w, index, save);
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 6);
    EXPECT_TRUE(Report(w).startsWith(QStringLiteral("提出データの読み込みは正常に終了しました。"))) << Report(w).toStdString();
    EXPECT_TRUE(w.Imported());
    EXPECT_TRUE(QFileInfo(save + QStringLiteral("/MEET/ORG/") + name).isFile());
    ASSERT_EQ(asked.size(), 2) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(paths.front(), disk1);
    EXPECT_EQ(ignored, 1);
    EXPECT_TRUE(asked.filter(name).size() == 1 && asked.filter(QStringLiteral("PLAN/PLAN.XML")).size() == 1)
        << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Report(w).contains(QStringLiteral("施工計画書管理ファイル 'PLAN.XML' は見つかりませんでした。")))
        << Report(w).toStdString();
}

// Two registered files that cannot be copied (larger than the files the
// process may write): the first asks in the confirmation window, すべて無視
// takes the second without asking, and both are findings of a report that
// still ends in a project.
TEST_F(ImportQuestionWindows, FailedCopiesAnsweredWithIgnoreAll)
{
    const QString cd = root.path() + QStringLiteral("/cd");
    const QString index = Deliverable(cd);
    QStringList broken;
    for (const char* folder : {"/MEET/ORG", "/PLAN/ORG"}) {
        const QString file = firstFileIn(cd + QString::fromLatin1(folder));
        ASSERT_FALSE(file.isEmpty()) << folder;
        QFile big(file);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(8 << 20, 'x'));
        broken << file;
    }
    SetExportDialogs(std::make_shared<QtExportDialogs>());

    QStringList confirms;
    Answerer<frmConfirm> user([&](frmConfirm* d) {
        confirms << d->Message();
        EXPECT_EQ(d->ButtonAt(0)->text().left(5), QStringLiteral("すべて無視"));
        d->ButtonAt(0)->click();
    });

    frmImportXML w;
    w.show();
    ToConfirmation(w, index, save);
    {
        const ob::test::FileSizeLimit limit(4 << 20);
        click(w, "cmdNext");
    }
    ASSERT_EQ(w.CurrentPage(), 6);
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(confirms[0], QStringLiteral("ファイル '") + broken[0] + QStringLiteral("' のコピーに失敗しました。ファイルが大きすぎて書き込めません。"));
    const QString report = Report(w);
    EXPECT_TRUE(report.startsWith(QStringLiteral("提出データの読み込みは正常に終了しました。"))) << report.toStdString();
    for (const QString& file : broken)
        EXPECT_TRUE(report.contains(QStringLiteral("ファイル '") + file + QStringLiteral("' のコピーに失敗しました。")))
            << report.toStdString();
    EXPECT_TRUE(w.Imported());
    shoot(w, QStringLiteral("import-wizard-report-findings"));
}

// Enter in either text box runs the box's own step and never the default
// button: the index file is checked again, the drive of the typed folder shown.
TEST_F(ImportQuestionWindows, EnterInBothBoxes)
{
    const QString index = Deliverable();
    disk->type = kDriveCdRom;
    frmImportXML w;
    w.show();
    QApplication::setActiveWindow(&w);
    click(w, "cmdNext");
    chooser->Answer(index);
    click(w, "cmdSelect");
    auto* indexBox = child<QLineEdit>(w, "txtIndexCXML");
    auto* name = child<QLabel>(w, "lblKojiNameValue");
    ASSERT_EQ(name->text(), QStringLiteral("北工区改良工事"));

    indexBox->setFocus();
    QTest::keyClick(indexBox, Qt::Key_Return);
    EXPECT_EQ(w.CurrentPage(), 2);
    EXPECT_EQ(Shown(), QStringList());
    EXPECT_EQ(name->text(), QStringLiteral("北工区改良工事"));
    // The medium taken out since: the check says so and the labels empty.
    ASSERT_TRUE(QFile::rename(index, index + QStringLiteral(".gone")));
    QTest::keyClick(indexBox, Qt::Key_Enter);
    EXPECT_EQ(w.CurrentPage(), 2);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("ファイル '%1' が見つかりません。").arg(index)});
    EXPECT_EQ(name->text(), QString());
    ASSERT_TRUE(QFile::rename(index + QStringLiteral(".gone"), index));
    click(w, "cmdNext");
    ASSERT_EQ(w.CurrentPage(), 3);

    auto* saveBox = child<QLineEdit>(w, "txtSaveTo");
    auto* kind = child<QLabel>(w, "lblMediaTypeValue");
    saveBox->clear();
    EXPECT_EQ(kind->text(), QString());
    saveBox->setFocus();
    QTest::keyClicks(saveBox, save);
    QTest::keyClick(saveBox, Qt::Key_Return);
    EXPECT_EQ(w.CurrentPage(), 3);
    EXPECT_EQ(saveBox->text(), save);
    EXPECT_EQ(kind->text(), QStringLiteral("CD-ROM"));
    EXPECT_EQ(Shown().size(), 1);
}

// Return on the first page moves on as 次へ does, on whatever control has
// the focus there; on the page's 次へ or キャンセル it presses that button.
TEST_F(ImportQuestionWindows, ReturnOnTheFirstPageMovesOn)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        frmImportXML w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_EQ(w.CurrentPage(), 1);
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(focus, key);
        EXPECT_EQ(w.CurrentPage(), 2) << focus->objectName().toStdString();
    }
    frmImportXML w;
    w.show();
    QApplication::setActiveWindow(&w);
    auto* next = child<QPushButton>(w, "cmdNext");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    EXPECT_EQ(w.CurrentPage(), 2);
    auto* cancel = child<QPushButton>(w, "cmdCancel");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(w.CurrentPage(), 2);
    EXPECT_EQ(Shown().size(), 1);
}
