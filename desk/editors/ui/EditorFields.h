#pragma once
// Small helpers the editor dialogs share for their fields.

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace ob {

// The values of a single-value input history, in display order.
QStringList HistoryValues(int listCode);
// An editable combo with a typed-length limit (0: none) and the given list.
QComboBox* EditableCombo(QWidget* parent, const char* name, int maxLength, const QStringList& items = {});
// Replaces the list of a combo and keeps its text.
void SetComboItems(QComboBox* combo, const QStringList& items);

} // namespace ob

namespace ob {

// Drops the characters a file name cannot hold (strict: also + , ; = [ ])
// from what is typed or pasted into an editable combo.
void FilterFileNameInput(QComboBox* combo);
// Fills a name combo and a summary combo in parallel from pair-history rows;
// choosing a name selects its summary unless the user typed a summary of
// their own (one that is not in the list).
void FillPairCombos(QComboBox* names, QComboBox* summaries, int pairCode);

} // namespace ob

namespace ob {

// Passes the combo's text through the character conversion when it loses the
// focus; a conversion that changed something shows its notice 10 ms later.
void ConvertComboOnLeave(QComboBox* combo, int mode, int maxLength, bool force);
// The same conversion at once (OK while the combo still has the focus).
void ConvertComboNow(QComboBox* combo, int mode, int maxLength, bool force);

} // namespace ob
