#pragma once
// The list of registered files missing from the project ("リンク切れファイル
// 一覧"): modeless and resizable; a double-click or the jump button asks the
// main window to select the document that names the file.

#include <QDialog>

#include <functional>

#include "SearchResults.h"

class QLabel;
class QToolButton;
class QTreeWidget;

namespace ob {

class frmSearchLinklostC : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchLinklostC(QWidget* owner = nullptr);

    // Setting the hits refills the list at once.
    void SetLists(const SearchResults& hits);
    const SearchResults& Lists() const { return hits_; }

    // (category key, the row's "No" text, empty text).
    std::function<void(const QString&, const QString&, const QString&)> Jump;
    std::function<void()> HideForm;

    QTreeWidget* List() const { return lvwList_; }
    QToolButton* JumpButton() const { return cmdJump_; }
    QToolButton* CloseButton() const { return cmdClose_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void jumpClicked();

    SearchResults hits_;
    QToolButton* cmdClose_ = nullptr;
    QToolButton* cmdJump_ = nullptr;
    QTreeWidget* lvwList_ = nullptr;
    QLabel* lblNote_ = nullptr;
};

} // namespace ob
