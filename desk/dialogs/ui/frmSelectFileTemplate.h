#pragma once
// The template chooser: a list of the templates of one kind (CD labels or
// delivery notes) from which the user picks one.

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ob {

class frmSelectFileTemplate : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectFileTemplate(QWidget* owner = nullptr);

    // 1: CD labels; any other value: delivery notes. Always 0.
    int LoadData(int type);
    bool Edit() const { return edit_; }
    QString FileTemplate() const { return fileTemplate_; }
    bool Create() const { return false; }

    QTreeWidget* List() const { return lvwList_; }
    QPushButton* CreateButton() const { return cmdCreate_; }

protected:
    void reject() override;

private:
    void createClicked();

    bool edit_ = false;
    QString fileTemplate_;
    QLabel* lblHeading_ = nullptr;
    QTreeWidget* lvwList_ = nullptr;
    QPushButton* cmdCreate_ = nullptr;
};

} // namespace ob
