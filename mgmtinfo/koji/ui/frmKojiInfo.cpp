#include "frmKojiInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "AddressCodeGrid.h"
#include "CellTyping.h"
#include "ChooserService.h"
#include "PointerGuards.h"
#include "PromptService.h"
#include "RegistrationImport.h"
#include "basIMEMode.h"
#include "basMoveForm.h"
#include "basStandardCtrl.h"
#include "basShell.h"
#include "RoutePage.h"
#include "frmKojiInfoUi.h"
#include "frmSelectCode.h"
#include "koji/KojiGridRows.h"
#include "koji/KojiKyokaiRules.h"
#include "koji/KojiHistory.h"
#include "koji/KojiImport.h"
#include "koji/KojiStringConv.h"
#include "koji/mdlOB1DB.h"

namespace ob::mgmtinfo {

namespace {

using F = KojiField;

// What differs in the look of the two editions.
struct KojiEditionLayout {
    QStringList pages;
    QVector<KojiField> required;
};

const KojiEditionLayout& layoutOf(KojiEdition edition)
{
    static const QVector<KojiField> common = {
        F::Nendo, F::KojiNo, F::KojiName, F::Bunya, F::Gyosyu, F::KosyuGrid, F::AddrGrid, F::Begin, F::End,
        F::Naiyo, F::OrderCode, F::OrderL, F::OrderM, F::OrderS, F::CompName};
    static const KojiEditionLayout newer = {
        {QStringLiteral("工事件名等1"), QStringLiteral("工事件名等2"), QStringLiteral("場所情報/施設情報"),
         QStringLiteral("水系-路線情報"), QStringLiteral("発注者/請負者"), QStringLiteral("その他")},
        common + QVector<KojiField>{F::CorinsVer, F::Land, F::DWDo, F::DEDo, F::DNDo, F::DSDo}};
    static const KojiEditionLayout older = {
        {QStringLiteral("工事件名等1"), QStringLiteral("工事件名等2"), QStringLiteral("場所情報/施設情報"),
         QStringLiteral("発注者/請負者"), QStringLiteral("その他")},
        common};
    return edition == KojiEdition::Newer ? newer : older;
}

// Input method on for Japanese text, off for codes and numbers.
bool imeOn(KojiField f)
{
    switch (f) {
    case F::KojiName: case F::Rosen: case F::Bunya: case F::Gyosyu: case F::Naiyo: case F::Shisetsu:
    case F::OrderL: case F::OrderM: case F::OrderS: case F::OrderName: case F::ChargeName: case F::CompName:
    case F::Reserve: case F::KosyuGrid: case F::AddrGrid:
        return true;
    default:
        return false;
    }
}

bool isDegrees(KojiField f)
{
    return f == F::DWDo || f == F::DEDo || f == F::DNDo || f == F::DSDo;
}

bool isCoordinate(KojiField f)
{
    return f >= F::DWDo && f <= F::DSByou;
}

bool isStation(KojiField f)
{
    return f >= F::PlacePSn && f <= F::PlaceMEm;
}

// Fields whose leaving keeps the text as typed.
bool keepsText(KojiField f)
{
    return f == F::OrderName || f == F::ChargeName || f == F::ChargeEmail || f == F::Begin || f == F::End
           || f == F::KosyuGrid || f == F::AddrGrid || f == F::KasenGrid || f == F::LRGrid
           || f == F::SokutenGrid || f == F::KyorihyoGrid || f == F::RosenTabs;
}

QTableWidget* makeGrid(const char* name, const QStringList& headers, int rows)
{
    auto* grid = new QTableWidget(rows, int(headers.size()));
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

} // namespace

frmKojiInfo::frmKojiInfo(KojiEdition edition, QWidget* parent)
    : InfoEditorFields(parent, 10), edition_(edition), ui_(new Ui)
{
    setObjectName(edition == KojiEdition::Newer ? QStringLiteral("frmKojiInfoC2") : QStringLiteral("frmKojiInfoC"));
    setWindowTitle(QStringLiteral("工事情報"));
    buildWindow();
}

frmKojiInfo::~frmKojiInfo()
{
    // The window goes while whole: hidden later by ~QDialog, the focus would
    // leave a field (a route grid stores its values) after the fields went.
    hide();
    delete ui_;
}

QLabel* frmKojiInfo::fieldLabel(const QString& caption, KojiField field, QWidget* buddy)
{
    auto* label = new QLabel(caption);
    if (buddy)
        label->setBuddy(buddy);
    if (field != F::None)
        labels_.insert(field, label);
    return label;
}

void frmKojiInfo::bindField(QWidget* control, KojiField field)
{
    bindControl(control, field);
    SetIMEMode(control, imeOn(field) ? 1 : 2);
}

QLineEdit* frmKojiInfo::lineField(const char* name, KojiField field, int maxLength)
{
    QLineEdit* box = NewLineField(name, maxLength);
    bindField(box, field);
    return box;
}

QComboBox* frmKojiInfo::comboField(const char* name, KojiField field)
{
    QComboBox* combo = NewComboField(name);
    bindField(combo, field);
    return combo;
}

QWidget* frmKojiInfo::buildPage1()
{
    const bool newer = edition_ == KojiEdition::Newer;
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int row = 0;
    auto add = [&](const QString& caption, KojiField f, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(fieldLabel(caption, f, w), row, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(extra);
            g->addLayout(h, row, 1);
        } else {
            g->addWidget(w, row, 1);
        }
        ++row;
    };
    auto* nendo = comboField("cboKojiNendo", F::Nendo);
    nendo->setMaximumWidth(100);
    auto* nendoRow = new QWidget;
    auto* nh = new QHBoxLayout(nendoRow);
    nh->setContentsMargins(0, 0, 0, 0);
    nh->addWidget(nendo);
    nh->addStretch();
    g->addWidget(fieldLabel(QStringLiteral("発注年度(&Y):"), F::Nendo, nendo), row, 0);
    g->addWidget(nendoRow, row++, 1);
    add(QStringLiteral("工事番号(&N):"), F::KojiNo, lineField("txtKojiNo", F::KojiNo, 127));
    if (!newer) {
        auto* rosen = comboField("cboKojiRosen", F::Rosen);
        ui_->editRosenOlder = NewCommandButton("cmdEditRosen", QStringLiteral("選択(&R)..."));
        connect(ui_->editRosenOlder, &QPushButton::clicked, this, &frmKojiInfo::pickRosen);
        add(QStringLiteral("路線水系名等(&L):"), F::Rosen, rosen, ui_->editRosenOlder);
    }
    add(QStringLiteral("工事名称(&K):"), F::KojiName, lineField("txtKojiName", F::KojiName, 254));
    if (newer) {
        auto* ver = comboField("cboCorinsVer", F::CorinsVer);
        ver->setMaximumWidth(100);
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(ver);
        h->addStretch();
        g->addWidget(fieldLabel(QStringLiteral("工事実績システムバージョン番号(&V):"), F::CorinsVer, ver), row, 0);
        g->addWidget(w, row++, 1);
    }
    add(QStringLiteral("工事分野(&E):"), F::Bunya, comboField("cboKojiBunya", F::Bunya));
    add(QStringLiteral("工事業種(&G):"), F::Gyosyu, comboField("cboKojiGyosyu", F::Gyosyu));
    ui_->kosyu = makeGrid("vfaKojiKosyu", {QStringLiteral("工種"), QStringLiteral("工法型式")}, 5);
    ui_->kosyu->setColumnWidth(0, newer ? 200 : 170);
    ui_->kosyu->setMinimumHeight(140);
    bindField(ui_->kosyu, F::KosyuGrid);
    g->addWidget(fieldLabel(QStringLiteral("工種-工法型式(&I):"), F::KosyuGrid, ui_->kosyu), row, 0, Qt::AlignTop);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(ui_->kosyu, 1);
    auto* buttons = new QVBoxLayout;
    ui_->kosyuAdd = NewCommandButton("cmdAddKosyu", QStringLiteral("追加(&A)..."));
    ui_->kosyuEdit = NewCommandButton("cmdEditKosyu", QStringLiteral("編集(&S)..."));
    ui_->kosyuDel = NewCommandButton("cmdDelKoshu", QStringLiteral("削除(&D) "));
    for (QPushButton* b : {ui_->kosyuAdd, ui_->kosyuEdit, ui_->kosyuDel})
        buttons->addWidget(b);
    connect(ui_->kosyuAdd, &QPushButton::clicked, this, &frmKojiInfo::addKosyu);
    connect(ui_->kosyuEdit, &QPushButton::clicked, this, &frmKojiInfo::editKosyu);
    connect(ui_->kosyuDel, &QPushButton::clicked, this, [this] { deleteListRow(ui_->kosyu); });
    buttons->addStretch();
    gridRow->addLayout(buttons);
    g->addLayout(gridRow, row++, 1);
    g->setRowStretch(row - 1, 1);
    return page;
}

QWidget* frmKojiInfo::buildPage2()
{
    const bool newer = edition_ == KojiEdition::Newer;
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    ui_->addr = makeGrid("vfaKojiAddress", {QStringLiteral("住所コード"), QStringLiteral("住所")}, 2);
    ui_->addr->setColumnWidth(0, 100);
    ShowAddressCodesOncePerRun(ui_->addr);
    bindField(ui_->addr, F::AddrGrid);
    auto* caption = new QWidget;
    auto* cv = new QVBoxLayout(caption);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->addWidget(fieldLabel(newer ? QStringLiteral("住所情報(&J):") : QStringLiteral("施工場所(&J):"), F::AddrGrid,
                             ui_->addr));
    auto* sub = new QLabel(QStringLiteral("(住所コード/住所)"));
    labels_.insert(F::None, sub);
    sub->setObjectName(QStringLiteral("lblAddrSub"));
    cv->addWidget(sub);
    cv->addStretch();
    g->addWidget(caption, 0, 0);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(ui_->addr, 1);
    auto* buttons = new QVBoxLayout;
    ui_->addrAdd = NewCommandButton("cmdAddAddress", QStringLiteral("追加(&A)..."));
    ui_->addrEdit = NewCommandButton("cmdEditAddress", QStringLiteral("編集(&S)..."));
    ui_->addrDel = NewCommandButton("cmdDelAddress", QStringLiteral("削除(&L) "));
    for (QPushButton* b : {ui_->addrAdd, ui_->addrEdit, ui_->addrDel})
        buttons->addWidget(b);
    connect(ui_->addrAdd, &QPushButton::clicked, this, &frmKojiInfo::addAddress);
    connect(ui_->addrEdit, &QPushButton::clicked, this, &frmKojiInfo::editAddress);
    connect(ui_->addrDel, &QPushButton::clicked, this, [this] { deleteListRow(ui_->addr); });
    buttons->addStretch();
    gridRow->addLayout(buttons);
    g->addLayout(gridRow, 0, 1);
    auto makeDate = [&](const char* name, KojiField f) {
        QDateEdit* d = NewDateField(name);
        d->setMinimumWidth(130);
        bindField(d, f);
        return d;
    };
    ui_->begin = makeDate("dtpKojiBegin", F::Begin);
    ui_->end = makeDate("dtpKojiEnd", F::End);
    auto* dates = new QHBoxLayout;
    dates->addWidget(ui_->begin);
    dates->addSpacing(16);
    dates->addWidget(fieldLabel(QStringLiteral("工期終了日(&E):"), F::End, ui_->end));
    dates->addWidget(ui_->end);
    dates->addStretch();
    g->addWidget(fieldLabel(QStringLiteral("工期開始日(&B):"), F::Begin, ui_->begin), 1, 0);
    g->addLayout(dates, 1, 1);
    ui_->naiyo = new QPlainTextEdit;
    ui_->naiyo->setObjectName(QStringLiteral("txtKojiNaiyo"));
    ui_->naiyo->setTabChangesFocus(true);
    TakeNoLineBreaks(ui_->naiyo);
    bindField(ui_->naiyo, F::Naiyo);
    g->addWidget(fieldLabel(QStringLiteral("工事内容(&N):"), F::Naiyo, ui_->naiyo), 2, 0, Qt::AlignTop);
    g->addWidget(ui_->naiyo, 2, 1);
    g->setRowStretch(0, 1);
    g->setRowStretch(2, 1);
    return page;
}

QWidget* frmKojiInfo::buildPage3()
{
    const bool newer = edition_ == KojiEdition::Newer;
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* place = new QGroupBox(QStringLiteral("場所情報 "));
    auto* g = new QGridLayout(place);
    int row = 0;
    if (newer) {
        auto* land = comboField("cboLand", F::Land);
        land->setMaximumWidth(70);
        auto* h = new QHBoxLayout;
        h->addWidget(land);
        h->addWidget(new QLabel(QStringLiteral("「00」 : 日本測地系 、「01」 : 世界測地系(日本測地系2000)")));
        h->addStretch();
        g->addWidget(fieldLabel(QStringLiteral("測地系(&L):"), F::Land, land), row, 0);
        g->addLayout(h, row++, 1);
    } else {
        const struct {
            const char* caption;
            const char* names[2];
            KojiField fields[2];
            bool km;
        } ranges[] = {
            {"起点(&B):", {"txtPlacePSn", "txtPlacePSm"}, {F::PlacePSn, F::PlacePSm}, false},
            {"終点(&D):", {"txtPlacePEn", "txtPlacePEm"}, {F::PlacePEn, F::PlacePEm}, false},
            {"起点(&A):", {"txtPlaceMSn", "txtPlaceMSm"}, {F::PlaceMSn, F::PlaceMSm}, true},
            {"終点(&M):", {"txtPlaceMEn", "txtPlaceMEm"}, {F::PlaceMEn, F::PlaceMEm}, true},
        };
        for (int i = 0; i < 4; ++i) {
            if (i == 0 || i == 2)
                g->addWidget(new QLabel(i == 0 ? QStringLiteral("測点") : QStringLiteral("距離標")), row, 0);
            auto* first = lineField(ranges[i].names[0], ranges[i].fields[0], ranges[i].km ? KmDigits() : 4);
            auto* second = lineField(ranges[i].names[1], ranges[i].fields[1], 3);
            first->setMaximumWidth(60);
            second->setMaximumWidth(50);
            stationChain_ << first << second;
            auto* h = new QHBoxLayout;
            h->addWidget(fieldLabel(QString::fromUtf8(ranges[i].caption), ranges[i].fields[0], first));
            h->addWidget(first);
            h->addWidget(new QLabel(QStringLiteral("＋")));
            h->addWidget(second);
            h->addStretch();
            g->addLayout(h, row++, 1);
        }
    }
    g->addWidget(fieldLabel(QStringLiteral("境界座標"), F::DWDo, nullptr), row, 0, Qt::AlignTop);
    labels_.remove(F::DWDo);
    QLabel* boundaryCaption = qobject_cast<QLabel*>(g->itemAtPosition(row, 0)->widget());
    auto* coords = new QGridLayout;
    const struct {
        const char* caption;
        const char* names[3];
        KojiField fields[3];
        BoundarySide side;
    } sides[] = {
        {"西側経度(&W):", {"txtPlaceDWDo", "txtPlaceDWFun", "txtPlaceDWByou"}, {F::DWDo, F::DWFun, F::DWByou}, bsWest},
        {"東側経度(&E):", {"txtPlaceDEDo", "txtPlaceDEFun", "txtPlaceDEByou"}, {F::DEDo, F::DEFun, F::DEByou}, bsEast},
        {"北側緯度(&N):", {"txtPlaceDNDo", "txtPlaceDNFun", "txtPlaceDNByou"}, {F::DNDo, F::DNFun, F::DNByou}, bsNorth},
        {"南側緯度(&S):", {"txtPlaceDSDo", "txtPlaceDSFun", "txtPlaceDSByou"}, {F::DSDo, F::DSFun, F::DSByou}, bsSouth},
    };
    // The older edition shows west and north first, then east and south.
    const int olderOrder[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const auto& s = sides[newer ? i : olderOrder[i]];
        auto* degrees = lineField(s.names[0], s.fields[0], 4);
        auto* minutes = lineField(s.names[1], s.fields[1], 2);
        auto* seconds = lineField(s.names[2], s.fields[2], 2);
        degrees->setMaximumWidth(56);
        minutes->setMaximumWidth(40);
        seconds->setMaximumWidth(40);
        ui_->coords[s.side][0] = degrees;
        ui_->coords[s.side][1] = minutes;
        ui_->coords[s.side][2] = seconds;
        const int r = i % 2;
        const int c = (i / 2) * 7;
        QLabel* label = fieldLabel(QString::fromUtf8(s.caption), s.fields[0], degrees);
        if (newer)
            label->setProperty("required", true);
        coords->addWidget(label, r, c);
        coords->addWidget(degrees, r, c + 1);
        coords->addWidget(new QLabel(QStringLiteral("度")), r, c + 2);
        coords->addWidget(minutes, r, c + 3);
        coords->addWidget(new QLabel(QStringLiteral("分")), r, c + 4);
        coords->addWidget(seconds, r, c + 5);
        coords->addWidget(new QLabel(QStringLiteral("秒")), r, c + 6);
    }
    coords->setColumnMinimumWidth(7, 12);
    auto* coordBox = new QVBoxLayout;
    coordBox->addLayout(coords);
    if (newer) {
        auto* h = new QHBoxLayout;
        ui_->resetKyokai = NewCommandButton("cmdResetKyokai", QStringLiteral("対象地域なし(&O)"));
        connect(ui_->resetKyokai, &QPushButton::clicked, this, &frmKojiInfo::resetKyokai);
        h->addWidget(ui_->resetKyokai);
        h->addWidget(new QLabel(QStringLiteral("※｢99999999｣を入力します")));
        h->addStretch();
        coordBox->addLayout(h);
    }
    ui_->caution = new QLabel;
    ui_->caution->setObjectName(QStringLiteral("lblCaution"));
    QPalette red = ui_->caution->palette();
    red.setColor(QPalette::WindowText, QColor(0xCC, 0x00, 0x00));
    ui_->caution->setPalette(red);
    ui_->caution->setVisible(false);
    coordBox->addWidget(ui_->caution);
    g->addLayout(coordBox, row++, 1);
    if (newer && boundaryCaption)
        boundaryCaption->setProperty("required", true);
    v->addWidget(place);
    auto* facility = new QGroupBox(QStringLiteral("施設情報 "));
    auto* fg = new QGridLayout(facility);
    auto* shisetsu = comboField("cboShisetsuName", F::Shisetsu);
    fg->addWidget(fieldLabel(QStringLiteral("施設名称(&I):"), F::Shisetsu, shisetsu), 0, 0);
    fg->addWidget(shisetsu, 0, 1);
    fg->setColumnStretch(1, 1);
    v->addWidget(facility);
    v->addStretch();
    return page;
}

QWidget* frmKojiInfo::buildRoutePage()
{
    RoutePage::Hooks hooks;
    hooks.showFields = [this](const RosenInfo& route) {
        setFieldText(F::Rosen, route.Rosen);
        setFieldText(F::Division, route.RoadDivision);
    };
    hooks.storeFields = [this](RosenInfo& route) {
        route.Rosen = fieldText(F::Rosen);
        route.RoadDivision = fieldText(F::Division);
    };
    hooks.enableFields = [this](bool enabled) {
        for (KojiField f : {F::Rosen, F::Division}) {
            if (!enabled)
                setFieldText(f, QString());
            fields_.value(f)->setEnabled(enabled);
        }
        ui_->editRosen->setEnabled(enabled);
    };
    hooks.convertCell = [this](QTableWidget* grid, QTableWidgetItem* item, int itemNo) { convertCell(grid, item, itemNo); };
    hooks.convert = [this](const QString& text, int itemNo) { return GetXMLStringKojiInfo(text, itemNo); };
    hooks.kmDigits = [this] { return KmDigits(); };
    ui_->routes = new RoutePage(this, {34, 35, {37, 39}, {42, 44}}, hooks);
    RoutePage* routes = ui_->routes;
    fieldOf_.insert(routes->Tabs(), F::RosenTabs);
    routes->Tabs()->installEventFilter(this);
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(routes->Tabs(), 1);
    top->addWidget(routes->Hint(), 1);
    top->addWidget(routes->AddButton());
    top->addWidget(routes->DeleteButton());
    v->addLayout(top);
    auto* detail = new QFrame;
    detail->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(detail);
    auto* rosen = comboField("cboKojiRosen", F::Rosen);
    ui_->editRosen = NewCommandButton("cmdEditRosen", QStringLiteral("選択..."));
    connect(ui_->editRosen, &QPushButton::clicked, this, &frmKojiInfo::pickRosen);
    auto* rh = new QHBoxLayout;
    rh->addWidget(rosen, 1);
    rh->addWidget(ui_->editRosen);
    g->addWidget(fieldLabel(QStringLiteral("対象水系路線名(&W):"), F::Rosen, rosen), 0, 0);
    g->addLayout(rh, 0, 1, 1, 3);
    auto* division = comboField("cboDivision", F::Division);
    division->setMaximumWidth(60);
    auto* dh = new QHBoxLayout;
    dh->addWidget(division);
    dh->addStretch();
    g->addWidget(fieldLabel(QStringLiteral("現道-旧道区分(&S):"), F::Division, division), 1, 0);
    g->addLayout(dh, 1, 1, 1, 3);
    const KojiField gridFields[rgCount] = {F::KasenGrid, F::LRGrid, F::SokutenGrid, F::KyorihyoGrid};
    routes->AddGridBlocks(g, 2, [this, gridFields](int i, QTableWidget* grid, const QString& caption) {
        bindField(grid, gridFields[i]);
        return fieldLabel(caption, gridFields[i], grid);
    });
    v->addWidget(detail, 1);
    return page;
}

QWidget* frmKojiInfo::buildOrderPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* order = new QGroupBox(QStringLiteral("発注者 "));
    auto* g = new QGridLayout(order);
    int row = 0;
    auto add = [&](const QString& caption, KojiField f, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(fieldLabel(caption, f, w), row, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(w, 1);
        if (extra)
            h->addWidget(extra);
        g->addLayout(h, row++, 1);
    };
    auto* code = lineField("txtOrderCode", F::OrderCode, 8);
    code->setMaximumWidth(100);
    auto* pick = NewCommandButton("cmdOrder", QStringLiteral("選択(&E)..."));
    ui_->orderPick = pick;
    connect(pick, &QPushButton::clicked, this, &frmKojiInfo::pickOrder);
    auto* codeRow = new QWidget;
    auto* ch = new QHBoxLayout(codeRow);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->addWidget(code);
    ch->addWidget(pick);
    ch->addStretch();
    g->addWidget(fieldLabel(QStringLiteral("コード(&O):"), F::OrderCode, code), row, 0);
    g->addWidget(codeRow, row++, 1);
    add(QStringLiteral("大分類(&L):"), F::OrderL, lineField("txtOrderL", F::OrderL, 32));
    add(QStringLiteral("中分類(&M):"), F::OrderM, lineField("txtOrderM", F::OrderM, 64));
    add(QStringLiteral("小分類(&S):"), F::OrderS, lineField("txtOrderS", F::OrderS, 32));
    add(QStringLiteral("発注者名(&N):"), F::OrderName, lineField("txtOrderName", F::OrderName, 255));
    add(QStringLiteral("担当者名(&P):"), F::ChargeName, lineField("txtOrderChargeName", F::ChargeName, 255));
    auto* mail = lineField("txtOrderChargeEmail", F::ChargeEmail, 255);
    g->addWidget(fieldLabel(QStringLiteral("E-m&ail :"), F::ChargeEmail, mail), row, 0);
    g->addWidget(mail, row++, 1);
    // The label opens a new mail to the person in charge.
    labels_.value(F::ChargeEmail)->setObjectName(QStringLiteral("lblOrder11"));
    setMailLabel(labels_.value(F::ChargeEmail), [this] { openMail(); });
    // The TECRIS orderer code the picker sets; kept, never shown.
    auto* gyomu = new QLineEdit;
    gyomu->setObjectName(QStringLiteral("txtOrderCodeGyomu"));
    gyomu->setVisible(false);
    g->addWidget(gyomu, row++, 1);
    v->addWidget(order);
    auto* comp = new QGroupBox(QStringLiteral("請負者 "));
    auto* cg = new QGridLayout(comp);
    auto* compCode = comboField("cboCompCode", F::CompCode);
    auto* compName = comboField("cboCompName", F::CompName);
    ui_->compCodeLabel = fieldLabel(QStringLiteral("コード(&K):"), F::CompCode, compCode);
    cg->addWidget(ui_->compCodeLabel, 0, 0);
    cg->addWidget(compCode, 0, 1);
    cg->addWidget(fieldLabel(QStringLiteral("請負者名(&G):"), F::CompName, compName), 1, 0);
    cg->addWidget(compName, 1, 1);
    auto* note = new QLineEdit;
    note->setObjectName(QStringLiteral("txtCompNote"));
    note->setMaxLength(255);
    note->setVisible(false);
    cg->addWidget(note, 2, 1);
    cg->setColumnStretch(1, 1);
    v->addWidget(comp);
    v->addStretch();
    return page;
}

QWidget* frmKojiInfo::buildReservePage()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    ui_->reserve = new QPlainTextEdit;
    ui_->reserve->setObjectName(QStringLiteral("txtKojiReserve"));
    ui_->reserve->setTabChangesFocus(true);
    bindField(ui_->reserve, F::Reserve);
    g->addWidget(fieldLabel(QStringLiteral("予備(&E):"), F::Reserve, ui_->reserve), 0, 0, Qt::AlignTop);
    g->addWidget(ui_->reserve, 0, 1);
    return page;
}

void frmKojiInfo::buildWindow()
{
    const bool newer = edition_ == KojiEdition::Newer;
    const KojiEditionLayout& layout = layoutOf(edition_);
    ui_->tabs = new QTabWidget;
    ui_->tabs->setObjectName(QStringLiteral("tabKojiInfo"));
    QList<QWidget*> pages = {buildPage1(), buildPage2(), buildPage3()};
    if (newer)
        pages << buildRoutePage();
    pages << buildOrderPage() << buildReservePage();
    for (int i = 0; i < pages.size(); ++i)
        ui_->tabs->addTab(pages.at(i), layout.pages.value(i));
    ui_->corins = NewCommandButton("cmdReadFileC", QStringLiteral("&CORINS..."));
    ui_->tecris = NewCommandButton("cmdReadFileT", QStringLiteral("&TECRIS..."));
    ui_->ok = new QPushButton(QStringLiteral("OK"));
    ui_->cancel = new QPushButton(QStringLiteral("キャンセル"));
    // Command buttons hold back the notice of the field just left (キャンセル
    // and TECRIS do not).
    ui_->help = buildFrame(ui_->tabs, ui_->ok, ui_->cancel, {ui_->corins, ui_->tecris}, {ui_->tecris});
    connect(ui_->corins, &QPushButton::clicked, this, [this] { readRegistrationFile(true); });
    connect(ui_->tecris, &QPushButton::clicked, this, [this] { readRegistrationFile(false); });
    for (auto it = layout.required.begin(); it != layout.required.end(); ++it)
        if (QLabel* label = labels_.value(*it))
            label->setProperty("required", true);
    if (QLabel* sub = findChild<QLabel*>(QStringLiteral("lblAddrSub")))
        sub->setProperty("required", true);
    applyRequiredColours();
    setupKeys();
}

void frmKojiInfo::applyRequiredColours()
{
    for (QLabel* label : findChildren<QLabel*>()) {
        const bool red = label->property("required").toBool()
                         || (label == ui_->compCodeLabel && ruleTypeKoji_ == 1);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, red ? RequiredColour() : palette().color(QPalette::WindowText));
        label->setPalette(p);
    }
}

