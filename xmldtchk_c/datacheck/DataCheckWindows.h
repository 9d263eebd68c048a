#pragma once
// The two windows of the data-check component, the settings dialog and the
// result report, behind one interface: the component's entry installs the
// window implementation in a window process; without one (or before those
// windows exist) nothing shows and the result list answers that it did not.

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace ob {

class CCheckXML;

class IDataCheckWindows {
public:
    virtual ~IDataCheckWindows() = default;

    struct Codes {
        int indexC = 1, photo = 2, drawingS = 2, drawingF = 2;
    };
    using SelectStandard = std::function<void(qint32&, qint32&, qint32&, qint32&)>;
    // What the result window raises, relayed by DataCheck to its holder.
    struct ResultEvents {
        std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&)> jump;
        std::function<void()> listHide;
        std::function<void()> listShow;
        std::function<void()> startDataCheck;
    };
    virtual void SetResultEvents(ResultEvents) {}
    // The modal settings dialog; selectStandard relays its edition button.
    virtual void ShowCheckSetting(QObject*, const Codes&, const SelectStandard&) {}
    // The owner is a window the result list can be shown over.
    virtual bool IsForm(QObject* owner) const { return owner != nullptr; }
    // Shows the result window of driver modeless over owner, made on first
    // use and brought forward (and restored) after; false when it cannot show.
    virtual bool ShowResult(QObject*, const CCheckXML&) { return false; }
    virtual void HideResult() {}
    // Hides and drops the result window and the settings dialog.
    virtual void CloseAll() {}
};

// Each DataCheck has windows of its own, made by the installed factory (the
// headless default shows nothing).
using DataCheckWindowsFactory = std::function<std::unique_ptr<IDataCheckWindows>()>;
void SetDataCheckWindowsFactory(DataCheckWindowsFactory factory);
std::unique_ptr<IDataCheckWindows> MakeDataCheckWindows();

} // namespace ob
