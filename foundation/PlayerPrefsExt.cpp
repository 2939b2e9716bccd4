/*
 * Stores game values as text in two places: the engine's preferences store, which is asked first,
 * and an in-memory mirror that Save writes to an encrypted backup file. A read that misses the
 * engine's store falls back to the mirror and copies what it finds back. The first use sets up the
 * paths, the device id and the key derived from it, and then loads the backup, in that order. An
 * id file beside the backup names the device id it was written under, so the backup can still be
 * opened after the id has changed. Standard exceptions end as a logged warning and a fallback
 * result.
 */
#include "foundation/PlayerPrefsExt.h"

#include "engine/codec/Aes.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/AsciiJsonWriter.h"
#include "foundation/CONST.h"
#include "foundation/Encription.h"
#include "foundation/GameUtil.h"
#include "foundation/KEYS.h"
#include "foundation/StoreNumberText.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace {

using engine::Log;
using EnginePrefs = engine::PlayerPrefs;
using Mirror = std::unordered_map<std::string, std::string>;

// Key and value of the placeholder entry put into a new or wiped mirror, so that the JSON object
// written from it is not empty.
constexpr const char* kRoot = "root";
// Enough for any run of failed loads; past it the backup stays where it is, untouched.
constexpr int kMaxAsideFiles = 100;
// ReadDeviceIdFile rejects a longer text as not being a device id.
constexpr std::size_t kMaxDeviceIdLength = 256;

// KEY and keyId change together, in RefreshKeyWithNewUUID. fileId may lag behind keyId after the
// device id has changed; that difference tells a load to try the older key as well, and a save to
// rewrite the id file.
struct StoreState {
    bool initialised = false;
    std::string filepath;   // the backup file
    std::string idFilePath; // the device id the backup was written under
    // What the next save writes. A default that a number getter puts into the engine's store is
    // not added here.
    Mirror data;
    std::string KEY;
    std::string keyId;  // the device id KEY derives from
    std::string fileId; // the id the device id file names; "" when there is none
    // The backup at filepath did not load; it must be moved aside before anything is written.
    bool unreadablePending = false;
};

// Hands out the state without setting it up; code that needs a loaded store goes through Store().
StoreState& RawState() {
    static StoreState state;
    return state;
}

// The application's pause is when mobile systems kill the process: the last safe moment to
// rewrite the backup. Registered the way the engine hooks its own store's saving.
class BackupPauseSaver final : public engine::EngineSystem {
public:
    // Acts at the start of a pause; the call for the resume, with false, does nothing.
    void OnApplicationPause(bool paused) override {
        if (paused) PlayerPrefsExt::Save();
    }
};

void RegisterPauseSaver() {
    // Never freed: the runtime keeps the pointer for the rest of the process.
    static BackupPauseSaver* saver = new BackupPauseSaver();
    engine::Runtime::Get().AddSystem(saver); // ignores a system it already has
}

// Runs the body and returns its result. A std::exception is logged under the operation's name and
// replaced by the fallback, so a failing store does not stop the game. T comes from the fallback's
// type, and the body's result must convert to it.
template <class T, class F>
T Guarded(const char* operation, T fallback, F&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        Log::Warning(std::string("PlayerPrefsExt.") + operation + ": " + e.what());
        return fallback;
    }
}

// The same device id gives the same key on each run. A change to VX_MD5_KEY would leave existing
// backups impossible to open.
std::string KeyFor(const std::string& deviceId) { return Encription::Md5Sum(KEYS::VX_MD5_KEY() + deviceId); }

// Sets the key and the id it derives from in one step. If they drifted apart, the id file would
// name an id that does not open the backup.
void RefreshKeyWithNewUUID(StoreState& state, const std::string& deviceId) {
    state.KEY = KeyFor(deviceId);
    state.keyId = deviceId;
}

