#pragma once
// obxmltools.XMLCheck: exports the project in data-check mode into a private
// work folder and has obdatacheck.DataCheck check it.

#include <memory>

#include "IDataCheck.h"
#include "IExportOwner.h"
#include "IXMLCheck.h"

namespace ob {

class XMLCheck : public IXMLCheck, public IExportOwner {
public:
    XMLCheck() = default;
    ~XMLCheck() override;

    void SetEvents(IXMLCheckEvents* sink) override { events_ = sink; }
    qint32 ShowCheckSetting(QObject* modelessOwner) override;
    bool DataChecked() const override { return dataCheck_ && dataCheck_->DataChecked(); }
    void ResetDataCheck() override;
    qint32 ShowCheckList(QObject* modelessOwner, const QString& palam1 = {}, const QString& palam2 = {},
                         qint32 flags1 = 0, qint32 flags2 = 0) override;
    void HideCheckList() override;
    qint32 ErrorLogsCount() const override { return dataCheck_ ? dataCheck_->ErrorLogsCount() : 0; }
    void Start(const QString& fileName, const QString& palam1 = {}, const QString& palam2 = {}, qint32 flags1 = 0,
               qint32 flags2 = 0) override;
    bool CheckRanToEnd() const override { return ranToEnd_; }

    // IExportOwner, also the wrapper's own members of these names.
    void UpdateProgress(float percentage) override;
    void UpdateStatus(const QString& status1, const QString& status2) override;
    bool QuestionCancel() override;
    bool UserDivide() const override { return false; }
    qint64 DiskSize() const override { return 2147483647; }
    qint32 SectorSize() const override { return 4096; }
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

    // The folder the last Start worked in (gone after it).
    QString LastWorkFolder() const { return lastWorkFolder_; }

private:
    bool createDataCheck();
    void appendMessage(const QString& text);
    void copyCodes();

    // Receives the DataCheck object's events.
    class Relay;
    friend class Relay;

    IXMLCheckEvents* events_ = nullptr;
    std::shared_ptr<IDataCheck> dataCheck_;
    std::unique_ptr<IDataCheckEvents> relay_;
    QString message_;
    QString lastWorkFolder_;
    bool canceled_ = false;
    bool ranToEnd_ = false;
    bool userCancelled_ = false;
    qint32 codes_[8] = {1, 0, 2, 0, 2, 2, 0, 0};
};

} // namespace ob
