#pragma once
// What both import wizards' owner sides (the deliverable's and the photos')
// hold alike: the folders of the run, its log, the Cancel button the run may
// press and the window's events let through before it starts.

#include <QString>

#include <functional>

#include "WizardRunOwner.h"

namespace ob {

template <class Owner>
class ImportWizardOwner : public WizardRunOwner<Owner> {
public:
    // Set when a run starts: the project folder (the trimmed save folder or
    // the open project's) and the folder of the chosen source file.
    QString FolderSaveTo;
    QString MediaDir;
    // The run's log: the cancel line, or the findings of the run.
    QString CreateLog;

    // Pending window events, let through while the run starts.
    std::function<void()> LetEventsRun;

    void PressCancel() override { this->canceled_ = true; }
};

} // namespace ob