void frmKojiInfo::setupKeys()
{
    const bool newer = edition_ == KojiEdition::Newer;
    const KeyFilterKind numeric = newer ? KeyFilterKind::UnsignedDecimal : KeyFilterKind::Digit;
    enum class Keys { Any, Number, Version };
    struct KeyRule {
        KojiField field;
        Keys keys;
        int newerBytes;
        int olderBytes;
    };
    const KeyRule rules[] = {
        {F::Nendo, Keys::Number, 4, 4},         {F::KojiNo, Keys::Any, 127, 127},
        {F::KojiName, Keys::Any, 254, 254},     {F::CorinsVer, Keys::Version, 12, 0},
        {F::Rosen, Keys::Any, 254, 128},        {F::Bunya, Keys::Any, 32, 32},
        {F::Gyosyu, Keys::Any, 32, 32},         {F::Land, Keys::Number, 2, 0},
        {F::Division, Keys::Number, 1, 0},      {F::OrderCode, Keys::Number, 0, 0},
        {F::CompCode, Keys::Number, 0, 0},
    };
    for (const KeyRule& r : rules) {
        // A system version has as many points as parts ("5.0.1"); a number has one.
        std::optional<KeyFilterKind> filter;
        if (r.keys == Keys::Number)
            filter = numeric;
        else if (r.keys == Keys::Version)
            filter = KeyFilterKind::DottedNumber;
        RestrictTyping(fields_.value(r.field), filter, newer ? r.newerBytes : r.olderBytes);
    }
    for (int s = 0; s < bsCount; ++s)
        for (int part = 0; part < 3; ++part) {
            QLineEdit* box = ui_->coords[s][part];
            // Minutes and seconds are whole numbers in both editions: a point
            // would be stored and exported with the value.
            InstallKeyFilter(box, part == 0 ? KeyFilterKind::Integer : KeyFilterKind::Digit);
            connect(box, &QLineEdit::textEdited, this, [this, box] { coordinateEdited(box); });
        }
    for (int s = 0; s < bsCount; ++s)
        TakeBoundaryRuns(ui_->coords[s], [this, s] {
            return s + 1 < bsCount ? static_cast<QWidget*>(ui_->coords[s + 1][0]) : fields_.value(F::Shisetsu);
        }, true);
    for (QTableWidget* grid : {ui_->kosyu, ui_->addr}) {
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        RefuseControlCharactersInCellEditors(grid);
        connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem* item) { listCellEdited(grid, item); });
    }
    SetIMEMode(ui_->kosyu, 1);
    connect(ui_->addr, &QTableWidget::currentCellChanged, this,
            [this](int, int col) { SetIMEMode(ui_->addr, col == 1 ? 1 : 2); });
    for (QLineEdit* box : stationChain_) {
        InstallKeyFilter(box, KeyFilterKind::Digit);
        connect(box, &QLineEdit::textEdited, this, [this, box] { advanceWhenFull(box); });
    }
}

