#include "sql/GuardedVfs.h"

#include "sql/CopiedFolder.h"
#include "sql/VfsNames.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace ob::sql {

namespace {

using namespace vfs;

sqlite3_vfs* g_unix = nullptr;
void (*g_commitHook)() = nullptr;
void (*g_writeHook)() = nullptr;

// The databases open through the file system, by the full name the engine
// gives them: how many times each is open, and the folder it stands in as
// reached, links followed.
struct OpenDatabase {
    int count = 0;
    std::string realFolder;
};
std::mutex g_mutex;
std::map<std::string, OpenDatabase> g_databases;

thread_local std::optional<VfsRefusal> t_refusal;
// The journal or super-journal the engine opened last on this thread. Every
// name the engine makes itself is a database's own (its neighbours, its
// super-journal); a name of any other place can only have been read from a
// journal (its super-journal) or a super-journal (the journals it lists),
// which the engine opened just before it asks for the name.
thread_local std::string t_lastNamer;

bool IsOpenDatabase(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_databases.count(name) != 0;
}

// Whether folder is the folder of a database open through the file system,
// or a folder a level or two below or above it: a run's folder inside a project, whose
// database a commit attached to the project's, holds the super-journal of
// that commit, which the project's journal names.
bool Near(const std::string& folder, const std::string& open)
{
    return !open.empty() && (folder == open || Below(folder, open) || Below(open, folder));
}

// Judged on the folders the names reach: a link inside a project leads
// anywhere.
bool NearAnOpenDatabase(const std::string& folder)
{
    const std::string real = RealFolder(folder);
    if (real.empty())
        return false;
    const std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [name, open] : g_databases)
        if (Near(real, open.realFolder))
            return true;
    return false;
}

// Whether the name's text alone puts folder near a database open: what is
// near by its text but not by the folder it reaches passes through a link.
bool NearAnOpenDatabaseByText(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [name, open] : g_databases)
        if (Near(folder, FolderOf(name)))
            return true;
    return false;
}

bool IsUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

enum class Role { Journal, Wal, Shm, SuperJournal, ListedJournal, None };

Role RoleOf(const std::string& name)
{
    const struct {
        const char* suffix;
        Role role;
    } own[] = {{"-journal", Role::Journal}, {"-wal", Role::Wal}, {"-shm", Role::Shm}};
    for (const auto& o : own)
        if (EndsWith(name, o.suffix) && IsOpenDatabase(name.substr(0, name.size() - std::strlen(o.suffix))))
            return o.role;
    // A name read from a journal: the super-journal of a commit, or a
    // journal it lists. The database either is named after may be gone from
    // beside it (a run renames its database into the project once its
    // commit is through), so only the place and the engine's naming tell.
    if (!IsPlainFullName(name) || !NearAnOpenDatabase(FolderOf(name)))
        return Role::None;
    if (IsSuperJournalName(BaseOf(name)))
        return Role::SuperJournal;
    return EndsWith(name, "-journal") ? Role::ListedJournal : Role::None;
}

// ---- a copy's own names ----------------------------------------------------

// The copies found in this process, each from a journal of its own: the
// same folder may have been copied to more than one place.
std::vector<CopiedFrom> g_copies;

// A name read from a file of a copy (t_lastNamer) that names a file at the
// place the copy was made from, as it stands in the copy. A copy may stand
// inside the place it was made from: a name in the copy is its own.
std::optional<std::string> InTheCopy(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    for (const CopiedFrom& copy : g_copies)
        if (StartsWith(t_lastNamer, copy.to + '/') && !StartsWith(name, copy.to + '/'))
            if (std::optional<std::string> there = Apply(copy, name))
                return there;
    return std::nullopt;
}

void NoteCopy(const CopiedFrom& copy)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    for (const CopiedFrom& known : g_copies)
        if (known.from == copy.from && known.to == copy.to)
            return;
    g_copies.push_back(copy);
}

// A name the engine asks for, the role it has, and the file that stands
// for it: itself, or its counterpart in a copy.
struct Resolved {
    Role role = Role::None;
    std::string file;
    bool madeElsewhere = false;
};

bool LastNamerIsAJournal()
{
    return EndsWith(t_lastNamer, "-journal") && IsOpenDatabase(t_lastNamer.substr(0, t_lastNamer.size() - std::strlen("-journal")));
}

// Whether the super-journal at super lists journal: the commit that wrote
// journal wrote it. One of the same name that does not (or none) may be the
// original's, seen from a copy made inside the place it was made from.
bool ListsJournal(const std::string& super, const std::string& journal)
{
    const std::vector<std::string> listed = ListedIn(super);
    return std::find(listed.begin(), listed.end(), journal) != listed.end();
}

bool MayBeCopysSuperJournal(const std::string& candidate)
{
    return RoleOf(candidate) == Role::SuperJournal;
}

