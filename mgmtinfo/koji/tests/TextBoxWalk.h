// The information editors' text boxes as the pasted-text tests walk them:
// every box a user can bring text into, the page that shows it, its text.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <map>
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

// What every walk pastes, and what a box that takes any two digits keeps of it.
inline const QString kWalkBrought = QString::fromUtf16(u"1\u0003\u007F\uFEFF\t2");
inline const QString kWalkKept = QStringLiteral("12");

// Pastes refused characters into every box of window, each on its page of
// tabs shown, and expects each to hold the digits around them: "12", or
// what ownRule gives for a box whose own rule keeps less (a box of one
// character). A box that never took the paste fails. Answers how many boxes
// it met.
inline std::size_t expectEveryBoxKeepsTheRest(QWidget* window, QTabWidget* tabs,
                                              const std::map<QString, QString>& ownRule = {})
{
    const auto boxes = textBoxes(window);
    for (QWidget* box : boxes) {
        const QString name = box->objectName().isEmpty() && box->parent() ? box->parent()->objectName() : box->objectName();
        SCOPED_TRACE(box->objectName().toStdString() + " in " + (box->parent() ? box->parent()->objectName().toStdString() : ""));
        showPageOf(tabs, box);
        clearBox(box);
        obtest::bringText(box, kWalkBrought, obtest::Arrival::Paste);
        const auto own = ownRule.find(name);
        EXPECT_EQ(boxText(box), own == ownRule.end() ? kWalkKept : own->second);
    }
    return boxes.size();
}

} // namespace kojitest
