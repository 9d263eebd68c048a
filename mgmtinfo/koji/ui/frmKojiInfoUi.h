#pragma once
// The editor's widgets, shared by the files that make up frmKojiInfo.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "koji/KojiCodePicker.h"
#include "koji/KojiRecord.h"

class QDateEdit;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;
class QLineEdit;

namespace ob::mgmtinfo {

class RoutePage;
class frmSelectCode;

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

struct frmKojiInfoUi {
    QTabWidget* tabs = nullptr;
    QLabel* help = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* corins = nullptr;
    QPushButton* tecris = nullptr;
    QLabel* compCodeLabel = nullptr;
    QTableWidget* kosyu = nullptr;
    QTableWidget* addr = nullptr;
    QPushButton* kosyuAdd = nullptr;
    QPushButton* kosyuEdit = nullptr;
    QPushButton* kosyuDel = nullptr;
    QPushButton* addrAdd = nullptr;
    QPushButton* addrEdit = nullptr;
    QPushButton* addrDel = nullptr;
    QPushButton* orderPick = nullptr;
    QLabel* mailLabel = nullptr;
    QDateEdit* begin = nullptr;
    QDateEdit* end = nullptr;
    QPlainTextEdit* naiyo = nullptr;
    QPlainTextEdit* reserve = nullptr;
    QLineEdit* coords[bsCount][3] = {};
    QLabel* caution = nullptr;
    QPushButton* resetKyokai = nullptr;
    QPushButton* editRosenOlder = nullptr;
    // Route page of the newer edition.
    RoutePage* routes = nullptr;
    QPushButton* editRosen = nullptr;
    QList<QPushButton*> commands;
    frmSelectCode* pickers[kPickerKindCount] = {};
};

} // namespace ob::mgmtinfo
