#pragma once
// A folder copied (cp -a) while a commit over several of its databases lay
// dead: its journals name the super-journal at the place it was copied
// from, and that super-journal lists the journals there. The copy's own
// super-journal of that name, which lists the journal at that place under
// the same relative name, stands for it, and so do the journals it lists.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ob::sql::vfs {

// A copy of a folder, found from a journal of the copy that names the
// super-journal at the place the copy was made from: names below from
// stand below to in the copy.
struct CopiedFrom {
    std::string from;
    std::string to;
};

// The journal names the super-journal at super lists, each ended by a zero
// byte; none when it is no regular file of one name or larger than any list
// the engine writes (a name per attached database).
std::vector<std::string> ListedIn(const std::string& super);

// The copy that makes listed the name of journal: the same name below two
// folders, listed's the original and journal's the copy.
std::optional<CopiedFrom> CopyBetween(const std::string& listed, const std::string& journal);

// name at the copy's place, when it stands below the place copied from.
std::optional<std::string> Apply(const CopiedFrom& copy, const std::string& name);

// The copy's super-journal for super, a super-journal name at the place the
// copy of journal was made from, and that copy: a file of that name near
// journal (where a commit's super-journal stands next to its journals is
// the same in the copy) that mayBeSuper lets through and that lists the
// journal at that place.
std::optional<std::pair<std::string, CopiedFrom>> CopysSuperJournal(const std::string& super, const std::string& journal,
                                                                   const std::function<bool(const std::string&)>& mayBeSuper);

} // namespace ob::sql::vfs
