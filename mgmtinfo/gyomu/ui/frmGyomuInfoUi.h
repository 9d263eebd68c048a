#pragma once
// The editor's widgets, shared by the files that make up frmGyomuInfo.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "frmGyomuInfo.h"
#include "frmKojiInfoUi.h" // GridCell, SetGridCell
#include "koji/KojiRecord.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;

namespace ob::mgmtinfo {

class RoutePage;

struct frmGyomuInfo::Ui {
    QTabWidget* tabs = nullptr;
    QLabel* help = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* tecris = nullptr;
    QPushButton* corins = nullptr;
    QTableWidget* addr = nullptr;
    QPushButton* addrAdd = nullptr;
    QPushButton* addrEdit = nullptr;
    QPushButton* addrDel = nullptr;
    QDateEdit* begin = nullptr;
    QDateEdit* end = nullptr;
    QLineEdit* coords[bsCount][3] = {};
    QVector<QLineEdit*> stationChain;
    QLabel* caution = nullptr;
    QPushButton* resetKyokai = nullptr;
    // Older form: the route grid.
    QTableWidget* rosenGrid = nullptr;
    QPushButton* rosenAdd = nullptr;
    QPushButton* rosenEdit = nullptr;
    QPushButton* rosenDel = nullptr;
    // Newer form: the route page.
    RoutePage* routes = nullptr;
    QPushButton* editRosen = nullptr;
    QPushButton* orderPick = nullptr;
    QLabel* mailLabel = nullptr;
    QTableWidget* bunya = nullptr;
    QTableWidget* keyword = nullptr;
    QPushButton* bunyaAdd = nullptr; // older: 選択(&S)...
    QPushButton* bunyaEdit = nullptr;
    QPushButton* bunyaDel = nullptr;
    QPushButton* keywordAdd = nullptr; // older: 選択(&E)...
    QPushButton* keywordEdit = nullptr;
    QPushButton* keywordDel = nullptr;
    QPlainTextEdit* gaiyo = nullptr;
    QPlainTextEdit* reserve = nullptr;
    QList<QPushButton*> commands;
    frmSelectCode* pickers[kPickerKindCount] = {};
};

} // namespace ob::mgmtinfo
