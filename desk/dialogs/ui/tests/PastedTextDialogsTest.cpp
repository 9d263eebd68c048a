// Every box of the main program's dialogs under the guard its start installs
// (RefuseControlCharactersInTextBoxes, as PrepareDeskProcess calls it): a
// paste leaves no control character, tab or byte-order mark in any of them,
// and each keeps the digits around them.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <map>
#include <memory>

#include "PromptService.h"
#include "TextArrival.h"
#include "TextBoxGuard.h"
#include "frmAppLinkEdit.h"
#include "frmAppLinkList.h"
#include "frmCreateNewC.h"
#include "frmOptionC.h"
#include "frmSearch.h"
#include "frmSearchLinklostC.h"
#include "frmSelectFileTemplate.h"
#include "frmSelectStandardC.h"

using namespace ob;

TEST(PastedTextDialogs, EveryBoxOfEveryDialogKeepsWhatIsLeft)
{
    auto prompts = std::make_shared<ScriptedPromptService>();
    // The prompt service is shared by the whole process, so the scripted one is set before any
    // dialog is built and withdrawn after the last one is gone.
    SetPromptService(prompts);
    RefuseControlCharactersInTextBoxes();
    // Each entry holds a factory instead of a finished window, so only one dialog exists at a
    // time: it is built at the top of the loop body and destroyed at its end.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> dialogs[] = {
        {"frmAppLinkEdit", [] { return std::make_unique<frmAppLinkEdit>(); }},
        {"frmAppLinkList", [] { return std::make_unique<frmAppLinkList>(); }},
        {"frmCreateNewC", [] { return std::make_unique<frmCreateNewC>(); }},
        {"frmOptionC", [] { return std::make_unique<frmOptionC>(); }},
        {"frmSearch", [] { return std::make_unique<frmSearch>(); }},
        {"frmSearchLinklostC", [] { return std::make_unique<frmSearchLinklostC>(); }},
        {"frmSelectFileTemplate", [] { return std::make_unique<frmSelectFileTemplate>(); }},
        {"frmSelectStandardC", [] { return std::make_unique<frmSelectStandardC>(); }},
    };
    // Boxes of one character refuse the two digits whole, never cut to the first.
    const std::map<QString, QString> oneCharacter = {
        {QStringLiteral("txtSeparator"), QString()},
        {QStringLiteral("txtReplaceText"), QString()},
    };
    int boxes = 0;
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QWidget> w = make();
        w->show();
        // findChildren descends through the whole widget tree, so the line edits inside editable
        // combo boxes are met as well.
        for (QLineEdit* line : w->findChildren<QLineEdit*>()) {
            // A spin box is the direct parent of its own line edit and decides itself what that
            // edit may hold, so such edits are left out, as are read-only ones.
            if (line->isReadOnly() || qobject_cast<QAbstractSpinBox*>(line->parent()))
                continue;
            ++boxes;
            SCOPED_TRACE(std::string(name) + " " + line->objectName().toStdString());
            line->clear();
            // Six characters arrive: the digit 1, U+0003, U+007F, U+FEFF, a tab and the digit 2.
            // Only the two digits may remain.
            obtest::bringText(line, QString::fromUtf16(u"1\u0003\u007F\uFEFF\t2"), obtest::Arrival::Paste);
            const auto own = oneCharacter.find(line->objectName());
            EXPECT_EQ(line->text(), own == oneCharacter.end() ? QStringLiteral("12") : own->second);
        }
        for (QPlainTextEdit* text : w->findChildren<QPlainTextEdit*>()) {
            if (text->isReadOnly())
                continue;
            ++boxes;
            SCOPED_TRACE(std::string(name) + " " + text->objectName().toStdString());
            text->clear();
            obtest::bringText(text, QString::fromUtf16(u"1\u0003\u007F\uFEFF\t2"), obtest::Arrival::Paste);
            EXPECT_EQ(text->toPlainText(), QStringLiteral("12"));
        }
        w->hide();
    }
    // A floor on the count makes the test fail when the search finds few boxes or none, where the
    // loops alone would pass without checking anything.
    EXPECT_GE(boxes, 10);
    SetPromptService(nullptr);
}