void frmKojiInfo::advanceWhenFull(QLineEdit* box)
{
    const int i = int(stationChain_.indexOf(box));
    if (i < 0 || !isVisible() || QApplication::focusWidget() != box)
        return;
    const int max = box->maxLength();
    const int kept = int(box->text().size() - box->selectedText().size());
    if (box->cursorPosition() >= max && kept >= max) {
        if (i + 1 < stationChain_.size())
            stationChain_.at(i + 1)->setFocus(Qt::TabFocusReason);
        else if (ui_->coords[bsWest][0])
            ui_->coords[bsWest][0]->setFocus(Qt::TabFocusReason);
    }
}

bool frmKojiInfo::backspaceToPrevious(QLineEdit* box)
{
    const int i = int(stationChain_.indexOf(box));
    if (i <= 0 || !box->text().isEmpty() || !isVisible())
        return false;
    backInto(stationChain_.at(i - 1));
    return true;
}

QString frmKojiInfo::GetXMLStringKojiInfo(const QString& text, int item) const
{
    return mgmtinfo::GetXMLStringKojiInfo(edition_, text, item, KmDigits());
}

QString frmKojiInfo::HelpLabelText() const
{
    return ui_->help->text();
}

void frmKojiInfo::SetRuleTypeKoji(int mode)
{
    ruleTypeKoji_ = mode;
    Load();
    applyRequiredColours();
    // A stored value longer than its width keeps its digits; only shorter
    // kilometre numbers are padded.
    for (QLineEdit* box : stationChain_) {
        const KojiField f = fieldOf_.value(box);
        const bool km = f == F::PlaceMSn || f == F::PlaceMEn;
        if (km)
            box->setText(PadDigits(box->text(), KmDigits()));
        const int width = km ? KmDigits() : (f == F::PlacePSn || f == F::PlacePEn) ? 4 : 3;
        box->setMaxLength(qMax(width, int(box->text().size())));
    }
}

