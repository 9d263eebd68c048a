/*
 * Runs file copies on worker threads and hands their results back by ticket. submit and submitInto
 * fill a Job, queue() appends it to jobs_ and puts its ticket in queue_, and work() takes it from
 * there, copies with mutex_ released and stores the result for wait(). The counters, flags and
 * both queues are touched only under mutex_; jobReady_ wakes workers, jobDone_ wakes a blocked
 * caller. awaited_ holds a single job, so one thread at a time may block in wait or settle.
 */
#include "mdlParallelCopy.h"

#include <algorithm>
#include <cerrno>

#include "staging/RunFolderHandle.h"

namespace ob {

ParallelCopier::ParallelCopier(int workers)
{
    const int n = std::max(1, workers);
    threads_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        threads_.emplace_back([this] { work(); });
}

ParallelCopier::~ParallelCopier()
{
    cancel();
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker about to sleep cannot miss it; cancel() has emptied the
        // queue, so woken workers leave at once.
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

int ParallelCopier::DefaultWorkers()
{
    // Copying is bound by the file system more than by the processors; a few
    // workers overlap its waits, more only contend for the folder's lock
    // (6 copied 6,000 small files a fifth faster than 4 on 8 cores, 8 no
    // faster than 6).
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, which gives 1 worker; 16 cores
    // give 6.
    return static_cast<int>(std::clamp(cores, 1u, 6u));
}

namespace {

// Copies queued in a batch before the workers are woken.
constexpr std::size_t kBatchWake = 32;

} // namespace

ParallelCopier::Batch::Batch(ParallelCopier& copier) : copier_(copier)
{
    std::lock_guard lock(copier_.mutex_);
    ++copier_.batches_;
}

ParallelCopier::Batch::~Batch()
{
    std::lock_guard lock(copier_.mutex_);
    --copier_.batches_;
    copier_.announce();
}

void ParallelCopier::announce()
{
    if (unannounced_ == 0)
        return;
    unannounced_ = 0;
    jobReady_.notify_all();
}

std::uint64_t ParallelCopier::submit(const QString& source, const QString& target, bool overwrite)
{
    auto job = std::make_unique<Job>();
    job->source = source;
    job->target = target;
    job->overwrite = overwrite;
    return queue(std::move(job));
}

std::uint64_t ParallelCopier::submitInto(const QString& source, std::shared_ptr<const import::FolderHandle> folder,
                                         const QString& name, std::optional<unsigned> permissions)
{
    auto job = std::make_unique<Job>();
    job->source = source;
    job->target = name;
    job->into = true;
    job->folder = std::move(folder);
    job->permissions = permissions;
    return queue(std::move(job));
}

std::uint64_t ParallelCopier::queue(std::unique_ptr<Job> job)
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        // Tickets run on without gaps: with base_ 5 and three jobs held, the new one is 8 and
        // stands at jobs_[3].
        ticket = base_ + jobs_.size();
        jobs_.push_back(std::move(job));
        queue_.push_back(ticket);
        if (batches_ > 0) {
            // Of 70 copies in one batch, the 32nd and 64th wake the workers; the last 6 wait for
            // the batch's end or a call of done, settle or wait.
            if (++unannounced_ >= kBatchWake)
                announce();
            return ticket;
        }
    }
    jobReady_.notify_one();
    return ticket;
}

bool ParallelCopier::done(std::uint64_t ticket)
{
    std::lock_guard lock(mutex_);
    announce();
    // A ticket already forgotten, or never given out, counts as done.
    return ticket < base_ || ticket >= base_ + jobs_.size() || jobs_[ticket - base_]->done;
}

void ParallelCopier::settle(std::uint64_t ticket)
{
    std::unique_lock lock(mutex_);
    announce();
    if (ticket < base_ || ticket >= base_ + jobs_.size())
        return;
    Job* job = jobs_[ticket - base_].get();
    awaited_ = job;
    jobDone_.wait(lock, [job] { return job->done; });
    awaited_ = nullptr;
}

CopyResult ParallelCopier::wait(std::uint64_t ticket)
{
    std::unique_lock lock(mutex_);
    announce();
    if (ticket < base_ || ticket >= base_ + jobs_.size())
        return {};
    Job* job = jobs_[ticket - base_].get();
    awaited_ = job;
    jobDone_.wait(lock, [job] { return job->done; });
    awaited_ = nullptr;
    // Copied out first, since the loop below may free the job.
    const CopyResult result = job->result;
    // Finished jobs at the front are not needed any more.
    while (!jobs_.empty() && jobs_.front()->done && base_ <= ticket) {
        // Stops at the first unfinished job, whose worker still writes to it; a later wait drops
        // it.
        jobs_.pop_front();
        ++base_;
    }
    return result;
}

void ParallelCopier::cancel()
{
    std::unique_lock lock(mutex_);
    for (std::uint64_t ticket : queue_) {
        Job* job = jobs_[ticket - base_].get();
        // A dropped copy reads as failed with errnum 0, which tells it from a copy that met an
        // error.
        job->result = CopyResult{};
        job->done = true;
    }
    queue_.clear();
    cancelling_ = true;
    jobDone_.wait(lock, [this] { return running_ == 0; });
    cancelling_ = false;
    jobDone_.notify_all();
}

void ParallelCopier::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        jobReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping
        // The pointer outlives the unlock: jobs_ owns each Job by pointer, and only finished ones
        // are removed.
        Job* job = jobs_[queue_.front() - base_].get();
        queue_.pop_front();
        ++running_;
        lock.unlock();
        CopyResult result;
        if (!job->into)
            result = CopyFileSafely(job->source, job->target, job->overwrite);
        else if (job->folder)
            result = CopyFileInto(job->source, *job->folder, job->target, job->permissions);
        else
            result.errnum = ENOTDIR; // no folder to copy into
        lock.lock();
        job->result = result;
        job->done = true;
        --running_;
        if (job == awaited_ || (cancelling_ && running_ == 0))
            jobDone_.notify_all();
    }
}

} // namespace ob
