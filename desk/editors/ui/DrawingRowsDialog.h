#pragma once
// A list editor over the rows one drawing owns, keyed by its folder type
// (0 order drawings, 1 completion drawings) and its link id: the rows are
// read again whenever either key changes.

#include "ListEditorDialog.h"

namespace ob {

class DrawingRowsDialog : public ListEditorDialog {
public:
    using ListEditorDialog::ListEditorDialog;

protected:
    virtual ListEditorRows ReadRows(int folderType, qint32 linkId) const = 0;

    void SetKey(int folderType, qint32 linkId)
    {
        if (folderType == folderType_ && linkId == linkId_)
            return;
        folderType_ = folderType;
        linkId_ = linkId;
        Reload();
    }
    void Reload() { SetRows(ReadRows(folderType_, linkId_)); }

    int folderType_ = 0;
    qint32 linkId_ = 0;
};

} // namespace ob
