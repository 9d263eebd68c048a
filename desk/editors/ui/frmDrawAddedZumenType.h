#pragma once
// The added drawing type of a drawing: a two-character mark and its summary,
// offered from the pair history of earlier marks.

#include "IDrawAddedZumenType.h"
#include "PropertyDialog.h"

class QComboBox;

namespace ob {

class frmDrawAddedZumenType : public PropertyDialog, public IDrawAddedZumenType {
    Q_OBJECT
public:
    explicit frmDrawAddedZumenType(QWidget* owner);

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget*) override { edit_ = PropertyDialog::ShowModal(); }
    bool FolderType() const override { return folderType_ != 0; }
    void SetFolderType(bool value) override;
    QString AddedZumenTypeMark() const override;
    void SetAddedZumenTypeMark(const QString& value) override;
    QString AddedZumenTypeSummary() const override;
    void SetAddedZumenTypeSummary(const QString& value) override;
    bool Edit() const override { return edit_; }

    QComboBox* MarkBox() const { return cboMark_; }
    QComboBox* SummaryBox() const { return cboSummary_; }

protected:
    bool Complete() const override;
    bool Validate() override;
    void Confirmed() override;

private:
    QComboBox* cboMark_ = nullptr;
    QComboBox* cboSummary_ = nullptr;
    int folderType_ = -1;
    bool edit_ = false;
};

} // namespace ob
