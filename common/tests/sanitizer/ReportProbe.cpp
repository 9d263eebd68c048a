// A program of the sanitizer build's own check (SanitizerReportsTest.cmake):
// a parent that forks one child and, as a test that never reads its child's
// status does, ends well whatever the child did. It prints the child's exit
// code. argv[1] says what the child does:
//   overread   reads past the end of a heap block (AddressSanitizer's report)
//   undefined  overflows a signed integer (UndefinedBehaviorSanitizer's)
//   leak       leaks a block and ends through EndChild (LeakSanitizer's)
//   clean      frees what it takes and ends through EndChild (no report)
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include "ChildEnd.h"

namespace {

volatile int g_sink = 0;
volatile std::size_t g_size = 16;
void* volatile g_escape = nullptr;

int child(const char* what)
{
    if (std::strcmp(what, "overread") == 0) {
        // A size the compiler cannot see, so that AddressSanitizer, not
        // UBSan's object-size check, finds the read.
        const std::size_t size = g_size;
        char* block = static_cast<char*>(std::malloc(size));
        std::memset(block, 1, size);
        g_sink = static_cast<volatile char*>(block)[size];
        std::free(block);
        return 0;
    }
    if (std::strcmp(what, "undefined") == 0) {
        volatile int big = 0x7fffffff;
        g_sink = big + 1;
        return 0;
    }
    if (std::strcmp(what, "leak") == 0) {
        g_escape = std::malloc(64);
        g_escape = nullptr; // nothing points at the block any more
        ob::test::EndChild(0);
    }
    g_escape = std::malloc(64);
    std::free(g_escape);
    g_escape = nullptr;
    ob::test::EndChild(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const pid_t pid = ::fork();
    if (pid < 0)
        return 2;
    if (pid == 0)
        ::_exit(child(argv[1]));
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return 2;
    std::printf("child exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
