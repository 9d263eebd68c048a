#pragma once
// obxmltools.XMLCheck: the check wrapper the main program holds. It exports
// the project's management files into a work folder, has the data-check
// component check them, relays its events and reports the end.

#include <QString>

#include "ComponentFactory.h"

class QObject;

namespace ob {

// The events of XMLCheck, in their order. cancel and the codes are answers.
class OB_INTERFACE IXMLCheckEvents {
public:
    virtual ~IXMLCheckEvents() = default;
    virtual void UpdateProgress(float, bool&) {}
    virtual void UpdateStatus(const QString&, const QString&, bool&) {}
    virtual void Finish() {}
    virtual void Jump(const QString&, const QString&, const QString&, const QString&, const QString&) {}
    // The result list out of sight (hidden, minimised) and back from minimised.
    virtual void ListHide() {}
    virtual void ListShow() {}
    virtual void StartDataCheck() {}
    virtual void SelectStandard(qint32&, qint32&, qint32&, qint32&) {}
    // Declared for the design-services codes; never raised.
    virtual void SelectStandardDesign(qint32&, qint32&, qint32&, qint32&, qint32&) {}
};

class OB_INTERFACE IXMLCheck : public IComponent {
public:
    // The holder of the events; not owned, null for none.
    virtual void SetEvents(IXMLCheckEvents* sink) = 0;

    virtual qint32 ShowCheckSetting(QObject* modelessOwner) = 0;
    virtual bool DataChecked() const = 0;
    virtual void ResetDataCheck() = 0;
    // -1 when the result list is shown, 0 when not.
    virtual qint32 ShowCheckList(QObject* modelessOwner, const QString& palam1 = {}, const QString& palam2 = {},
                                 qint32 flags1 = 0, qint32 flags2 = 0) = 0;
    virtual void HideCheckList() = 0;
    virtual qint32 ErrorLogsCount() const = 0;
    // Checks the project whose index.dt is fileName; returns when done.
    virtual void Start(const QString& fileName, const QString& palam1 = {}, const QString& palam2 = {},
                       qint32 flags1 = 0, qint32 flags2 = 0) = 0;
    // Both the export and the check of the last Start ran to their end: only
    // then does an empty result mean the project has no problem.
    virtual bool CheckRanToEnd() const = 0;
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
};

} // namespace ob
