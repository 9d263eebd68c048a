#pragma once
// The drawing-file-name pop-up (frmDrawFileName) and the drawing-type chooser
// over the CAD drawing standards (frmSelectDrawing).

#include <QDialog>

#include <memory>

#include "CellPopup.h"
#include "DrawFileNameRules.h"
#include "IDrawFileName.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace ob {

class frmSelectDrawing : public QDialog {
    Q_OBJECT
public:
    // path: Drawing.dat; empty for the one of the installation folder.
    explicit frmSelectDrawing(QWidget* owner, const QString& path = {});
    ~frmSelectDrawing() override;

    int StdType() const { return stdType_; }
    void SetStdType(int value);
    bool Selected() const { return selected_; }
    QString SelectName() const { return selectName_; }

    QComboBox* StandardBox() const { return cboStandard_; }
    QListWidget* GroupList() const { return lstGroup_; }
    QListWidget* NameList() const { return lstName_; }
    QLabel* Note() const { return lblNote_; }
    QPushButton* OkButton() const { return cmdOK_; }

    void accept() override;
    void reject() override;

    // Where Drawing.dat is looked for when no path is given (tests point it elsewhere).
    static void SetDefaultPath(const QString& path);

private:
    void fillStandards();
    void fillGroups();
    void fillNames();
    void chooseName();
    int code(QListWidget* list) const;

    std::unique_ptr<DrawingStandardDb> db_;
    QComboBox* cboStandard_ = nullptr;
    QListWidget* lstGroup_ = nullptr;
    QListWidget* lstName_ = nullptr;
    QLabel* lblNote_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QString groupNote_;
    QString selectName_;
    int stdType_ = 0;
    bool selected_ = false;
};

class frmDrawFileName : public CellPopup, public IDrawFileName {
    Q_OBJECT
public:
    explicit frmDrawFileName(QWidget* owner);

    QWidget* Widget() override { return this; }
    int Width() const override { return width(); }
    int Height() const override { return height(); }
    void ShowAt(QWidget*, const QPoint& pos) override;

    void SetFileExt(const QString& value) override { fileExt_ = value; }
    void SetNumber(const QString& value) override { number_ = value; }
    QString FileName() const override { return fileName_; }
    void SetFileName(const QString& value) override;
    void SetFolderType(bool value) override { folderType_ = value; }

    QString Composed() const;
    QComboBox* Box(FileNamePart part) const;
    QLabel* Preview() const { return lblFileName_; }
    QPushButton* TypeButton() const { return rbnType_; }
    QPushButton* RevisionButton() const { return rbnRevision_; }
    QPushButton* OkButton() const { return cmdOK_; }
    // The chooser while it is open (nullptr otherwise).
    frmSelectDrawing* Chooser() const { return chooser_; }

protected:
    QWidget* FirstBox() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void normalize(FileNamePart part);
    void chooseType();
    void ok();

    QComboBox* boxes_[4] = {};
    QLabel* lblNumber_ = nullptr;
    QLabel* lblFileExt_ = nullptr;
    QLabel* lblFileName_ = nullptr;
    QPushButton* rbnType_ = nullptr;
    QPushButton* rbnRevision_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QTimer* preview_ = nullptr;
    frmSelectDrawing* chooser_ = nullptr;
    QString fileExt_;
    QString number_;
    QString fileName_;
    bool folderType_ = false;
};

} // namespace ob
