#pragma once
// The TECRIS and CORINS buttons of both design-services editors: the file
// read into the 21-row "読み込み確認" dialog and the ticked rows applied to
// the form through its GyomuImportTarget. Nothing reaches the database here.

#include "gyomu/GyomuTecris.h"

class QWidget;

namespace ob::mgmtinfo {

// The area code a ticked row 5 took that the user must look at: one that is
// not five digits, else one without a name because the current address list
// (TECRIS) or the file (CORINS) gives none (GyomuImport::namelessAreaCode).
struct GyomuAreaTaken {
    QString odd;
    QString nameless;
    bool changed = false; // nameless is a code the list took out (TECRIS)
};

// owner: the editor form. Main contents (row 10) come from the component's
// Tecris.dat. Answers true when rows were applied (the user confirmed). With
// notes, what the conversions changed is added as ApplyGyomuImport adds it.
// With area, what a ticked row 5 took that is to be told; empty otherwise.
bool ReadGyomuRegistrationFile(QWidget* owner, GyomuEdition edition, bool corins, const GyomuConvert& convert,
                               GyomuImportTarget& target, QString* notes = nullptr, GyomuAreaTaken* area = nullptr);

} // namespace ob::mgmtinfo
