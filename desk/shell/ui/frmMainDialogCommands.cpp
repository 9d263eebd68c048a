// The outputs and tables of frmMain: the delivery note, the software table and
// the mail of the selected documents.

#include <QTreeWidget>

#include "DocumentList.h"
#include "PointerGuards.h"
#include "basMSComctlLib.h"
#include "frmAppLinkList.h"
#include "frmMain.h"
#include "mdlExcelExport.h"
#include "mdlSendMail.h"

namespace ob {

void frmMain::DeliveryNoteCommand()
{
    PointerHourglass hourglass;
    mdlExcelExport::ExportDeliveryNote();
}

void frmMain::SoftwareTableCommand()
{
    frmAppLinkList dialog(this);
    dialog.exec();
    update();
}

void frmMain::SendMailCommand()
{
    QStringList keys;
    DocumentList* list = DocumentView();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->isSelected())
            keys << ItemKey(row);
    }
    bool sent = false;
    {
        PointerHourglass hourglass;
        sent = mdlSendMail::SendMail(SelectedNodeKey(), keys);
    }
    if (sent) {
        update();
        activateWindow();
        setFocus();
    }
}

} // namespace ob
