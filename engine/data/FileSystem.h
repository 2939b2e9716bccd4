#pragma once
// The engine's folders (persistent data, streaming assets) and whole-file I/O.
// Nothing here throws: failures return false, nullopt or an empty list, with a
// logged warning where the caller could not otherwise tell why.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Paths {
    /// Folder for data the game writes (preferences, saves), without a trailing slash.
    /// Default: $DRIFT_DATA_DIR, else $XDG_DATA_HOME/drift-racer, else
    /// $HOME/.local/share/drift-racer. The folder is created the first time it is returned.
    static std::string PersistentDataPath();
    /// Read-only data shipped with the game, without a trailing slash:
    /// $DRIFT_ASSETS_DIR/StreamingAssets, else the build's assets folder + "/StreamingAssets".
    static std::string StreamingAssetsPath();
    /// Overrides the default (tests, command-line option). Trailing slashes are dropped;
    /// an empty path goes back to the default.
    static void SetPersistentDataPath(std::string path);
    static void SetStreamingAssetsPath(std::string path);
};

struct File {
    /// The whole file as bytes; nullopt when it is missing, not a regular file or unreadable.
    static std::optional<std::string> ReadAllText(const std::string& path);
    /// Replaces the file atomically: writes a temporary file in the same folder, flushes it
    /// to disk and renames it over the target, so readers see either the old or the new
    /// contents, never a mix. The folder must exist. False (with a warning) on failure.
    static bool WriteAllText(const std::string& path, std::string_view text);
    /// True when something other than a folder is at the path.
    static bool Exists(const std::string& path);
    /// Removes a file. True when no file is left at the path (also when there was none);
    /// false (with a warning) when it could not be removed or the path is a folder.
    static bool Delete(const std::string& path);
    /// Creates the folder and any missing parents. True when the folder exists afterwards.
    static bool CreateDirectory(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    /// Names (not paths) of the files directly in the folder, byte-wise sorted; sub-folders
    /// are left out. Empty when the folder is missing.
    static std::vector<std::string> List(const std::string& dir);

    /// How many numbered names MoveAside tries: suffix, suffix-2, ... suffix-100.
    static constexpr int kMaxAsideNames = 100;
    /// Moves the file at path to the first free name of path + suffix, path + suffix + "-2",
    /// "-3", ... up to "-100", so that a file moved aside earlier is never replaced. The new
    /// path; nullopt when every name is taken or the rename failed, with the reason in `error`
    /// (the file then stays where it is). Logs nothing: the caller says what it does instead.
    static std::optional<std::string> MoveAside(const std::string& path, std::string_view suffix,
                                                std::string& error);
    /// Removes the temporary files that WriteAllText left beside path when its process died
    /// between writing and renaming: names path + ".tmp-<pid>-<n>" whose process is this one
    /// or no longer runs. Nothing else is touched (a live process's file stays). Call it when
    /// no write of path is under way. Logs what it removed; returns how many files.
    static int RemoveStaleTemporaryFiles(const std::string& path);
};

namespace testing {
/// While on, WriteAllText stops after the temporary file is on disk and returns false
/// without renaming it, as if the process had died there. The temporary file stays.
void SetCrashBeforeRename(bool crash);
/// Lets the next `writes` calls of WriteAllText finish and stops every later one as
/// SetCrashBeforeRename(true) does, as if the process died after that many durable writes.
/// A negative count turns it off, as SetCrashBeforeRename(false) does.
void SetCrashAfterWrites(int writes);
/// How many writes were stopped since the last SetCrashBeforeRename or SetCrashAfterWrites.
int StoppedWrites();
} // namespace testing

} // namespace engine
