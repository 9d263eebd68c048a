#pragma once
// Counts the opens of one name while it lives, by the kernel's own notice of
// each open (inotify), so that a test can tell that a file was never opened,
// or opened only so many times, without any hook in the code it watches.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace ob::test {

class OpenWatch {
public:
    explicit OpenWatch(const QString& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            // Closes are watched too: the kernel folds a notice into the one
            // before it when both are alike and unread, so two opens in a row
            // would count as one.
            watch_ = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return watch_ >= 0; }
    // The opens noticed since the last call (the notices are queued by the
    // kernel as each open happens, so none is still on its way).
    int opens()
    {
        int count = 0;
        alignas(struct inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return count;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++count;
                at += ssize_t(sizeof(struct inotify_event)) + ssize_t(event->len);
            }
        }
    }

private:
    int fd_ = -1;
    int watch_ = -1;
};

} // namespace ob::test