// Turns the JSON text into AES output and then into Base64, so the file holds plain text. Empty
// when the encryption refuses its input; the caller then leaves the backup alone.
std::optional<std::string> Encrypt(const std::string& text, const std::string& key) {
    const std::optional<engine::Bytes> cipher = engine::AesEcbEncrypt(engine::ToBytes(key), engine::ToBytes(text));
    if (!cipher) return std::nullopt;
    return engine::Base64Encode(*cipher);
}

// Success is told by data alone. skipped counts the members that were left out of it because they
// are not texts.
struct Decoded {
    std::optional<Mirror> data;
    std::string error; // why it failed; never quotes the key
    std::size_t skipped = 0;
};

// Undoes Encrypt step by step, then collects the members of the JSON object. It changes no shared
// state, so a caller can try several keys on the same file text.
Decoded Decrypt(const std::string& fileText, const std::string& key) {
    Decoded result;
    const std::optional<engine::Bytes> cipher = engine::Base64Decode(fileText);
    if (!cipher) {
        result.error = "not Base64 text";
        return result;
    }
    // A wrong key usually fails here on the padding. Should the padding happen to fit, the garbled
    // text is very likely to fail as JSON below.
    const std::optional<engine::Bytes> plain = engine::AesEcbDecrypt(engine::ToBytes(key), *cipher);
    if (!plain) {
        result.error = "wrong key or bad padding";
        return result;
    }
    const engine::JsonParseResult parsed = engine::ParseJson(engine::ToString(*plain));
    if (!parsed) {
        result.error = parsed.error;
        return result;
    }
    if (!parsed.value.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    Mirror data;
    data.reserve(parsed.value.size());
    // For {"a":"1","b":2} the mirror gets "a" and skipped becomes 1.
    for (const auto& [name, value] : parsed.value.items()) {
        if (value.is_string()) data.insert_or_assign(name, value.get<std::string>());
        else ++result.skipped;
    }
    result.data = std::move(data);
    return result;
}

// Returns the id without trailing spaces and line ends, or an empty text. A missing file is
// silent; one with unusable content is logged.
std::string ReadDeviceIdFile(const std::string& path) {
    if (!engine::File::Exists(path)) return {};
    std::optional<std::string> text = engine::File::ReadAllText(path);
    if (text) {
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' ')) text->pop_back();
        // DEFAULT_UUID means that no id is saved, so it is not accepted as one.
        bool printable = !text->empty() && text->size() <= kMaxDeviceIdLength && *text != CONST::DEFAULT_UUID;
        // The cast keeps bytes from 0x80 up acceptable; where char is signed they would be
        // negative and fail the test. Control characters are refused.
        for (const char c : *text) printable = printable && static_cast<unsigned char>(c) >= 0x20;
        if (printable) return *text;
    }
    Log::Warning("PlayerPrefsExt: the device id file " + path + " does not hold a device id; it is ignored.");
    return {};
}

// fileId changes after the write has succeeded, so a failed write is tried again by the next save.
bool WriteDeviceIdFile(StoreState& state) {
    if (!engine::File::WriteAllText(state.idFilePath, state.keyId)) return false;
    state.fileId = state.keyId;
    return true;
}

// A free name beside the backup, so that an older unreadable backup is never replaced.
std::optional<std::string> FreeAsideName(const std::string& path) {
    // Tries "<path>.unreadable" first, then "-2" up to "-100" added to it.
    for (int n = 1; n <= kMaxAsideFiles; ++n) {
        std::string aside = path + ".unreadable";
        if (n > 1) aside += "-" + std::to_string(n);
        std::error_code ec;
        // symlink_status looks at the name itself, so a dangling link counts as taken. A lookup
        // error gives another type, and that name is passed over too.
        if (std::filesystem::symlink_status(aside, ec).type() == std::filesystem::file_type::not_found) return aside;
    }
    return std::nullopt;
}

