#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstring>
#include <optional>

namespace ob {

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);

// LC_ALL outranks every other locale variable, for Qt and the C library alike.
constexpr char kLocaleVariable[] = "LC_ALL";

// The user's LC_ALL while ours is in force: nullopt when none was set.
bool variableReplaced = false;
std::optional<QByteArray> userLocaleVariable;

// Texts of Qt's file dialogs that Qt's Japanese catalogue does not have yet.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        static const struct {
            const char* context;
            const char* source;
            const char* japanese;
        } texts[] = {
            {"QAbstractFileIconProvider", "Folder", "フォルダ"},
            {"QAbstractFileIconProvider", "Drive", "ドライブ"},
            {"QAbstractFileIconProvider", "Unknown", "不明"},
        };
        if (!context || !source)
            return {};
        for (const auto& t : texts) {
            if (std::strcmp(context, t.context) == 0 && std::strcmp(source, t.source) == 0)
                return QString::fromUtf8(t.japanese);
        }
        return {};
    }
};

// Live as long as the application: a removed translator takes its texts along.
QTranslator* translator = nullptr;
QTranslator* missing = nullptr;
bool installed = false;
bool missingInstalled = false;

void putUserLocaleBack()
{
    if (!variableReplaced)
        return;
    variableReplaced = false;
    if (userLocaleVariable)
        qputenv(kLocaleVariable, *userLocaleVariable);
    else
        qunsetenv(kLocaleVariable);
    // The application object set the C library's locale from our values.
    std::setlocale(LC_ALL, "");
}

} // namespace

void PrepareJapaneseLocale()
{
    if (QCoreApplication::instance())
        qWarning("PrepareJapaneseLocale comes before the application object; Qt has read its locale already");
    if (!variableReplaced) {
        userLocaleVariable.reset();
        if (qEnvironmentVariableIsSet(kLocaleVariable))
            userLocaleVariable = qgetenv(kLocaleVariable);
        variableReplaced = true;
    }
    qputenv(kLocaleVariable, "ja_JP.UTF-8");
}

bool SetUpJapaneseUi()
{
    putUserLocaleBack();
    QLocale::setDefault(kJapanese);
    if (installed)
        return true;
    if (!missing)
        missing = new MissingQtTexts(QCoreApplication::instance());
    if (!missingInstalled)
        missingInstalled = QCoreApplication::installTranslator(missing);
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
    // Installed last, Qt's own catalogue is asked first: where it gains a
    // text, its translation wins over ours.
    installed = QCoreApplication::installTranslator(translator);
    return installed;
}

void TakeDownJapaneseUi()
{
    if (installed)
        QCoreApplication::removeTranslator(translator);
    if (missingInstalled)
        QCoreApplication::removeTranslator(missing);
    installed = false;
    missingInstalled = false;
    QLocale::setDefault(QLocale::c());
}

} // namespace ob
