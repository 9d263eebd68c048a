/*
 * Splits and compares path names as text; only RealFolder asks the disk. The root is written as
 * the empty string, so a part beginning with '/' can be appended directly. Below follows no links,
 * so its answer holds for real folders only when both names were resolved first.
 */
#include "sql/VfsNames.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace ob::sql::vfs {

std::string FolderOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool IsPlainFullName(const std::string& name)
{
    if (name.empty() || name.front() != '/')
        return false;
    for (const char* step : {"//", "/./", "/../"})
        if (name.find(step) != std::string::npos)
            return false;
    return !name.ends_with("/.") && !name.ends_with("/..");
}

bool Below(const std::string& inner, const std::string& outer)
{
    if (outer.empty() || !StartsWith(inner, outer + '/'))
        return false;
    // With outer "/p", "/p/a/b" counts 2 and passes, "/p/a/b/c" counts 3 and fails.
    const std::size_t steps = std::count(inner.begin() + std::ptrdiff_t(outer.size()), inner.end(), '/');
    return steps <= kNearLevels;
}

std::string RealFolder(const std::string& folder)
{
    std::string standing = folder;
    std::string rest;
    while (!standing.empty()) {
        char real[PATH_MAX];
        if (::realpath(standing.c_str(), real))
            return (std::strcmp(real, "/") == 0 ? std::string() : std::string(real)) + rest;
        // A link that leads nowhere is no folder to judge.
        struct stat st {};
        // errno must be read before lstat, which may overwrite it.
        if (errno != ENOENT || ::lstat(standing.c_str(), &st) == 0)
            return {};
        const std::size_t slash = standing.rfind('/');
        if (slash == std::string::npos)
            return {};
        // If only "/t" stands, "/t/a/b" moves "/b", then "/a", into rest, giving the real path of
        // "/t" plus "/a/b".
        rest = standing.substr(slash) + rest;
        standing.resize(slash);
    }
    return rest;
}

bool EndsWith(const std::string& name, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

std::string BaseOf(const std::string& name)
{
    // Without a slash, npos + 1 wraps to 0 and the whole name returns.
    return name.substr(name.rfind('/') + 1);
}

} // namespace ob::sql::vfs
