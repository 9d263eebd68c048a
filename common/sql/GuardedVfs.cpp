#include "sql/GuardedVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace ob::sql {

namespace {

sqlite3_vfs* g_unix = nullptr;
void (*g_commitHook)() = nullptr;

// The databases open through the file system, by the full name the engine
// gives them, and how many times each is open.
std::mutex g_mutex;
std::map<std::string, int> g_databases;

thread_local std::optional<VfsRefusal> t_refusal;
// The journal or super-journal the engine opened last on this thread. Every
// name the engine makes itself is a database's own (its neighbours, its
// super-journal); a name of any other place can only have been read from a
// journal (its super-journal) or a super-journal (the journals it lists),
// which the engine opened just before it asks for the name.
thread_local std::string t_lastNamer;

std::string FolderOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

bool IsOpenDatabase(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_databases.count(name) != 0;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A full name without "." or ".." steps, as the engine gives the names it
// makes itself.
bool IsPlainFullName(const std::string& name)
{
    if (name.empty() || name.front() != '/')
        return false;
    for (const char* step : {"//", "/./", "/../"})
        if (name.find(step) != std::string::npos)
            return false;
    return !name.ends_with("/.") && !name.ends_with("/..");
}

// Whether folder is the folder of a database open through the file system,
// or a folder a level or two below or above it: a run's folder inside a project, whose
// database a commit attached to the project's, holds the super-journal of
// that commit, which the project's journal names.
// A run's folder and what it holds stand at most this many folders below
// the project: no folder further away is near, and "/" never is.
constexpr std::size_t kNearLevels = 2;

// Whether inner lies below outer by 1 to kNearLevels folders.
bool Below(const std::string& inner, const std::string& outer)
{
    if (outer.empty() || !StartsWith(inner, outer + '/'))
        return false;
    const std::size_t steps = std::count(inner.begin() + std::ptrdiff_t(outer.size()), inner.end(), '/');
    return steps <= kNearLevels;
}

bool NearAnOpenDatabase(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [name, count] : g_databases) {
        const std::string open = FolderOf(name);
        if (folder == open || Below(folder, open) || Below(open, folder))
            return true;
    }
    return false;
}

bool EndsWith(const std::string& name, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

bool IsUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// "<database>-mjXXXXXX9XX", as the engine names the super-journal of a commit.
bool IsSuperJournalName(const std::string& base)
{
    constexpr std::size_t kTail = 12; // "-mj" + 6 + "9" + 2
    if (base.size() <= kTail)
        return false;
    const char* tail = base.c_str() + base.size() - kTail;
    if (std::strncmp(tail, "-mj", 3) != 0 || tail[9] != '9')
        return false;
    for (int i : {3, 4, 5, 6, 7, 8, 10, 11})
        if (!IsUpperHex(tail[i]))
            return false;
    return true;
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
    if (IsSuperJournalName(name.substr(name.rfind('/') + 1)))
        return Role::SuperJournal;
    return EndsWith(name, "-journal") ? Role::ListedJournal : Role::None;
}

void RefuseAsNoRegularFile(const char* name)
{
    t_refusal = VfsRefusal{name, std::string()};
}

void RefuseForItsPlace(const char* name)
{
    t_refusal = VfsRefusal{name, t_lastNamer};
}

// Whether the engine may go on with the file at name for a role it may
// have; a refusal is noted. What cannot be looked at is left to the engine,
// whose open fails just as the look did.
bool MayTouch(const char* name, bool roleAllowed)
{
    if (!roleAllowed) {
        RefuseForItsPlace(name);
        return false;
    }
    if (LookAt(name) == Standing::Other) {
        RefuseAsNoRegularFile(name);
        return false;
    }
    return true;
}

// ---- files -----------------------------------------------------------------

struct GuardedFile {
    sqlite3_file base;
    sqlite3_file* real;        // the engine's own file, in the same allocation
    const char* database;      // a database's full name, valid until closed; else null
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
        if (const auto it = g_databases.find(g->database); it != g_databases.end() && --it->second == 0)
            g_databases.erase(it);
        g->database = nullptr;
    }
    return rc;
}

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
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
        if (LookAt(shm.c_str()) == Standing::Other) {
            RefuseAsNoRegularFile(shm.c_str());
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
    Role role = Role::None;
    // A file without a name is a temporary one the engine makes and removes
    // itself, in the temporary folder.
    if (name) {
        if (flags & SQLITE_OPEN_MAIN_DB) {
            if (!MayTouch(name, true))
                return SQLITE_CANTOPEN;
        } else {
            role = RoleOf(name);
            bool allowed = false;
            if (flags & SQLITE_OPEN_MAIN_JOURNAL)
                allowed = role == Role::Journal;
            else if (flags & SQLITE_OPEN_WAL)
                allowed = role == Role::Wal;
            else if (flags & SQLITE_OPEN_SUPER_JOURNAL) // its own, or one of the journals it lists
                allowed = role == Role::SuperJournal || role == Role::Journal || role == Role::ListedJournal;
            if (!MayTouch(name, allowed))
                return SQLITE_CANTOPEN;
        }
    }
    const int rc = g_unix->xOpen(g_unix, name, g->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (g->real->pMethods)
            g->real->pMethods->xClose(g->real);
        return rc;
    }
    g->base.pMethods = &kMethods;
    if (name && (flags & SQLITE_OPEN_MAIN_DB)) {
        g->database = name;
        const std::lock_guard<std::mutex> lock(g_mutex);
        ++g_databases[name];
    }
    if (name && ((flags & SQLITE_OPEN_MAIN_JOURNAL) || role == Role::SuperJournal))
        t_lastNamer = name;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    const Role role = RoleOf(name);
    const bool allowed = role == Role::Journal || role == Role::Wal || role == Role::Shm || role == Role::SuperJournal;
    if (!MayTouch(name, allowed))
        return SQLITE_IOERR_DELETE;
    if (role == Role::SuperJournal && g_commitHook)
        g_commitHook();
    return g_unix->xDelete(g_unix, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    if (!MayTouch(name, RoleOf(name) != Role::None || IsOpenDatabase(name)))
        return SQLITE_IOERR_ACCESS;
    return g_unix->xAccess(g_unix, name, flags, out);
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

Standing LookAt(const char* path)
{
    struct stat st {};
    if (::lstat(path, &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Standing::Absent : Standing::Unknown;
    return S_ISREG(st.st_mode) ? Standing::Regular : Standing::Other;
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

} // namespace ob::sql
