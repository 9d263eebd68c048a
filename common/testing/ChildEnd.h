#pragma once
// Ends a forked child of a test with _exit, as a test's children end (the
// parent's exit handlers and buffers are not the child's to run). In the
// sanitizer build LeakSanitizer looks first, as it does at a process's
// normal end, which _exit skips: a leak of the child is reported (to the
// build's report folder, which fails the pass) and the child ends with
// kLeakedInChild, which fails a test that reads its status.

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ob::test {

// The exit code of a child that leaked (LeakSanitizer's own).
inline constexpr int kLeakedInChild = 23;

[[noreturn]] inline void EndChild(int code)
{
#if defined(__SANITIZE_ADDRESS__)
    if (__lsan_do_recoverable_leak_check() != 0)
        code = kLeakedInChild;
#endif
    ::_exit(code);
}

} // namespace ob::test
