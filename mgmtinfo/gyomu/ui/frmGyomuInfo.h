#pragma once
// The design-services information editor "業務情報": one design for both
// editions (frmGyomuInfo2 for the 2004 guideline, frmGyomuInfo for the older
// ones); the edition's tables (GyomuEditionData) decide pages, item numbers,
// conversions and help texts.

#include <QHash>

#include <memory>
#include <optional>

#include "InfoEditorFields.h"
#include "gyomu/GyomuEditionData.h"
#include "gyomu/GyomuRecord.h"
#include "koji/KojiCodePicker.h"
#include "koji/KojiRosenList.h"

class QPlainTextEdit;
class QTabBar;

namespace ob::mgmtinfo {

class GyomuListPickers;
class frmSelectCode;

class frmGyomuInfo : public InfoEditorFields<GyomuField> {
    Q_OBJECT
public:
    explicit frmGyomuInfo(GyomuEdition edition, QWidget* parent = nullptr);
    ~frmGyomuInfo() override;

    GyomuEdition Edition() const { return edition_; }
    // Start-up: lists, histories, the record, the boundary caution. Runs once.
    void Load();

    bool ReadOnly() const { return readOnly_; }
    // True disables every input control and OK; False only recolours.
    void SetReadOnly(bool value);
    bool IsPortal() const { return portal_; }
    // As ReadOnly, but the person in charge, the e-mail address and OK stay.
    void SetIsPortal(bool value);
    // Selects the page of an item number and focuses its control on the
    // first activation; numbers the edition does not list change nothing.
    void SetFocusPos(int dataId);

    // The list entry points the registration-file import shares.
    int AddAddressRow(const QString& code, const QString& name);
    int AddFieldCode(const QString& code);
    int AddKeyword(const QString& keyword);
    // Older form: a route into the route grid unless the pair is listed.
    int AddRosenRow(const QString& code, const QString& name);
    // Newer form: a new route tab with this code and name, shown.
    int AddRosen(const QString& code = QString(), const QString& name = QString());

    // The boundary-order caution brought up to date.
    void UpdateBoundaryCaution();
    QString CheckBoundaryRanges() const;

    QString HelpLabelText() const;
    const RosenList& Routes() const;

protected:
    void okTick() override;
    bool changedSinceShown() override;
    void showEvent(QShowEvent* event) override;
    void fieldFocusIn(QObject* watched) override;
    void fieldFocusOut(QObject* watched, bool leave) override;
    bool fieldKey(QObject* watched, QKeyEvent* key) override;
    bool fieldCommittedText(QObject* watched, const QString& text) override;

private:
    struct Ui;

    void buildWindow();
    QWidget* buildNamePage();
    QWidget* buildOlderRoutePage();
    QWidget* buildPlacePage();
    QWidget* buildRoutePage();
    QWidget* buildOrderPage();
    QWidget* buildWorkPage();
    QWidget* buildReservePage();
    QLabel* fieldLabel(const QString& caption, GyomuField field, QWidget* buddy, bool required = false);
    QLineEdit* lineField(const char* name, GyomuField field, int maxLength);
    QComboBox* comboField(const char* name, GyomuField field, bool editable = true);
    void bindField(QWidget* control, GyomuField field);
    QTableWidget* listGrid(const char* name, GyomuField field, int columns, int rows);
    void setupKeys();

    void fillFromRecord(const GyomuRecord& record);
    GyomuRecord collectRecord();
    void fillLists(const GyomuRecord& record);
    void collectLists(GyomuRecord& record) const;
    void connectListButtons();
    GyomuListPickers& listPickers();
    // The TECRIS (false) or CORINS file the user picks, offered in
    // "読み込み確認" and taken into the fields left ticked.
    void readRegistrationFile(bool corins);
    void loadHistoryLists();

    void fieldEntered(GyomuField field) override;
    void fieldLeft(GyomuField field) override;
    void leaveReserve();
    void leaveBoundary(GyomuField field);
    void leaveStation(GyomuField field);
    void boundaryEdited(QLineEdit* box);
    bool backspaceToPrevious(QLineEdit* box);
    QWidget* previousOf(GyomuField field) const;
    QWidget* nextOf(GyomuField field) const;
    void applyMode(bool value, bool portal);

    // Lists and the orderer.
    void listCellEdited(QTableWidget* grid, QTableWidgetItem* item);
    // An edited cell converted by its item; a change arms the notice.
    void convertCell(QTableWidget* grid, QTableWidgetItem* item, int dataId);
    bool isListGrid(const QObject* watched) const;
    bool listGridKey(QTableWidget* grid, QKeyEvent* key);
    // The older form's route grid: the current row removed, the grid kept at
    // its five rows.
    void deleteListRow(QTableWidget* grid);
    void pickOrder();
    void openMail();
    void resetKyokai();
    void addRosenOlder();
    void editRosenOlder();

    // Routes of the newer form.
    void storeRoute();
    void pickRosen();

    GyomuEdition edition_;
    bool readOnly_ = false;
    bool portal_ = false;
    GyomuRecord loadedRecord_;
    // The fields as the window first showed them.
    std::optional<GyomuRecord> shownRecord_;
    std::unique_ptr<GyomuListPickers> listPickers_;
    Ui* ui_;
};

} // namespace ob::mgmtinfo
