// What the window tests of both information editors (construction and
// design services) check the same way.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AddressCodeGrid.h"
#include "GuiTestInput.h"
#include "KojiTestSupport.h"
#include "PromptService.h"
#include "RegistrationTestSupport.h"
#include "WaitForState.h"
#include "XKeyEvents.h"
#include "koji/mdlOB1DB.h"

namespace kojitest {

// The automatic-conversion notices shown so far.
inline int noticeCount(const ob::ScriptedPromptService& prompts)
{
    int n = 0;
    for (const ob::Prompt& p : prompts.shown)
        n += p.title == QStringLiteral("文字の自動変換");
    return n;
}

// A two-column list's rows that are not empty, each "first|second".
inline QStringList filledRows(const QTableWidget* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QString a = grid->item(r, 0) ? grid->item(r, 0)->text() : QString();
        const QString b = grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
        if (!a.isEmpty() || !b.isEmpty())
            out << a + QLatin1Char('|') + b;
    }
    return out;
}

// What an editor told of the registration file c chosen at path: nothing
// where it offered the file as read, else the one warning that names it,
// with the exclamation mark.
inline void expectChosenFileTold(const ob::ScriptedPromptService& prompts, const ChosenFile& c, const QString& path)
{
    QStringList told;
    for (const ob::Prompt& p : prompts.shown)
        told << p.title + "|" + p.text;
    if (c.told == ChosenFileTold::Offered) {
        EXPECT_EQ(told, QStringList()) << told.join('\n').toStdString();
    } else {
        EXPECT_EQ(told, QStringList{chosenFileWarning(c, path)}) << told.join('\n').toStdString();
        for (const ob::Prompt& p : prompts.shown)
            EXPECT_EQ(p.icon(), int(ob::vbExclamation));
    }
}

// An address grid's rows that are not empty as a user reads them, each
// "shown code|name": a run's further rows show no code, a name without one
// the mark.
inline QStringList shownAddressRows(const QTableWidget* grid)
{
    const auto text = [grid](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!text(r, 0).isEmpty() || !text(r, 1).isEmpty())
            out << ob::mgmtinfo::ShownAddressCodeOf(grid, r) + "|" + text(r, 1);
    return out;
}

// With OB_RENDER_DIR set the grid is written out as PNG, named after it, the
// edition and the case's number.
inline void renderGrid(QTableWidget* grid, const char* edition, qsizetype number)
{
    if (const QString out = qEnvironmentVariable("OB_RENDER_DIR"); !out.isEmpty())
        grid->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                              .arg(out, grid->objectName(), QLatin1String(edition), QString::number(number)));
}

// Typed in place: the text an input method commits starts the cell's edit,
// Return ends it.
inline void typeIntoCell(QTableWidget* grid, int row, int col, const QString& text)
{
    grid->window()->activateWindow();
    grid->setFocus();
    ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == grid; }));
    grid->setCurrentCell(row, col);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(grid, &commit);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == grid; }));
}

// Delete on one cell.
inline void deleteCell(QTableWidget* grid, int row, int col)
{
    grid->setFocus();
    grid->setCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_Delete);
}

// Both cells of a row selected, then Delete.
inline void emptyRow(QTableWidget* grid, int row)
{
    grid->setFocus();
    grid->setCurrentCell(row, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, 1), true);
    QTest::keyClick(grid, Qt::Key_Delete);
}

// The line edit of the open cell editor that has the focus: a plain one or
// an editable combo's.
inline QLineEdit* focusedCellLine()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(focus);
}

// A key held with Ctrl or Alt on a list cell that holds text, as X gives it:
// the cell opens on its text, all selected, and the key then does what it
// does in a text box.
enum class KeyEffect { Kept, Copied, Pasted, Cut, Typed };
struct CellKeyCase {
    obtest::XKey key;
    KeyEffect effect;
};
inline const std::vector<CellKeyCase>& cellKeyCases()
{
    static const std::vector<CellKeyCase> cases = {
        {obtest::kXCtrlC, KeyEffect::Copied}, {obtest::kXCtrlV, KeyEffect::Pasted},
        {obtest::kXCtrlX, KeyEffect::Cut},    {obtest::kXCtrlZ, KeyEffect::Kept},
        {obtest::kXCtrlA, KeyEffect::Kept},   {obtest::kXAltQ, KeyEffect::Kept},
        {obtest::kXCtrlShiftX, KeyEffect::Kept}, {obtest::kXShiftA, KeyEffect::Typed},
    };
    return cases;
}

// The text a cell shows once the key's edit is committed: clip is on the
// clipboard, pasted what the cell takes of it, typed what it takes of "A".
inline QString cellAfterKey(KeyEffect effect, const QString& text, const QString& pasted, const QString& typed)
{
    switch (effect) {
    case KeyEffect::Pasted: return pasted;
    case KeyEffect::Cut: return QString();
    case KeyEffect::Typed: return typed;
    default: return text;
    }
}

