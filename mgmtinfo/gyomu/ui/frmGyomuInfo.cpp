/*
 * Builds and runs the editor dialog for one design-services record, in two editions that differ in
 * pages, limits and captions by edition_. The constructor builds the tabs and key filters, Load
 * fills the controls from the project database, and okTick saves what collectRecord reads back. In
 * between, fieldEntered and fieldLeft show help and convert text as the focus moves. Controls are
 * found by field in fields_ and by widget in fieldOf_, so one must be bound before it can be
 * filled, read or locked. loadedRecord_ carries along values the controls do not supply.
 */
#include "frmGyomuInfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "AddressCodeGrid.h"
#include "CellTyping.h"
#include "GyomuListPickers.h"
#include "PromptService.h"
#include "RoutePage.h"
#include "basIMEMode.h"
#include "basMoveForm.h"
#include "basStandardCtrl.h"
#include "frmGyomuInfoUi.h"
#include "frmSelectCode.h"
#include "koji/KojiHistory.h"
#include "koji/KojiKyokaiRules.h"
#include "koji/KojiStringConv.h"
#include "koji/mdlOB1DB.h"

namespace ob::mgmtinfo {

namespace {

using F = GyomuField;

// Input method on for Japanese text, off for codes and numbers.
bool imeOn(GyomuField f)
{
    // Gives only the starting mode. The address grid and the older route grid mix codes and names,
    // so they switch the mode again whenever the current column changes.
    switch (f) {
    case F::GyomuName: case F::Shisetsu: case F::Rosen: case F::OrderName: case F::ChargeName: case F::CompName:
    case F::Gaiyo: case F::Reserve: case F::KeywordGrid:
        return true;
    default:
        return false;
    }
}

// Fields whose text box selects its whole text on entry.
bool selectsAll(GyomuField f)
{
    switch (f) {
    case F::GyomuNo: case F::GyomuCode: case F::GyomuName: case F::OrderCode: case F::OrderName:
    case F::ChargeName: case F::ChargeEmail:
        return true;
    default:
        return IsBoundaryField(f) || IsStationField(f);
    }
}

// Fields that leaving converts by their item (the others have rules of
// their own or none).
bool convertsOnLeave(GyomuField f)
{
    // fieldLeft deals with reserve, boundary and station fields before it asks this, so they are
    // absent here on purpose.
    switch (f) {
    case F::GyomuNo: case F::GyomuCode: case F::GyomuName: case F::Land: case F::Shisetsu: case F::RosenCode:
    case F::Rosen: case F::Division: case F::OrderCode: case F::OrderName: case F::ChargeName: case F::ChargeEmail:
    case F::CompCode: case F::CompName: case F::Gaiyo:
        return true;
    default:
        return false;
    }
}

// The order must match the order in which buildWindow appends the pages, because captions and
// pages are paired by index. The older form has its route page second and the place page third.
QStringList pageCaptions(GyomuEdition edition)
{
    if (edition == GyomuEdition::Newer)
        return {QStringLiteral("業務件名等"), QStringLiteral("場所情報/施設情報"), QStringLiteral("水系-路線情報"),
                QStringLiteral("発注者/受注者"), QStringLiteral("業務情報"), QStringLiteral("その他")};
    return {QStringLiteral("業務件名等１"), QStringLiteral("業務件名等２"), QStringLiteral("場所情報/施設情報"),
            QStringLiteral("発注者/受注者"), QStringLiteral("業務情報"), QStringLiteral("その他")};
}

// Lays the widgets side by side without margins, so the line starts flush with the other cells of
// the page. The trailing stretch takes the spare width and keeps the widgets packed to the left.
QWidget* row(std::initializer_list<QWidget*> widgets, bool stretch = true)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        h->addWidget(x);
    if (stretch)
        h->addStretch();
    return w;
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// A grid's selected cells in the highlight colours while it has the focus,
// in the button colours otherwise.
void SetGridFocusColors(QTableWidget* grid, bool focused)
{
    // The focus handlers pass the result of a cast, which is null for any control that is not a
    // table.
    if (!grid)
        return;
    const QPalette app = QApplication::palette();
    QPalette p = grid->palette();
    // Both groups are set, or the selection would change colour when another window, such as a
    // message box, becomes active.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, app.color(focused ? QPalette::Highlight : QPalette::Button));
        p.setColor(g, QPalette::HighlightedText, app.color(focused ? QPalette::HighlightedText : QPalette::ButtonText));
    }
    grid->setPalette(p);
}

// A grid and its open cell editor are one for the selection colours: the
// editor takes the grid's palette, so the text a key leaves selected in it
// reads in the highlight colours until the editor loses the focus.
class CellEditorLeave : public QObject {
public:
    // The editor is the parent, so the filter is destroyed with it and nobody has to remove it
    // when the cell closes.
    CellEditorLeave(QTableWidget* grid, QWidget* editor) : QObject(editor), grid_(grid) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A popup such as the editor's context menu takes the focus only for a while, so that
        // reason leaves the highlight on.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            SetGridFocusColors(grid_, false);
        // The event is only watched. Answering true would keep it from the cell delegate, which
        // commits the edit when the editor loses the focus.
        return false;
    }

private:
    // Guards against a grid destroyed before its editor: the pointer then reads null and
    // SetGridFocusColors returns at once.
    QPointer<QTableWidget> grid_;
};

} // namespace

// edition_ and ui_ are set in the initialiser list because buildWindow, called from the body,
// branches on the one and stores its controls in the other.
frmGyomuInfo::frmGyomuInfo(GyomuEdition edition, QWidget* parent)
    : InfoEditorFields(parent, 100), edition_(edition), ui_(new Ui)
{
    setObjectName(edition == GyomuEdition::Newer ? QStringLiteral("frmGyomuInfo2") : QStringLiteral("frmGyomuInfo"));
    setWindowTitle(QStringLiteral("業務情報"));
    buildWindow();
}

frmGyomuInfo::~frmGyomuInfo()
{
    // The window goes while whole: hidden later by ~QDialog, the focus would
    // leave a field (a route grid stores its values) after the fields went.
    hide();
    // Freed only after hide(), because leaving a field can still reach controls through ui_, as
    // leaveReserve does.
    delete ui_;
}

