#pragma once
// The start page "工事の選択": five task pages (new, project list, recent
// projects, import, export). The page records the chosen task and, for
// "open", the project folder, and closes; the main window runs the task. The
// one thing it does itself is moving a project to the trash.

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ob {

class TaskLink;

class frmSelectTask : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectTask(QWidget* owner = nullptr);
    ~frmSelectTask() override;

    int SelTask() const { return selTask_; }
    QString SelPathName() const { return selPathName_; }
    int SelectMode() const { return selectMode_; }
    void SetSelectMode(int mode);

    // Controls the tests and the main window's user reach.
    QToolButton* TaskButton(int index) const { return rbnView_[index]; }
    QComboBox* LocationBox() const { return cboRecentFolder_; }
    QTreeWidget* ProjectList() const { return lvwList_; }
    QTreeWidget* RecentList() const { return lvwRecent_; }
    TaskLink* Link(int index) const { return pnlTask_[index]; }
    QLabel* InfoLine(int index) const { return lblInfo_[index]; }
    QLabel* Hint() const { return lblHintMessage_; }
    QPushButton* OpenButton() const { return scmdOpen_; }
    QPushButton* DeleteButton() const { return scmdDelete_; }
    QPushButton* CancelButton() const { return scmdCancel_; }
    QPushButton* BrowseButton() const { return scmdFolder_; }

    void FillLocationCombo();
    void FillProjectList();
    void FillRecentList();

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(int index);
    void linkClicked(int index);
    void showSummaryOf(QTreeWidgetItem* item);
    void clearInfo();
    // Widens the page, within the screen, until the lists show their
    // longest name beside its folder's name.
    void growForNames();
    void openClicked();
    void deleteClicked();
    void browseClicked();
    void locationEntered();
    QTreeWidget* currentList() const;

    int selTask_ = 0;
    QString selPathName_;
    int selectMode_ = 0;
    QString cachedLocation_;
    bool firstActivation_ = true;

    QButtonGroup* group_ = nullptr;
    QToolButton* rbnView_[5] = {};
    QStackedWidget* pages_ = nullptr;
    QLabel* lblNew1_ = nullptr;
    QLabel* lblPrompt_ = nullptr;
    TaskLink* pnlTask_[4] = {};
    QLabel* lblHintMessage_ = nullptr;
    QComboBox* cboRecentFolder_ = nullptr;
    QPushButton* scmdFolder_ = nullptr;
    QTreeWidget* lvwList_ = nullptr;
    QTreeWidget* lvwRecent_ = nullptr;
    QGroupBox* fraInfo_ = nullptr;
    QLabel* lblInfo_[4] = {};
    QPushButton* scmdOpen_ = nullptr;
    QPushButton* scmdDelete_ = nullptr;
    QPushButton* scmdCancel_ = nullptr;
    QGridLayout* buttonGrid_ = nullptr;
};

// A task link of the start page: blue text that turns red and underlined under
// the mouse and tells its hint.
class TaskLink : public QWidget {
    Q_OBJECT
public:
    explicit TaskLink(QWidget* parent);
    void SetText(const QString& text);
    QString Text() const;
    void SetHintText(const QString& hint) { hint_ = hint; }
    QString HintText() const { return hint_; }
    void Click() { emit clicked(); }

signals:
    void clicked();
    void hovered(bool inside);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLook(bool hot);
    QLabel* label_;
    QString hint_;
};

} // namespace ob