void frmKojiInfo::Load()
{
    if (!firstLoad())
        return;
    ui_->help->clear();
    const int year = QDate::currentDate().year();
    auto* nendo = qobject_cast<QComboBox*>(fields_.value(F::Nendo));
    for (int y = year - 3; y <= year + 3; ++y)
        nendo->addItem(QString::number(y));
    if (edition_ == KojiEdition::Newer) {
        qobject_cast<QComboBox*>(fields_.value(F::CorinsVer))->addItems({QStringLiteral("6.0"), QStringLiteral("5.0")});
        FillRouteCodeLists(qobject_cast<QComboBox*>(fields_.value(F::Land)),
                           qobject_cast<QComboBox*>(fields_.value(F::Division)));
    }
    const KojiLoadResult result = LoadKojiInfo(mdlOB1DB::ProjectDatabase(), edition_, QDate::currentDate());
    loaded_record_ = result.record;
    fillFromRecord(result.record);
    loadFailed_ = !result.ok;
    ui_->ok->setEnabled(!loadFailed_);
    fillComboLists();
    fixSizeAndPlace();
}

void frmKojiInfo::fillFromRecord(const KojiRecord& r)
{
    // Stored station values load whole; SetRuleTypeKoji sets the widths.
    for (QLineEdit* box : stationChain_)
        box->setMaxLength(32767);
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        const QString column = ColumnOf(it.key());
        if (!column.isEmpty() && KojiTextColumns(edition_).contains(column))
            setFieldText(it.key(), r.value(column));
    }
    if (auto* gyomu = findChild<QLineEdit*>(QStringLiteral("txtOrderCodeGyomu")))
        gyomu->setText(r.value(QStringLiteral("GyomuOrderCode")));
    SetFieldDate(ui_->begin, r.KojiBegin);
    SetFieldDate(ui_->end, r.KojiEnd);
    SetBoundaryBoxes(ui_->coords, r.place);
    SetGridPairs(ui_->kosyu, r.Kosyu, 5);
    SetGridPairs(ui_->addr, r.Addr, 2);
    if (!r.Reserve.isEmpty())
        ui_->reserve->setPlainText(r.Reserve.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (edition_ == KojiEdition::Newer)
        ui_->routes->Fill(r.Routes);
    CheckKyokaiOrder();
}