// The buddy makes the & letter in the caption work: Alt with that letter moves the focus to the
// control. A caption that stands for a group, such as the boundary heading, passes null and gets
// no buddy.
QLabel* frmGyomuInfo::fieldLabel(const QString& caption, GyomuField, QWidget* buddy, bool required)
{
    auto* label = new QLabel(caption);
    if (buddy)
        label->setBuddy(buddy);
    if (required) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, RequiredColour());
        label->setPalette(p);
        // The colour is only for the eye; the property marks the label as required in a form that
        // code can read.
        label->setProperty("required", true);
    }
    return label;
}

// Binding and input mode go together, so a control added through here starts in the mode imeOn
// gives for its field.
void frmGyomuInfo::bindField(QWidget* control, GyomuField field)
{
    bindControl(control, field);
    SetIMEMode(control, imeOn(field) ? 4 : 2);
}

QLineEdit* frmGyomuInfo::lineField(const char* name, GyomuField field, int maxLength)
{
    QLineEdit* box = NewLineField(name, maxLength);
    bindField(box, field);
    return box;
}

QComboBox* frmGyomuInfo::comboField(const char* name, GyomuField field, bool editable)
{
    QComboBox* combo = NewComboField(name, editable);
    bindField(combo, field);
    return combo;
}

QTableWidget* frmGyomuInfo::listGrid(const char* name, GyomuField field, int columns, int rows)
{
    auto* grid = new QTableWidget(rows, columns);
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Typing does not start an edit through Qt's own triggers. Keys reach listGridKey through
    // fieldKey and committed text arrives in fieldCommittedText, so adding AnyKeyPressed would
    // give a key two ways in.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    RefuseControlCharactersInCellEditors(grid);
    // Two-column grids hold a code and a name: the code column gets a fixed 56 pixels and the
    // stretched last section takes the rest.
    if (columns == 2)
        grid->setColumnWidth(0, 56);
    bindField(grid, field);
    SetGridFocusColors(grid, false);
    // itemChanged is emitted for items set by code as well as for the user's edits, so
    // listCellEdited must cope with both.
    connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem* item) { listCellEdited(grid, item); });
    return grid;
}

// Both editions show number, code, name and address here, but only the newer one has the version
// box and the contract dates on this page. The older form puts the dates on its route page.
QWidget* frmGyomuInfo::buildNamePage()
{
    const bool newer = edition_ == GyomuEdition::Newer;
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int r = 0;
    // The row counter moves on only with the second addWidget, so label and control share a row.
    // Calls must therefore come in the order the rows are to appear.
    auto add = [&](QLabel* label, QWidget* w) {
        g->addWidget(label, r, 0, Qt::AlignTop);
        g->addWidget(w, r++, 1);
    };
    if (newer) {
        auto* ver = comboField("cboTecrisVer", F::TecrisVer);
        ver->setFixedWidth(90);
        add(fieldLabel(QStringLiteral("業務実績システムバージョン番号(&V):"), F::TecrisVer, ver, true), row({ver}));
        auto* no = lineField("txtGyomuNo", F::GyomuNo, 11);
        no->setFixedWidth(120);
        add(fieldLabel(QStringLiteral("業務実績システム登録番号(&G):"), F::GyomuNo, no, true), row({no}));
    } else {
        auto* no = lineField("txtGyomuNo", F::GyomuNo, 10);
        no->setFixedWidth(120);
        add(fieldLabel(QStringLiteral("&TECRIS登録番号:"), F::GyomuNo, no, true), row({no}));
    }
    auto* code = lineField("txtGyomuCode", F::GyomuCode, 30);
    add(fieldLabel(QStringLiteral("設計書コード(&N):"), F::GyomuCode, code, true), code);
    // The 2004 form's byte rule allows 254 bytes: the box takes as many characters.
    auto* name = lineField("txtGyomuName", F::GyomuName, newer ? 254 : 90);
    add(fieldLabel(QStringLiteral("業務名称(&K):"), F::GyomuName, name, true), name);
    ui_->addr = listGrid("vfaGyomuAddress", F::AddrGrid, 2, 2);
    ui_->addr->setMinimumHeight(90);
    ShowAddressCodesOncePerRun(ui_->addr);
    ui_->addrAdd = NewCommandButton("cmdAddAddress", QStringLiteral("追加(&A)..."));
    ui_->addrEdit = NewCommandButton("cmdEditAddress", QStringLiteral("編集(&S)..."));
    ui_->addrDel = NewCommandButton("cmdDelAddress", newer ? QStringLiteral("削除(&L)") : QStringLiteral("削除(&L)..."));
    auto* addrBox = new QWidget;
    auto* ah = new QHBoxLayout(addrBox);
    ah->setContentsMargins(0, 0, 0, 0);
    ah->addWidget(ui_->addr, 1);
    auto* ab = new QVBoxLayout;
    ab->addWidget(ui_->addrAdd);
    ab->addWidget(ui_->addrEdit);
    ab->addWidget(ui_->addrDel);
    ab->addStretch();
    ah->addLayout(ab);
    // Only the newer edition marks the address as required.
    add(fieldLabel(QStringLiteral("住所コード/住所(&J):"), F::AddrGrid, ui_->addr, newer), addrBox);
    if (newer) {
        ui_->begin = NewDateField("dtpGyomuBegin");
        ui_->end = NewDateField("dtpGyomuEnd");
        bindField(ui_->begin, F::Begin);
        bindField(ui_->end, F::End);
        add(fieldLabel(QStringLiteral("履行期間-着手(&B):"), F::Begin, ui_->begin, true), row({ui_->begin}));
        add(fieldLabel(QStringLiteral("履行期間-完了(&E):"), F::End, ui_->end, true), row({ui_->end}));
    }
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    return page;
}

