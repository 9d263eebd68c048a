// The buttons of the address, field-code and keyword grids and the list entry
// points the registration-file import shares.
#include "frmGyomuInfo.h"
#include "frmGyomuInfoUi.h"

namespace ob::mgmtinfo {

void frmGyomuInfo::connectListButtons()
{
    connect(ui_->addrDel, &QPushButton::clicked, this, [this] {
        showHeldNotice();
        deleteListRow(ui_->addr);
    });
    if (ui_->bunyaDel)
        connect(ui_->bunyaDel, &QPushButton::clicked, this, [this] {
            showHeldNotice();
            deleteListRow(ui_->bunya);
        });
    if (ui_->keywordDel)
        connect(ui_->keywordDel, &QPushButton::clicked, this, [this] {
            showHeldNotice();
            deleteListRow(ui_->keyword);
        });
}

} // namespace ob::mgmtinfo