// True when no unreadable backup is left at the path.
bool MoveAsideUnreadable(StoreState& state) {
    // With no file at the path there is nothing to protect, so the mark is cleared.
    if (!engine::File::Exists(state.filepath)) {
        state.unreadablePending = false;
        return true;
    }
    const std::optional<std::string> aside = FreeAsideName(state.filepath);
    std::error_code ec;
    if (aside) std::filesystem::rename(state.filepath, *aside, ec);
    if (!aside || ec) {
        // The mark makes the next EncryptFileAndWrite try the move again before it writes.
        state.unreadablePending = true;
        Log::Warning("PlayerPrefsExt: the unreadable backup file " + state.filepath + " could not be moved aside (" +
                     (aside ? ec.message() : std::string("no free name")) + "); it is not overwritten.");
        return false;
    }
    state.unreadablePending = false;
    Log::Warning("PlayerPrefsExt: the unreadable backup file was moved to " + *aside + ".");
    return true;
}

// Writes the mirror to the backup file under the current key. The steps run in a fixed order and
// the first failure returns false, so a backup that could not be loaded is moved away before a new
// one takes its name.
bool EncryptFileAndWrite(StoreState& state) {
    if (state.unreadablePending && !MoveAsideUnreadable(state)) return false;
    // The id file is written first: once the new backup is on disk, the file must name its id.
    if (state.fileId != state.keyId && !WriteDeviceIdFile(state)) {
        Log::Warning("PlayerPrefsExt: the device id file could not be written; the backup file is left as it was.");
        return false;
    }
    const std::optional<std::string> text = Encrypt(AsciiJsonWriter::WriteStringObject(state.data), state.KEY);
    if (!text) {
        Log::Warning("PlayerPrefsExt: the backup could not be encrypted; the backup file is left as it was.");
        return false;
    }
    if (!engine::File::WriteAllText(state.filepath, *text)) {
        Log::Warning("PlayerPrefsExt: the backup file could not be written.");
        return false;
    }
    return true;
}

// Replaces the mirror with the backup's content, trying the current key and then the key of the id
// file's id. If neither opens it, the mirror stays as it was and the file is moved aside.
void DecryptFileAndLoad(StoreState& state) {
    if (!engine::File::Exists(state.filepath)) {
        Log::Warning("PlayerPrefsExt: there is no backup file to load.");
        return;
    }
    const std::optional<std::string> text = engine::File::ReadAllText(state.filepath);
    if (!text) {
        Log::Warning("PlayerPrefsExt: the backup file could not be read.");
        MoveAsideUnreadable(state);
        return;
    }

    Decoded decoded = Decrypt(*text, state.KEY);
    bool underFileId = false;
    // Worth a second try when the ids differ, since the same id would give the same key. With
    // fileId "A" and keyId "B", B's key fails first and then A's is tried.
    if (!decoded.data && !state.fileId.empty() && state.fileId != state.keyId) {
        Decoded previous = Decrypt(*text, KeyFor(state.fileId));
        if (previous.data) {
            // Replaced on success alone, so the error logged below is the one met with the current
            // key.
            decoded = std::move(previous);
            underFileId = true;
        }
    }
    if (!decoded.data) {
        Log::Warning("PlayerPrefsExt: the backup file could not be loaded (" + decoded.error + ").");
        MoveAsideUnreadable(state);
        return;
    }

    state.data = std::move(*decoded.data);
    if (decoded.skipped > 0)
        Log::Warning("PlayerPrefsExt: " + std::to_string(decoded.skipped) +
                     " member(s) of the backup are not texts and were skipped.");
    // The file on disk is still encrypted under the old id here, so the id file must go on naming
    // that id until the next save. In the other case the current key opened the backup, and the id
    // file can be brought up to date at once.
    if (underFileId)
        Log::Info("PlayerPrefsExt: the backup was opened under the device id of its id file; the next save "
                  "rewrites it under the current id.");
    else if (state.fileId != state.keyId && !WriteDeviceIdFile(state))
        Log::Warning("PlayerPrefsExt: the device id file could not be written.");
}

