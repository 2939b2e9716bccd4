/*
 * Finds the game's data and asset folders and does the file work of saving and loading on POSIX
 * calls. A save writes a temporary file beside the target, flushes it and renames it over the
 * target, so a reader finds the old or the new content but no half-written mix. An interrupted
 * save can leave its temporary file behind, and RemoveStaleTemporaryFiles recognises such files by
 * the process id in their names. The two folder paths are shared state behind one mutex, computed
 * on first use unless they were set. Failures are returned to the caller, and many are logged as
 * well.
 */
#include "engine/data/FileSystem.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef DRIFT_DEFAULT_ASSETS_DIR
// A build can define this itself. The fallback is a relative path, so what it refers to depends on
// the working directory.
#define DRIFT_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// Writes still let through before the simulated crash; negative when no crash is armed.
std::atomic<int> g_writesBeforeCrash{-1};
std::atomic<int> g_stoppedWrites{0};

// At zero every further write is stopped and counted until the counter is set again; a negative
// value lets them all through.
bool SimulatedCrashNow() {
    if (g_writesBeforeCrash.load() != 0) return false;
    ++g_stoppedWrites;
    return true;
}

void CountFinishedWrite() {
    int left = g_writesBeforeCrash.load();
    // A failed exchange reloads `left`, so the limit is tested again before another try. Stopping
    // at zero matters, because one step further would be -1, which means that no crash is armed.
    while (left > 0 && !g_writesBeforeCrash.compare_exchange_weak(left, left - 1)) {
    }
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Keeps a lone "/" so that the root folder does not turn into an empty path; "saves//" becomes
// "saves".
std::string DropTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string DefaultPersistentDataPath() {
    // This folder is used exactly as given, while the choices below add a folder of their own. Env
    // returns an empty string for unset variables too, so setting one to nothing moves on to the
    // next choice.
    if (std::string dir = Env("DRIFT_DATA_DIR"); !dir.empty()) return DropTrailingSlashes(dir);
    // The XDG base-directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return DropTrailingSlashes(xdg) + "/drift-racer";
    if (std::string home = Env("HOME"); !home.empty())
        return DropTrailingSlashes(home) + "/.local/share/drift-racer";
    std::error_code ec;
    const std::string fallback = (fs::temp_directory_path(ec) / "drift-racer").string();
    Log::Warning("Neither DRIFT_DATA_DIR, XDG_DATA_HOME nor HOME is set; saving data under " + fallback + ".");
    return fallback;
}

std::string DefaultStreamingAssetsPath() {
    std::string root = Env("DRIFT_ASSETS_DIR");
    if (root.empty()) root = DRIFT_DEFAULT_ASSETS_DIR;
    return DropTrailingSlashes(root) + "/StreamingAssets";
}

// The mutex guards all the other members. State() creates the single instance on first use, so it
// is ready even for code that runs during static initialisation.
struct PathState {
    std::mutex mutex;
    std::string persistent; // empty until computed or set
    bool persistentCreated = false;
    std::string streaming;
};

PathState& State() {
    static PathState state;
    return state;
}

// Write everything, retrying short writes and interrupted calls.
bool WriteFully(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// rename() that fails with EEXIST instead of replacing what is at `to`.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL means the file system does not support the flag, and ENOSYS that the kernel lacks the
    // call. Other errors, EEXIST among them, are final and stay in errno for MoveAside.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system cannot refuse the replacement itself; the store's callers run on the
    // main thread, so a look first is enough there.
    struct stat info {};
    // lstat does not follow links, so a link whose target is missing still counts as a taken name.
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// The process id in a name of the form "<prefix><pid>-<n>"; nullopt for any other name.
std::optional<pid_t> TemporaryFileOwner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    // For "save.json.tmp-1234-7" and the prefix "save.json.tmp-", the rest is "1234-7" and the
    // dash is at 4, giving process 1234. Both numbers must be there: "-7" and "1234-" are refused.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
    auto allDigits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!allDigits(name.substr(0, dash)) || !allDigits(name.substr(dash + 1))) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    // Also refuses digits too large for pid_t, and zero, which kill() would take as the caller's
    // own process group instead of one process.
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return std::nullopt;
    return pid;
}

// Signal 0 sends nothing and only tests whether the process exists. A process of another user
// fails with EPERM, not ESRCH, and so counts as still running.
bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Makes the rename itself durable; a failure here loses nothing the caller can act on.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

namespace testing {
void SetCrashBeforeRename(bool crash) { SetCrashAfterWrites(crash ? 0 : -1); }
// With 2, two writes finish and take the counter from 2 to 0, and the third stops just before its
// rename. Each call also resets the count of stopped writes.
void SetCrashAfterWrites(int writes) {
    g_writesBeforeCrash = writes < 0 ? -1 : writes;
    g_stoppedWrites = 0;
}
int StoppedWrites() { return g_stoppedWrites; }
} // namespace testing

std::string Paths::PersistentDataPath() {
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.persistent.empty()) state.persistent = DefaultPersistentDataPath();
    if (!state.persistentCreated) {
        // Marked even on failure so a bad folder warns once, not on every call.
        state.persistentCreated = true;
        // Runs with the lock held, and std::mutex is not recursive, so nothing called from here
        // may come back to Paths.
        File::CreateDirectory(state.persistent);
    }
    return state.persistent;
}

std::string Paths::StreamingAssetsPath() {
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.streaming.empty()) state.streaming = DefaultStreamingAssetsPath();
    return state.streaming;
}

