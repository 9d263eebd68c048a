#pragma once
// The owner side every wizard's run reports to, whatever its interface:
// progress and status through the wizard's progress view, the flag that
// キャンセル and the close box raise, and the question that takes it.

#include <QString>

#include "WizardProgressView.h"

namespace ob {

// True when canceled was raised and the user answered はい to question; the
// flag is lowered either way, so that the run asks again only after the next
// press.
bool ConfirmCancelRequest(bool& canceled, const QString& question, const QString& caption);

template <class Owner>
class WizardRunOwner : public Owner, public WizardProgressView {
public:
    void UpdateProgress(float percentage) override { ShowPercentage(percentage); }
    void UpdateStatus(const QString& status1, const QString& status2) override { ShowStatusLines(status1, status2); }
    bool Canceled() const override { return canceled_; }
    void SetCanceled(bool value) override { canceled_ = value; }

protected:
    bool confirmCancel(const QString& question, const QString& caption)
    {
        return ConfirmCancelRequest(canceled_, question, caption);
    }

    bool canceled_ = false;
};

} // namespace ob