Resolved Resolve(const std::string& name)
{
    if (const std::optional<std::string> there = InTheCopy(name))
        if (const Role role = RoleOf(*there); role == Role::SuperJournal || role == Role::Journal || role == Role::ListedJournal)
            return {role, *there};
    if (const Role role = RoleOf(name); role != Role::None) {
        if (role == Role::SuperJournal && LastNamerIsAJournal() && !ListsJournal(name, t_lastNamer))
            if (const auto found = CopysSuperJournal(name, t_lastNamer, MayBeCopysSuperJournal)) {
                NoteCopy(found->second);
                return {Role::SuperJournal, found->first};
            }
        return {role, name};
    }
    // A super-journal far from the journal that names it: the folder was
    // copied (or moved) since the commit died. What the copy holds decides.
    if (!IsPlainFullName(name) || !IsSuperJournalName(BaseOf(name)) || !LastNamerIsAJournal()
        || NearAnOpenDatabaseByText(FolderOf(name)))
        return {Role::None, name};
    if (const auto found = CopysSuperJournal(name, t_lastNamer, MayBeCopysSuperJournal)) {
        NoteCopy(found->second);
        return {Role::SuperJournal, found->first};
    }
    // None in the copy: gone with a commit that went through, or never
    // copied. Only the name standing at the old place tells the copy lacks it.
    if (LookAt(name.c_str()) != Standing::Absent)
        return {Role::None, name, true};
    // The engine takes a super-journal gone for a commit that went through;
    // it is asked in the copy, beside the journal, where it is gone too.
    const std::string beside = FolderOf(t_lastNamer) + '/' + BaseOf(name);
    if (LookAt(beside.c_str()) == Standing::Absent)
        return {Role::SuperJournal, beside};
    return {Role::None, name, true};
}

void RefuseForWhatStands(const std::string& name, Standing standing)
{
    t_refusal = VfsRefusal{name, std::string()};
    t_refusal->unlooked = standing == Standing::Unknown;
}

void RefuseForItsPlace(const std::string& name, bool madeElsewhere)
{
    t_refusal = VfsRefusal{name, t_lastNamer, madeElsewhere};
}

// Whether the engine may go on with the file resolved for a name it asked
// for; a refusal is noted. What cannot be looked at is refused as the
// callers who look first refuse it. Every file but a database itself has
// one name only.
bool MayTouch(const std::string& asked, const Resolved& resolved, bool roleAllowed, Names names = Names::One)
{
    if (!roleAllowed) {
        RefuseForItsPlace(asked, resolved.madeElsewhere);
        return false;
    }
    if (const Standing standing = LookAt(resolved.file.c_str(), names); KeptFromTheEngine(standing)) {
        RefuseForWhatStands(resolved.file, standing);
        return false;
    }
    return true;
}

// ---- files -----------------------------------------------------------------

struct GuardedFile {
    sqlite3_file base;
    sqlite3_file* real;        // the engine's own file, in the same allocation
    const char* database;      // a database's full name, valid until closed; else null
    std::string* copysName;    // the name in a copy opened for another, kept until closed; else null
};

constexpr std::size_t kRealOffset = (sizeof(GuardedFile) + 15) & ~std::size_t(15);

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<GuardedFile*>(file)->real;
}

int Close(sqlite3_file* file)
{
    auto* g = reinterpret_cast<GuardedFile*>(file);
    const int rc = g->real->pMethods->xClose(g->real);
    if (g->database) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (const auto it = g_databases.find(g->database); it != g_databases.end() && --it->second.count == 0)
            g_databases.erase(it);
        g->database = nullptr;
    }
    delete g->copysName;
    g->copysName = nullptr;
    return rc;
}

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
void BeforeWrite()
{
    if (g_writeHook)
        g_writeHook();
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    BeforeWrite();
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    BeforeWrite();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags)
{
    BeforeWrite();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

// The log's index is opened by the engine's file of the database itself,
// never through xOpen: it is looked at here.
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out)
{
    const auto* g = reinterpret_cast<GuardedFile*>(f);
    if (g->database) {
        const std::string shm = std::string(g->database) + "-shm";
        if (const Standing standing = LookAt(shm.c_str(), Names::One); KeptFromTheEngine(standing)) {
            RefuseForWhatStands(shm, standing);
            return SQLITE_IOERR_SHMOPEN;
        }
    }
    return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); }

const sqlite3_io_methods kMethods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