KojiRecord frmKojiInfo::collectRecord()
{
    KojiRecord r = loaded_record_;
    for (const QString& column : KojiTextColumns(edition_)) {
        for (auto it = fields_.begin(); it != fields_.end(); ++it)
            if (ColumnOf(it.key()) == column)
                r.values.insert(column, fieldText(it.key()));
    }
    if (auto* gyomu = findChild<QLineEdit*>(QStringLiteral("txtOrderCodeGyomu")))
        r.values.insert(QStringLiteral("GyomuOrderCode"), gyomu->text());
    r.KojiBegin = FieldDate(ui_->begin, loaded_record_.KojiBegin);
    r.KojiEnd = FieldDate(ui_->end, loaded_record_.KojiEnd);
    ReadBoundaryBoxes(ui_->coords, r.place);
    r.Kosyu = GridPairs(ui_->kosyu);
    r.Addr = GridPairs(ui_->addr);
    r.Reserve = ReserveLines(ui_->reserve->toPlainText());
    if (edition_ == KojiEdition::Newer) {
        storeRoute();
        r.Routes = ui_->routes->List().Routes();
    }
    return r;
}

void frmKojiInfo::fillComboLists()
{
    int count = 0;
    const KojiListSource* sources = KojiListSources(count);
    const QHash<QString, KojiField> fieldOfTable = {
        {QStringLiteral("tRosen"), F::Rosen},       {QStringLiteral("tCompName"), F::CompName},
        {QStringLiteral("tCompCode"), F::CompCode}, {QStringLiteral("tShisetsu"), F::Shisetsu},
        {QStringLiteral("tBunya"), F::Bunya},       {QStringLiteral("tGyoshu"), F::Gyosyu}};
    for (int i = 0; i < count; ++i) {
        const QString table = QLatin1String(sources[i].table);
        auto* combo = qobject_cast<QComboBox*>(fields_.value(fieldOfTable.value(table)));
        if (!combo)
            continue;
        const QString kept = combo->currentText();
        combo->clear();
        sql::Database* db = sources[i].history ? mdlOB1DB::KojiInfoDatabase() : mdlOB1DB::CorinsDatabase();
        combo->addItems(ReadKojiList(db, table));
        combo->setEditText(kept);
    }
}