// Makes a backup holding just the placeholder when there is none, then reads the file back. On an
// exception the store carries on with what the mirror holds.
void Load(StoreState& state) {
    try {
        if (!engine::File::Exists(state.filepath)) {
            state.data.insert_or_assign(kRoot, kRoot);
            EncryptFileAndWrite(state);
        }
        DecryptFileAndLoad(state);
    } catch (const std::exception& e) {
        Log::Warning(std::string("PlayerPrefsExt: the backup could not be loaded: ") + e.what());
    }
}

// When the engine's store has lost the saved device id, the id the backup was written under
// takes its place, so the backup key stays the same.
void RestoreLostDeviceId(const StoreState& state) {
    if (state.fileId.empty()) return;
    // An id still in the engine's store wins, even if the id file names another one;
    // DecryptFileAndLoad deals with that difference.
    if (EnginePrefs::GetString(CONST::UUID_KEY, CONST::DEFAULT_UUID) != CONST::DEFAULT_UUID) return;
    EnginePrefs::SetString(CONST::UUID_KEY, state.fileId);
    Log::Info("PlayerPrefsExt: the saved device id was restored from " + state.idFilePath + ".");
}

// Returns the state, setting it up on the first call and again after ResetForTesting.
StoreState& Store() {
    StoreState& state = RawState();
    if (state.initialised) return state;
    state = StoreState{};
    // Set before the work starts, so a set-up that fails is not repeated by each later call.
    state.initialised = true;
    try {
        const std::string folder = engine::Paths::PersistentDataPath();
        state.filepath = folder + "/" + PlayerPrefsExt::BACKUP_FILE_NAME;
        state.idFilePath = folder + "/" + PlayerPrefsExt::DEVICE_ID_FILE_NAME;
        // The order matters: the id file is read, its id may fill the gap in the engine's store,
        // and GetSavedUDID then finds that id instead of storing a new one. The key is built from
        // the result.
        state.fileId = ReadDeviceIdFile(state.idFilePath);
        RestoreLostDeviceId(state);
        RefreshKeyWithNewUUID(state, GameUtil::GetSavedUDID());
        RegisterPauseSaver();
    } catch (const std::exception& e) {
        Log::Warning(std::string("PlayerPrefsExt: the store could not be initialised: ") + e.what());
        return state;
    }
    Load(state);
    return state;
}

// The engine's store reports a refusal only in its log; reading the entry back tells.
bool EngineStoreHolds(const std::string& key, const std::string& text) {
    // The default is the text plus one extra character, so a missing entry can't look like a
    // match: for "5" it returns "5\x01".
    return EnginePrefs::GetString(key, text + '\x01') == text;
}

// The mirror is changed after the engine's store has proved to hold the value, so a refused write
// leaves the mirror's entry alone. The backup file follows at the next save.
bool Write(const char* operation, const std::string& key, const std::string& text) {
    return Guarded(operation, false, [&] {
        StoreState& state = Store();
        EnginePrefs::SetString(key, text);
        if (!EngineStoreHolds(key, text)) {
            Log::Warning(std::string("PlayerPrefsExt.") + operation +
                         ": the engine's store refused the value; nothing was stored.");
            return false;
        }
        state.data.insert_or_assign(key, text);
        return true;
    });
}

// Looks in the engine's store, then in the mirror, then takes the default. A text that is found
// but does not parse gives 0, not the default. The result of a miss is stored: GetInt("a", 5) with
// no entry returns 5 and stores it, so a later GetInt("a", 9) returns 5 as well.
template <class T, class Parse, class Format>
T ReadNumber(const char* operation, const std::string& key, T defaultValue, Parse parse, Format format) {
    return Guarded(operation, defaultValue, [&] {
        const StoreState& state = Store();
        if (EnginePrefs::HasKey(key)) return parse(EnginePrefs::GetString(key)).value_or(T{0});
        T result = defaultValue;
        if (const auto it = state.data.find(key); it != state.data.end()) result = parse(it->second).value_or(T{0});
        EnginePrefs::SetString(key, format(result));
        return result;
    });
}

} // namespace