// Only the older edition uses this page: a two-column grid of code and route name in place of the
// route tabs. The contract dates share the page, bound to the same fields as in the newer form, so
// loading and saving need not know where they stand.
QWidget* frmGyomuInfo::buildOlderRoutePage()
{
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    ui_->rosenGrid = listGrid("vfaGyomuRosen", F::RosenGrid, 2, 5);
    ui_->rosenGrid->setMinimumHeight(140);
    ui_->rosenAdd = NewCommandButton("cmdAddRosen", QStringLiteral("追加(&A)..."));
    ui_->rosenEdit = NewCommandButton("cmdEditRosen", QStringLiteral("編集(&S)..."));
    ui_->rosenDel = NewCommandButton("cmdDelRosen", QStringLiteral("削除(&L)..."));
    connect(ui_->rosenAdd, &QPushButton::clicked, this, &frmGyomuInfo::addRosenOlder);
    connect(ui_->rosenEdit, &QPushButton::clicked, this, &frmGyomuInfo::editRosenOlder);
    connect(ui_->rosenDel, &QPushButton::clicked, this, [this] {
        // A held conversion notice is shown before the row goes, so it does not turn up after the
        // deletion as if it belonged to it.
        showHeldNotice();
        deleteListRow(ui_->rosenGrid);
    });
    // Column 0 takes codes and gets mode 2; any other column takes names and gets 4, the same pair
    // bindField uses.
    connect(ui_->rosenGrid, &QTableWidget::currentCellChanged, this,
            [this](int, int col) { SetIMEMode(ui_->rosenGrid, col == 0 ? 2 : 4); });
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(ui_->rosenGrid, 1);
    auto* b = new QVBoxLayout;
    b->addWidget(ui_->rosenAdd);
    b->addWidget(ui_->rosenEdit);
    b->addWidget(ui_->rosenDel);
    b->addStretch();
    h->addLayout(b);
    g->addWidget(fieldLabel(QStringLiteral("業務対象水系路線等コード/水系路線名(&I):"), F::RosenGrid, ui_->rosenGrid), 0, 0, 1, 2);
    g->addWidget(box, 1, 0, 1, 2);
    ui_->begin = NewDateField("dtpGyomuBegin");
    ui_->end = NewDateField("dtpGyomuEnd");
    bindField(ui_->begin, F::Begin);
    bindField(ui_->end, F::End);
    g->addWidget(fieldLabel(QStringLiteral("履行期間-着手(&B):"), F::Begin, ui_->begin, true), 2, 0);
    g->addWidget(row({ui_->begin}), 2, 1);
    g->addWidget(fieldLabel(QStringLiteral("履行期間-完了(&E):"), F::End, ui_->end, true), 3, 0);
    g->addWidget(row({ui_->end}), 3, 1);
    g->setRowStretch(4, 1);
    g->setColumnStretch(1, 1);
    return page;
}

// The top block differs by edition: the newer form asks for the geodetic system, the older one for
// stations and distance marks. The boundary boxes and the facility name below are common to both.
// The grid columns are shared, so a change to one block can shift the other.
QWidget* frmGyomuInfo::buildPlacePage()
{
    const bool newer = edition_ == GyomuEdition::Newer;
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(heading(QStringLiteral("場所情報 ")));
    auto* g = new QGridLayout;
    int r = 0;
    if (newer) {
        auto* land = comboField("cboLand", F::Land);
        land->setFixedWidth(70);
        g->addWidget(fieldLabel(QStringLiteral("測地系(&L):"), F::Land, land, true), r, 0);
        g->addWidget(row({land, new QLabel(QStringLiteral("「00」 : 日本測地系 、 「01」 : 世界測地系(日本測地系2000)"))}),
                     r++, 1, 1, 8);
    } else {
        // One line of the older form's station block. The two names, fields and widths belong to
        // the boxes left and right of the plus sign, and widths are maximum character counts, not
        // pixels. A null group means the line continues the group named above it.
        struct StationRow {
            const char* group;
            const char* caption;
            const char* names[2];
            GyomuField fields[2];
            int widths[2];
        };
        const StationRow rows[] = {
            {"測点", "起点(&T):", {"txtPlacePSn", "txtPlacePSm"}, {F::PlacePSn, F::PlacePSm}, {4, 3}},
            {nullptr, "終点(&D):", {"txtPlacePEn", "txtPlacePEm"}, {F::PlacePEn, F::PlacePEm}, {4, 3}},
            {"距離標", "起点(&A):", {"txtPlaceMSn", "txtPlaceMSm"}, {F::PlaceMSn, F::PlaceMSm}, {3, 3}},
            {nullptr, "終点(&M):", {"txtPlaceMEn", "txtPlaceMEm"}, {F::PlaceMEn, F::PlaceMEm}, {3, 3}},
        };
        for (const StationRow& s : rows) {
            if (s.group)
                g->addWidget(new QLabel(QString::fromUtf8(s.group)), r, 0);
            auto* a = lineField(s.names[0], s.fields[0], s.widths[0]);
            auto* b = lineField(s.names[1], s.fields[1], s.widths[1]);
            a->setFixedWidth(56);
            b->setFixedWidth(48);
            // The boxes join the chain in reading order, left before right and line by line. In
            // the newer form the chain stays empty, so the loop over it in setupKeys does nothing
            // there.
            ui_->stationChain << a << b;
            g->addWidget(fieldLabel(QString::fromUtf8(s.caption), s.fields[0], a), r, 1);
            g->addWidget(row({a, new QLabel(QStringLiteral("＋")), b}), r++, 2, 1, 7);
        }
    }
    g->addWidget(fieldLabel(QStringLiteral("境界座標"), F::None, nullptr, newer), r++, 0);
    // Captions and name parts must stay in the same side order, west, east, north, south, as the
    // index given to BoundaryField. Reordering one array alone would put a caption beside another
    // side's boxes.
    const char* const captions[bsCount] = {"西側経度(&W):", "東側経度(&E):", "北側緯度(&N):", "南側緯度(&S):"};
    const char* const sides[bsCount] = {"DW", "DE", "DN", "DS"};
    const char* const parts[3] = {"Do", "Fun", "Byou"};
    const char* const units[3] = {"度", "分", "秒"};
    for (int s = 0; s < bsCount; ++s) {
        QList<QWidget*> boxes;
        for (int p = 0; p < 3; ++p) {
            // The object name is put together from side and part: s = 0 and p = 0 give
            // txtPlaceDWDo, s = 3 and p = 2 give txtPlaceDSByou.
            const QByteArray name = QByteArray("txtPlace") + sides[s] + parts[p];
            // Degrees get four characters in the newer form and three in the older; minutes and
            // seconds get two in both.
            auto* box = lineField(name.constData(), BoundaryField(s, p), p == 0 ? (newer ? 4 : 3) : 2);
            box->setFixedWidth(p == 0 ? 56 : 40);
            ui_->coords[s][p] = box;
            // Boxes and units alternate: degrees in column 2 with the unit in 3, minutes in 4 and
            // 5, seconds in 6 and 7. Column 8 stays free to take the stretch.
            g->addWidget(box, r, 2 + 2 * p);
            g->addWidget(new QLabel(QString::fromUtf8(units[p])), r, 3 + 2 * p);
        }
        // Made after the inner loop because its buddy, the degrees box, has to exist first. The
        // row counter moves on only afterwards, so the caption stands beside its boxes.
        g->addWidget(fieldLabel(QString::fromUtf8(captions[s]), BoundaryField(s, 0), ui_->coords[s][0], newer), r, 1);
        ++r;
    }
    g->setColumnStretch(8, 1);
    v->addLayout(g);
    if (newer) {
        ui_->resetKyokai = NewCommandButton("cmdResetKyokai", QStringLiteral("対象地域なし(&O)"));
        connect(ui_->resetKyokai, &QPushButton::clicked, this, &frmGyomuInfo::resetKyokai);
        v->addWidget(row({ui_->resetKyokai, new QLabel(QStringLiteral("※｢99999999｣を入力します"))}));
    }
    ui_->caution = new QLabel;
    ui_->caution->setObjectName(QStringLiteral("lblCaution"));
    QPalette p = ui_->caution->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    ui_->caution->setPalette(p);
    // Starts hidden; Load calls UpdateBoundaryCaution once the boxes hold the record's values.
    ui_->caution->setVisible(false);
    v->addWidget(ui_->caution);
    v->addWidget(heading(QStringLiteral("施設情報 ")));
    auto* shisetsu = comboField("cboShisetsuName", F::Shisetsu);
    auto* fh = new QHBoxLayout;
    fh->addWidget(fieldLabel(QStringLiteral("施設名称(&I):"), F::Shisetsu, shisetsu));
    fh->addWidget(shisetsu, 1);
    v->addLayout(fh);
    v->addStretch();
    return page;
}

