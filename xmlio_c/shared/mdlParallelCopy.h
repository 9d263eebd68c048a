#pragma once
// Copies of the copy phase run on a few worker threads, while the run's own
// thread keeps its order: it queues the copies ahead and takes their results
// one by one, in the order they were queued, for progress, cancel and findings.

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "mdlFileCopy.h"

namespace ob {

class ParallelCopier {
public:
    // workers < 1 counts as 1.
    explicit ParallelCopier(int workers);
    // Waits for the copies still running; queued ones that no worker took are
    // dropped (their targets were never created).
    ~ParallelCopier();
    ParallelCopier(const ParallelCopier&) = delete;
    ParallelCopier& operator=(const ParallelCopier&) = delete;

    // Queues CopyFileSafely(source, target, overwrite); returns its ticket.
    std::uint64_t submit(const QString& source, const QString& target, bool overwrite = true);
    // Queues CopyFileInto(source, *folder, name, permissions): a copy into a
    // folder a run holds, made new there and never over what stands under
    // its name, which the job keeps open until it is done.
    std::uint64_t submitInto(const QString& source, std::shared_ptr<const import::FolderHandle> folder, const QString& name,
                             std::optional<unsigned> permissions = std::nullopt);
    // The result of a queued copy, once it is done. Results are taken in the
    // order of the tickets: taking one forgets those before it.
    CopyResult wait(std::uint64_t ticket);
    // Whether a queued copy is done, without waiting.
    bool done(std::uint64_t ticket);
    // Waits until a queued copy is done, without taking its result. Waiting
    // once for a copy well ahead, then taking the results before it, costs
    // one wake-up of the caller instead of one per copy.
    void settle(std::uint64_t ticket);
    // Drops the copies no worker has taken yet and waits for the running ones.
    void cancel();

    // A sensible number of workers for copies onto a fixed disk.
    static int DefaultWorkers();

    // While a Batch lives, queued copies wake the workers a few dozen at a
    // time instead of one wake per copy, which cost the queueing thread a
    // system call per small file; they all start at the latest when it ends
    // or when a result is waited for.
    class Batch {
    public:
        explicit Batch(ParallelCopier& copier);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ParallelCopier& copier_;
    };

private:
    struct Job {
        QString source;
        QString target; // or, with into, the name in folder
        bool overwrite = true; // by path: whether what stands at target is replaced
        bool into = false; // a copy into folder, which never replaces
        std::shared_ptr<const import::FolderHandle> folder;
        std::optional<unsigned> permissions;
        CopyResult result;
        bool done = false;
    };
    std::uint64_t queue(std::unique_ptr<Job> job);
    void work();
    // Wakes the workers for the copies queued unannounced; mutex_ held.
    void announce();

    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable jobDone_;
    std::deque<std::uint64_t> queue_;                 // tickets not taken yet
    std::deque<std::unique_ptr<Job>> jobs_;           // by ticket - base_
    std::uint64_t base_ = 0;                          // ticket of jobs_[0]
    // The job the caller is blocked on: a finished copy wakes the caller only
    // when it is that one (or cancel() waits for the last running one).
    const Job* awaited_ = nullptr;
    bool cancelling_ = false;
    int running_ = 0;
    bool stopping_ = false;
    int batches_ = 0;               // Batch objects alive
    std::size_t unannounced_ = 0;   // copies queued in a batch without a wake
    std::vector<std::thread> threads_;
};

} // namespace ob
