#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <functional>

#include "QtPromptService.h"
#include "TextCuts.h"
#include "WaitForState.h"

namespace {

// Runs step on the next message box once it is the active modal window,
// looking again every few milliseconds until it is: a box is not always
// that at the first turn of the event loop. A box that has not come within
// the bound fails the test, and any box standing then is closed, so that
// the test goes on rather than waits on it.
void whenBoxShows(std::function<void(QMessageBox&)> step)
{
    auto* look = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    look->setInterval(5);
    QObject::connect(look, &QTimer::timeout, [look, waited, step = std::move(step)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            look->stop();
            step(*box);
        } else if (waited->elapsed() > obtest::kStateBoundMs) {
            look->stop();
            ADD_FAILURE() << "no message box became the active window";
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* standing = qobject_cast<QMessageBox*>(top); standing && standing->isVisible())
                    standing->reject();
        } else {
            return;
        }
        delete waited;
        look->deleteLater();
    });
    look->start();
}

// Answers the next message box once it shows: records it and presses the
// button with the given caption (or Escape when the caption is empty).
struct BoxWatcher {
    QString title, text, defaultCaption;
    QStringList captions;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The text lines that do not fit the width the box gives its text.
    QStringList wrapped;
    void answer(const QString& caption)
    {
        whenBoxShows([this, caption](QMessageBox& shown) {
            QMessageBox* box = &shown;
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                for (const QString& line : label->text().split(u'\n'))
                    if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width())
                        wrapped << line;
            }
            if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
                box->grab().save(QString::fromLocal8Bit(shots) + "/prompt.png");
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (caption.isEmpty()) {
                box->reject();
                return;
            }
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == caption) {
                    b->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << caption.toStdString();
            box->reject();
        });
    }
};

TEST(QtPromptService, DeleteQuestionShape)
{
    ob::QtPromptService service;
    BoxWatcher w;
    w.answer(QStringLiteral("はい(&Y)"));
    ob::Prompt p;
    p.title = QStringLiteral("削除確認");
    p.text = QStringLiteral("削除しますか?");
    p.style = ob::vbYesNo | ob::vbExclamation | ob::vbDefaultButton2;
    EXPECT_EQ(service.Show(p), ob::vbYes);
    EXPECT_EQ(w.title, QStringLiteral("削除確認"));
    EXPECT_EQ(w.icon, QMessageBox::Warning);
    EXPECT_EQ(w.captions.size(), 2);
    EXPECT_EQ(w.defaultCaption, QStringLiteral("いいえ(&N)"));
}

TEST(QtPromptService, EscapeGivesCancelOrOk)
{
    ob::QtPromptService service;
    BoxWatcher w;
    w.answer(QString());
    ob::Prompt p;
    p.text = QStringLiteral("x");
    p.style = ob::vbOKCancel;
    EXPECT_EQ(service.Show(p), ob::vbCancel);
    BoxWatcher w2;
    w2.answer(QString());
    p.style = ob::vbOKOnly | ob::vbInformation;
    EXPECT_EQ(service.Show(p), ob::vbOK);
    EXPECT_EQ(w2.icon, QMessageBox::Information);
}

// Qt wraps a message wider than about 500 pixels anywhere in Japanese text:
// the drawing replacement's question left "す。" alone on a line.
TEST(QtPromptService, LinesThatFitTheScreenStayWhole)
{
    ob::QtPromptService service;
    BoxWatcher w;
    w.answer(QStringLiteral("OK"));
    ob::Prompt p;
    p.title = QStringLiteral("置き換え確認");
    p.text = QStringLiteral("選択された図面 '平面図(その1)' にはファイル 'DRAWING0001.PDF' が既に存在しています。\r\n"
                            "このファイルを置き換えますか?\r\n(置き換えられるファイルはごみ箱へ移動します。)");
    p.style = ob::vbOKCancel | ob::vbExclamation;
    EXPECT_EQ(service.Show(p), ob::vbOK);
    EXPECT_TRUE(w.wrapped.isEmpty()) << w.wrapped.join(u'|').toStdString();
}

// A path whose separators Qt may not break at (each followed by a digit)
// ran past the box's edge, so the folder the box named was not the one
// made. It breaks at its separators now; what the user copies from the box
// is the path as it is, without the marks that let it break.
TEST(QtPromptService, APathBreaksAtItsSeparatorsAndIsCopiedAsItIs)
{
    QString path = QStringLiteral("/media/usb0");
    for (int n = 1; n <= 40; ++n)
        path += QStringLiteral("/2026%1").arg(n, 4, 10, QLatin1Char('0'));
    const QString text = QStringLiteral("フォルダ '") + path + QStringLiteral("' を作成しました。");
    QStringList cuts;
    QString copied;
    bool shown = false;
    whenBoxShows([&](QMessageBox& shownBox) {
        QMessageBox* box = &shownBox;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            shown = true;
            QApplication::processEvents();
            cuts = ob::testing::CutTexts(label);
            if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
                box->grab().save(QString::fromLocal8Bit(shots) + "/prompt_path.png");
            // The user selects the whole text and copies it.
            QGuiApplication::clipboard()->clear();
            label->setSelection(0, int(label->text().size()));
            QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
            QApplication::sendEvent(label, &copy);
            QApplication::processEvents();
            copied = QGuiApplication::clipboard()->text();
        }
        box->reject();
    });
    ob::QtPromptService service;
    ob::Prompt p;
    p.text = text;
    p.style = ob::vbOKOnly | ob::vbInformation;
    service.Show(p);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
    EXPECT_EQ(copied.toStdString(), text.toStdString());
    EXPECT_EQ(p.text, text);
}

