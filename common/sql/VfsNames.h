#pragma once
// The names the database file system judges, as text and as the folders
// they reach: what GuardedVfs and its look at a copied folder share.

#include <cstddef>
#include <string>

namespace ob::sql::vfs {

std::string FolderOf(const std::string& name);
std::string BaseOf(const std::string& name);
bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& name, const char* suffix);

// A full name without "." or ".." steps, as the engine gives the names it
// makes itself.
bool IsPlainFullName(const std::string& name);

// A run's folder and what it holds stand at most this many folders below
// the project: no folder further away is near, and "/" never is.
constexpr std::size_t kNearLevels = 2;

// Whether inner lies below outer by 1 to kNearLevels folders.
bool Below(const std::string& inner, const std::string& outer);

// The folder as reached, links followed: the real path of the deepest part
// that stands, and the parts below it that do not (no link among them).
// Empty when even that cannot be told.
std::string RealFolder(const std::string& folder);

} // namespace ob::sql::vfs
