#include <gtest/gtest.h>

#include <QApplication>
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
    void answer(const QString& caption)
    {
        QTimer::singleShot(0, [this, caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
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

} // namespace
