#include "VerifyMain.h"

#include "QtChooserService.h"
#include "QtDiskChangeQuestion.h"
#include "QtPromptService.h"
#include "QtTranslation.h"
#include "TextBoxGuard.h"
#include "frmCheckXMLWis.h"
#include "media/DiskChangeQuestion.h"

namespace ob::verify {

QString CommandLineOf(const QStringList& arguments) { return arguments.mid(1).join(u' '); }

std::unique_ptr<frmCheckXMLWis> StartVerify(const QStringList& arguments, bool installServices)
{
    SetUpJapaneseUi();
    RefuseControlCharactersInTextBoxes();
    if (installServices) {
        InstallQtPromptService();
        InstallQtChooserService();
        media::SetDiskChangeQuestion(std::make_shared<media::QtDiskChangeQuestion>());
    }
    auto wizard = std::make_unique<frmCheckXMLWis>(CommandLineOf(arguments));
    wizard->show();
    return wizard;
}

} // namespace ob::verify
