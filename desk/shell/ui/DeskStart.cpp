#include "DeskStart.h"

#include <QApplication>

#include "QtTranslation.h"

namespace ob {

void PrepareDeskProcess()
{
    QApplication::setApplicationName(QStringLiteral("obdesk"));
    SetUpJapaneseUi();
}

} // namespace ob
