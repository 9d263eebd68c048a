#pragma once
// The editor's widgets, shared by the files that make up frmGyomuInfo.

#include "InfoEditorUi.h"
#include "frmGyomuInfo.h"

class QLineEdit;
class QPlainTextEdit;

namespace ob::mgmtinfo {

struct frmGyomuInfo::Ui : InfoEditorUi {
    QVector<QLineEdit*> stationChain;
    // Older form: the route grid.
    QTableWidget* rosenGrid = nullptr;
    QPushButton* rosenAdd = nullptr;
    QPushButton* rosenEdit = nullptr;
    QPushButton* rosenDel = nullptr;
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
    QList<QPushButton*> commands;
};

} // namespace ob::mgmtinfo
