#include "DeskStart.h"

#include <QApplication>

#include "QtTranslation.h"
#include "TextBoxGuard.h"

namespace ob {

void PrepareDeskProcess()
{
    QApplication::setApplicationName(QStringLiteral("obdesk"));
    SetUpJapaneseUi();
    // Before any window: no box of the program or its components takes a
    // control character from a paste, a drop or an input method.
    RefuseControlCharactersInTextBoxes();
}

} // namespace ob
