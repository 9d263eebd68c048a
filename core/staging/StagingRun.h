#pragma once
// One run that works in a staging folder of its own: its id and its folder
// in a save folder. The driver that holds it takes the claim on that folder
// (Claimed) for as long as a run goes, not for as long as it holds this:
// a driver object may outlive its run.

#include <QString>

namespace ob {

class StagingRun {
public:
    StagingRun(); // a fresh id (NewRunId)
    StagingRun(const StagingRun&) = delete;
    StagingRun& operator=(const StagingRun&) = delete;

    const QString& Id() const { return id_; }
    // The hidden folder in saveFolder where the run builds what it moves
    // into saveFolder.
    QString FolderIn(const QString& saveFolder) const;

    // While a claim lives, the run's folders belong to a run of this process
    // that is still going: it holds their locks (RunLock), and
    // ClearStaleStagingFolders passes over them. Once it is gone, the locks
    // are let go and a folder the run kept is a leftover like a dead
    // process's, finished by the next run or the project's opening.
    class Claim {
    public:
        explicit Claim(QString runId);
        Claim(Claim&& other) noexcept;
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        Claim& operator=(Claim&&) = delete;

    private:
        QString runId_;
    };
    [[nodiscard]] Claim Claimed() const { return Claim(id_); }

private:
    QString id_;
};

} // namespace ob