// The same controls serve both editions; length limits and access letters differ. The contractor's
// code and name are combo boxes that stay empty until loadHistoryLists fills them, and okTick adds
// to those histories after a save.
QWidget* frmGyomuInfo::buildOrderPage()
{
    const bool newer = edition_ == GyomuEdition::Newer;
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(heading(QStringLiteral("発注者 ")), r++, 0, 1, 2);
    auto* code = lineField("txtOrderCode", F::OrderCode, 8);
    code->setFixedWidth(100);
    ui_->orderPick = NewCommandButton("cmdOrder", newer ? QStringLiteral("選択(&S)...") : QStringLiteral("選択(&T)..."));
    connect(ui_->orderPick, &QPushButton::clicked, this, &frmGyomuInfo::pickOrder);
    g->addWidget(fieldLabel(QStringLiteral("機関コード(&O):"), F::OrderCode, code, true), r, 0);
    g->addWidget(row({code, ui_->orderPick}), r++, 1);
    auto* name = lineField("txtOrderName", F::OrderName, newer ? 254 : 60);
    g->addWidget(fieldLabel(newer ? QStringLiteral("機関事務所名(&N):") : QStringLiteral("機関事務所名(&S):"), F::OrderName,
                            name, true),
                 r, 0);
    g->addWidget(name, r++, 1);
    auto* person = lineField("txtOrderChargeName", F::ChargeName, 255);
    g->addWidget(fieldLabel(QStringLiteral("担当者名(&A):"), F::ChargeName, person), r, 0);
    g->addWidget(person, r++, 1);
    auto* mail = lineField("txtOrderChargeEmail", F::ChargeEmail, 255);
    ui_->mailLabel = fieldLabel(QStringLiteral("&E-mail :"), F::ChargeEmail, mail);
    ui_->mailLabel->setObjectName(QStringLiteral("lblOrderMail"));
    setMailLabel(ui_->mailLabel, [this] { openMail(); });
    g->addWidget(ui_->mailLabel, r, 0);
    g->addWidget(mail, r++, 1);
    g->addWidget(heading(QStringLiteral("受注者 ")), r++, 0, 1, 2);
    auto* compCode = comboField("cboCompCode", F::CompCode);
    compCode->setFixedWidth(160);
    g->addWidget(fieldLabel(newer ? QStringLiteral("コード(&D):") : QStringLiteral("コード(&C):"), F::CompCode, compCode, true),
                 r, 0);
    g->addWidget(row({compCode}), r++, 1);
    auto* compName = comboField("cboCompName", F::CompName);
    g->addWidget(fieldLabel(QStringLiteral("受注者名(&G):"), F::CompName, compName, true), r, 0);
    g->addWidget(compName, r++, 1);
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    return page;
}

