#pragma once
// Runs a piece of a test in a child process that the test waits for a
// bounded time: a step that would wait for ever (an open held by a FIFO)
// fails the test instead of hanging it. The child gives back what work
// returns; nothing when it did not end in time (it is killed) or died.

#include <QByteArray>

#include <functional>
#include <optional>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildEnd.h"

namespace ob::test {

// For a child the test talks to while it runs: true once fd has something
// to read, or its writer closed it, within waitMs.
inline bool ReadableWithin(int fd, int waitMs = 20000)
{
    for (int left = waitMs; left > 0; left -= 50) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0)
            return true;
    }
    return false;
}

// Waits up to waitMs for child to end: its wait status, or nothing when it
// had not ended by then (it is killed and reaped, so that nothing of it goes on).
inline std::optional<int> WaitForChild(pid_t child, int waitMs = 20000)
{
    int status = 0;
    for (int left = waitMs; left > 0; left -= 20) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return status;
        if (done < 0)
            return std::nullopt;
        ::usleep(20000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

inline std::optional<QByteArray> RunInBoundedChild(const std::function<QByteArray()>& work, int waitMs = 20000)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        const QByteArray out = work();
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                ob::test::EndChild(2);
            done += n;
        }
        ob::test::EndChild(0);
    }
    ::close(fds[1]);
    QByteArray out;
    bool ended = false;
    for (int left = waitMs; left > 0 && !ended;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        left -= 50;
        if (ready > 0) {
            char buffer[4096];
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n > 0)
                out.append(buffer, n);
            else
                ended = true; // the child closed its end
        }
    }
    ::close(fds[0]);
    int status = 0;
    if (!ended) {
        // Still running: killed, so that nothing of it goes on.
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return std::nullopt;
    }
    // The pipe closes as the child ends.
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

} // namespace ob::test