// ---- the file system -----------------------------------------------------

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* g = reinterpret_cast<GuardedFile*>(file);
    g->base.pMethods = nullptr;
    g->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    g->real->pMethods = nullptr;
    g->database = nullptr;
    g->copysName = nullptr;
    Resolved resolved;
    // A file without a name is a temporary one the engine makes and removes
    // itself, in the temporary folder.
    if (name) {
        if (flags & SQLITE_OPEN_MAIN_DB) {
            resolved.file = name;
            if (!MayTouch(name, resolved, true, Names::Any))
                return SQLITE_CANTOPEN;
        } else {
            resolved = Resolve(name);
            const Role role = resolved.role;
            bool allowed = false;
            if (flags & SQLITE_OPEN_MAIN_JOURNAL)
                allowed = role == Role::Journal && resolved.file == name;
            else if (flags & SQLITE_OPEN_WAL)
                allowed = role == Role::Wal && resolved.file == name;
            else if (flags & SQLITE_OPEN_SUPER_JOURNAL) // its own, or one of the journals it lists
                allowed = role == Role::SuperJournal || role == Role::Journal || role == Role::ListedJournal;
            if (!MayTouch(name, resolved, allowed))
                return SQLITE_CANTOPEN;
        }
    }
    // The engine keeps the name it opens by: a copy's name lives as long.
    const char* opened = name;
    if (name && resolved.file != name) {
        g->copysName = new std::string(resolved.file);
        opened = g->copysName->c_str();
    }
    const int rc = g_unix->xOpen(g_unix, opened, g->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (g->real->pMethods)
            g->real->pMethods->xClose(g->real);
        delete g->copysName;
        g->copysName = nullptr;
        return rc;
    }
    g->base.pMethods = &kMethods;
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        g->database = name;
        const std::string realFolder = RealFolder(FolderOf(name));
        const std::lock_guard<std::mutex> lock(g_mutex);
        OpenDatabase& open = g_databases[name];
        ++open.count;
        open.realFolder = realFolder;
    }
    if (name && ((flags & SQLITE_OPEN_MAIN_JOURNAL) || resolved.role == Role::SuperJournal))
        t_lastNamer = resolved.file;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    BeforeWrite();
    const Resolved resolved = Resolve(name);
    const Role role = resolved.role;
    const bool allowed = role == Role::Journal || role == Role::Wal || role == Role::Shm || role == Role::SuperJournal;
    if (!MayTouch(name, resolved, allowed))
        return SQLITE_IOERR_DELETE;
    if (role == Role::SuperJournal && g_commitHook)
        g_commitHook();
    return g_unix->xDelete(g_unix, resolved.file.c_str(), syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    if (IsOpenDatabase(name)) {
        const Resolved itself{Role::None, name};
        if (!MayTouch(name, itself, true, Names::Any))
            return SQLITE_IOERR_ACCESS;
        return g_unix->xAccess(g_unix, name, flags, out);
    }
    const Resolved resolved = Resolve(name);
    if (!MayTouch(name, resolved, resolved.role != Role::None))
        return SQLITE_IOERR_ACCESS;
    return g_unix->xAccess(g_unix, resolved.file.c_str(), flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_unix->xFullPathname(g_unix, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_unix->xDlOpen(g_unix, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_unix->xDlError(g_unix, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_unix->xDlSym(g_unix, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_unix->xDlClose(g_unix, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_unix->xRandomness(g_unix, size, out); }
int Sleep(sqlite3_vfs*, int micro) { return g_unix->xSleep(g_unix, micro); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_unix->xCurrentTime(g_unix, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return g_unix->xGetLastError(g_unix, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_unix->xCurrentTimeInt64(g_unix, out); }
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call)
{
    return g_unix->xSetSystemCall(g_unix, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) { return g_unix->xGetSystemCall(g_unix, name); }
const char* NextSystemCall(sqlite3_vfs*, const char* name) { return g_unix->xNextSystemCall(g_unix, name); }

sqlite3_vfs g_guarded;

} // namespace

Standing LookAt(const char* path, Names names)
{
    struct stat st {};
    if (::lstat(path, &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Standing::Absent : Standing::Unknown;
    if (!S_ISREG(st.st_mode) || (names == Names::One && st.st_nlink != 1))
        return Standing::Other;
    return Standing::Regular;
}

// "<database>-mjXXXXXX9XX", as the engine names the super-journal of a commit.
bool IsSuperJournalName(const std::string& base)
{
    constexpr std::size_t kTail = 12; // "-mj" + 6 + "9" + 2
    if (base.size() <= kTail || base.find('/') != std::string::npos)
        return false;
    const char* tail = base.c_str() + base.size() - kTail;
    if (std::strncmp(tail, "-mj", 3) != 0 || tail[9] != '9')
        return false;
    for (int i : {3, 4, 5, 6, 7, 8, 10, 11})
        if (!IsUpperHex(tail[i]))
            return false;
    return true;
}

const char* GuardedVfsName()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_unix = sqlite3_vfs_find("unix");
        g_guarded = sqlite3_vfs{
            3,
            int(kRealOffset) + g_unix->szOsFile,
            g_unix->mxPathname,
            nullptr,
            "ob-guarded",
            nullptr,
            Open, Delete, Access, FullPathname, DlOpen, DlError, DlSym, DlClose, Randomness, Sleep, CurrentTime,
            GetLastError, CurrentTimeInt64, SetSystemCall, GetSystemCall, NextSystemCall,
        };
        // The default too, so that nothing opened another way escapes it.
        sqlite3_vfs_register(&g_guarded, 1);
    });
    return g_guarded.zName;
}

std::optional<VfsRefusal> TakeRefusal()
{
    std::optional<VfsRefusal> refusal;
    refusal.swap(t_refusal);
    return refusal;
}

void ClearRefusal()
{
    t_refusal.reset();
}

void SetCommitPointHookForTests(void (*hook)())
{
    g_commitHook = hook;
}

void SetWriteHookForTests(void (*hook)())
{
    g_writeHook = hook;
}

} // namespace ob::sql
