#pragma once
// The property dialog of one list row, held by its list and reused: a frame
// "記入内容" explains the field that has the focus, the first activation after
// each opening focuses the first field, OK stays disabled while a required
// field is empty, and OK raises OKClick, whose handler may set cancel to keep
// the dialog open. OK and Cancel (close box, Escape) only hide it.

#include <QDialog>
#include <QHash>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ob {

class PropertyDialog : public QDialog {
    Q_OBJECT
public:
    PropertyDialog(QWidget* owner, const QString& caption, int helpContext);

    // Raised when OK passed the dialog's own checks.
    std::function<void(bool& cancel)> OKClick;

    // Shows the dialog modally over its owner; true when it closed with OK.
    bool ShowModal();

    QPushButton* OkButton() const { return cmdOK_; }
    QLabel* Description() const { return lblDescription_; }

protected:
    // The area above the description frame where the subclass lays out its fields.
    QVBoxLayout* Fields() const { return fields_; }
    // The explanation shown while field has the focus.
    void SetDescription(QWidget* field, const QString& text);
    void SetFirstField(QWidget* field) { first_ = field; }
    // Re-evaluates OK from Complete().
    void UpdateOK();
    // Whether every required field is filled.
    virtual bool Complete() const { return true; }
    // The dialog's own checks before OKClick; false keeps it open.
    virtual bool Validate() { return true; }
    // After OKClick let the dialog go (history entries and the like).
    virtual void Confirmed() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public:
    void accept() override;
    void reject() override;

private:
    QVBoxLayout* fields_ = nullptr;
    QLabel* lblDescription_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QWidget* first_ = nullptr;
    QHash<QObject*, QString> descriptions_;
    int helpContext_ = 0;
    bool confirmed_ = false;
};

} // namespace ob
