#include "DetailGrid.h"

#include "FieldRuleTable.h"

namespace ob {

void ClearDetailGrid(DetailGridModel* grid)
{
    if (grid)
        grid->Clear();
}

void FillDetailGridRows(DetailGridModel& grid, int base, const QStringList& values)
{
    const int n = FieldRuleTable::FieldCount(base);
    const bool countChanged = grid.rows.size() != n;
    grid.cols = 3;
    grid.fixedCols = 2;
    grid.comboList.clear();
    grid.rows.clear();
    for (int f = 1; f <= n; ++f) {
        const int e = base + 10 * f;
        GridRow row;
        row.mark = FieldRuleTable::Entry(e + RuleMark);
        row.caption = FieldRuleTable::Entry(e + RuleCaption);
        row.value = values.value(f - 1);
        row.helpText = FieldRuleTable::Entry(e + RuleHelp);
        row.helpContext = FieldRuleTable::Entry(e + RuleHelpContext);
        row.editorKind = FieldRuleTable::Entry(e + RuleEditorKind);
        row.rowData = e;
        grid.rows.append(row);
    }
    if (countChanged) {
        grid.currentRow = 0;
        grid.currentCol = 2;
        grid.tag = QStringLiteral("-1");
    }
}

int GridRowEntry(const DetailGridModel& grid, int row)
{
    return row >= 0 && row < grid.rows.size() ? grid.rows[row].rowData : 0;
}

void ClearListView(ListViewModel* list)
{
    if (!list)
        return;
    const bool wasVisible = list->visible;
    list->visible = false;
    list->ClearRows();
    list->SetColumns({});
    list->visible = wasVisible;
}

} // namespace ob
