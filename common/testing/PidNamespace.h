#pragma once
// Runs a piece of a test in a process of a pid namespace of its own: it sees
// none of the test's processes, as a process of another computer on a
// shared disk sees none of this one's. Waited for a bounded time.

#include <QByteArray>

#include <functional>
#include <optional>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BoundedChild.h"
#include "ChildEnd.h"

namespace ob::test {

// True where a pid namespace can be made (root, or a user namespace).
inline bool PidNamespacesWork()
{
    return RunInBoundedChild([]() -> QByteArray { return ::unshare(CLONE_NEWPID) == 0 ? "yes" : "no"; })
        == std::optional<QByteArray>("yes");
}

// work's exit status, run in a new pid namespace; nothing when none could
// be made or work did not end in time.
inline std::optional<int> RunInOwnPidNamespace(const std::function<int()>& work, int waitMs = 20000)
{
    const std::optional<QByteArray> said = RunInBoundedChild(
        [&]() -> QByteArray {
            if (::unshare(CLONE_NEWPID) != 0)
                return "no namespace";
            const pid_t child = ::fork();
            if (child == 0)
                ob::test::EndChild(work());
            int status = 0;
            if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
                return "died";
            return QByteArray::number(WEXITSTATUS(status));
        },
        waitMs);
    if (!said || *said == "no namespace" || *said == "died")
        return std::nullopt;
    return said->toInt();
}

} // namespace ob::test
