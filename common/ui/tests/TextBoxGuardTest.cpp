// The process-wide guard of the text boxes: whatever brings a text (a paste,
// a drop, an input method), a box of one line keeps none of its control
// characters, tabs, line breaks or byte-order marks, and a box of several
// lines keeps its line breaks only; a box made after the guard, a box with a
// validator of its own and a read-only box each as they should be.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include "TextArrival.h"
#include "TextBoxGuard.h"

using namespace ob;
using obtest::Arrival;

namespace {

// Every refused character, and each kind of line break.
const QString kBrought = QString::fromUtf16(u"a\u0003b\u000Bc\u001Fd\u007Fe\tf\r\ng\uFEFFh\ni\rj");

QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    return {};
}

struct Window {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    template <class Box> Box* add(Box* box)
    {
        layout->addWidget(box);
        return box;
    }
};

} // namespace

TEST(TextBoxGuard, EveryBoxKeepsOnlyWhatItsLinesAllow)
{
    RefuseControlCharactersInTextBoxes();
    const QString oneLine = QStringLiteral("abcdefghij");
    const QString lines = QStringLiteral("abcdef\ngh\ni\nj");
    struct Case {
        const char* name;
        std::function<QWidget*(Window&)> make;
        QString kept;
    };
    const Case cases[] = {
        {"line edit", [](Window& w) { return w.add(new QLineEdit); }, oneLine},
        {"editable combo",
         [](Window& w) {
             auto* combo = w.add(new QComboBox);
             combo->setEditable(true);
             return combo;
         },
         oneLine},
        {"plain text box", [](Window& w) { return w.add(new QPlainTextEdit); }, lines},
        {"plain text box of one line",
         [](Window& w) {
             auto* box = w.add(new QPlainTextEdit);
             TakeNoLineBreaks(box);
             return box;
         },
         oneLine},
        {"rich text box", [](Window& w) { return w.add(new QTextEdit); }, lines},
    };
    for (const Case& c : cases) {
        for (Arrival how : obtest::kArrivals) {
            SCOPED_TRACE(std::string(c.name) + " by " + obtest::arrivalName(how));
            Window w;
            QWidget* box = c.make(w);
            w.window.show();
            obtest::bringText(box, kBrought, how);
            EXPECT_EQ(textOf(box), c.kept);
        }
    }
}

// A box made inside a window already shown, a line edit whose own validator
// then judges what is left, and a read-only box that shows its text whole.
TEST(TextBoxGuard, LaterBoxesOwnValidatorsAndReadOnlyBoxes)
{
    RefuseControlCharactersInTextBoxes();
    Window w;
    w.window.show();
    auto* later = w.add(new QLineEdit);
    auto* laterText = w.add(new QPlainTextEdit);
    later->show();
    laterText->show();
    for (Arrival how : obtest::kArrivals) {
        SCOPED_TRACE(obtest::arrivalName(how));
        later->clear();
        laterText->clear();
        obtest::bringText(later, QString::fromUtf16(u"x\u007Fy\u0003"), how);
        EXPECT_EQ(later->text(), QStringLiteral("xy"));
        obtest::bringText(laterText, QString::fromUtf16(u"x\ty\uFEFF"), how);
        EXPECT_EQ(laterText->toPlainText(), QStringLiteral("xy"));
    }

    auto* digits = w.add(new QLineEdit);
    digits->setValidator(new QIntValidator(0, 999, digits));
    digits->show();
    obtest::bringText(digits, QString::fromUtf16(u"1\u00032\t3"), Arrival::Paste);
    EXPECT_EQ(digits->text(), QStringLiteral("123"));
    obtest::bringText(digits, QStringLiteral("x"), Arrival::Paste);
    EXPECT_EQ(digits->text(), QStringLiteral("123"));

    auto* log = w.add(new QPlainTextEdit);
    log->setReadOnly(true);
    log->show();
    log->setPlainText(QStringLiteral("a\tb"));
    EXPECT_EQ(log->toPlainText(), QStringLiteral("a\tb"));
}

