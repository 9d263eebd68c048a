/*
 * Sets a combo box's text limit, its row count and the width of its open list. The width is
 * measured from the entries present at the call, so it has to be fitted again after they change.
 */
#include "basComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

#include "basScreen.h"

namespace ob {

bool LimitComboText(QComboBox* combo, int maxLength)
{
    if (!combo || !combo->lineEdit())
        return false;
    // Zero lifts the limit just as a negative length does; 32767 is QLineEdit's own default
    // maximum.
    combo->lineEdit()->setMaxLength(maxLength > 0 ? maxLength : 32767);
    return true;
}

void SetDropDownRows(QComboBox* combo, int rows)
{
    if (combo && rows > 0)
        combo->setMaxVisibleItems(rows);
}

int DropDownWidthFor(QComboBox* combo, QWidget* form)
{
    if (!combo || !form || combo->count() == 0)
        return 0;
    const QFontMetrics fm(form->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    const int margin = TwipsToPixelsX(120);
    int width = std::max(combo->width(), widest + margin);
    // The form's width is applied last and wins even over a wider box.
    return std::min(width, form->width());
}

void FitDropDownWidth(QComboBox* combo, QWidget* form)
{
    const int width = DropDownWidthFor(combo, form);
    if (width > 0)
        combo->view()->setMinimumWidth(width);
}

} // namespace ob