// Both editions have the same fields here but different buttons. The newer form can add, edit and
// delete rows in the two lists, the older one has a single select button for each.
QWidget* frmGyomuInfo::buildWorkPage()
{
    const bool newer = edition_ == GyomuEdition::Newer;
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int r = 0;
    // Not editable, because the record keeps the position in this list and not the text.
    auto* naiyo = comboField("cboGyomuNaiyo", F::Naiyo, false);
    naiyo->setMinimumWidth(160);
    g->addWidget(fieldLabel(newer ? QStringLiteral("主な業務の内容(&N):") : QStringLiteral("主な業務の内容(&Y):"), F::Naiyo,
                            naiyo, true),
                 r, 0);
    g->addWidget(row({naiyo}), r++, 1);
    auto listBlock = [&](QTableWidget* grid, QList<QPushButton*> buttons) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(grid, 1);
        auto* b = new QVBoxLayout;
        for (QPushButton* x : buttons)
            b->addWidget(x);
        b->addStretch();
        h->addLayout(b);
        return w;
    };
    ui_->bunya = listGrid("vfaBunyaCode", F::BunyaGrid, 1, 3);
    ui_->keyword = listGrid("vfaKeyword", F::KeywordGrid, 1, 5);
    // 22 is the row height listGrid sets, so three rows need 3 * 22 + 4 = 70 pixels and the five
    // keyword rows 114. Changing the row height or the row count means changing these too.
    ui_->bunya->setFixedHeight(3 * 22 + 4);
    ui_->keyword->setFixedHeight(5 * 22 + 4);
    QList<QPushButton*> bunyaButtons;
    QList<QPushButton*> keywordButtons;
    if (newer) {
        ui_->bunyaAdd = NewCommandButton("cmdAddBunyaCode", QStringLiteral("追加(&A)..."));
        ui_->bunyaEdit = NewCommandButton("cmdEditBunyaCode", QStringLiteral("編集(&E)..."));
        ui_->bunyaDel = NewCommandButton("cmdDelBunyaCode", QStringLiteral("削除(&D)"));
        ui_->keywordAdd = NewCommandButton("cmdAddKeyword", QStringLiteral("追加(&B)..."));
        ui_->keywordEdit = NewCommandButton("cmdEditKeyword", QStringLiteral("編集(&H)..."));
        ui_->keywordDel = NewCommandButton("cmdDelKeyword", QStringLiteral("削除(&S)"));
        bunyaButtons = {ui_->bunyaAdd, ui_->bunyaEdit, ui_->bunyaDel};
        keywordButtons = {ui_->keywordAdd, ui_->keywordEdit, ui_->keywordDel};
    } else {
        // The older form's select buttons take the edit members, so one member stands for the
        // button that picks for a row in either edition. The add and delete members get no button
        // here.
        ui_->bunyaEdit = NewCommandButton("cmdBunyaCode", QStringLiteral("選択(&S)..."));
        ui_->keywordEdit = NewCommandButton("cmdKeyword", QStringLiteral("選択(&E)..."));
        bunyaButtons = {ui_->bunyaEdit};
        keywordButtons = {ui_->keywordEdit};
    }
    g->addWidget(fieldLabel(newer ? QStringLiteral("業務分野コード(&F):") : QStringLiteral("業務分野コード(&N):"),
                            F::BunyaGrid, ui_->bunya, true),
                 r, 0, Qt::AlignTop);
    g->addWidget(listBlock(ui_->bunya, bunyaButtons), r++, 1);
    g->addWidget(fieldLabel(newer ? QStringLiteral("業務キーワード(&W):") : QStringLiteral("業務キーワード(&L):"),
                            F::KeywordGrid, ui_->keyword, true),
                 r, 0, Qt::AlignTop);
    g->addWidget(listBlock(ui_->keyword, keywordButtons), r++, 1);
    ui_->gaiyo = new QPlainTextEdit;
    ui_->gaiyo->setObjectName(QStringLiteral("txtGyomuGaiyo"));
    ui_->gaiyo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui_->gaiyo->setTabChangesFocus(true);
    // Together with fieldKey, which swallows Return and Enter, this keeps the text to a single
    // line.
    TakeNoLineBreaks(ui_->gaiyo);
    bindField(ui_->gaiyo, F::Gaiyo);
    g->addWidget(fieldLabel(QStringLiteral("業務概要(&G):"), F::Gaiyo, ui_->gaiyo, true), r, 0, Qt::AlignTop);
    g->addWidget(ui_->gaiyo, r++, 1);
    // r already points past the last row, so r - 1 is the row of the summary box: with four rows
    // used r is 4 and row 3 stretches.
    g->setRowStretch(r - 1, 1);
    g->setColumnStretch(1, 1);
    return page;
}

// Unlike the summary box, this one accepts line breaks, since each line becomes an entry of the
// record's Reserve list.
QWidget* frmGyomuInfo::buildReservePage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    ui_->reserve = new QPlainTextEdit;
    ui_->reserve->setObjectName(QStringLiteral("txtReserve"));
    ui_->reserve->setTabChangesFocus(true);
    bindField(ui_->reserve, F::Reserve);
    v->addWidget(fieldLabel(QStringLiteral("予備(&E):"), F::Reserve, ui_->reserve));
    v->addWidget(ui_->reserve, 1);
    return page;
}

// Order matters: the pages create the controls, buildFrame puts them into the window, and only
// then can the buttons be collected and the signals and key filters attached.
void frmGyomuInfo::buildWindow()
{
    const bool newer = edition_ == GyomuEdition::Newer;
    ui_->tabs = new QTabWidget;
    ui_->tabs->setObjectName(QStringLiteral("tabGyomuInfo"));
    const QStringList captions = pageCaptions(edition_);
    QList<QWidget*> pages;
    pages << buildNamePage();
    // The second and third pages change places between editions. SetFocusPos switches pages by
    // number, so a page moved here must also move in the focus table and in pageCaptions.
    if (newer)
        pages << buildPlacePage() << buildRoutePage();
    else
        pages << buildOlderRoutePage() << buildPlacePage();
    pages << buildOrderPage() << buildWorkPage() << buildReservePage();
    for (int i = 0; i < pages.size(); ++i)
        ui_->tabs->addTab(pages.at(i), captions.at(i));
    // Every page caption stays in view, without scroll arrows.
    ui_->tabs->setMinimumWidth(ui_->tabs->tabBar()->sizeHint().width() + 16);
    ui_->tecris = NewCommandButton("cmdReadFileT", newer ? QStringLiteral("&TECRIS...") : QStringLiteral("TEC&RIS..."));
    ui_->corins = NewCommandButton("cmdReadFileC", QStringLiteral("&CORINS..."));
    ui_->ok = new QPushButton(QStringLiteral("OK"));
    ui_->cancel = new QPushButton(QStringLiteral("キャンセル"));
    ui_->help = buildFrame(ui_->tabs, ui_->ok, ui_->cancel, {ui_->tecris, ui_->corins}, {});
    // Collected after buildFrame, because findChildren sees only buttons already parented under
    // this window. applyMode disables this list, so a push button created later would stay usable
    // in a locked form.
    ui_->commands = findChildren<QPushButton*>();
    // Cancel must keep working in a locked form.
    ui_->commands.removeAll(ui_->cancel);
    connectListButtons();
    setupKeys();
}

