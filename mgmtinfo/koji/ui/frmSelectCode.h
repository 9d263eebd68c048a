#pragma once
// The code-table pickers' one dialog: side-by-side lists of a CodePicker's
// levels. Hidden, not closed, after each use, so the editor reuses it with
// its open code database.

#include <QDialog>

#include "koji/KojiCodePicker.h"

class QListWidget;
class QPushButton;

namespace ob::mgmtinfo {

class frmSelectCode : public QDialog {
    Q_OBJECT
public:
    frmSelectCode(PickerKind kind, QWidget* owner);

    bool OpenDatabase(const QString& path) { return refreshed(picker_.OpenDatabase(path)); }
    bool OpenShared(sql::Database* db) { return refreshed(picker_.OpenShared(db)); }
    void Let(const QString& name, const QString& value);
    QString Get(const QString& name) const { return picker_.Get(name); }
    bool Selected() const { return picker_.Selected; }
    // One use: the lets in order (presets), shown modally; true when the user chose.
    bool Run(const QList<QPair<QString, QString>>& lets);

    QListWidget* List(int level) const { return lists_.value(level); }
    QPushButton* SelectButton() const { return cmdAdd_; }
    const CodePicker& Picker() const { return picker_; }

    // キャンセル: the results cleared, the dialog hidden for the next use.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool refreshed(bool ok);
    void refresh();
    void clicked(int level);
    void select();

    CodePicker picker_;
    QList<QListWidget*> lists_;
    QPushButton* cmdAdd_ = nullptr;
    bool filling_ = false;
};

// The picker of a kind an editor keeps in slot: created on first use, then
// opened on its code database (Address.dat and Order3.dat by path, the data
// layer's Corins.dat and Tecris.dat connections shared). nullptr after the
// file message (titled title) when the database cannot be opened.
frmSelectCode* OpenedCodePicker(frmSelectCode*& slot, PickerKind kind, QWidget* owner, const QString& title);

} // namespace ob::mgmtinfo
