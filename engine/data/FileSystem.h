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
};

namespace testing {
/// While on, WriteAllText stops after the temporary file is on disk and returns false
/// without renaming it, as if the process had died there. The temporary file stays.
void SetCrashBeforeRename(bool crash);
} // namespace testing

} // namespace engine