// Sets what can be typed into each box. The limits here act on keystrokes and come on top of the
// maximum lengths given when the boxes were built, so a changed limit may have to be changed in
// both places.
void frmGyomuInfo::setupKeys()
{
    const bool newer = edition_ == GyomuEdition::Newer;
    struct KeyRule {
        GyomuField field;
        bool newerDigits;
        bool olderDigits;
        int newerBytes;
        int olderBytes;
    };
    // Each row gives the digit rule and the byte limit for both editions. For example, GyomuCode
    // takes 30 bytes in either form, but only the older one restricts it to digits.
    const KeyRule rules[] = {
        {F::TecrisVer, true, true, 12, 0}, {F::GyomuNo, false, false, 11, 10}, {F::GyomuCode, false, true, 30, 30},
        {F::GyomuName, false, false, 254, 90}, {F::Land, true, true, 2, 0},    {F::Division, true, true, 1, 0},
        {F::RosenCode, false, false, 5, 0},  {F::Rosen, false, false, 254, 0}, {F::OrderCode, true, true, 0, 0},
    };
    for (const KeyRule& r : rules) {
        const bool digits = newer ? r.newerDigits : r.olderDigits;
        RestrictTyping(fields_.value(r.field), digits ? std::optional(KeyFilterKind::Digit) : std::nullopt,
                       newer ? r.newerBytes : r.olderBytes);
    }
    for (int s = 0; s < bsCount; ++s)
        for (int part = 0; part < 3; ++part) {
            QLineEdit* box = ui_->coords[s][part];
            // The degrees box gets the integer filter, minutes and seconds the plain digit filter.
            InstallKeyFilter(box, part == 0 ? KeyFilterKind::Integer : KeyFilterKind::Digit);
            // textEdited fires only for the user's typing, not for setText, so filling the boxes
            // from a record does not set off boundaryEdited.
            connect(box, &QLineEdit::textEdited, this, [this, box] { boundaryEdited(box); });
        }
    for (int s = 0; s < bsCount; ++s) {
        QLineEdit* seconds = ui_->coords[s][2];
        // The field after the seconds box is looked up when it is needed, not now, so the answer
        // follows the state of the form at that moment.
        TakeBoundaryRuns(ui_->coords[s], [this, seconds] { return nextOf(fieldOf_.value(seconds)); }, newer, !newer);
    }
    for (QLineEdit* box : ui_->stationChain) {
        InstallKeyFilter(box, KeyFilterKind::Digit);
        connect(box, &QLineEdit::textEdited, this, [this, box] { boundaryEdited(box); });
    }
    // Column 1 holds the address and gets mode 4; the code column, and a grid without a current
    // cell, get 2.
    connect(ui_->addr, &QTableWidget::currentCellChanged, this,
            [this](int, int col) { SetIMEMode(ui_->addr, col == 1 ? 4 : 2); });
}

QString frmGyomuInfo::HelpLabelText() const
{
    return ui_->help->text();
}

// Fills the form from the project database. The lists come first, because refilling a combo box
// clears it and the contents index is checked against the number of list entries. The boundary
// caution follows the record, since it depends on the filled boxes.
void frmGyomuInfo::Load()
{
    // A repeated call returns here, so the record is not read again over what the user has typed.
    if (!firstLoad())
        return;
    ui_->help->clear();
    if (edition_ == GyomuEdition::Newer) {
        qobject_cast<QComboBox*>(fields_.value(F::TecrisVer))->addItem(QStringLiteral("4.0"));
        FillRouteCodeLists(qobject_cast<QComboBox*>(fields_.value(F::Land)),
                           qobject_cast<QComboBox*>(fields_.value(F::Division)));
    }
    loadHistoryLists();
    const GyomuLoadResult result = LoadGyomuInfo(mdlOB1DB::ProjectDatabase(), edition_, QDate::currentDate());
    // Kept as the base for collectRecord, which copies it before putting in the values on screen.
    loadedRecord_ = result.record;
    fillFromRecord(result.record);
    UpdateBoundaryCaution();
    fixSizeAndPlace();
    // A load that stopped half way must not write a half-filled form back
    // over every child table.
    if (!result.ok)
        SetReadOnly(true);
}

// Refills the drop-down lists from the code databases: the work contents come from the Tecris one,
// facility and contractor from DsgnInfo.
void frmGyomuInfo::loadHistoryLists()
{
    using mdlOB1DB::CodeDb;
    const struct {
        const char* table;
        GyomuField field;
        CodeDb db;
    } lists[] = {{"tShisetsu", F::Shisetsu, CodeDb::DsgnInfo},
                 {"tCompName", F::CompName, CodeDb::DsgnInfo},
                 {"tCompCode", F::CompCode, CodeDb::DsgnInfo},
                 {"tGyomuNaiyo", F::Naiyo, CodeDb::Tecris}};
    for (const auto& l : lists) {
        auto* combo = qobject_cast<QComboBox*>(fields_.value(l.field));
        // clear() empties the text along with the items, so the current text is saved first and
        // put back afterwards.
        const QString kept = combo->currentText();
        combo->clear();
        combo->addItems(ReadKojiList(mdlOB1DB::CodeDbHandle(l.db), QLatin1String(l.table)));
        if (!kept.isEmpty())
            setFieldText(l.field, kept);
    }
}

// Puts a record into the controls. Plain text columns go through one loop; dates, boundary boxes,
// contents, lists and routes each need their own conversion. collectRecord is the way back, so a
// field added here needs its counterpart there.
void frmGyomuInfo::fillFromRecord(const GyomuRecord& r)
{
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        const QString column = GyomuColumnOf(it.key());
        // Skips fields without a text column and columns this edition does not have.
        if (!column.isEmpty() && GyomuTextColumns(edition_).contains(column))
            setFieldText(it.key(), r.value(column));
    }
    SetFieldDate(ui_->begin, r.GyomuBegin);
    SetFieldDate(ui_->end, r.GyomuEnd);
    SetBoundaryBoxes(ui_->coords, r.place);
    auto* naiyo = qobject_cast<QComboBox*>(fields_.value(F::Naiyo));
    // The record counts from 1 and the combo box from 0. The number of entries goes along so that
    // the stored value can be checked against the list.
    naiyo->setCurrentIndex(GyomuNaiyoIndex(r.GyomuNaiyo, naiyo->count()));
    fillLists(r);
    // Each entry ends with a line break, the last one too: the entries a and b become "a", break,
    // "b", break. An empty list leaves the box as it is.
    if (!r.Reserve.isEmpty())
        ui_->reserve->setPlainText(r.Reserve.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    ui_->gaiyo->setPlainText(r.value(QStringLiteral("GyomuGaiyo")));
    if (edition_ == GyomuEdition::Newer)
        ui_->routes->Fill(r.Routes);
}

