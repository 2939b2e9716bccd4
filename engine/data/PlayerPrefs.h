#pragma once
// The engine's key-value preferences store: small typed settings that outlive the
// process (volume, last chosen car, best lap time).
//
// Entries are typed: an int, a float and a string stored under the same key are three
// distinct entries, and reading one type never sees another type's entry.
//
// The store lives in memory; it is read from "prefs.json" in Paths::PersistentDataPath()
// on first use and written back only by Save(). The file is JSON:
//
//   {
//     "version": 1,
//     "int":    { "<key>": <integer in 32-bit range>, ... },
//     "float":  { "<key>": <number>, ..., "<key>": "0x7f800000" },
//     "string": { "<key>": "<text>", ... }
//   }
//
// Finite floats are numbers printed so that reading them back gives the same float bits;
// infinities and NaNs, which JSON numbers cannot hold, are strings with the float's bit
// pattern as "0x" and 8 hex digits. A section may be left out. A file that is not JSON or
// not of this shape is moved aside to "prefs.json.corrupt" (or "-2", "-3", ..., so an older
// one is never replaced) and the store starts without its entries; while it cannot be moved
// aside it is never overwritten. Single entries of the wrong kind are skipped with a warning.
// Temporary files that killed saves left beside the file are removed when it is loaded.
//
// Keys and string values are UTF-8 text of any length (quotes, newlines, empty text and
// NUL characters included). Main thread only.

#include <string>
#include <vector>

namespace engine {

struct PlayerPrefs {
    /// The int under key, or defaultValue when there is none.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, std::string defaultValue = "");

    /// Keys and values that are not valid UTF-8 are refused with a warning.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    /// True when an entry of any type has this key.
    static bool HasKey(const std::string& key);
    /// Removes the entries of every type under key.
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes the store to its file (atomically) when it changed since it was loaded or last
    /// saved; setting an entry to the value it already has is no change. True when the file
    /// is up to date; false (with a warning) when writing failed, or an unreadable file is
    /// still in the way, in which case the changes stay pending for the next Save().
    static bool Save();

    /// The keys of the text entries (SetString), byte-wise sorted; read-only.
    static std::vector<std::string> GetStringKeys();
    /// True when the last load found the file unreadable and started without its entries.
    static bool LoadedFromUnreadableFile();

    /// Uses this file instead of prefs.json in the persistent data folder ("" for the
    /// default) and drops the in-memory store, unsaved changes included.
    static void SetFilePathForTesting(std::string path);
    /// Drops the in-memory store, unsaved changes included, so the next access reads the
    /// file again, as after a restart.
    static void ReloadForTesting();
};

} // namespace engine
