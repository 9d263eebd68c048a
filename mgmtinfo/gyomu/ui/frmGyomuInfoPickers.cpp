// The buttons of the address, field-code and keyword grids, the TECRIS and
// CORINS buttons, and the list entry points the registration-file import
// shares: the grids read into rows, the list rules applied, the rows written
// back with the changed row current.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "GyomuListPickers.h"
#include "GyomuTecrisImport.h"
#include "PromptService.h"
#include "frmSelectCode.h" // complete for the pickers' accessors
#include "frmGyomuInfo.h"
#include "frmGyomuInfoUi.h"
#include "koji/KojiStringConv.h"

namespace ob::mgmtinfo {

namespace {

// The form's widgets as the import's target.
class FormImportTarget : public GyomuImportTarget {
public:
    using Setter = std::function<void(GyomuImportField, const QString&)>;
    // Borrows the form and both date boxes, so it must not outlive the call it is made for;
    // readRegistrationFile keeps it on the stack.
    FormImportTarget(frmGyomuInfo* form, Setter set, QDateEdit* begin, QDateEdit* end)
        : form_(form), set_(std::move(set)), begin_(begin), end_(end)
    {
    }
    void SetText(GyomuImportField field, const QString& text) override { set_(field, text); }
    void SetDate(bool end, const QDate& date) override
    {
        QDateEdit* d = end ? end_ : begin_;
        // A date that is invalid or outside the box's range is dropped and the box keeps the date
        // it had.
        if (date.isValid() && date >= d->minimumDate() && date <= d->maximumDate())
            d->setDate(date);
    }
    void AddAddressRow(const QString& code, const QString& address) override { form_->AddAddressRow(code, address); }
    void AddFieldCode(const QString& code) override { form_->AddFieldCode(code); }
    void AddKeyword(const QString& keyword) override { form_->AddKeyword(keyword); }
    void AddRoute(const QString& code, const QString& name) override
    {
        // Each edition has one home for routes, the route page or rosenGrid. The other edition's
        // method would return -1 and the route would be lost.
        if (form_->Edition() == GyomuEdition::Newer)
            form_->AddRosen(code, name);
        else
            form_->AddRosenRow(code, name);
    }

private:
    frmGyomuInfo* form_;
    Setter set_;
    QDateEdit* begin_;
    QDateEdit* end_;
};

} // namespace

// Built on first use and kept for later clicks. The callback captures the form, which owns the
// object, so it stays valid as long as it can be called.
GyomuListPickers& frmGyomuInfo::listPickers()
{
    if (!listPickers_)
        listPickers_ = std::make_unique<GyomuListPickers>(
            this, edition_, [this](const QString& text, int id) { return ConvertFieldText(edition_, text, id); });
    return *listPickers_;
}

// Needs the widgets to exist, since their pointers are read here. The three grids follow one
// pattern: read the rows out, let listPickers work on that copy, and write it back only when
// something changed.
void frmGyomuInfo::connectListButtons()
{
    // Each button shows a notice it held back first, then works on the rows.
    auto on = [this](QPushButton* b, std::function<void()> work) {
        // Button pointers start out null, so an edition without a given button simply skips it.
        if (!b)
            return;
        // work is captured by value because the parameter is gone when a click arrives. An early
        // return inside work leaves only work, so armNotice still runs.
        connect(b, &QPushButton::clicked, this, [this, work] {
            showHeldNotice();
            work();
            armNotice();
        });
    };
    on(ui_->addrAdd, [this] {
        QVector<TextPair> rows = GridPairs(ui_->addr);
        const int row = listPickers().AddAddress(rows);
        if (row < 0)
            return;
        // Rows first, current cell second: the added row may not exist in the grid until it is
        // rewritten.
        SetGridPairs(ui_->addr, rows);
        ui_->addr->setCurrentCell(row, 0);
    });
    on(ui_->addrEdit, [this] {
        QVector<TextPair> rows = GridPairs(ui_->addr);
        // currentRow is -1 when no cell is current and is passed on as it is, so the picker has to
        // deal with it.
        if (listPickers().EditAddress(rows, ui_->addr->currentRow()))
            SetGridPairs(ui_->addr, rows);
    });
    on(ui_->addrDel, [this] {
        QVector<TextPair> rows = GridPairs(ui_->addr);
        if (listPickers().DeleteAddress(rows, ui_->addr->currentRow()))
            SetGridPairs(ui_->addr, rows);
    });
    struct ListButtons {
        QTableWidget* grid;
        GyomuList list;
        QPushButton* add;
        QPushButton* edit;
        QPushButton* del;
    };
    for (const ListButtons& l : {ListButtons{ui_->bunya, GyomuList::FieldCode, ui_->bunyaAdd, ui_->bunyaEdit, ui_->bunyaDel},
                                 ListButtons{ui_->keyword, GyomuList::Keyword, ui_->keywordAdd, ui_->keywordEdit,
                                             ui_->keywordDel}}) {
        // The handlers run long after the loop's list is gone, so they capture the grid pointer
        // and the flag by value.
        QTableWidget* grid = l.grid;
        const bool fieldCodes = l.list == GyomuList::FieldCode;
        on(l.add, [this, grid, fieldCodes] {
            QStringList rows = GridColumn(grid);
            const int row = fieldCodes ? listPickers().AddFieldCode(rows) : listPickers().AddKeyword(rows);
            if (row < 0)
                return;
            SetGridColumn(grid, rows);
            grid->setCurrentCell(row, 0);
        });
        on(l.edit, [this, grid, fieldCodes] {
            QStringList rows = GridColumn(grid);
            const int row = grid->currentRow();
            if (fieldCodes ? listPickers().EditFieldCode(rows, row) : listPickers().EditKeyword(rows, row))
                SetGridColumn(grid, rows);
        });
        // Capturing l copies the whole struct, not the reference.
        on(l.del, [this, grid, l] {
            QStringList rows = GridColumn(grid);
            if (listPickers().DeleteRow(l.list, rows, grid->currentRow()))
                SetGridColumn(grid, rows);
        });
    }
    // Connected without the helper because readRegistrationFile shows the held notice itself.
    connect(ui_->tecris, &QPushButton::clicked, this, [this] { readRegistrationFile(false); });
    connect(ui_->corins, &QPushButton::clicked, this, [this] { readRegistrationFile(true); });
}

// Writes the rows back unconditionally, unlike AddFieldCode and AddKeyword, which treat a negative
// row as nothing added.
int frmGyomuInfo::AddAddressRow(const QString& code, const QString& name)
{
    QVector<TextPair> rows = GridPairs(ui_->addr);
    // The qualification reaches the free function; inside the class the member of the same name
    // hides it.
    const int row = mgmtinfo::AddAddressRow(rows, code, name);
    SetGridPairs(ui_->addr, rows);
    ui_->addr->setCurrentCell(row, 0);
    return row;
}

// Returns the row, or a negative value with the grid and its current cell left alone.
int frmGyomuInfo::AddFieldCode(const QString& code)
{
    QStringList rows = GridColumn(ui_->bunya);
    const int row = mgmtinfo::AddFieldCode(rows, code, edition_);
    if (row >= 0) {
        SetGridColumn(ui_->bunya, rows);
        ui_->bunya->setCurrentCell(row, 0);
    }
    return row;
}

int frmGyomuInfo::AddKeyword(const QString& keyword)
{
    QStringList rows = GridColumn(ui_->keyword);
    const int row = mgmtinfo::AddKeyword(rows, keyword, edition_);
    if (row >= 0) {
        SetGridColumn(ui_->keyword, rows);
        ui_->keyword->setCurrentCell(row, 0);
    }
    return row;
}

// Runs one import: values go through target into the form's widgets, conversion notes and area
// findings are collected on the way, and the messages are shown once the read is over.
void frmGyomuInfo::readRegistrationFile(bool corins)
{
    showHeldNotice();
    auto set = [this](GyomuImportField field, const QString& text) {
        // Built once, on the first import value. A field not in the table becomes
        // GyomuField::None.
        static const QHash<GyomuImportField, GyomuField> fields = {
            {GyomuImportField::GyomuNo, GyomuField::GyomuNo},     {GyomuImportField::GyomuCode, GyomuField::GyomuCode},
            {GyomuImportField::GyomuName, GyomuField::GyomuName}, {GyomuImportField::OrderCode, GyomuField::OrderCode},
            {GyomuImportField::OrderName, GyomuField::OrderName}, {GyomuImportField::GyomuGaiyo, GyomuField::Gaiyo},
            {GyomuImportField::TecrisVer, GyomuField::TecrisVer}, {GyomuImportField::GyomuNaiyo, GyomuField::Naiyo}};
        const GyomuField f = fields.value(field, GyomuField::None);
        if (auto* naiyo = qobject_cast<QComboBox*>(fields_.value(f)); naiyo && !naiyo->isEditable()) {
            // A main content the list does not offer is left out.
            const int i = naiyo->findText(text);
            if (i >= 0)
                naiyo->setCurrentIndex(i);
            return;
        }
        setFieldText(f, text);
    };
    FormImportTarget target(this, set, ui_->begin, ui_->end);
    QString notes;
    GyomuAreaTaken area;
    ReadGyomuRegistrationFile(
        this, edition_, corins, [this](const QString& text, int id) { return ConvertFieldText(edition_, text, id); },
        target, &notes, &area);
    // Refreshed ahead of the message boxes, so the caution on the form is current while they are
    // open.
    UpdateBoundaryCaution();
    // A value cut at its field's maximum (or otherwise converted) is told as
    // it is when the user types it.
    if (!notes.isEmpty())
        MsgBox(mdlStringConv::ConversionNoticeText(notes), vbInformation, QStringLiteral("文字の自動変換"));
    // The notices take lists, while one import yields at most one text of each kind, so an empty
    // string becomes an empty list rather than a list with a blank entry.
    ShowOddPlaceCodeNotice(area.odd.isEmpty() ? QStringList() : QStringList{area.odd}, corins);
    if (corins)
        ShowNamelessPlaceNotice(area.nameless.isEmpty() ? QStringList() : QStringList{area.nameless});
    else
        ShowUnlistedRegionNotice(area.nameless, area.changed);
}

} // namespace ob::mgmtinfo