// Reads the form back into a record, for saving and for comparing. In the newer edition it also
// stores the route on screen, so calling it is not free of side effects.
GyomuRecord frmGyomuInfo::collectRecord()
{
    // Starts from the loaded record, so anything the steps below do not overwrite is saved as it
    // was read.
    GyomuRecord r = loadedRecord_;
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        const QString column = GyomuColumnOf(it.key());
        if (!column.isEmpty() && GyomuTextColumns(edition_).contains(column))
            r.values.insert(column, fieldText(it.key()));
    }
    // The loaded date goes along for the case where the control alone does not settle the value.
    r.GyomuBegin = FieldDate(ui_->begin, loadedRecord_.GyomuBegin);
    r.GyomuEnd = FieldDate(ui_->end, loadedRecord_.GyomuEnd);
    ReadBoundaryBoxes(ui_->coords, r.place);
    auto* naiyo = qobject_cast<QComboBox*>(fields_.value(F::Naiyo));
    // The first entry, index 0, is stored as "1". With nothing selected the index is -1 and the
    // loaded value stays, so a stored value missing from the list is not lost.
    if (naiyo->currentIndex() >= 0)
        r.GyomuNaiyo = QString::number(naiyo->currentIndex() + 1);
    collectLists(r);
    r.Reserve = ReserveLines(ui_->reserve->toPlainText());
    if (edition_ == GyomuEdition::Newer) {
        // The route being edited may still be only in its controls; without this step its last
        // changes would be missing from Routes().
        storeRoute();
        r.Routes = ui_->routes->List().Routes();
    }
    return r;
}

// Runs when a field gets the focus. A field without a help text leaves the line as it stands.
void frmGyomuInfo::fieldEntered(GyomuField field)
{
    const QString help = GyomuHelpText(edition_, GyomuHelpNumber(edition_, field));
    if (!help.isEmpty())
        ui_->help->setText(help);
    if (field == F::Begin || field == F::End)
        SetIMEMode(fields_.value(field), 2);
    auto* box = qobject_cast<QLineEdit*>(fields_.value(field));
    // Deferred to the next turn of the event loop, because the mouse press that gives the focus is
    // handled after this and would drop the selection. With box as the context, the call is
    // discarded if the box is destroyed first. keepCaret_ suppresses it where the caret must stay.
    if (box && selectsAll(field) && !keepCaret_)
        QTimer::singleShot(0, box, [box] { SelectAllText(box); });
}

// Runs when a field loses the focus. Reserve, boundary and station fields branch off to their own
// rules; the rest share the conversion below.
void frmGyomuInfo::fieldLeft(GyomuField field)
{
    if (field == F::Reserve) {
        leaveReserve();
        return;
    }
    if (IsBoundaryField(field)) {
        leaveBoundary(field);
        return;
    }
    if (IsStationField(field)) {
        leaveStation(field);
        return;
    }
    if (convertsOnLeave(field)) {
        // An empty number or contractor code becomes "0" before the conversion is considered, so
        // this applies even if the user only passed through the field.
        if ((field == F::GyomuNo || field == F::CompCode) && fieldText(field).isEmpty())
            setFieldText(field, QStringLiteral("0"));
        // A value the user did not touch stays as it was stored or taken in.
        if (!UntouchedSinceShown(fields_.value(field))) {
            const QString before = fieldText(field);
            const QString after = ConvertFieldText(edition_, before, ConversionIdOf(edition_, field));
            // The box is rewritten only if the conversion changed something, so an unchanged value
            // keeps its caret and undo history.
            if (after != before)
                setFieldText(field, after);
            armNotice();
        }
        // Outside the untouched test, so the route takes over the text whether or not a conversion
        // ran.
        if (field == F::RosenCode || field == F::Rosen || field == F::Division)
            storeRoute();
    }
    ui_->help->clear();
}

void frmGyomuInfo::leaveReserve()
{
    const QString text = ui_->reserve->toPlainText();
    if (!text.isEmpty()) {
        const int id = ConversionIdOf(edition_, F::Reserve);
        // The conversion is applied to single lines through the callback, so it sees one entry of
        // the Reserve list at a time.
        const QString converted = convertReserve(text, [this, id](const QString& line) { return ConvertFieldText(edition_, line, id); });
        // setPlainText resets the caret and the undo history, so it is skipped when nothing
        // changed.
        if (converted != text)
            ui_->reserve->setPlainText(converted);
    }
    ui_->help->clear();
}

// Saves and closes. Each step that can fail or be refused returns before accepted(), which leaves
// the editor open with the user's input.
void frmGyomuInfo::okTick()
{
    // OK can be triggered while a field still has the focus. Its leave rule must run before
    // collectRecord, or the text would be saved unconverted, and any notice from it is shown by
    // the flush that follows.
    leaveFocusedField();
    flushNotice();
    const GyomuRecord record = collectRecord();
    const QString range = mgmtinfo::CheckBoundaryRanges(edition_, record.place);
    // The range message is a warning only: OK saves the values as they are, Cancel goes back to
    // the form.
    if (!range.isEmpty() && MsgBox(range, vbExclamation | vbOKCancel, windowTitle()) != vbOK)
        return;
    if (!SaveGyomuInfo(mdlOB1DB::ProjectDatabase(), edition_, record)) {
        MsgBox(QStringLiteral("業務情報の保存に失敗しました。"), vbExclamation, windowTitle());
        return;
    }
    QList<History> histories;
    // Histories are written only after a successful save, so values from a refused or failed one
    // do not enter the lists.
    for (const auto& [table, field] : {std::pair{"tCompName", F::CompName}, std::pair{"tCompCode", F::CompCode},
                                       std::pair{"tShisetsu", F::Shisetsu}})
        histories.append({table, qobject_cast<QComboBox*>(fields_.value(field))});
    // ViewNo after the last row's, as the design-services histories number.
    AppendHistories(mdlOB1DB::CodeDb::DsgnInfo, histories, KojiEdition::Newer);
    accepted();
}

void frmGyomuInfo::showEvent(QShowEvent* event)
{
    InfoEditorFields::showEvent(event);
    // The baseline is taken at the first show only; hiding and showing the window again must not
    // make edited values count as the starting point.
    if (!shownRecord_)
        shownRecord_ = collectRecord();
}

