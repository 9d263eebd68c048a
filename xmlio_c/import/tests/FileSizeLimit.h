#pragma once
// Files this process writes stop at a size while the object lives, as on a
// full disc: a copy of a larger document fails, whoever runs the tests (the
// owner's rights do not stop root from reading or writing a file). The
// signal the limit raises is ignored meanwhile, so the write fails instead.

#include <csignal>

#include <sys/resource.h>

namespace ob::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = old_;
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

} // namespace ob::test
