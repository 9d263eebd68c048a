#include "GyomuTecrisImport.h"

#include "RegistrationImport.h"
#include "koji/mdlOB1DB.h"

namespace ob::mgmtinfo {

namespace {

// The form's target, noting the code the area row took: the notices name it
// as it was taken.
class AreaNotingTarget : public GyomuImportTarget {
public:
    explicit AreaNotingTarget(GyomuImportTarget& target) : target_(target) {}
    void SetText(GyomuImportField field, const QString& text) override { target_.SetText(field, text); }
    void SetDate(bool end, const QDate& date) override { target_.SetDate(end, date); }
    void AddAddressRow(const QString& code, const QString& address) override
    {
        areaCode = code;
        target_.AddAddressRow(code, address);
    }
    void AddFieldCode(const QString& code) override { target_.AddFieldCode(code); }
    void AddKeyword(const QString& keyword) override { target_.AddKeyword(keyword); }
    void AddRoute(const QString& code, const QString& name) override { target_.AddRoute(code, name); }

    QString areaCode;

private:
    GyomuImportTarget& target_;
};

} // namespace

bool ReadGyomuRegistrationFile(QWidget* owner, GyomuEdition edition, bool corins, const GyomuConvert& convert,
                               GyomuImportTarget& target, QString* notes, GyomuAreaTaken* area)
{
    if (area)
        *area = {};
    GyomuImport import;
    RegistrationOffers offers;
    offers.rows = &GyomuImportRows();
    offers.corins = [&import](const CorinsFile& file) {
        import = GyomuCorinsImport(file);
        return import.offer;
    };
    offers.tecris = [&import, edition](const TecrisFile& file) {
        // The handle opens the code database read-only on first use and keeps
        // it, as the editor's pickers do.
        import = GyomuTecrisImport(file, edition, mdlOB1DB::CodeDbHandle(mdlOB1DB::CodeDb::Tecris));
        return import.offer;
    };
    const auto ticked = RunRegistrationImport(owner, corins, offers);
    if (!ticked)
        return false;
    AreaNotingTarget noting(target);
    ApplyGyomuImport(import, edition, *ticked, convert, noting, notes);
    if (area)
        for (const TickedRow& row : *ticked) {
            if (row.row != 5)
                continue;
            // A code that is not five digits is told as that alone, not
            // also as a code without a name or an unlisted one.
            const QString& code = noting.areaCode;
            if (!code.isEmpty() && !IsFiveDigitAddressCode(code)) {
                area->odd = code;
            } else if (!import.namelessAreaCode.isEmpty()) {
                area->nameless = code;
                area->changed = import.namelessAreaChanged;
            }
        }
    return true;
}

} // namespace ob::mgmtinfo
