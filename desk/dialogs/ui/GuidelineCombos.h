#pragma once
// The four guideline lists and the preset box, as the new-project wizard and
// the guideline selection show them: the preset follows the lists and a
// preset chooses the lists.

#include <QObject>

#include <array>

#include "GuidelineChoices.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace ob {

class GuidelineCombos : public QObject {
    Q_OBJECT
public:
    // Adds the preset row and the four list rows to grid from row on.
    GuidelineCombos(QWidget* form, QGridLayout* grid, int row);

    // Fills every box and selects each list's starting entry (projectCodes 0 = none).
    void Load(const GuidelineCodes& projectCodes = {});
    GuidelineCodes Codes() const;
    bool AllSelected() const;
    // The first list without a selection, or -1.
    int FirstWithoutSelection() const;
    // Selects the entry with that code; a list without it keeps its selection.
    void SelectCode(int list, int code);

    QComboBox* Preset() const { return preset_; }
    QComboBox* List(int list) const { return lists_[list]; }

signals:
    void Changed();

private:
    void listChanged(int list);
    void presetChanged();
    void syncPreset();

    QWidget* form_;
    QComboBox* preset_;
    std::array<QComboBox*, kGuidelineListCount> lists_{};
    bool syncing_ = false;
};

} // namespace ob
