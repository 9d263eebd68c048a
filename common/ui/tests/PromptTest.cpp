#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "QtPromptService.h"

namespace {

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
        QTimer::singleShot(0, [this, caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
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
                if (b->text() == caption)
                    b->click();
            }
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

} // namespace
