#pragma once
// "読み込み確認": the values of a registration file's record, one ticked box
// per value the user may take into the editor. The rows are the editor's
// table (the construction editors' 20 entries unless told).

#include <QDialog>
#include <QVector>

#include "koji/KojiImport.h"

class QCheckBox;
class QLabel;

namespace ob::mgmtinfo {

class frmCorinsC : public QDialog {
    Q_OBJECT
public:
    explicit frmCorinsC(QWidget* parent = nullptr, const ImportRowTable& rows = KojiImportRows());

    int RowCount() const { return int(checks_.size()); }

    bool Edit() const { return edit_; }
    // 1 ticked, 0 not.
    int Check(int entry) const;
    // The value shown, empty when the entry shows that it has none.
    QString Data(int entry) const;
    // A text that is not blank ticks and enables the entry; a blank one
    // unticks and disables it and says that there is no data.
    void SetData(int entry, const QString& text);
    QString SystemName() const;
    void SetSystemName(const QString& text);
    QString SystemVersion() const;
    void SetSystemVersion(const QString& text);
    // The header's caption labels; empty texts leave the header blank.
    void SetHeaderCaptions(const QString& nameCaption, const QString& versionCaption);
    // Header and entries as an import offers them.
    void SetOffer(const ImportOffer& offer);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool edit_ = false;
    QLabel* nameCaption_ = nullptr;
    QLabel* versionCaption_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* version_ = nullptr;
    QVector<QCheckBox*> checks_;
    QVector<QLabel*> details_;
};

} // namespace ob::mgmtinfo
