#include "RegistrationImport.h"

#include <QWidget>

#include "ChooserService.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "frmCorinsC.h"
#include "koji/RegistrationFailure.h"

namespace ob::mgmtinfo {

std::optional<QVector<TickedRow>> RunRegistrationImport(QWidget* owner, bool corins, const RegistrationOffers& offers)
{
    // CORINS and TECRIS files come from different systems and are kept
    // apart: each kind keeps its own folder.
    const ChooserFolderMemory memory{QStringLiteral("Options"),
                                     corins ? QStringLiteral("CorinsFileFolder") : QStringLiteral("TecrisFileFolder")};
    PointerHourglass hourglass;
    QString path;
    {
        PointerDefault normal;
        // The files come from Windows: their extensions may be in either case.
        path = ChooseOpenFile(QString(), QString(),
                              corins ? QStringLiteral("CORINS ファイル (*.CFD)|*.[Cc][Ff][Dd]|すべてのファイル (*.*)|*")
                                     : QStringLiteral("TECRIS ファイル (*.FD)|*.[Ff][Dd]|すべてのファイル (*.*)|*"),
                              owner, memory);
    }
    if (path.isEmpty())
        return std::nullopt;
    ImportOffer offer;
    RegistrationFailure failure = RegistrationFailure::None;
    QString notRead;
    if (corins) {
        CorinsFile file;
        const bool read = file.ReadFile(path);
        failure = CorinsFailure(file, read);
        notRead = file.LastError().description;
        if (failure == RegistrationFailure::None)
            offer = offers.corins(file);
    } else {
        TecrisFile file;
        const bool read = file.ReadFile(path);
        failure = TecrisFailure(file, read);
        notRead = file.LastError().description;
        if (failure == RegistrationFailure::None)
            offer = offers.tecris(file);
    }
    if (failure != RegistrationFailure::None) {
        MsgBox(RegistrationFailureText(corins, failure, path, notRead), vbExclamation,
               RegistrationFailureTitle(corins));
        return std::nullopt;
    }
    // The dialog shows the values as they will be stored; what the
    // character rule took out of them is told first, once for the file.
    if (!offer.taken.empty())
        MsgBox(offer.taken.notice(corins ? QStringLiteral("CORINS ファイルの値") : QStringLiteral("TECRIS ファイルの値")),
               vbInformation, RegistrationFailureTitle(corins));
    frmCorinsC dialog(owner, offers.rows ? *offers.rows : KojiImportRows());
    dialog.SetOffer(offer);
    {
        PointerDefault normal;
        dialog.exec();
    }
    if (owner)
        owner->update();
    if (!dialog.Edit())
        return std::nullopt;
    QVector<TickedRow> ticked;
    for (int row = 0; row < dialog.RowCount(); ++row)
        if (dialog.Check(row) == 1)
            ticked.append({row, dialog.Data(row)});
    return ticked;
}

} // namespace ob::mgmtinfo
