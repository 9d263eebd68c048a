/*
 * Runs the code pickers beside the address, field-code and keyword grids and applies what the user
 * chose to the row lists the caller passes in. An add or edit call goes through pick, which opens
 * or reuses the picker for that list, runs it and yields null unless a choice was made. The choice
 * is then converted with convert_ under a data id of the current edition and handed to a shared
 * list rule. Deleting needs no picker. The rows belong to the caller, and the only state kept here
 * is the pickers.
 */
#include "GyomuListPickers.h"

#include <QWidget>

#include "PromptService.h"
#include "frmSelectCode.h"

namespace ob::mgmtinfo {

namespace {
const QString kEditorCaption = QStringLiteral("業務情報");
}

GyomuListPickers::GyomuListPickers(QWidget* owner, GyomuEdition edition, GyomuConvert convert)
    : owner_(owner)
    , edition_(edition)
    , convert_(std::move(convert))
{
}

// The pickers are children of the owner and go with it.
GyomuListPickers::~GyomuListPickers() = default;

frmSelectCode* GyomuListPickers::opened(QPointer<frmSelectCode>& picker, PickerKind kind)
{
    // OpenedCodePicker works on a plain pointer, so the QPointer is copied out and written back
    // after the call. A picker destroyed meanwhile reads as null here, not as a dangling pointer.
    frmSelectCode* slot = picker;
    frmSelectCode* opened = OpenedCodePicker(slot, kind, owner_, kEditorCaption);
    picker = slot;
    return opened;
}

frmSelectCode* GyomuListPickers::pick(QPointer<frmSelectCode>& slot, PickerKind kind,
                                      const QList<QPair<QString, QString>>& lets)
{
    frmSelectCode* picker = opened(slot, kind);
    // Null covers both a picker that could not be opened and a Run that ended without a choice, so
    // callers need one test.
    return picker && picker->Run(lets) ? picker : nullptr;
}

bool GyomuListPickers::pickAddress(const TextPair& start, QString& code, QString& address)
{
    frmSelectCode* picker = pick(address_, PickerKind::Address,
                                 {{QStringLiteral("SelectCode"), start.first}, {QStringLiteral("SelectName"), start.second}});
    if (!picker)
        return false;
    code = picker->Get(QStringLiteral("SelectCode"));
    // Only the address is converted here. The code goes back raw: EditAddress converts it itself,
    // while AddAddress passes it on with convert_.
    address = convert_(picker->Get(QStringLiteral("SelectName")), GyomuListIdsOf(edition_).address);
    return true;
}

int GyomuListPickers::AddAddress(QVector<TextPair>& rows)
{
    QString code;
    QString address;
    if (!pickAddress(AddressStartPoint(rows), code, address))
        return -1;
    return AddPickedAddress(rows, code, address, edition_, convert_);
}

bool GyomuListPickers::EditAddress(QVector<TextPair>& rows, int row)
{
    // The check has to precede rows.at(row), which requires a valid index.
    if (!GyomuRowSelected(row, rows.size())) {
        MsgBox(GyomuEditNoRowMessage(GyomuList::Address), vbExclamation);
        return false;
    }
    QString code;
    QString address;
    if (!pickAddress(rows.at(row), code, address))
        return false;
    return EditAddressRow(rows, row, convert_(code, GyomuListIdsOf(edition_).addressCode), address);
}

GyomuListPickers::ListPicker GyomuListPickers::listPicker(GyomuList list)
{
    const GyomuListIds& ids = GyomuListIdsOf(edition_);
    if (list == GyomuList::FieldCode)
        return {bunya_, PickerKind::Bunya, QStringLiteral("SelectCode"), QStringLiteral("SelectBunya"), ids.fieldCode};
    return {keyword_, PickerKind::Keyword, QStringLiteral("SelectKeyword"), QStringLiteral("SelectKeywordCode"),
            ids.keyword};
}

int GyomuListPickers::addRow(GyomuList list, QStringList& rows)
{
    ListPicker p = listPicker(list);
    // The picker is kept between calls, so both properties are blanked to drop an earlier choice.
    // editRow sets only the value, from the row.
    frmSelectCode* picker = pick(p.slot, p.kind, {{p.value, {}}, {p.other, {}}});
    if (!picker)
        return -1;
    const QString value = convert_(picker->Get(p.value), p.dataId);
    // The qualified names reach the list rules in the namespace; unqualified, the member functions
    // of the same name would be found first.
    return list == GyomuList::FieldCode ? mgmtinfo::AddFieldCode(rows, value, edition_)
                                        : mgmtinfo::AddKeyword(rows, value, edition_);
}

bool GyomuListPickers::editRow(GyomuList list, QStringList& rows, int row)
{
    if (!GyomuRowSelected(row, rows.size())) {
        MsgBox(GyomuEditNoRowMessage(list), vbExclamation);
        return false;
    }
    ListPicker p = listPicker(list);
    frmSelectCode* picker = pick(p.slot, p.kind, {{p.value, rows.at(row)}});
    return picker && EditListRow(rows, row, convert_(picker->Get(p.value), p.dataId));
}

int GyomuListPickers::AddFieldCode(QStringList& rows)
{
    return addRow(GyomuList::FieldCode, rows);
}

int GyomuListPickers::AddKeyword(QStringList& rows)
{
    return addRow(GyomuList::Keyword, rows);
}

bool GyomuListPickers::EditFieldCode(QStringList& rows, int row)
{
    return editRow(GyomuList::FieldCode, rows, row);
}

bool GyomuListPickers::EditKeyword(QStringList& rows, int row)
{
    return editRow(GyomuList::Keyword, rows, row);
}

bool GyomuListPickers::DeleteAddress(QVector<TextPair>& rows, int row)
{
    if (!DeleteAddressRow(rows, row)) {
        MsgBox(GyomuDeleteNoRowMessage(), vbExclamation);
        return false;
    }
    return true;
}

bool GyomuListPickers::DeleteRow(GyomuList list, QStringList& rows, int row)
{
    if (!DeleteListRow(rows, row, list)) {
        MsgBox(GyomuDeleteNoRowMessage(), vbExclamation);
        return false;
    }
    return true;
}

} // namespace ob::mgmtinfo