bool PlayerPrefsExt::SetInt(const std::string& key, int value) {
    return Write("SetInt", key, StoreNumberText::FromInt(value));
}

bool PlayerPrefsExt::SetLong(const std::string& key, std::int64_t value) {
    return Write("SetLong", key, StoreNumberText::FromInt(value));
}

bool PlayerPrefsExt::SetFloat(const std::string& key, float value) {
    return Write("SetFloat", key, StoreNumberText::FromFloat(value));
}

bool PlayerPrefsExt::SetString(const std::string& key, const std::string& value) {
    return Write("SetString", key, value);
}

// Kept as the number 1 or 0, so GetInt can read it too.
bool PlayerPrefsExt::SetBool(const std::string& key, bool value) { return SetInt(key, value ? 1 : 0); }

int PlayerPrefsExt::GetInt(const std::string& key, int defaultValue) {
    return ReadNumber("GetInt", key, defaultValue, StoreNumberText::ToInt,
                      [](int value) { return StoreNumberText::FromInt(value); });
}

std::int64_t PlayerPrefsExt::GetLong(const std::string& key, std::int64_t defaultValue) {
    return ReadNumber("GetLong", key, defaultValue, StoreNumberText::ToLong, StoreNumberText::FromInt);
}

float PlayerPrefsExt::GetFloat(const std::string& key, float defaultValue) {
    return ReadNumber("GetFloat", key, defaultValue, StoreNumberText::ToFloat, StoreNumberText::FromFloat);
}

// Unlike the number getters, a complete miss returns the default without storing it. A mirror hit
// is copied to the engine's store.
std::string PlayerPrefsExt::GetString(const std::string& key, const std::string& defaultValue) {
    return Guarded("GetString", defaultValue, [&] {
        const StoreState& state = Store();
        if (EnginePrefs::HasKey(key)) return EnginePrefs::GetString(key);
        const auto it = state.data.find(key);
        if (it == state.data.end()) return defaultValue;
        EnginePrefs::SetString(key, it->second);
        return it->second;
    });
}

// Just 1 counts as true: a stored 2, or a text that is no number, reads as false. As with GetInt,
// a missing key gets the default stored.
bool PlayerPrefsExt::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

// A key found in the mirror alone counts too, because the getters would find it there.
bool PlayerPrefsExt::HasKey(const std::string& key) {
    return Guarded("HasKey", false, [&] { return EnginePrefs::HasKey(key) || Store().data.count(key) > 0; });
}

// Both copies have to go; an entry left in the mirror would be brought back by the next getter.
// The backup file keeps it until the next save.
void PlayerPrefsExt::DeleteKey(const std::string& key) {
    Guarded("DeleteKey", false, [&] {
        StoreState& state = Store();
        EnginePrefs::DeleteKey(key);
        state.data.erase(key);
        return true;
    });
}

// Empties both stores in memory; the backup file keeps its old content until the next save.
void PlayerPrefsExt::DeleteAll() {
    Guarded("DeleteAll", false, [&] {
        StoreState& state = Store();
        EnginePrefs::DeleteAll();
        state.data.clear();
        state.data.insert_or_assign(kRoot, kRoot);
        // The device ids went with the engine's store: the wipe gets a new identity at once, and
        // the backup key (and, at the next save, the backup and its id file) follow it.
        RefreshKeyWithNewUUID(state, GameUtil::GetSavedUDID());
        return true;
    });
}

bool PlayerPrefsExt::Save() {
    return Guarded("Save", false, [&] {
        StoreState& state = Store();
        Log::Info("Saving progress!");
        const bool engineSaved = EnginePrefs::Save();
        // Kept as a separate statement so that the backup is written even when the engine's own
        // save failed.
        const bool backupWritten = EncryptFileAndWrite(state);
        return engineSaved && backupWritten;
    });
}

// Forgets the in-memory state, so the next use loads from disk again. The files and the engine's
// store are not touched.
void PlayerPrefsExt::ResetForTesting() { RawState() = StoreState{}; }