// Compares what the controls give now with what they gave at the first show, not with the loaded
// record. A value that reads back differently from its stored form therefore does not count as a
// change. Before the first show the answer is false.
bool frmGyomuInfo::changedSinceShown() { return shownRecord_ && collectRecord() != *shownRecord_; }

void frmGyomuInfo::SetFocusPos(int dataId)
{
    const GyomuFocusItem* item = FindGyomuFocusItem(edition_, dataId);
    // The table counts tabs from 1, so tab 3 is index 2. An unknown id or a number outside the
    // existing tabs is ignored.
    if (!item || item->tab < 1 || item->tab > ui_->tabs->count())
        return;
    QWidget* control = fields_.value(item->field);
    if (!control)
        return;
    // The page is switched first, since a control on a hidden page cannot show the focus.
    ui_->tabs->setCurrentIndex(item->tab - 1);
    setPendingFocus(control);
}

void frmGyomuInfo::SetReadOnly(bool value)
{
    readOnly_ = value;
    applyMode(value, false);
}

void frmGyomuInfo::SetIsPortal(bool value)
{
    portal_ = value;
    applyMode(value, true);
}

// Locks or recolours the form for SetReadOnly and SetIsPortal. Controls are only ever disabled
// here; with value false just the colours are set.
void frmGyomuInfo::applyMode(bool value, bool portal)
{
    QWidget* person = fields_.value(F::ChargeName);
    QWidget* mail = fields_.value(F::ChargeEmail);
    // In portal mode the contact person, the e-mail address and OK stay usable, so those two
    // fields can still be edited and saved.
    auto keeps = [&](QWidget* w) { return portal && (w == person || w == mail || w == ui_->ok); };
    if (value) {
        QList<QWidget*> inputs;
        for (auto it = fields_.begin(); it != fields_.end(); ++it)
            // The route tabs stay usable: every route can still be read.
            if (it.key() != F::RosenTabs)
                inputs << it.value();
        for (QPushButton* b : ui_->commands)
            inputs << b;
        for (QWidget* w : inputs) {
            if (keeps(w) || w == ui_->cancel)
                continue;
            w->setEnabled(false);
            // A long value stays readable in its tooltip.
            if (auto* d = qobject_cast<QDateEdit*>(w))
                w->setToolTip(DateNotSet(d) ? QString() : d->date().toString(QStringLiteral("yyyy/MM/dd")));
            else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
                w->setToolTip(fieldText(fieldOf_.value(w)));
        }
    }
    // Data controls take the button face while locked, the window colour
    // otherwise; the route controls only while a route exists.
    const bool routesShown = edition_ != GyomuEdition::Newer || ui_->routes->List().mRosenCount > 0;
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        QWidget* w = it.value();
        const GyomuField f = it.key();
        const bool route = f == F::RosenCode || f == F::Rosen || f == F::Division || f == F::KasenGrid
                           || f == F::LRGrid || f == F::SokutenGrid || f == F::KyorihyoGrid;
        // Without a route the route controls keep their present colours. The older edition has no
        // route list, so routesShown is true there without touching ui_->routes.
        if (route && !routesShown)
            continue;
        // Date boxes and the route tabs fall out here; they are disabled or left alone above but
        // not recoloured.
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QTableWidget*>(w)
            && !qobject_cast<QPlainTextEdit*>(w))
            continue;
        const bool locked = value && !(portal && (w == person || w == mail));
        QPalette p = w->palette();
        // Colours are taken from the dialog's palette, not from the control's, so a second call
        // does not build on colours set by the first.
        p.setColor(QPalette::Base, palette().color(locked ? QPalette::Button : QPalette::Base));
        if (qobject_cast<QTableWidget*>(w))
            p.setColor(QPalette::Text, palette().color(locked ? QPalette::Dark : QPalette::Text));
        w->setPalette(p);
    }
}

void frmGyomuInfo::fieldFocusIn(QObject* watched)
{
    InfoEditorFields::fieldFocusIn(watched);
    // For a control that is not a table the cast gives null and nothing is coloured.
    SetGridFocusColors(qobject_cast<QTableWidget*>(watched), true);
}

// Decides whether a grid really lost the focus or only passed it to its own cell editor. The base
// class handles the leave in either case.
void frmGyomuInfo::fieldFocusOut(QObject* watched, bool leave)
{
    auto* grid = qobject_cast<QTableWidget*>(watched);
    if (grid && CellEditorFocused(grid)) {
        QWidget* editor = QApplication::focusWidget();
        // The focus is now in the editor, so the highlight stays and this filter ends it when the
        // editor in turn loses the focus.
        editor->installEventFilter(new CellEditorLeave(grid, editor));
    } else {
        SetGridFocusColors(grid, false);
    }
    InfoEditorFields::fieldFocusOut(watched, leave);
}

// Takes text that arrives whole rather than as key presses, and starts a cell edit with it. The
// answer is false for controls other than list grids.
bool frmGyomuInfo::fieldCommittedText(QObject* watched, const QString& text)
{
    if (!isListGrid(watched))
        return false;
    auto* grid = static_cast<QTableWidget*>(watched);
    // With an editor already open the text belongs to that editor, so it is not used to start
    // another edit.
    return !CellEditorFocused(grid) && StartEditingWithText(grid, text);
}

// True means the key was dealt with here and the control should not see it; false lets it through.
bool frmGyomuInfo::fieldKey(QObject* watched, QKeyEvent* key)
{
    const GyomuField field = fieldOf_.value(watched);
    if (field == F::Gaiyo && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        return true;
    // The main contents are chosen with the mouse or the arrow keys only.
    if (field == F::Naiyo && key->key() != Qt::Key_Backspace && !key->text().isEmpty() && key->text().at(0).isPrint())
        return true;
    // Backspace may have to step back to the preceding box of the coordinate or station, which
    // backspaceToPrevious decides.
    if ((IsBoundaryField(field) || IsStationField(field)) && key->key() == Qt::Key_Backspace)
        return backspaceToPrevious(qobject_cast<QLineEdit*>(watched));
    if (isListGrid(watched))
        return listGridKey(static_cast<QTableWidget*>(watched), key);
    return false;
}

} // namespace ob::mgmtinfo
