// The process-wide guard of the text boxes: whatever brings a text (a paste,
// a drop, an input method), a box of one line keeps none of its control
// characters, tabs, line breaks or byte-order marks, and a box of several
// lines keeps its line breaks only; a box made after the guard, a box with a
// validator of its own and a read-only box each as they should be.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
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
