// What the window tests of both information editors (construction and
// design services) check the same way.
#pragma once

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "KojiTestSupport.h"
#include "PromptService.h"

namespace kojitest {

// The automatic-conversion notices shown so far.
inline int noticeCount(const ob::ScriptedPromptService& prompts)
{
    int n = 0;
    for (const ob::Prompt& p : prompts.shown)
        n += p.title == QStringLiteral("文字の自動変換");
    return n;
}

// Shown and active, as a user's window is before they type into it.
inline void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Every page of tabs shows whole: no visible control reaches past its page
// and no caption is cut. With OB_RENDER_DIR set each page of window is also
// written out as PNG, named after the window's object name.
inline void expectPagesShowWhole(QWidget* window, QTabWidget* tabs)
{
    const QString out = qEnvironmentVariable("OB_RENDER_DIR");
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        spin(10);
        QWidget* shown = tabs->currentWidget();
        for (QWidget* w : shown->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->parentWidget() != shown)
                continue;
            EXPECT_TRUE(shown->rect().contains(w->geometry())) << w->objectName().toStdString() << " page " << page;
        }
        for (QLabel* l : shown->findChildren<QLabel*>())
            if (l->isVisible() && !l->wordWrap()) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
        if (!out.isEmpty())
            window->grab().save(QStringLiteral("%1/%2-%3.png").arg(out, window->objectName()).arg(page + 1));
    }
}

} // namespace kojitest
