/*
 * Finds, for a journal in a copied folder, the copy's counterpart of the super-journal that
 * journal names. CopysSuperJournal tries folders around the journal, reads each candidate's list
 * with ListedIn, derives from a listed name and the journal's own name which folder became which
 * (CopyBetween), and accepts the candidate only when Apply carries the original super-journal's
 * name to exactly that file. It works on name text and reads from disk; it keeps no state and
 * changes no file.
 */
#include "sql/CopiedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sql/GuardedVfs.h"
#include "sql/VfsNames.h"

namespace ob::sql::vfs {

namespace {

// The folder levels steps above folder; empty past the root.
std::string Above(std::string folder, std::size_t steps)
{
    // Expects an absolute folder: "/a/b" gives "/a" after one step and an empty string after two,
    // where the loop stops.
    for (; steps > 0 && !folder.empty(); --steps)
        folder.resize(folder.rfind('/'));
    return folder;
}

// Larger than any list the engine writes (a full name per attached
// database): no super-journal of its own.
constexpr off_t kMaxSuperJournal = 1 << 20;

} // namespace

std::vector<std::string> ListedIn(const std::string& super)
{
    std::vector<std::string> names;
    // O_NONBLOCK keeps the open from hanging on a FIFO, which the type check on the descriptor
    // then turns away.
    const int fd = ::open(super.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return names;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size > 0
        && st.st_size <= kMaxSuperJournal) {
        std::string bytes(std::size_t(st.st_size), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        bytes.resize(got);
        // A last name without its closing zero byte, as a short read leaves it, is dropped; empty
        // names are skipped.
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find('\0', at);
            if (end == std::string::npos)
                break;
            if (end > at)
                names.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
    }
    ::close(fd);
    return names;
}

std::optional<CopiedFrom> CopyBetween(const std::string& listed, const std::string& journal)
{
    if (!IsPlainFullName(listed) || BaseOf(listed) != BaseOf(journal))
        return std::nullopt;
    std::size_t a = listed.size();
    std::size_t b = journal.size();
    std::size_t sameFrom = a; // where the shared part last began, at a '/'
    // Compares from the end, but cuts only at a '/': "/p/run/a.db-journal" against
    // "/q/run/a.db-journal" shares "/run/a.db-journal", leaving from "/p" and to "/q".
    while (a > 0 && b > 0 && listed[a - 1] == journal[b - 1]) {
        --a;
        --b;
        if (listed[a] == '/')
            sameFrom = a;
    }
    const std::size_t shared = listed.size() - sameFrom;
    CopiedFrom copy{listed.substr(0, listed.size() - shared), journal.substr(0, journal.size() - shared)};
    if (copy.from == copy.to || copy.to.empty())
        return std::nullopt;
    return copy;
}

std::optional<std::string> Apply(const CopiedFrom& copy, const std::string& name)
{
    // The added '/' keeps "/p" from matching "/pq/x".
    if (!StartsWith(name, copy.from + '/'))
        return std::nullopt;
    return copy.to + name.substr(copy.from.size());
}

std::optional<std::pair<std::string, CopiedFrom>> CopysSuperJournal(const std::string& super, const std::string& journal,
                                                                   const std::function<bool(const std::string&)>& mayBeSuper)
{
    const std::string journalFolder = FolderOf(journal);
    const std::string superFolder = FolderOf(super);
    std::vector<std::string> places;
    for (std::size_t up = 0; up <= kNearLevels; ++up)
        if (const std::string folder = Above(journalFolder, up); !folder.empty())
            places.push_back(folder);
    std::string below;
    std::string from = superFolder;
    // Also tries below the journal: for a super-journal in "/p/run" and a journal in "/q", the
    // first step gives "/q/run".
    for (std::size_t down = 1; down <= kNearLevels && !from.empty(); ++down) {
        below = from.substr(from.rfind('/')) + below;
        from.resize(from.rfind('/'));
        places.push_back(journalFolder + below);
    }
    for (const std::string& place : places) {
        const std::string candidate = place + '/' + BaseOf(super);
        if (!mayBeSuper(candidate) || LookAt(candidate.c_str(), Names::One) != Standing::Regular)
            continue;
        for (const std::string& listed : ListedIn(candidate)) {
            const std::optional<CopiedFrom> copy = CopyBetween(listed, journal);
            // A matching list alone is not enough: the same move must also lead from super to this
            // candidate.
            if (copy && Apply(*copy, super) == candidate)
                return std::make_pair(candidate, *copy);
        }
    }
    return std::nullopt;
}

} // namespace ob::sql::vfs
