#pragma once
// obdatacheck.DataCheck: the data-check component's public class. The check
// wrapper of the XML component creates it, calls it through this interface and
// receives its events through IDataCheckEvents.

#include <QString>

#include "ComponentFactory.h"

class QObject;

namespace ob {

// The events of DataCheck, in their dispatch order. The holder implements the
// ones it handles; arguments by reference are answers.
class OB_INTERFACE IDataCheckEvents {
public:
    virtual ~IDataCheckEvents() = default;
    virtual void UpdateProgress(float) {}
    virtual void UpdateStatus(const QString&, const QString&) {}
    // cancel starts false; true stops the check.
    virtual void QuestionCancel(bool&) {}
    virtual void OutputLog(const QString&) {}
    virtual void Jump(const QString&, const QString&, const QString&, const QString&, const QString&) {}
    // The result window out of sight (hidden, minimised) and back from minimised.
    virtual void ListHide() {}
    virtual void ListShow() {}
    virtual void StartDataCheck() {}
    // The four codes start 0; the holder puts the user's choice into them.
    virtual void SelectStandard(qint32&, qint32&, qint32&, qint32&) {}
};

class OB_INTERFACE IDataCheck : public IComponent {
public:
    // The holder of the events; not owned, null for none.
    virtual void SetEvents(IDataCheckEvents* sink) = 0;

    virtual qint32 ShowCheckSetting(QObject* modelessOwner) = 0;
    // A check result is held.
    virtual bool DataChecked() const = 0;
    virtual void ResetDataCheck() = 0;
    // -1 when the result window is shown, 0 when not.
    virtual qint32 ShowCheckList(QObject* modelessOwner, const QString& palam1 = {}, const QString& palam2 = {},
                                 qint32 flags1 = 0, qint32 flags2 = 0) = 0;
    virtual void HideCheckList() = 0;
    virtual void Initialize() = 0;
    virtual qint32 ErrorLogsCount() const = 0;
    // Checks the deliverable in mediaDir for the categories of flags1 (0: 0x5F).
    virtual void Start(const QString& mediaDir, const QString& palam1 = {}, const QString& palam2 = {},
                       qint32 flags1 = 0, qint32 flags2 = 0) = 0;
    virtual bool Canceled() const = 0;
    virtual void SetCanceled(bool value) = 0;

    virtual qint32 StandardTypeIndexC() const = 0;
    virtual void SetStandardTypeIndexC(qint32 value) = 0;
    virtual qint32 StandardTypeIndexD() const = 0;
    virtual void SetStandardTypeIndexD(qint32 value) = 0;
    virtual qint32 StandardTypePhoto() const = 0;
    virtual void SetStandardTypePhoto(qint32 value) = 0;
    virtual qint32 StandardTypeDrawing() const = 0;
    virtual void SetStandardTypeDrawing(qint32 value) = 0;
    virtual qint32 StandardTypeDrawingS() const = 0;
    virtual void SetStandardTypeDrawingS(qint32 value) = 0;
    virtual qint32 StandardTypeDrawingF() const = 0;
    virtual void SetStandardTypeDrawingF(qint32 value) = 0;
    virtual qint32 StandardTypeSurvey() const = 0;
    virtual void SetStandardTypeSurvey(qint32 value) = 0;
    virtual qint32 StandardTypeBoring() const = 0;
    virtual void SetStandardTypeBoring(qint32 value) = 0;

    // The project folder the source-path comments of the next check may name
    // files in (the wrapper's own export); empty: the comments name no file.
    virtual void SetSourceFolder(const QString& folder) = 0;
    // The last Start ran every step to its end (not cancelled, not stopped).
    virtual bool CheckCompleted() const = 0;
};

} // namespace ob
