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
