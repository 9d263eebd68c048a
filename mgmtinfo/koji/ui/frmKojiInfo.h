#pragma once
// The construction-information editor "工事情報": one design for both
// editions; the edition's tables (KojiEditionData, KojiEditionLayout) decide
// pages, captions, required marks, item numbers and help texts.

#include <QHash>

#include <optional>

#include "InfoEditorFields.h"

#include "koji/KojiCodePicker.h"
#include "koji/KojiEditionData.h"
#include "koji/KojiImport.h"
#include "koji/KojiRecord.h"
#include "koji/KojiRosenList.h"

class QPlainTextEdit;
class QTabBar;

namespace ob::mgmtinfo {

class frmSelectCode;
struct frmKojiInfoUi;

class frmKojiInfo : public InfoEditorFields<KojiField> {
    Q_OBJECT
public:
    explicit frmKojiInfo(KojiEdition edition, QWidget* parent = nullptr);
    ~frmKojiInfo() override;

    KojiEdition Edition() const { return edition_; }
    // Stores the mode and its kilometre width, then loads the window.
    void SetRuleTypeKoji(int mode);
    int RuleTypeKoji() const { return ruleTypeKoji_; }
    int KmDigits() const { return KmDigitsOf(ruleTypeKoji_); }
    // Start-up: lists, the record, the histories. Runs once.
    void Load();
    // Selects the page of an item number and focuses its control on the next
    // activation; numbers the edition does not list change nothing.
    void SetFocusPos(int cursorPos, int routeNo = 0);
    // The load stopped half way: OK stays disabled so that nothing half
    // loaded is written back.
    bool LoadFailed() const { return loadFailed_; }
    QString GetXMLStringKojiInfo(const QString& text, int item) const;

    // Adds a work type and its method (nothing when the pair is listed) and
    // answers its row, -1 when nothing was added.
    int AddKosyuRow(const QString& kosyu, const QString& koho);
    // Adds an address; the code is left empty when it equals the bottom-most
    // code present. Answers its row.
    int AddAddressRow(const QString& code, const QString& name);
    // Appends a route named rosen, shows it and answers its position.
    int AddRosen(const QString& rosen = QString());
    void ShowRosenInfo(int index);
    void ResetRosenDetail(bool enabled);
    // Opens the station pop-up for the current cell of a range grid; a digit
    // or "-" that opened it goes into the first box.
    void ShowSokutenInput(int grid, const QString& key);
    // Evaluates the order warning of the boundary and shows or hides it.
    void CheckKyokaiOrder();
    const RosenList& Routes() const;

    QString HelpLabelText() const;

protected:
    void okTick() override;
    bool changedSinceShown() override;
    void showEvent(QShowEvent* event) override;
    bool fieldKey(QObject* watched, QKeyEvent* key) override;
    bool fieldCommittedText(QObject* watched, const QString& text) override;

private:
    using Ui = frmKojiInfoUi;

    void buildWindow();
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildRoutePage();
    QWidget* buildOrderPage();
    QWidget* buildReservePage();
    QLabel* fieldLabel(const QString& caption, KojiField field, QWidget* buddy);
    QLineEdit* lineField(const char* name, KojiField field, int maxLength);
    QComboBox* comboField(const char* name, KojiField field);
    void bindField(QWidget* control, KojiField field);
    void setupKeys();
    void applyRequiredColours();

    void fillFromRecord(const KojiRecord& record);
    KojiRecord collectRecord();
    void fillComboLists();

    void fieldEntered(KojiField field) override;
    void fieldLeft(KojiField field) override;
    void leaveStation(KojiField field);
    void leaveReserve();
    void leaveCoordinate(KojiField field);
    // The CORINS (true) or TECRIS registration file the user picks, offered
    // in "読み込み確認" and taken into the fields left ticked.
    void readRegistrationFile(bool corins);
    // Converts as leaving the field would; what that changed goes to notes.
    // Answers the code an address row took (empty for any other entry).
    QString takeImportEntry(int entry, const ImportTarget& target, const QString& value, QString& notes,
                            const ImportOffer& offered);

    void storeRoute();
    void pickRosen();

    void addKosyu();
    void editKosyu();
    void addAddress();
    void editAddress();
    void deleteListRow(QTableWidget* grid);
    void listCellEdited(QTableWidget* grid, QTableWidgetItem* item);
    // An edited cell converted by its item; a change arms the notice.
    void convertCell(QTableWidget* grid, QTableWidgetItem* item, int itemNo);
    bool listGridKey(QTableWidget* grid, QKeyEvent* key);
    void pickOrder();
    void openMail();
    void resetKyokai();

    void advanceWhenFull(QLineEdit* box);
    bool backspaceToPrevious(QLineEdit* box);
    void coordinateEdited(QLineEdit* box);
    bool coordinateBackspace(QLineEdit* box);

    KojiEdition edition_;
    int ruleTypeKoji_ = 0;
    bool loadFailed_ = false;
    KojiRecord loaded_record_;
    // What the fields held when the window first showed.
    std::optional<KojiRecord> shownRecord_;
    // The route code the route picker last returned; its next pre-selection.
    QString rosenCode_;
    QHash<KojiField, QLabel*> labels_;
    QVector<QLineEdit*> stationChain_;
    Ui* ui_;
};

} // namespace ob::mgmtinfo
