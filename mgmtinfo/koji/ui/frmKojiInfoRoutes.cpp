// The route page of the newer editor: the shared page with this editor's
// route name and road division.
#include "RoutePage.h"
#include "frmKojiInfo.h"
#include "frmKojiInfoUi.h"
#include "frmSelectCode.h"

namespace ob::mgmtinfo {

int frmKojiInfo::AddRosen(const QString& rosen)
{
    return ui_->routes->Add(rosen);
}

void frmKojiInfo::ShowRosenInfo(int index)
{
    ui_->routes->Show(index);
}

void frmKojiInfo::ResetRosenDetail(bool enabled)
{
    ui_->routes->Reset(enabled);
}

void frmKojiInfo::ShowSokutenInput(int grid, const QString& key)
{
    ui_->routes->ShowSokutenInput(grid, key);
}

const RosenList& frmKojiInfo::Routes() const
{
    static const RosenList none;
    return ui_->routes ? ui_->routes->List() : none;
}

void frmKojiInfo::storeRoute()
{
    if (edition_ == KojiEdition::Newer)
        ui_->routes->Store();
}

void frmKojiInfo::pickRosen()
{
    frmSelectCode* picker = runPicker(PickerKind::Rosen, {{QStringLiteral("SelectRosenCode"), rosenCode_},
                                                          {QStringLiteral("SelectRosen"), fieldText(KojiField::Rosen)}});
    if (!picker)
        return;
    rosenCode_ = picker->Get(QStringLiteral("SelectRosenCode"));
    const KojiField f = KojiField::Rosen;
    setFieldText(f, GetXMLStringKojiInfo(picker->Get(QStringLiteral("SelectRosen")), ConversionItemOf(edition_, f)));
    fieldLeft(f);
}

} // namespace ob::mgmtinfo
