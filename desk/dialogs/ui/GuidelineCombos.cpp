/*
 * Builds the preset box and the guideline list boxes and keeps them in step in both directions.
 * Picking a preset sets the lists through SelectCode, and a list change looks up the preset that
 * fits the current codes through syncPreset. The syncing_ flag breaks the loop: while it is set,
 * both change handlers return at once. The boxes are empty until Load fills them.
 */
#include "GuidelineCombos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "basComboBox.h"

namespace ob {

GuidelineCombos::GuidelineCombos(QWidget* form, QGridLayout* grid, int row)
    : QObject(form), form_(form)
{
    preset_ = new QComboBox(form);
    preset_->setObjectName(QStringLiteral("cboSetting"));
    auto* presetLabel = new QLabel(QStringLiteral("最新版(&E):"), form);
    presetLabel->setBuddy(preset_);
    grid->addWidget(presetLabel, row, 0);
    grid->addWidget(preset_, row, 1);
    connect(preset_, &QComboBox::currentIndexChanged, this, [this] { presetChanged(); });
    for (int i = 0; i < kGuidelineListCount; ++i) {
        const GuidelineListSpec& spec = GuidelineLists()[i];
        auto* box = new QComboBox(form);
        box->setObjectName(spec.name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(30);
        auto* label = new QLabel(spec.caption, form);
        label->setBuddy(box);
        grid->addWidget(label, row + 1 + i, 0);
        grid->addWidget(box, row + 1 + i, 1);
        lists_[i] = box;
        connect(box, &QComboBox::currentIndexChanged, this, [this, i] { listChanged(i); });
    }
}

void GuidelineCombos::Load(const GuidelineCodes& projectCodes)
{
    syncing_ = true;
    preset_->clear();
    for (const GuidelinePreset& p : GuidelinePresets())
        preset_->addItem(p.text);
    preset_->setCurrentIndex(0);
    FitDropDownWidth(preset_, form_);
    for (int i = 0; i < kGuidelineListCount; ++i) {
        QComboBox* box = lists_[i];
        box->clear();
        for (const GuidelineEntry& e : GuidelineLists()[i].entries)
            box->addItem(e.text, e.code);
        box->setCurrentIndex(-1);
    }
    syncing_ = false;
    // Selected with syncing_ off, so that listChanged sets each tooltip; Changed is therefore
    // emitted here too, for each list whose index moves away from -1.
    for (int i = 0; i < kGuidelineListCount; ++i) {
        lists_[i]->setCurrentIndex(DefaultEntryIndex(i, projectCodes[i]));
        FitDropDownWidth(lists_[i], form_);
    }
    syncPreset();
}

GuidelineCodes GuidelineCombos::Codes() const
{
    GuidelineCodes codes{};
    // 0 stands for a list without a selection.
    for (int i = 0; i < kGuidelineListCount; ++i)
        codes[i] = lists_[i]->currentIndex() < 0 ? 0 : lists_[i]->currentData().toInt();
    return codes;
}

bool GuidelineCombos::AllSelected() const
{
    return FirstWithoutSelection() < 0;
}

int GuidelineCombos::FirstWithoutSelection() const
{
    for (int i = 0; i < kGuidelineListCount; ++i)
        if (lists_[i]->currentIndex() < 0)
            return i;
    return -1;
}

void GuidelineCombos::SelectCode(int list, int code)
{
    const int index = EntryIndexOfCode(list, code);
    if (index >= 0)
        lists_[list]->setCurrentIndex(index);
}

void GuidelineCombos::listChanged(int list)
{
    if (syncing_)
        return;
    lists_[list]->setToolTip(lists_[list]->currentText());
    syncPreset();
    emit Changed();
}

void GuidelineCombos::presetChanged()
{
    if (syncing_)
        return;
    // Index and codes are taken before the loop, because the first list change runs syncPreset,
    // which can already move preset_ to another index.
    const int index = preset_->currentIndex();
    if (index > 0 && index < int(GuidelinePresets().size())) {
        const GuidelineCodes codes = GuidelinePresets()[index].codes;
        for (int i = 0; i < kGuidelineListCount; ++i)
            SelectCode(i, codes[i]);
    }
    // The empty entry goes back to the preset the lists match.
    syncPreset();
    // Comes on top of the Changed that each altered list has emitted, so listeners can be called
    // several times for one choice.
    emit Changed();
}

void GuidelineCombos::syncPreset()
{
    // The old value is put back rather than false, so a caller that has set syncing_ itself keeps
    // it set.
    const bool was = syncing_;
    syncing_ = true;
    preset_->setCurrentIndex(SyncPresetIndex(Codes()));
    syncing_ = was;
}

} // namespace ob