// Presses the case's key on cell (row, col) of grid with clip on the
// clipboard, checks the opened editor and the clipboard, and commits the
// edit with a click on another cell, as a user does. The cell then shows
// what cellAfterKey says.
inline void pressKeyOnCell(QTableWidget* grid, int row, int col, QPoint otherCell, const CellKeyCase& c,
                           const QString& clip, const QString& pasted, const QString& typed)
{
    SCOPED_TRACE(std::string(c.key.name) + " on cell " + std::to_string(row) + "," + std::to_string(col));
    const QString text = grid->item(row, col) ? grid->item(row, col)->text() : QString();
    QApplication::clipboard()->setText(clip);
    grid->window()->activateWindow();
    grid->setFocus();
    ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == grid; }));
    grid->setCurrentCell(row, col);
    obtest::pressX(grid, c.key);
    QLineEdit* editor = focusedCellLine();
    ASSERT_NE(editor, nullptr) << "the key opened the cell";
    ASSERT_TRUE(grid->isAncestorOf(editor));
    const QString shown = cellAfterKey(c.effect, text, pasted, typed);
    EXPECT_EQ(editor->text(), c.effect == KeyEffect::Typed ? QStringLiteral("A") : shown);
    if (c.effect == KeyEffect::Kept || c.effect == KeyEffect::Copied) {
        EXPECT_EQ(editor->selectedText(), text);
    }
    // The selection reads as one: in the highlight colours, not the grid's unfocused ones.
    EXPECT_EQ(editor->palette().color(QPalette::Active, QPalette::Highlight),
              QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    const bool copies = c.effect == KeyEffect::Copied || c.effect == KeyEffect::Cut;
    EXPECT_EQ(QApplication::clipboard()->text(), copies ? text : clip);
    const QRect other = grid->visualRect(grid->model()->index(otherCell.y(), otherCell.x()));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
    ASSERT_TRUE(obtest::waitFor([&] { return QApplication::focusWidget() == grid; }));
    EXPECT_EQ(grid->item(row, col) ? grid->item(row, col)->text() : QString(), shown);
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

// One Esc press in an information editor of the given form edition.
template <class Edition> struct EscCase {
    Edition edition;
    const char* field; // typed into; nullptr: nothing changed
    int answer;        // to the question, when asked
    bool closed;
};

// Esc is pressed by mistake as often as on purpose: typed values are dropped
// only after a question, and with nothing changed Esc closes at once. The
// fixture opens its editor shown and active (open(edition)) and has form,
// prompts, tabs() and child<T>(name); title is the editor's caption, first
// a field passed through without typing; stored() reads what the project
// holds, which stays kept after every Esc.
template <class Fixture, class Edition>
void expectEscAsksBeforeDroppingChanges(Fixture& f, const QString& title, const char* first,
                                        const std::vector<EscCase<Edition>>& cases,
                                        const std::function<QString()>& stored, const QString& kept)
{
    for (const EscCase<Edition>& c : cases) {
        SCOPED_TRACE(std::string(c.field ? c.field : "nothing") + " " + std::to_string(c.answer));
        f.open(c.edition);
        auto focusOn = [](QWidget* w) {
            w->setFocus();
            return obtest::waitFor([w] { return QApplication::focusWidget() == w; });
        };
        QWidget* name = f.template child<QWidget>(first);
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(focusOn(name));
        QWidget* field = c.field ? f.template child<QWidget>(c.field) : name;
        ASSERT_NE(field, nullptr);
        if (c.field) {
            for (QWidget* w = field; w; w = w->parentWidget())
                if (const int page = f.tabs()->indexOf(w); page >= 0)
                    f.tabs()->setCurrentIndex(page);
            ASSERT_TRUE(focusOn(field));
            obtest::typeText(field, QStringLiteral("x"));
        }
        f.prompts->shown.clear();
        f.prompts->answers.clear();
        f.prompts->Answer(c.answer);
        QTest::keyClick(field, Qt::Key_Escape);
        if (c.field) {
            ASSERT_TRUE(obtest::waitFor([&] { return !f.prompts->shown.empty(); }));
            ASSERT_EQ(f.prompts->shown.size(), 1u);
            EXPECT_EQ(f.prompts->shown[0].text, "変更した内容は保存されていません。\r\n変更を破棄して閉じますか?");
            EXPECT_EQ(f.prompts->shown[0].title, title);
            EXPECT_EQ(f.prompts->shown[0].style, ob::vbYesNo | ob::vbQuestion | ob::vbDefaultButton2);
        }
        if (c.closed) {
            EXPECT_TRUE(obtest::waitFor([&] { return !f.form->isVisible(); }));
        } else {
            EXPECT_TRUE(f.form->isVisible());
        }
        if (!c.field) {
            EXPECT_TRUE(f.prompts->shown.empty());
        }
        EXPECT_FALSE(f.form->Edit());
        if (!c.closed) {
            // Back in the editor with the typed value kept.
            auto* line = qobject_cast<QLineEdit*>(field);
            auto* lines = qobject_cast<QPlainTextEdit*>(field);
            const QString text = line ? line->text() : lines ? lines->toPlainText() : QString();
            EXPECT_TRUE(text.endsWith(u'x')) << text.toStdString();
        }
        EXPECT_EQ(stored(), kept);
        f.form.reset();
        ob::mgmtinfo::mdlOB1DB::CloseProjectDatabase();
    }
}

} // namespace kojitest
