#include <QApplication>

#include "QtTranslation.h"
#include "VerifyMain.h"
#include "frmCheckXMLWis.h"

int main(int argc, char** argv)
{
    ob::PrepareJapaneseLocale();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("obverify"));
    // The wizard is the program: it ends when the wizard closes.
    const auto wizard = ob::verify::StartVerify(QApplication::arguments());
    return app.exec();
}
