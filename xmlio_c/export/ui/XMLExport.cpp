#include "XMLExport.h"

#include "PromptService.h"

namespace ob {

// The export wizard is not part of this component yet: its initialisation
// cannot succeed, which the user is told as the system words it.
void XMLExport::StartWizard(QObject*)
{
    MsgBox(QStringLiteral("提出データ作成ウィザードの初期化に失敗しました。"), vbExclamation,
           QStringLiteral("提出データ作成ウィザード"));
}

} // namespace ob
