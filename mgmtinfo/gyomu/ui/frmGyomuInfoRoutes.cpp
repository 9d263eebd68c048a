// The routes of the 2004 form: the shared route page with this editor's route
// code, name and road division and its item numbers.
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

#include "RoutePage.h"
#include "frmGyomuInfo.h"
#include "frmGyomuInfoUi.h"
#include "frmSelectCode.h"

namespace ob::mgmtinfo {

namespace {

using F = GyomuField;

// Conversion items of the code cells and the first part of each range side.
const RoutePage::Items kRouteItems = {23, 24, {26, 28}, {31, 33}};

} // namespace

// Builds the route page in two steps: the shared RoutePage gets hooks through which it reads and
// writes this form's fields, then its buttons, tabs and grids are laid out with those fields. The
// returned widget has no parent, so the caller must place it.
QWidget* frmGyomuInfo::buildRoutePage()
{
    RoutePage::Hooks hooks;
    // showFields and storeFields are a pair and must cover the same members; one missing from
    // storeFields would lose its edits.
    hooks.showFields = [this](const RosenInfo& route) {
        setFieldText(F::RosenCode, route.RosenCode);
        setFieldText(F::Rosen, route.Rosen);
        setFieldText(F::Division, route.RoadDivision);
    };
    hooks.storeFields = [this](RosenInfo& route) {
        route.RosenCode = fieldText(F::RosenCode);
        route.Rosen = fieldText(F::Rosen);
        route.RoadDivision = fieldText(F::Division);
    };
    // editRosen stays null until it is made further down, so this hook must not run before the
    // page is built.
    hooks.enableFields = [this](bool enabled) {
        for (GyomuField f : {F::RosenCode, F::Rosen, F::Division}) {
            // Disabled controls lose their text.
            if (!enabled)
                setFieldText(f, QString());
            fields_.value(f)->setEnabled(enabled);
        }
        ui_->editRosen->setEnabled(enabled);
    };
    hooks.convertCell = [this](QTableWidget* grid, QTableWidgetItem* item, int id) { convertCell(grid, item, id); };
    hooks.convert = [this](const QString& text, int id) { return ConvertFieldText(edition_, text, id); };
    hooks.kmDigits = [] { return 3; };
    // Routes, AddRosen and storeRoute take a null pointer here to mean that there is no route
    // page.
    ui_->routes = new RoutePage(this, kRouteItems, hooks);
    RoutePage* routes = ui_->routes;
    bindField(routes->Tabs(), F::RosenTabs);
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(routes->AddButton());
    top->addWidget(routes->DeleteButton());
    top->addWidget(routes->Tabs(), 1);
    top->addWidget(routes->Hint(), 1);
    v->addLayout(top);
    auto* detail = new QFrame;
    detail->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(detail);
    auto* code = lineField("txtGyomuRosenCode", F::RosenCode, 5);
    code->setFixedWidth(70);
    auto* name = lineField("txtGyomuRosen", F::Rosen, 0);
    ui_->editRosen = NewCommandButton("cmdEditRosen", QStringLiteral("選択..."));
    connect(ui_->editRosen, &QPushButton::clicked, this, &frmGyomuInfo::pickRosen);
    auto* rh = new QHBoxLayout;
    rh->addWidget(code);
    rh->addWidget(name, 1);
    rh->addWidget(ui_->editRosen);
    g->addWidget(fieldLabel(QStringLiteral("対象水系路線コード/名称(&W):"), F::RosenCode, code), 0, 0, 1, 2);
    g->addLayout(rh, 1, 0, 1, 4);
    auto* division = comboField("cboDivision", F::Division);
    division->setFixedWidth(60);
    auto* dh = new QHBoxLayout;
    dh->addWidget(fieldLabel(QStringLiteral("現道-旧道区分(&S):"), F::Division, division));
    dh->addWidget(division);
    dh->addStretch();
    g->addLayout(dh, 2, 0, 1, 4);
    // The order must follow the grid blocks: AddGridBlocks passes an index i, and gridFields[i] is
    // the field bound to that grid and used for its label.
    const GyomuField gridFields[rgCount] = {F::KasenGrid, F::LRGrid, F::SokutenGrid, F::KyorihyoGrid};
    routes->AddGridBlocks(g, 3, [this, gridFields](int i, QTableWidget* grid, const QString& caption) {
        bindField(grid, gridFields[i]);
        return fieldLabel(caption, gridFields[i], grid);
    });
    v->addWidget(detail, 1);
    return page;
}

// Returns a reference, so the empty case needs a static list that outlives the call. Call
// storeRoute first if edits in the shown fields must be in the list.
const RosenList& frmGyomuInfo::Routes() const
{
    static const RosenList none;
    return ui_->routes ? ui_->routes->List() : none;
}

int frmGyomuInfo::AddRosen(const QString& code, const QString& name)
{
    // Add takes the name first, the reverse of this method; both are strings, so a swap would
    // compile unnoticed.
    return ui_->routes ? ui_->routes->Add(name, code) : -1;
}

void frmGyomuInfo::storeRoute()
{
    if (ui_->routes)
        ui_->routes->Store();
}

// No picker result leaves the route as it was. Otherwise both texts are converted before they are
// set, and storeRoute comes last so that it takes up the new pair.
void frmGyomuInfo::pickRosen()
{
    frmSelectCode* picker = runPicker(PickerKind::Rosen, {{QStringLiteral("SelectRosenCode"), fieldText(F::RosenCode)},
                                                          {QStringLiteral("SelectRosen"), fieldText(F::Rosen)}});
    if (!picker)
        return;
    // Code and name change together and reach the route at once.
    setFieldText(F::RosenCode, ConvertFieldText(edition_, picker->Get(QStringLiteral("SelectRosenCode")), 20));
    setFieldText(F::Rosen, ConvertFieldText(edition_, picker->Get(QStringLiteral("SelectRosen")), 21));
    armNotice();
    storeRoute();
}

} // namespace ob::mgmtinfo
