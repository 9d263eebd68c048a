#pragma once
// A FIFO where a file is expected, and the guard that keeps a run which
// opens it for reading from holding the tests for good: when the run has not
// ended within a bound, the guard opens the FIFO for writing, which ends the
// wait, and the run then fails its expectations.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ob::test {

inline bool MakeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

class FifoRelease {
public:
    explicit FifoRelease(const QString& fifo)
        : fifo_(QFile::encodeName(fifo)), thread_([this] {
              std::unique_lock lock(mutex_);
              if (cv_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; }))
                  return;
              stuck_ = true;
              const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~FifoRelease() { Finished(); }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

    // Ends the guard; false when the run had to be released.
    bool Finished()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return !stuck_;
    }

private:
    QByteArray fifo_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    bool stuck_ = false;
    std::thread thread_;
};

} // namespace ob::test
