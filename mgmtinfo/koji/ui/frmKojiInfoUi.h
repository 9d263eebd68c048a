#pragma once
// The editor's widgets, shared by the files that make up frmKojiInfo.

#include "InfoEditorUi.h"

class QPlainTextEdit;

namespace ob::mgmtinfo {

struct frmKojiInfoUi : InfoEditorUi {
    QLabel* compCodeLabel = nullptr;
    QTableWidget* kosyu = nullptr;
    QPushButton* kosyuAdd = nullptr;
    QPushButton* kosyuEdit = nullptr;
    QPushButton* kosyuDel = nullptr;
    QPlainTextEdit* naiyo = nullptr;
    QPushButton* editRosenOlder = nullptr;
};

} // namespace ob::mgmtinfo
