// The titles of the photo import's first and finish pages show on one line
// in both kinds, without a character wrapped onto a line of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>

#include "frmImportPHOTO.h"

// Turns the page stack straight to its last page, so the title is measured without choosing a
// source file or running an import.
TEST(PhotoImportFinishPage, TheTitleFitsOnOneLine)
{
    for (const int readType : {0, 1}) {
        SCOPED_TRACE(readType);
        ob::frmImportPHOTO form(readType);
        form.show();
        auto* pages = form.findChild<QStackedWidget*>();
        ASSERT_NE(pages, nullptr);
        pages->setCurrentIndex(pages->count() - 1);
        // Lets pending layout work from the page change run first; otherwise the label's width
        // could still be an outdated one.
        QApplication::processEvents();
        auto* title = form.findChild<QLabel*>(QStringLiteral("lblTitle5"));
        ASSERT_NE(title, nullptr);
        // A label on a page that isn't current counts as hidden, so this also proves that the last
        // page is the one holding lblTitle5.
        ASSERT_TRUE(title->isVisible());
        // The width the text takes when unwrapped; a label narrower than this would have to wrap
        // or cut it.
        const int needed = title->fontMetrics().horizontalAdvance(title->text());
        EXPECT_LE(needed, title->contentsRect().width()) << title->text().toStdString();
        if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
            form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmImportPHOTO_finish%1.png").arg(readType));
    }
}

// No page is turned here: the visibility check on lblTitle0 requires the form to open on its first
// page.
TEST(PhotoImportStartPage, TheTitleFitsOnOneLine)
{
    for (const int readType : {0, 1}) {
        SCOPED_TRACE(readType);
        ob::frmImportPHOTO form(readType);
        form.show();
        QApplication::processEvents();
        auto* title = form.findChild<QLabel*>(QStringLiteral("lblTitle0"));
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(title->isVisible());
        const int needed = title->fontMetrics().horizontalAdvance(title->text());
        EXPECT_LE(needed, title->contentsRect().width()) << title->text().toStdString();
        // Saves a picture when the variable names a folder; the read type in the file name keeps
        // the second pass from overwriting the first.
        if (const QByteArray shots = qgetenv("OB_SCREENSHOT_DIR"); !shots.isEmpty())
            form.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmImportPHOTO_start%1.png").arg(readType));
    }
}
