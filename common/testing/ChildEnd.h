#pragma once
// Ends a forked child of a test with _exit, as a test's children end (the
// parent's exit handlers and buffers are not the child's to run). In the
// sanitizer build LeakSanitizer looks first, as it does at a process's
// normal end, which _exit skips: a leak of the child is reported (to the
// build's report folder, which fails the pass) and the child ends with
// kLeakedInChild, which fails a test that reads its status.
//
// A child forked from a process with other threads (a window test: Qt's
// painter and font threads) inherits their memory but not the threads, so
// LeakSanitizer cannot suspend or scan them and takes what only they held for
// leaked (fontconfig's and GLib's caches). Its check is then no answer either
// way, and such a child ends without it; a test forked from one thread keeps
// the check.

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dirent.h>
#include <pthread.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace ob::test {

// The exit code of a child that leaked (LeakSanitizer's own).
inline constexpr int kLeakedInChild = 23;

#if defined(__SANITIZE_ADDRESS__)
namespace child_end {
// The most threads the process, or any process it was forked from, had at a
// fork: counted in the parent just before it and inherited by the child, so
// a grandchild of a window test (forked into a pid namespace, say) knows too.
inline int threadsAtFork = 1;

inline int CountThreads()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return -1; // unknown: taken as more than one
    int n = 0;
    while (const dirent* e = ::readdir(tasks))
        if (e->d_name[0] != '.')
            ++n;
    ::closedir(tasks);
    return n;
}

inline const bool watchingForks = [] {
    ::pthread_atfork(
        [] {
            const int now = CountThreads();
            if (now < 0 || now > threadsAtFork)
                threadsAtFork = now < 0 ? 2 : now;
        },
        nullptr, nullptr);
    return true;
}();
} // namespace child_end
#endif

[[noreturn]] inline void EndChild(int code)
{
#if defined(__SANITIZE_ADDRESS__)
    if (child_end::threadsAtFork == 1 && __lsan_do_recoverable_leak_check() != 0)
        code = kLeakedInChild;
#endif
    ::_exit(code);
}

} // namespace ob::test
