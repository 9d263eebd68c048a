#pragma once
// The widgets both information editors (construction and design services)
// keep in the same way, and the list-grid helpers their files share.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "koji/KojiCodePicker.h"
#include "koji/KojiRecord.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace ob::mgmtinfo {

class RoutePage;

inline QString GridCell(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

inline void SetGridCell(QTableWidget* grid, int row, int col, const QString& text)
{
    if (row >= grid->rowCount())
        grid->setRowCount(row + 1);
    if (QTableWidgetItem* item = grid->item(row, col))
        item->setText(text);
    else
        grid->setItem(row, col, new QTableWidgetItem(text));
}

// A list grid's rows: two columns as pairs, one column as texts.
inline QVector<TextPair> GridPairs(const QTableWidget* grid)
{
    QVector<TextPair> out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << TextPair(GridCell(grid, r, 0), GridCell(grid, r, 1));
    return out;
}

inline QStringList GridColumn(const QTableWidget* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << GridCell(grid, r, 0);
    return out;
}

// The rows written back without raising edits, at least minimum rows shown.
inline void SetGridPairs(QTableWidget* grid, const QVector<TextPair>& rows, int minimum = 0)
{
    const QSignalBlocker block(grid);
    grid->clearContents();
    grid->setRowCount(qMax(int(rows.size()), minimum));
    for (int i = 0; i < rows.size(); ++i) {
        SetGridCell(grid, i, 0, rows.at(i).first);
        SetGridCell(grid, i, 1, rows.at(i).second);
    }
}

inline void SetGridColumn(QTableWidget* grid, const QStringList& rows, int minimum = 0)
{
    const QSignalBlocker block(grid);
    grid->clearContents();
    grid->setRowCount(qMax(int(rows.size()), minimum));
    for (int i = 0; i < rows.size(); ++i)
        SetGridCell(grid, i, 0, rows.at(i));
}

struct InfoEditorUi {
    QTabWidget* tabs = nullptr;
    QLabel* help = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* corins = nullptr;
    QPushButton* tecris = nullptr;
    QTableWidget* addr = nullptr;
    QPushButton* addrAdd = nullptr;
    QPushButton* addrEdit = nullptr;
    QPushButton* addrDel = nullptr;
    QPushButton* orderPick = nullptr;
    QDateEdit* begin = nullptr;
    QDateEdit* end = nullptr;
    QPlainTextEdit* reserve = nullptr;
    QLineEdit* coords[bsCount][3] = {};
    QLabel* caution = nullptr;
    QPushButton* resetKyokai = nullptr;
    // The route page of the newer editions.
    RoutePage* routes = nullptr;
    QPushButton* editRosen = nullptr;
};

} // namespace ob::mgmtinfo
