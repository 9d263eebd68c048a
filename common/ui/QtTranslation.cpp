#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ob {

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);

// Lives as long as the application: a removed translator takes its texts along.
QTranslator* translator = nullptr;
bool installed = false;

} // namespace

bool SetUpJapaneseUi()
{
    QLocale::setDefault(kJapanese);
    if (installed)
        return true;
    if (!translator) {
        auto* loaded = new QTranslator(QCoreApplication::instance());
        if (!loaded->load(kJapanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            qWarning("Qt's Japanese translation was not found in %s",
                     qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
            delete loaded;
            return false;
        }
        translator = loaded;
    }
    installed = QCoreApplication::installTranslator(translator);
    return installed;
}

void TakeDownJapaneseUi()
{
    if (installed)
        QCoreApplication::removeTranslator(translator);
    installed = false;
    QLocale::setDefault(QLocale::c());
}

} // namespace ob
