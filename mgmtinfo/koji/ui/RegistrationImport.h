#pragma once
// One reading of a registration file into an editor, for every editor: the
// file dialog, the reader, its failure message, the confirmation dialog with
// the editor's rows, and the rows the user ticked. The editor applies them.

#include <QVector>

#include <functional>
#include <optional>

#include "koji/CorinsFile.h"
#include "koji/KojiImport.h"
#include "koji/TecrisFile.h"

class QWidget;

namespace ob::mgmtinfo {

struct RegistrationOffers {
    const ImportRowTable* rows = nullptr;
    std::function<ImportOffer(const CorinsFile&)> corins;
    std::function<ImportOffer(const TecrisFile&)> tecris;
};

// The ticked rows in row order after OK; nothing after a cancelled file
// dialog, a file that gives nothing to take (its message shown: "TECRIS
// ファイルからデータの読み込みに失敗しました。..." or "CORINS ...", naming the
// file when it is of another kind or holds no record, RegistrationFailure)
// or a cancelled confirmation. The file dialog starts in the folder where the last file of
// the same kind was chosen (by either editor, also after a restart), else in
// the documents folder.
std::optional<QVector<TickedRow>> RunRegistrationImport(QWidget* owner, bool corins, const RegistrationOffers& offers);

} // namespace ob::mgmtinfo
