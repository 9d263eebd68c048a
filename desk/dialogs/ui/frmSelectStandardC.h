#pragma once
// Guideline selection of the open project: the four editions and the preset;
// OK stores the record into the project at once and remembers the editions as
// the defaults for new projects.

#include <QDialog>

#include "project/SettingsRecords.h"

class QPushButton;

namespace ob {

class GuidelineCombos;

class frmSelectStandardC : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectStandardC(QWidget* owner = nullptr);

    bool Edit() const { return edit_; }
    GuidelineCombos* Combos() const { return combos_; }

protected:
    void reject() override;

private:
    void okClicked();

    bool edit_ = false;
    GuidelineCombos* combos_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

} // namespace ob
