/*
 * Declares a dialog whose result is read after it closes: Create() tells whether a project was
 * made, and FileName() then gives its path.
 */
#pragma once
// The new-project wizard: page 1 takes the project name, its folder name and
// the location; page 2 the guideline editions; 完了 creates the project.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ob {

class GuidelineCombos;

class frmCreateNewC : public QDialog {
    Q_OBJECT
public:
    explicit frmCreateNewC(QWidget* owner = nullptr);

    bool Create() const { return create_; }
    QString FileName() const { return fileName_; }
    // Presets what FileName() returns. The wizard never reads this value and replaces it only when
    // a project has been created.
    void SetFileName(const QString& name) { fileName_ = name; }
    int Page() const { return page_; }
    QString Location() const { return location_; }

    QLineEdit* NameBox() const { return txtName_; }
    QLineEdit* FolderBox() const { return txtFolder_; }
    QLineEdit* SaveToBox() const { return txtSaveTo_; }
    GuidelineCombos* Combos() const { return combos_; }

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage1();
    void nextClicked();
    void finishClicked();
    void chooseLocation();
    void nameChanged(const QString& text);
    void folderChanged(const QString& text);
    void folderEdited(const QString& text);
    void convertBoxes();
    void refreshSaveTo();
    bool checkFolderName();
    void updateNext();

    bool create_ = false;
    QString fileName_;
    // 0 or 1, the index of the visible page in pages_; it also decides what cmdNext_ does.
    int page_ = 0;
    // Kept by the change handlers as copies of the box texts. name_ lags behind during
    // nameChanged(), which needs the previous name.
    QString name_;
    QString folder_;
    QString location_;
    // True while nameChanged() runs, to stop it from entering itself.
    bool mirrorGuard_ = false;

    QStackedWidget* pages_ = nullptr;
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtFolder_ = nullptr;
    QLineEdit* txtSaveTo_ = nullptr;
    QPushButton* cmdSaveTo_ = nullptr;
    QPushButton* cmdBack_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    GuidelineCombos* combos_ = nullptr;
};

} // namespace ob