void frmKojiInfo::fieldEntered(KojiField field)
{
    const int n = HelpNumberOf(edition_, field);
    ui_->help->setText(HelpText(edition_, ruleTypeKoji_, n));
    auto* box = qobject_cast<QLineEdit*>(fields_.value(field));
    if (box && !keepCaret_)
        QTimer::singleShot(0, box, [box] { SelectAllText(box); });
}

void frmKojiInfo::fieldLeft(KojiField field)
{
    if (field == F::Reserve) {
        leaveReserve();
        return;
    }
    if (isStation(field)) {
        leaveStation(field);
        return;
    }
    if (isCoordinate(field)) {
        leaveCoordinate(field);
        return;
    }
    // A value the user did not touch stays as it was stored or taken in.
    if (!keepsText(field) && !UntouchedSinceShown(fields_.value(field))) {
        const QString before = fieldText(field);
        const QString after = GetXMLStringKojiInfo(before, ConversionItemOf(edition_, field));
        if (after != before)
            setFieldText(field, after);
        if (!mdlStringConv::LastConversionDescription().isEmpty() && ConversionItemOf(edition_, field) > 0)
            armNotice();
    }
    if (!keepsText(field)) {
        if (edition_ == KojiEdition::Newer && (field == F::Rosen || field == F::Division))
            storeRoute();
    }
    ui_->help->clear();
}

