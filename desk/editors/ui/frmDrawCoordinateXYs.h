#pragma once
// A drawing's reference points in plane rectangular coordinates: the list
// (frmDrawCoordinateXYs) and the property dialog of one point
// (frmDrawCoordinateXY).

#include <memory>

#include "IDrawCoordinateXYs.h"
#include "DrawingRowsDialog.h"
#include "PropertyDialog.h"

class QComboBox;

namespace ob {

class NumberBox;

class frmDrawCoordinateXY : public PropertyDialog {
    Q_OBJECT
public:
    explicit frmDrawCoordinateXY(QWidget* owner);

    QString ZoneNo() const;
    void SetZoneNo(const QString& value);
    QString CoordinateX() const;
    void SetCoordinateX(const QString& value);
    QString CoordinateY() const;
    void SetCoordinateY(const QString& value);

    QComboBox* ZoneBox() const { return cboZoneNo_; }
    NumberBox* XBox() const { return txtX_; }
    NumberBox* YBox() const { return txtY_; }

protected:
    bool Complete() const override;
    bool Validate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* cboZoneNo_ = nullptr;
    NumberBox* txtX_ = nullptr;
    NumberBox* txtY_ = nullptr;
};

class frmDrawCoordinateXYs : public DrawingRowsDialog, public IDrawCoordinateXYs {
    Q_OBJECT
public:
    explicit frmDrawCoordinateXYs(QWidget* owner);
    ~frmDrawCoordinateXYs() override;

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
    QString NoSelectionText() const override { return QStringLiteral("平面直角座標が選択されていません。"); }

public:
    void accept() override;
    void reject() override;

private:
    frmDrawCoordinateXY& propertyWindow();

    std::unique_ptr<frmDrawCoordinateXY> mEdit_;
    int editing_ = 0;
};

} // namespace ob