void Paths::SetPersistentDataPath(std::string path) {
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    // An empty path brings back the default at the next PersistentDataPath call. Clearing the flag
    // below makes that call create the new folder.
    state.persistent = DropTrailingSlashes(std::move(path));
    state.persistentCreated = false;
}

void Paths::SetStreamingAssetsPath(std::string path) {
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    state.streaming = DropTrailingSlashes(std::move(path));
}

std::optional<std::string> File::ReadAllText(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Folders can be opened for reading too, so the type is checked on the open descriptor, which
    // stays the same file even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    // The size is only a hint for the allocation; reading goes on to the real end. An empty file
    // gives an empty string, not nullopt.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

bool File::WriteAllText(const std::string& path, std::string_view text) {
    if (path.empty()) {
        Log::Warning("Could not write a file: the path is empty.");
        return false;
    }
    // Same folder as the target, so the rename never crosses file systems.
    static std::atomic<unsigned> counter{0};
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL refuses an existing file, so a leftover from an earlier process with the same id
        // is not overwritten; the next counter value is tried instead. Any other error ends the
        // attempts. The target later takes on this new file's permissions, not those of the file
        // it replaces.
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Log::Warning("Could not write " + path + ": " + ErrnoText(errno) + ".");
        return false;
    }

    // fdatasync: the data and the size that reading it back needs reach the disk before the
    // rename; the file's times, which nothing reads, are left to the system.
    const bool written = WriteFully(fd, text) && ::fdatasync(fd) == 0;
    // Saved before close(), which can change errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tempPath.c_str());
        Log::Warning("Could not write " + path + ": " + ErrnoText(written ? errno : writeError) + ".");
        return false;
    }

    // Leaves the finished temporary file in place and the target untouched, as a real crash at
    // this point would.
    if (SimulatedCrashNow()) return false;

    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(tempPath.c_str());
        Log::Warning("Could not write " + path + ": " + ErrnoText(renameError) + ".");
        return false;
    }
    // A bare file name has no parent path, so the current folder is synced instead.
    const std::string folder = fs::path(path).parent_path().string();
    SyncFolder(folder.empty() ? std::string(".") : folder);
    CountFinishedWrite();
    return true;
}

bool File::Exists(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return fs::exists(status) && !fs::is_directory(status);
}

bool File::Delete(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // Tested before `ec`, since a missing file can set that as well; having nothing to delete
    // counts as success. The status is that of a link itself, so a link to a folder can be
    // deleted.
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) {
        Log::Warning("Could not delete " + path + ": " + ec.message() + ".");
        return false;
    }
    if (fs::is_directory(status)) {
        Log::Warning("Could not delete " + path + ": it is a folder.");
        return false;
    }
    if (!fs::remove(path, ec) && ec) {
        Log::Warning("Could not delete " + path + ": " + ec.message() + ".");
        return false;
    }
    return true;
}

bool File::CreateDirectory(const std::string& path) {
    if (path.empty()) {
        Log::Warning("Could not create a folder: the path is empty.");
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code checkError;
    // The outcome is judged by whether the folder is there now, so one that already existed is a
    // success.
    if (fs::is_directory(path, checkError)) return true;
    Log::Warning("Could not create the folder " + path + ": " +
                 (ec ? ec.message() : std::string("a file is in the way")) + ".");
    return false;
}

bool File::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::string> File::List(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            Log::Warning("Could not list the folder " + dir + ": " + ec.message() + ".");
        return names;
    }
    // An error while stepping ends the loop, and the names found so far are still returned. They
    // are sorted below because directory order is unspecified.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
    if (ec) Log::Warning("Could not list all of the folder " + dir + ": " + ec.message() + ".");
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> File::MoveAside(const std::string& path, std::string_view suffix, std::string& error) {
    error.clear();
    const std::string first = path + std::string(suffix);
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        // With the suffix ".bad", "save.json" goes to "save.json.bad", then "save.json.bad-2",
        // "save.json.bad-3" and so on. Only a taken name leads to the next one; a missing source,
        // for example, stops at once.
        const std::string aside = n == 1 ? first : first + "-" + std::to_string(n);
        if (RenameNoReplace(path, aside) == 0) {
            const std::string folder = fs::path(path).parent_path().string();
            SyncFolder(folder.empty() ? std::string(".") : folder);
            return aside;
        }
        if (errno != EEXIST) {
            error = ErrnoText(errno);
            return std::nullopt;
        }
    }
    error = "every name from " + first + " to " + first + "-" + std::to_string(kMaxAsideNames) + " is taken";
    return std::nullopt;
}

int File::RemoveStaleTemporaryFiles(const std::string& path) {
    const fs::path target(path);
    const std::string folder = target.parent_path().string();
    const std::string prefix = target.filename().string() + ".tmp-";
    const pid_t self = ::getpid();
    int removed = 0;
    for (const std::string& name : List(folder.empty() ? std::string(".") : folder)) {
        const std::optional<pid_t> owner = TemporaryFileOwner(name, prefix);
        // Files carrying this process's own id count as stale, since an earlier run may have had
        // the same id. This must therefore not run while the process is still writing `path`, or
        // it could remove the file in use.
        if (!owner || (*owner != self && !ProcessIsGone(*owner))) continue;
        const std::string stale = (target.parent_path() / name).string();
        std::error_code ec;
        // Only regular files: WriteAllText never makes anything else under these names.
        if (fs::symlink_status(stale, ec).type() != fs::file_type::regular) continue;
        if (fs::remove(stale, ec)) ++removed;
        else if (ec) Log::Warning("Could not remove the stale temporary file " + stale + ": " + ec.message() + ".");
    }
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " temporary file(s) of " + path +
                  " left behind by saves that did not finish.");
    return removed;
}

} // namespace engine