void frmKojiInfo::leaveStation(KojiField field)
{
    auto* box = qobject_cast<QLineEdit*>(fields_.value(field));
    if (!box->text().isEmpty()) {
        const int width = (field == F::PlaceMSn || field == F::PlaceMEn) ? KmDigits()
                          : (field == F::PlacePSn || field == F::PlacePEn) ? 4
                                                                           : 3;
        box->setText(GetXMLStringKojiInfo(PadDigits(box->text(), width), ConversionItemOf(edition_, field)));
        if (!mdlStringConv::LastConversionDescription().isEmpty())
            armNotice();
    }
    ui_->help->clear();
}

void frmKojiInfo::leaveCoordinate(KojiField field)
{
    auto* box = qobject_cast<QLineEdit*>(fields_.value(field));
    const QString text = box->text().trimmed();
    const int item = ConversionItemOf(edition_, field);
    if (!text.isEmpty()) {
        if (isDegrees(field)) {
            bool ok = false;
            const qint64 v = KyokaiValue(text, &ok);
            // 9999 stands for "no area" and stays as typed.
            if (ok && v == 9999)
                return;
            const QString digits = QStringLiteral("000%1").arg(ok ? qAbs(v) : 0).right(3);
            const QString converted = GetXMLStringKojiInfo(ok ? digits : text, item);
            box->setText(ok && v < 0 ? QStringLiteral("-") + converted : converted);
        } else {
            box->setText(GetXMLStringKojiInfo((QStringLiteral("00") + text).right(2), item));
        }
        if (!mdlStringConv::LastConversionDescription().isEmpty())
            armNotice();
    }
    ui_->help->clear();
    CheckKyokaiOrder();
}

void frmKojiInfo::leaveReserve()
{
    const QString text = ui_->reserve->toPlainText();
    if (!text.isEmpty()) {
        const int item = ConversionItemOf(edition_, F::Reserve);
        const QString converted = convertReserve(text, [this, item](const QString& line) { return GetXMLStringKojiInfo(line, item); });
        if (converted != text)
            ui_->reserve->setPlainText(converted);
    }
    ui_->help->clear();
}

void frmKojiInfo::okTick()
{
    leaveFocusedField();
    flushNotice();
    if (loadFailed_)
        return;
    KojiRecord record = collectRecord();
    const QString range = CheckKyokaiRange(record.place);
    if (!range.isEmpty() && MsgBox(range, vbExclamation | vbOKCancel, windowTitle()) != vbOK)
        return;
    if (!SaveKojiInfo(mdlOB1DB::ProjectDatabase(), edition_, record, KmDigits())) {
        MsgBox(QStringLiteral("工事情報の保存に失敗しました。"), vbExclamation, windowTitle());
        return;
    }
    QList<History> histories;
    for (const auto& [table, field] : {std::pair{"tRosen", F::Rosen}, std::pair{"tCompName", F::CompName},
                                       std::pair{"tCompCode", F::CompCode}, std::pair{"tShisetsu", F::Shisetsu}})
        histories.append({table, qobject_cast<QComboBox*>(fields_.value(field))});
    AppendHistories(mdlOB1DB::CodeDb::KojiInfo, histories, edition_);
    accepted();
}

void frmKojiInfo::showEvent(QShowEvent* event)
{
    InfoEditorFields::showEvent(event);
    if (!shownRecord_)
        shownRecord_ = collectRecord();
}

bool frmKojiInfo::changedSinceShown() { return shownRecord_ && collectRecord() != *shownRecord_; }

