#pragma once
// A drawing's new layers: the list (frmDrawLayers) and the property dialog of
// one layer (frmDrawLayer).

#include <memory>

#include "IDrawLayers.h"
#include "DrawingRowsDialog.h"
#include "PropertyDialog.h"

class QComboBox;

namespace ob {

class frmDrawLayer : public PropertyDialog {
    Q_OBJECT
public:
    explicit frmDrawLayer(QWidget* owner);

    int FolderType() const { return folderType_; }
    void SetFolderType(int value);
    QString LayerName() const;
    void SetLayerName(const QString& value);
    QString LayerNote() const;
    void SetLayerNote(const QString& value);

    QComboBox* LifeCycleBox() const { return cboLifeCycle_; }
    QComboBox* ObjectBox() const { return cboObject_; }
    QComboBox* ElementBox() const { return cboElement_; }
    QComboBox* NoteBox() const { return cboNote_; }

protected:
    bool Complete() const override;
    bool Validate() override;
    void Confirmed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* cboLifeCycle_ = nullptr;
    QComboBox* cboObject_ = nullptr;
    QComboBox* cboElement_ = nullptr;
    QComboBox* cboNote_ = nullptr;
    int folderType_ = 0;
};

class frmDrawLayers : public DrawingRowsDialog, public IDrawLayers {
    Q_OBJECT
public:
    explicit frmDrawLayers(QWidget* owner);
    ~frmDrawLayers() override;

    QWidget* Widget() override { return this; }
    void ShowModal(QWidget* owner) override { RunModal(owner); }
    bool FolderType() const override { return folderType_ != 0; }
    void SetFolderType(bool value) override { SetKey(value ? 1 : 0, linkId_); }
    qint32 LinkID() const override { return linkId_; }
    void SetLinkID(qint32 value) override { SetKey(folderType_, value); }
    bool Edit() const override { return Edited(); }

    // The held property dialog (nullptr before the first Add or Edit).
    frmDrawLayer* PropertyWindow() const { return mEdit_.get(); }

protected:
    void AddRow() override;
    void EditRow(int p) override;
    ListEditorRows ReadRows(int folderType, qint32 linkId) const override;
    bool SaveRows(const ListEditorRows& rows) override;
    QString NoSelectionText() const override { return QStringLiteral("レイヤが選択されていません。"); }

public:
    void accept() override;
    void reject() override;

private:
    frmDrawLayer& propertyWindow();

    std::unique_ptr<frmDrawLayer> mEdit_;
    int editing_ = 0;
};

} // namespace ob
