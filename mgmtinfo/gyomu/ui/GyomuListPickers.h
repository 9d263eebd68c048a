#pragma once
// The buttons beside the design-services editor's address, field-code and
// keyword grids: the pickers each form keeps (address, design field,
// keyword), opened on the component's code databases, and the list rules
// applied to the rows the form hands in. The form reads its grid into rows,
// calls one of these and, when it answers a row, writes the rows back and
// makes that row current. A conversion notice the form holds back is the
// form's to show before it calls.

#include <QPointer>
#include <QStringList>
#include <QVector>

#include "gyomu/GyomuLists.h"
#include "koji/KojiCodePicker.h"

class QWidget;

namespace ob::mgmtinfo {

class frmSelectCode;

class GyomuListPickers {
public:
    // owner: the editor form (the pickers' owner and the file message's
    // parent); convert: the form's field conversion.
    GyomuListPickers(QWidget* owner, GyomuEdition edition, GyomuConvert convert);
    ~GyomuListPickers();
    GyomuListPickers(const GyomuListPickers&) = delete;
    GyomuListPickers& operator=(const GyomuListPickers&) = delete;

    // cmdAddAddress: the picker from the last complete row; a jurisdiction
    // adds one row per code. Answers the last row written, -1 when nothing
    // changed (cancel, or the file message shown).
    int AddAddress(QVector<TextPair>& rows);
    // cmdEditAddress on row: the picker from that row; the row replaced by
    // the choice. False without a selected row (message shown) or choice.
    bool EditAddress(QVector<TextPair>& rows, int row);
    // cmdAddBunyaCode / cmdAddKeyword (newer form): a cleared picker; the
    // choice added by the list rule. Answers the row written or -1.
    int AddFieldCode(QStringList& rows);
    int AddKeyword(QStringList& rows);
    // cmdEditBunyaCode / cmdBunyaCode, cmdEditKeyword / cmdKeyword: the
    // picker positioned on the row's value; the row replaced by the choice
    // (no duplicate check; an empty row may be edited).
    bool EditFieldCode(QStringList& rows, int row);
    bool EditKeyword(QStringList& rows, int row);
    // cmdDelAddress, cmdDelBunyaCode, cmdDelKeyword: false (message shown)
    // without a selected row.
    bool DeleteAddress(QVector<TextPair>& rows, int row);
    bool DeleteRow(GyomuList list, QStringList& rows, int row);

    // The pickers made so far (nullptr before first use), for tests.
    frmSelectCode* AddressPicker() const { return address_; }
    frmSelectCode* BunyaPicker() const { return bunya_; }
    frmSelectCode* KeywordPicker() const { return keyword_; }

private:
    frmSelectCode* opened(QPointer<frmSelectCode>& picker, PickerKind kind);
    // The picker shown over the owner after the lets; nullptr when the user
    // chose nothing or the file message was shown.
    frmSelectCode* pick(QPointer<frmSelectCode>& picker, PickerKind kind, const QList<QPair<QString, QString>>& lets);
    bool pickAddress(const TextPair& start, QString& code, QString& address);
    // The field-code and keyword lists differ only in their picker, its
    // result property and the one it clears, and their DataID.
    struct ListPicker {
        QPointer<frmSelectCode>& slot;
        PickerKind kind;
        QString value;
        QString other;
        int dataId;
    };
    ListPicker listPicker(GyomuList list);
    int addRow(GyomuList list, QStringList& rows);
    bool editRow(GyomuList list, QStringList& rows, int row);

    QWidget* owner_;
    GyomuEdition edition_;
    GyomuConvert convert_;
    QPointer<frmSelectCode> address_;
    QPointer<frmSelectCode> bunya_;
    QPointer<frmSelectCode> keyword_;
};

} // namespace ob::mgmtinfo
