#pragma once
// The game's key-value store for everything that survives a restart. Each value is kept
// twice, as the same text: in the engine's preferences store (the working copy, always read
// first) and in an in-memory mirror that Save() writes, encrypted, to the backup file
// "vxdata.txt" in the persistent data folder. A key the engine's store has lost is read from
// the mirror and written back, so saved progress repairs itself from the backup.
//
// Text forms (StoreNumberText, invariant whatever the locale or language): integers in
// decimal, floats in the general format with at most 7 significant digits, booleans 1 and 0,
// texts unchanged.
//
// The backup file is one line of standard Base64 (with '=' padding) of the AES-256-ECB
// (PKCS#7) cipher text of the mirror as one JSON object of text members, written in
// printable ASCII with \u escapes. The AES key is the 32 ASCII bytes of the lower-case hex
// MD5 of the backup salt (KEYS::VX_MD5_KEY, a setting) followed by the saved device id
// (GameUtil::GetSavedUDID). Files are replaced atomically.
//
// Beside it, "vxdata_id.txt" names the device id the current backup was written under. When
// the engine's store has lost the saved device id, it is restored from that file at start (and
// the installation id with it when that is lost too), so the backup still opens; a backup that
// does not open under the current id is tried under the id the file names. Neither happens
// when the engine's store holds an installation id other than the file's: that is what a
// profile reset interrupted before its id file was rewritten leaves behind.
//
// Files that do not load are moved aside, never overwritten, to "<name>.unreadable" (or "-2",
// "-3", ...): a backup that opens under neither id (the mirror then starts from the engine's
// store's text entries, the device ids left out, so the next save protects the whole profile
// again) and an id file that holds no device id. Temporary files of saves killed mid-write
// are removed at start. Warnings about the backup never quote its decrypted text.
//
// The store initialises itself on first use and lives for the whole process. It never saves
// by itself except when the application pauses: every other save is the caller's Save().
// Failures are logged as warnings and never thrown; no key is ever logged. Main thread only.

#include <cstdint>
#include <string>

class PlayerPrefsExt final {
public:
    PlayerPrefsExt() = delete;

    /// File names in the persistent data folder.
    static constexpr const char* BACKUP_FILE_NAME = "vxdata.txt";
    static constexpr const char* DEVICE_ID_FILE_NAME = "vxdata_id.txt";

    /// Store the value's text in the engine's store and then in the mirror. True when the
    /// engine's store holds the text afterwards; false (with a warning, the mirror unchanged)
    /// when it refused it (a key or text that is not valid UTF-8).
    static bool SetInt(const std::string& key, int value);
    static bool SetLong(const std::string& key, std::int64_t value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    /// SetInt with 1 or 0.
    static bool SetBool(const std::string& key, bool value);

    /// The engine's store's text parsed, when it has the key (a text that does not parse
    /// gives 0, and nothing is written). Otherwise the mirror's text parsed (0 when it does
    /// not parse), or `defaultValue` when the mirror lacks the key too; that result's text is
    /// then written into the engine's store (not the mirror).
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    /// The engine's store's text when it has the key; else the mirror's text, which is
    /// written back into the engine's store; else `defaultValue`, and nothing is written.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// True exactly when GetInt(key, defaultValue ? 1 : 0) is 1.
    static bool GetBool(const std::string& key, bool defaultValue = false);

    /// True when the engine's store or the mirror holds the key.
    static bool HasKey(const std::string& key);
    /// Removes the key from the engine's store and the mirror.
    static void DeleteKey(const std::string& key);
    /// Empties the engine's store (every key of the application, the device ids included)
    /// and the mirror, which gets its marker entry "root" = "root" back. A new device id is
    /// made at once and the backup key follows it; the engine's store, the device id file and
    /// the root-only backup are then written, in that order, so a start after a crash at any
    /// point finds either the whole old profile or an empty one. A write that fails is a
    /// warning and is retried by the next Save().
    static void DeleteAll();

    /// Logs "Saving progress!", saves the engine's store and then rewrites the backup file
    /// from the whole mirror. True when both are on disk.
    static bool Save();

    /// Forgets everything in memory, so the next use initialises the store again from the
    /// files, as after a restart (tests). The pause hook stays registered.
    static void ResetForTesting();
};
