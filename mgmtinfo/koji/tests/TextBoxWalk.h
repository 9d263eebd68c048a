// The information editors' text boxes as the pasted-text tests walk them:
// every box a user can bring text into, the page that shows it, its text.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <vector>

#include "TextArrival.h"

namespace kojitest {

// Line edits (of editable combos too) and text boxes that are not read-only;
// a date box's line is its own.
inline std::vector<QWidget*> textBoxes(QWidget* window)
{
    std::vector<QWidget*> boxes;
    for (QLineEdit* line : window->findChildren<QLineEdit*>())
        if (!line->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(line->parent()))
            boxes.push_back(line);
    for (QPlainTextEdit* text : window->findChildren<QPlainTextEdit*>())
        if (!text->isReadOnly())
            boxes.push_back(text);
    return boxes;
}

inline void showPageOf(QTabWidget* tabs, QWidget* box)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(box))
            tabs->setCurrentIndex(i);
}

inline QString boxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        return text->toPlainText();
    return {};
}

inline void clearBox(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->clear();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        text->clear();
}

// Pastes refused characters into every box of window, each on its page of
// tabs shown, and expects none of them kept; answers how many boxes it met.
inline std::size_t expectEveryBoxRefuses(QWidget* window, QTabWidget* tabs)
{
    const auto boxes = textBoxes(window);
    for (QWidget* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString() + " in " + (box->parent() ? box->parent()->objectName().toStdString() : ""));
        showPageOf(tabs, box);
        clearBox(box);
        obtest::bringText(box, QString::fromUtf16(u"1\u0003\u007F\uFEFF\t2"), obtest::Arrival::Paste);
        EXPECT_EQ(obtest::refusedIn(boxText(box)), QStringList());
    }
    return boxes.size();
}

} // namespace kojitest