// One undo takes a cleaned paste back whole.
TEST(TextBoxGuard, UndoTakesTheCleanedPasteBackWhole)
{
    RefuseControlCharactersInTextBoxes();
    Window w;
    auto* box = w.add(new QPlainTextEdit);
    w.window.show();
    box->setPlainText(QStringLiteral("keep"));
    box->moveCursor(QTextCursor::End);
    obtest::bringText(box, QString::fromUtf16(u"\u0003x\u007F"), Arrival::Paste);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("keepx"));
    box->undo();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("keep"));
    box->redo();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("keepx"));
}

namespace {

// The ways a user pastes into a line edit that the guard trims itself.
enum class PasteWay { CtrlV, ShiftInsert, ContextMenu };

void pasteBy(QLineEdit* box, const QString& text, PasteWay way)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    switch (way) {
    case PasteWay::CtrlV:
        obtest::pressX(box, obtest::kXCtrlV);
        break;
    case PasteWay::ShiftInsert:
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteWay::ContextMenu: {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &event);
        QMenu* menu = nullptr;
        for (QMenu* m : box->findChildren<QMenu*>())
            if (m->isVisible())
                menu = m;
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
                paste = a;
        // The popup is closed before anything is asserted: a failure must
        // not leave it holding the keyboard for the cases after it.
        if (paste)
            paste->trigger();
        menu->close();
        ASSERT_NE(paste, nullptr);
        break;
    }
    }
}

const char* wayName(PasteWay way)
{
    switch (way) {
    case PasteWay::CtrlV: return "Ctrl+V";
    case PasteWay::ShiftInsert: return "Shift+Insert";
    case PasteWay::ContextMenu: return "context menu";
    }
    return "";
}

} // namespace

// A trimmed paste into a line edit is one undo step: Ctrl+Z brings back
// what the box held, typed or set, and the text typed before the paste
// stays a step of its own.
TEST(TextBoxGuard, UndoAfterATrimmedPasteBringsBackTheTextBefore)
{
    RefuseControlCharactersInTextBoxes();
    for (PasteWay way : {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::ContextMenu}) {
        SCOPED_TRACE(wayName(way));
        Window w;
        auto* box = w.add(new QLineEdit);
        w.window.show();
        box->setText(QStringLiteral("keep"));
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("ab"));
        pasteBy(box, QString::fromUtf16(u"\u0003x\u007Fy\t"), way);
        EXPECT_EQ(box->text(), QStringLiteral("keepabxy"));
        box->undo();
        EXPECT_EQ(box->text(), QStringLiteral("keepab"));
        box->undo();
        EXPECT_EQ(box->text(), QStringLiteral("keep"));
        box->redo();
        box->redo();
        EXPECT_EQ(box->text(), QStringLiteral("keepabxy"));

        // Over a selection: the paste replaces it, and undo restores it.
        box->setText(QStringLiteral("one two"));
        box->setSelection(4, 3);
        pasteBy(box, QString::fromUtf16(u"\uFEFF3"), way);
        EXPECT_EQ(box->text(), QStringLiteral("one 3"));
        box->undo();
        EXPECT_EQ(box->text(), QStringLiteral("one two"));
    }
}

// A rule given to a box before or after the guard met it is kept, and the
// guard's trimming comes first: each box takes from a paste exactly what its
// rules take.
TEST(TextBoxGuard, ARuleAddedBeforeOrAfterTheGuardIsKept)
{
    RefuseControlCharactersInTextBoxes();
    Window w;
    auto* before = w.add(new QLineEdit);
    AddTextRule(before, new QIntValidator(0, 999, nullptr));
    w.window.show();
    auto* after = w.add(new QLineEdit);
    after->show();
    after->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), after));
    RefuseControlCharacters(after);
    AddTextRule(after, new QIntValidator(0, 99, nullptr));
    struct Case {
        QLineEdit* box;
        const char16_t* brought;
        const char* kept;
    } cases[] = {
        {before, u"1\u00032", "12"}, {before, u"AB", ""},  {before, u"12AB", ""}, {before, u"1234", ""},
        {after, u"\u007F42", "42"},  {after, u"-4", ""},   {after, u"420", ""},   {after, u"4\t2", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.brought).toStdString());
        for (Arrival how : {Arrival::Paste, Arrival::Drop}) {
            c.box->clear();
            obtest::bringText(c.box, QString::fromUtf16(c.brought), how);
            EXPECT_EQ(c.box->text(), QString::fromUtf8(c.kept)) << obtest::arrivalName(how);
        }
    }
}