// Where a text is broken for the box: after the separators of a path, also
// one quoted or on a drive, and never inside a date or fraction outside one.
TEST(QtPromptService, PathsBreakAtTheirSeparatorsOnly)
{
    const QChar z(0x200B);
    const struct Case {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("/a/2026/b"), QStringLiteral("/") + z + "a/" + z + "2026/" + z + "b"},
        {QStringLiteral("'~/x/1' ok"), QStringLiteral("'~/") + z + "x/" + z + "1' ok"},
        {QStringLiteral("D:\\data\\01"), QStringLiteral("D:\\") + z + "data\\" + z + "01"},
        {QStringLiteral("作成日 2026/12/18 と 1/2"), QStringLiteral("作成日 2026/12/18 と 1/2")},
        {QStringLiteral("保存先: /tmp/"), QStringLiteral("保存先: /") + z + "tmp/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ob::PathsBreakable(c.text), c.shown) << c.text.toStdString();
}

// A folder named by a 150-letter name ran past the box's edge, its last
// letters cut; the text could not be selected, so no path could be copied
// from a box. The name breaks inside itself now, and the path the user
// selects with the mouse and copies is the path as it is.
TEST(QtPromptService, ALongNameBreaksInsideItselfAndIsSelectedAndCopiedAsItIs)
{
    const QString name = QStringLiteral("Kasen").repeated(30); // 150 letters
    const QString text = QStringLiteral("'/home/kensetsu/Documents/") + name
        + QStringLiteral("' は存在しません。新しくフォルダを作成しますか？");
    // Whether a box's text can be selected is the style's choice unless the
    // box says so: under the Windows style Qt lets only links take the mouse.
    const QString styleBefore = QApplication::style()->name();
    for (const char* style : {"Fusion", "Windows"}) {
        SCOPED_TRACE(style);
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(style)));
        QStringList cuts;
        QString shownText;
        QString copied;
        bool selectable = false;
        whenBoxShows([&, style](QMessageBox& shownBox) {
            QMessageBox* box = &shownBox;
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                QApplication::processEvents();
                cuts = ob::testing::CutTexts(box);
                shownText = label->text();
                if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
                    box->grab().save(QString::fromLocal8Bit(shots) + "/prompt_long_name_" + style + ".png");
                selectable = label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
                // The user drags over the whole text and presses Ctrl+C.
                QGuiApplication::clipboard()->clear();
                const QRect r = label->contentsRect();
                auto mouse = [label](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
                    QMouseEvent e(type, QPointF(at), QPointF(label->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
                    QApplication::sendEvent(label, &e);
                };
                mouse(QEvent::MouseButtonPress, r.topLeft(), Qt::LeftButton);
                mouse(QEvent::MouseMove, r.center(), Qt::LeftButton);
                mouse(QEvent::MouseMove, r.bottomRight(), Qt::LeftButton);
                mouse(QEvent::MouseButtonRelease, r.bottomRight(), Qt::NoButton);
                QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
                QApplication::sendEvent(label, &copy);
                QApplication::processEvents();
                copied = QGuiApplication::clipboard()->text();
            }
            box->reject();
        });
        ob::QtPromptService service;
        ob::Prompt p;
        p.text = text;
        p.style = ob::vbYesNo | ob::vbInformation;
        service.Show(p);
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
        EXPECT_EQ(shownText.remove(QChar(0x200B)), text);
        EXPECT_TRUE(selectable);
        EXPECT_EQ(copied.toStdString(), text.toStdString());
    }
    QApplication::setStyle(QStyleFactory::create(styleBefore));
}

// Where a long name of a path breaks inside itself: every 16 characters of a
// name longer than 24, between characters as they are shown; a short name
// and a long word outside a path stay whole.
TEST(QtPromptService, LongNamesOfPathsBreakInsideThemselves)
{
    const QChar z(0x200B);
    const QString a16(16, QLatin1Char('a'));
    const QString yoshi = QString::fromUcs4(U"\U00020BB7"); // one character, two halves
    const QString accent = QStringLiteral("e\u0301");         // e and its combining accent
    const struct Case {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        {"30 letters", QStringLiteral("/x/") + a16 + QString(14, QLatin1Char('b')),
         QStringLiteral("/") + z + "x/" + z + a16 + z + QString(14, QLatin1Char('b'))},
        {"24 letters stay whole", QStringLiteral("/x/") + QString(24, QLatin1Char('c')),
         QStringLiteral("/") + z + "x/" + z + QString(24, QLatin1Char('c'))},
        {"50 letters in a quoted path", QStringLiteral("'/") + QString(50, QLatin1Char('d')) + QStringLiteral("' ok"),
         QStringLiteral("'/") + z + QString(16, QLatin1Char('d')) + z + QString(16, QLatin1Char('d')) + z
             + QString(16, QLatin1Char('d')) + z + "dd' ok"},
        {"no half of a pair", QStringLiteral("/a") + yoshi.repeated(13),
         QStringLiteral("/") + z + "a" + yoshi.repeated(8) + z + yoshi.repeated(5)},
        {"no accent without its letter", QStringLiteral("/") + QString(15, QLatin1Char('f')) + accent + QString(10, QLatin1Char('g')),
         QStringLiteral("/") + z + QString(15, QLatin1Char('f')) + accent + z + QString(10, QLatin1Char('g'))},
        {"a long word outside a path", QStringLiteral("ID ") + QString(30, QLatin1Char('h')),
         QStringLiteral("ID ") + QString(30, QLatin1Char('h'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ob::PathsBreakable(c.text), c.shown) << c.what;
}

} // namespace
