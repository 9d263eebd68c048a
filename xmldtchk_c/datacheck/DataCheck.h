#pragma once
// obdatacheck.DataCheck: runs a check over a deliverable folder with the
// guideline settings of the conforming categories applied in memory, keeps the
// driver of the last check as its result, opens the settings and result
// windows and relays their events; it is the owner of its check runs.

#include <memory>

#include "CCheckXML.h"
#include "check/CheckSettingsStore.h"
#include "DataCheckWindows.h"
#include "check/ICheckOwner.h"
#include "check/files/ImageHeaderReader.h"
#include "IDataCheck.h"

namespace ob {

class DataCheck : public IDataCheck, public ICheckOwner {
public:
    DataCheck();
    ~DataCheck() override;

    void SetEvents(IDataCheckEvents* sink) override { events_ = sink; }

    qint32 ShowCheckSetting(QObject* modelessOwner) override;
    bool DataChecked() const override { return driver_ != nullptr; }
    void ResetDataCheck() override { driver_.reset(); }
    qint32 ShowCheckList(QObject* modelessOwner, const QString& palam1 = {}, const QString& palam2 = {},
                         qint32 flags1 = 0, qint32 flags2 = 0) override;
    void HideCheckList() override;
    void Initialize() override;
    qint32 ErrorLogsCount() const override;
    void Start(const QString& mediaDir, const QString& palam1 = {}, const QString& palam2 = {}, qint32 flags1 = 0,
               qint32 flags2 = 0) override;
    bool Canceled() const override { return canceled_; }
    void SetCanceled(bool value) override { canceled_ = value; }

    qint32 StandardTypeIndexC() const override { return codes_[0]; }
    void SetStandardTypeIndexC(qint32 v) override { codes_[0] = v; }
    qint32 StandardTypeIndexD() const override { return codes_[1]; }
    void SetStandardTypeIndexD(qint32 v) override { codes_[1] = v; }
    qint32 StandardTypePhoto() const override { return codes_[2]; }
    void SetStandardTypePhoto(qint32 v) override { codes_[2] = v; }
    qint32 StandardTypeDrawing() const override { return codes_[3]; }
    void SetStandardTypeDrawing(qint32 v) override { codes_[3] = v; }
    qint32 StandardTypeDrawingS() const override { return codes_[4]; }
    void SetStandardTypeDrawingS(qint32 v) override { codes_[4] = v; }
    qint32 StandardTypeDrawingF() const override { return codes_[5]; }
    void SetStandardTypeDrawingF(qint32 v) override { codes_[5] = v; }
    qint32 StandardTypeSurvey() const override { return codes_[6]; }
    void SetStandardTypeSurvey(qint32 v) override { codes_[6] = v; }
    qint32 StandardTypeBoring() const override { return codes_[7]; }
    void SetStandardTypeBoring(qint32 v) override { codes_[7] = v; }

    void SetSourceFolder(const QString& folder) override { sourceFolder_ = folder; }
    bool CheckCompleted() const override { return completed_; }

    // ICheckOwner
    void UpdateProgress(float percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    // The header reader; its last picture is dropped by Initialize.
    IImageProbe* ldLoad() override;
    bool pblnUserCancel() const { return canceled_; }
    void SetpblnUserCancel(bool value) { canceled_ = value; }

    // The driver of the last check (null without one).
    const CCheckXML* Driver() const { return driver_.get(); }
    // The guideline settings the last check ran with.
    const CheckSwitchOverlay& SwitchOverlay() const { return overlay_; }

    // CheckTargetFlags → the driver's switches (0 taken as 0x5F; photos never,
    // bits above 7 ignored).
    static void ApplyTargetFlags(CCheckXML& driver, qint32 flags1);
    // The code that chooses a category's rule settings.
    int CodeOf(SwitchCategory category) const;

protected:
    // ICheckOwner's question: the host's answer, through the events.
    bool askCancel() override;

private:
    IDataCheckEvents* events_ = nullptr;
    std::unique_ptr<IDataCheckWindows> windows_;
    std::unique_ptr<CCheckXML> driver_;
    CheckSwitchOverlay overlay_;
    QString sourceFolder_;
    ImageHeaderReader imageProbe_;
    bool canceled_ = false;
    bool completed_ = false;
    qint32 codes_[8] = {1, 0, 2, 0, 2, 2, 0, 0};
};

} // namespace ob
