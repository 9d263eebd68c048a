#pragma once
// A drawing's reference points in latitude and longitude: the list
// (frmDrawCoordinateBLs) and the property dialog of one point
// (frmDrawCoordinateBL).

#include <memory>

#include "IDrawCoordinateBLs.h"
#include "DrawingRowsDialog.h"
#include "PropertyDialog.h"

namespace ob {

class NumberBox;

class frmDrawCoordinateBL : public PropertyDialog {
    Q_OBJECT
public:
    explicit frmDrawCoordinateBL(QWidget* owner);

    QString CoordinateB() const;
    void SetCoordinateB(const QString& value);
    QString CoordinateL() const;
    void SetCoordinateL(const QString& value);

    // 0..2 latitude degrees, minutes, seconds; 3..5 longitude.
    NumberBox* Box(int i) const { return boxes_[i]; }

protected:
    bool Complete() const override;
    bool Validate() override;

private:
    void advance(int i);
    QWidget* nextFocusable(QWidget* from) const;

    NumberBox* boxes_[6] = {};
};

class frmDrawCoordinateBLs : public DrawingRowsDialog, public IDrawCoordinateBLs {
    Q_OBJECT
public:
    explicit frmDrawCoordinateBLs(QWidget* owner);
    ~frmDrawCoordinateBLs() override;

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget* owner) override { RunModal(owner); }
    bool FolderType() const override { return folderType_ != 0; }
    void SetFolderType(bool value) override { SetKey(value ? 1 : 0, linkId_); }
    qint32 LinkID() const override { return linkId_; }
    void SetLinkID(qint32 value) override { SetKey(folderType_, value); }
    bool Edit() const override { return Edited(); }

protected:
    void AddRow() override;
    void EditRow(int p) override;
    ListEditorRows ReadRows(int folderType, qint32 linkId) const override;
    bool SaveRows(const ListEditorRows& rows) override;
    QString NoSelectionText() const override { return QStringLiteral("緯度経度が選択されていません。"); }

public:
    void accept() override;
    void reject() override;

private:
    frmDrawCoordinateBL& propertyWindow();

    std::unique_ptr<frmDrawCoordinateBL> mEdit_;
    int editing_ = 0;
};

} // namespace ob