void frmKojiInfo::SetFocusPos(int cursorPos, int routeNo)
{
    const KojiItem* item = FindKojiItem(edition_, cursorPos);
    if (!item || item->page > ui_->tabs->count())
        return;
    QWidget* control = fields_.value(item->field);
    if (!control)
        return;
    ui_->tabs->setCurrentIndex(item->page - 1);
    if (edition_ == KojiEdition::Newer && item->page == 4 && routeNo >= 1 && routeNo <= ui_->routes->Tabs()->count())
        ui_->routes->Tabs()->setCurrentIndex(routeNo - 1);
    setPendingFocus(control);
}

bool frmKojiInfo::fieldCommittedText(QObject* watched, const QString& text)
{
    if (watched != ui_->kosyu && watched != ui_->addr)
        return false;
    auto* grid = static_cast<QTableWidget*>(watched);
    return !CellEditorFocused(grid) && grid->currentRow() >= 0 && StartEditingWithText(grid, text);
}

bool frmKojiInfo::fieldKey(QObject* watched, QKeyEvent* key)
{
    const KojiField field = fieldOf_.value(watched);
    if (field == F::Naiyo && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        return true;
    if (isStation(field) && key->key() == Qt::Key_Backspace)
        return backspaceToPrevious(qobject_cast<QLineEdit*>(watched));
    if (isCoordinate(field) && key->key() == Qt::Key_Backspace)
        return coordinateBackspace(qobject_cast<QLineEdit*>(watched));
    if (watched == ui_->kosyu || watched == ui_->addr)
        return listGridKey(static_cast<QTableWidget*>(watched), key);
    return false;
}

void frmKojiInfo::readRegistrationFile(bool corins)
{
    showHeldNotice();
    RegistrationOffers offers;
    offers.rows = &KojiImportRows();
    // What the dialog offered: its places give the address rows.
    ImportOffer offered;
    // The start and end place codes the file gives without a name.
    QString namelessPlace[2];
    offers.corins = [this, &namelessPlace, &offered](const CorinsFile& file) {
        for (int end = 0; end < 2; ++end)
            namelessPlace[end] = CorinsNamelessPlaceCode(file, 9 + end);
        offered = CorinsOffer(file, edition_);
        return offered;
    };
    QString unlistedRegion;
    bool regionChanged = false;
    offers.tecris = [&unlistedRegion, &regionChanged, &offered](const TecrisFile& file) {
        unlistedRegion = file.UnlistedRegionCode();
        regionChanged = file.UnlistedRegionChanged();
        offered = TecrisOffer(file);
        return offered;
    };
    const auto ticked = RunRegistrationImport(this, corins, offers);
    if (!ticked)
        return;
    QString notes;
    bool regionTaken = false;
    QStringList namelessTaken;
    QStringList oddTaken;
    QString regionCode;
    for (const TickedRow& row : *ticked) {
        const ImportTarget target = ImportTargetOf(edition_, row.row, corins);
        // Every notice names the code as it was taken.
        const QString code = takeImportEntry(row.row, target, row.data, notes, offered);
        if (target.kind != ImportTargetKind::AddressRow)
            continue;
        // A code that is not five digits is told as that alone, not also as
        // a code without a name or an unlisted one.
        if (!code.isEmpty() && !IsFiveDigitAddressCode(code)) {
            oddTaken << code;
            continue;
        }
        if (row.row == 9) {
            regionTaken = true;
            regionCode = code;
        }
        if (corins && !namelessPlace[row.row - 9].isEmpty())
            namelessTaken << code;
    }
    // A value cut at its field's maximum (or otherwise converted) is told as
    // it is when the user types it.
    if (!notes.isEmpty())
        MsgBox(mdlStringConv::ConversionNoticeText(notes), vbInformation, QStringLiteral("文字の自動変換"));
    ShowOddPlaceCodeNotice(oddTaken, corins);
    if (regionTaken && !unlistedRegion.isEmpty())
        ShowUnlistedRegionNotice(regionCode, regionChanged);
    ShowNamelessPlaceNotice(namelessTaken);
}

QString frmKojiInfo::takeImportEntry(int entry, const ImportTarget& target, const QString& value, QString& notes,
                                     const ImportOffer& offered)
{
    auto convert = [&](const QString& text, int item) {
        return ConvertImportValue(edition_, entry, text, item, KmDigits(), notes);
    };
    switch (target.kind) {
    case ImportTargetKind::Text:
        setFieldText(target.field, convert(value, target.item));
        break;
    case ImportTargetKind::Date: {
        auto* picker = qobject_cast<QDateEdit*>(fields_.value(target.field));
        const QDate date = ParseKojiDate(value.trimmed()).date;
        // A date the picker cannot show leaves it as it was.
        if (picker && date.isValid() && date > picker->minimumDate() && date <= picker->maximumDate())
            picker->setDate(date);
        break;
    }
    case ImportTargetKind::KosyuRow: {
        // Split at the first blank. An entry without a blank adds nothing.
        // Each part goes in without the blanks around it, as it is saved, so
        // that the grid shows what is stored and a pair already listed is
        // found.
        QString head;
        QString rest;
        if (!SplitAtFirstBlank(value, head, rest))
            break;
        AddKosyuRow(convert(head.trimmed(), target.item), convert(rest.trimmed(), target.item2));
        break;
    }
    case ImportTargetKind::AddressRow: {
        // The code and the name as the file gives them, apart: a blank
        // before the code must not make it the name. A code given without a
        // name adds an empty name. A code that is not five digits even in
        // half-width digits is taken as the notice names it: converting it
        // would cut it or close its blanks, and could make a real code of a
        // wrong one.
        const ImportPlace& place = offered.place[entry - 9];
        const QString code = TakePlaceCode(place.code, [&](const QString& c) { return convert(c, target.item); });
        const QString name = place.name.isEmpty() ? QString() : convert(place.name, target.item2);
        AddAddressRow(code, name);
        return code;
    }
    case ImportTargetKind::NewRoute:
        ui_->routes->Add(convert(value, target.item));
        break;
    case ImportTargetKind::None:
        break;
    }
    return {};
}

} // namespace ob::mgmtinfo
