#include "foundation/store/PlayerPrefsExt.h"

#include "engine/codec/Aes.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/serialization/AsciiJsonWriter.h"
#include "foundation/game/CONST.h"
#include "foundation/store/Encription.h"
#include "foundation/game/GameUtil.h"
#include "foundation/game/KEYS.h"
#include "foundation/store/StoreNumberText.h"
#include "foundation/store/VxSystemInfo.h"

#include <exception>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

using engine::Log;
using EnginePrefs = engine::PlayerPrefs;

// The backup's members by name, each with its text as the backup's JSON writes it
// ("name":"text"), kept until the text changes: a save after one change encodes one member.
class Mirror {
public:
    void Reserve(std::size_t count) { m_members.reserve(count); }
    void Set(const std::string& name, const std::string& text) {
        const auto it = m_members.find(name);
        if (it == m_members.end()) m_members.emplace(name, Member{text, {}});
        else if (it->second.text != text) it->second = Member{text, {}};
    }
    /// The member's text; nullptr when there is none.
    const std::string* Find(const std::string& name) const {
        const auto it = m_members.find(name);
        return it == m_members.end() ? nullptr : &it->second.text;
    }
    bool Has(const std::string& name) const { return m_members.count(name) > 0; }
    void Erase(const std::string& name) { m_members.erase(name); }
    void Clear() { m_members.clear(); }
    std::size_t Size() const { return m_members.size(); }

    /// One JSON object on one line without spaces, {"name":"text",...}, in the map's order.
    std::string Write() {
        std::size_t size = 2;
        for (auto& [name, member] : m_members) {
            if (member.encoded.empty()) {
                AsciiJsonWriter::AppendString(member.encoded, name);
                member.encoded += ':';
                AsciiJsonWriter::AppendString(member.encoded, member.text);
            }
            size += member.encoded.size() + 1;
        }
        std::string out;
        out.reserve(size);
        out += '{';
        for (const auto& [name, member] : m_members) {
            if (out.size() > 1) out += ',';
            out += member.encoded;
        }
        out += '}';
        return out;
    }

private:
    struct Member {
        std::string text;
        std::string encoded; // "" until the next write encodes it
    };
    std::unordered_map<std::string, Member> m_members;
};

constexpr const char* kRoot = "root";
// Files that do not load are moved to this name (numbered from the second on), never replaced.
constexpr const char* kAsideSuffix = ".unreadable";
constexpr std::size_t kMaxDeviceIdLength = 256;

struct StoreState {
    bool initialised = false;
    std::string filepath;   // the backup file
    std::string idFilePath; // the device id the backup was written under
    Mirror data;
    std::string KEY;
    std::string keyId;  // the device id KEY derives from
    std::string fileId; // the id the device id file names; "" when there is none
    // The backup may be opened under fileId: the file names this installation's id.
    bool fileIdUsable = false;
    // The backup at filepath did not load; it must be moved aside before anything is written.
    bool unreadablePending = false;
    // The same for a device id file that holds no device id.
    bool idFilePending = false;
};

// How the first load of the backup went.
enum class BackupLoad { Opened, Created, Unreadable, Missing };

StoreState& RawState() {
    static StoreState state;
    return state;
}

// The application's pause is when mobile systems kill the process: the last safe moment to
// rewrite the backup. Registered the way the engine hooks its own store's saving.
class BackupPauseSaver final : public engine::EngineSystem {
public:
    void OnApplicationPause(bool paused) override {
        if (paused) PlayerPrefsExt::Save();
    }
};

void RegisterPauseSaver() {
    // Never freed: the runtime keeps the pointer for the rest of the process.
    static BackupPauseSaver* saver = new BackupPauseSaver();
    engine::Runtime::Get().AddSystem(saver); // ignores a system it already has
}

template <class T, class F>
T Guarded(const char* operation, T fallback, F&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        Log::Warning(std::string("PlayerPrefsExt.") + operation + ": " + e.what());
        return fallback;
    }
}

std::string KeyFor(const std::string& deviceId) { return Encription::Md5Sum(KEYS::VX_MD5_KEY() + deviceId); }

void RefreshKeyWithNewUUID(StoreState& state, const std::string& deviceId) {
    state.KEY = KeyFor(deviceId);
    state.keyId = deviceId;
}

std::optional<std::string> Encrypt(const std::string& text, const std::string& key) {
    const std::optional<engine::Bytes> cipher = engine::AesEcbEncrypt(engine::ToBytes(key), engine::ToBytes(text));
    if (!cipher) return std::nullopt;
    return engine::Base64Encode(*cipher);
}

struct Decoded {
    std::optional<Mirror> data;
    std::string error; // why it failed; never quotes the key
    std::size_t skipped = 0;
};

// The JSON reader's messages quote the text around the error, and that text is the player's
// decrypted profile: only the byte offset is passed on.
std::string JsonErrorPosition(const std::string& error) {
    constexpr std::string_view marker = "at offset ";
    const std::size_t start = error.find(marker);
    if (start == std::string::npos) return "";
    const std::size_t first = start + marker.size();
    std::size_t end = first;
    while (end < error.size() && error[end] >= '0' && error[end] <= '9') ++end;
    return end == first ? "" : " at byte " + error.substr(first, end - first);
}

Decoded Decrypt(const std::string& fileText, const std::string& key) {
    Decoded result;
    const std::optional<engine::Bytes> cipher = engine::Base64Decode(fileText);
    if (!cipher) {
        result.error = "not Base64 text";
        return result;
    }
    const std::optional<engine::Bytes> plain = engine::AesEcbDecrypt(engine::ToBytes(key), *cipher);
    if (!plain) {
        result.error = "wrong key or bad padding";
        return result;
    }
    const engine::JsonParseResult parsed = engine::ParseJson(engine::ToString(*plain));
    if (!parsed) {
        result.error = "the decrypted text is not JSON" + JsonErrorPosition(parsed.error);
        return result;
    }
    if (!parsed.value.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    Mirror data;
    data.Reserve(parsed.value.size());
    for (const auto& [name, value] : parsed.value.items()) {
        if (value.is_string()) data.Set(name, value.get<std::string>());
        else ++result.skipped;
    }
    result.data = std::move(data);
    return result;
}

// Moves an unreadable file of the store aside; true when nothing unreadable is left at the
// path. While it cannot be moved, `pending` stays set and the file is not overwritten.
bool MoveAsideUnreadable(const std::string& path, const char* what, bool& pending) {
    if (!engine::File::Exists(path)) {
        pending = false;
        return true;
    }
    std::string error;
    const std::optional<std::string> aside = engine::File::MoveAside(path, kAsideSuffix, error);
    if (!aside) {
        pending = true;
        Log::Warning(std::string("PlayerPrefsExt: the unreadable ") + what + " " + path + " could not be moved aside (" +
                     error + "); it is not overwritten.");
        return false;
    }
    pending = false;
    Log::Warning(std::string("PlayerPrefsExt: the unreadable ") + what + " was moved to " + *aside + ".");
    return true;
}

bool MoveAsideUnreadableBackup(StoreState& state) {
    return MoveAsideUnreadable(state.filepath, "backup file", state.unreadablePending);
}

// The id in the device id file; "" when there is none. A file that holds no device id is
// moved aside, so that writing a new one never replaces it.
std::string ReadDeviceIdFile(StoreState& state) {
    const std::string& path = state.idFilePath;
    if (!engine::File::Exists(path)) return {};
    std::optional<std::string> text = engine::File::ReadAllText(path);
    if (text) {
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' ')) text->pop_back();
        bool printable = !text->empty() && text->size() <= kMaxDeviceIdLength && *text != CONST::DEFAULT_UUID;
        for (const char c : *text) printable = printable && static_cast<unsigned char>(c) >= 0x20;
        if (printable) return *text;
    }
    Log::Warning("PlayerPrefsExt: the device id file " + path + " does not hold a device id (1 to " +
                 std::to_string(kMaxDeviceIdLength) + " printable characters, not the no-id marker); it is ignored.");
    MoveAsideUnreadable(path, "device id file", state.idFilePending);
    return {};
}

bool WriteDeviceIdFile(StoreState& state) {
    if (state.idFilePending && !MoveAsideUnreadable(state.idFilePath, "device id file", state.idFilePending))
        return false;
    if (!engine::File::WriteAllText(state.idFilePath, state.keyId)) return false;
    state.fileId = state.keyId;
    return true;
}

// After the backup is lost the engine's store still holds the profile: the mirror takes its
// text entries (the game's store writes nothing else there), so that the next save protects
// the whole profile again and not only what this run writes. The device ids stay out.
void RebuildMirrorFromEngineStore(StoreState& state) {
    const std::string installKey = VxPlugin::VxSystemInfo::IdentifierKey();
    std::size_t taken = 0;
    for (const std::string& key : EnginePrefs::GetStringKeys()) {
        if (key == CONST::UUID_KEY || key == VxPlugin::VxSystemInfo::UUID_KEY || key == installKey) continue;
        state.data.Set(key, EnginePrefs::GetString(key));
        ++taken;
    }
    if (taken > 0)
        Log::Info("PlayerPrefsExt: the mirror was rebuilt from the " + std::to_string(taken) +
                  " text entries of the preferences store; the next save writes them to a new backup.");
}

bool EncryptFileAndWrite(StoreState& state) {
    if (state.unreadablePending && !MoveAsideUnreadableBackup(state)) return false;
    // The id file is written first: once the new backup is on disk, the file must name its id.
    if (state.fileId != state.keyId && !WriteDeviceIdFile(state)) {
        Log::Warning("PlayerPrefsExt: the device id file could not be written; the backup file is left as it was.");
        return false;
    }
    const std::optional<std::string> text = Encrypt(state.data.Write(), state.KEY);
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

BackupLoad DecryptFileAndLoad(StoreState& state) {
    if (!engine::File::Exists(state.filepath)) {
        Log::Warning("PlayerPrefsExt: there is no backup file to load.");
        return BackupLoad::Missing;
    }
    const std::optional<std::string> text = engine::File::ReadAllText(state.filepath);
    if (!text) {
        Log::Warning("PlayerPrefsExt: the backup file could not be read.");
        MoveAsideUnreadableBackup(state);
        RebuildMirrorFromEngineStore(state);
        return BackupLoad::Unreadable;
    }

    Decoded decoded = Decrypt(*text, state.KEY);
    bool underFileId = false;
    if (!decoded.data && state.fileIdUsable && state.fileId != state.keyId) {
        Decoded previous = Decrypt(*text, KeyFor(state.fileId));
        if (previous.data) {
            decoded = std::move(previous);
            underFileId = true;
        }
    }
    if (!decoded.data) {
        Log::Warning("PlayerPrefsExt: the backup file could not be loaded (" + decoded.error + ").");
        MoveAsideUnreadableBackup(state);
        RebuildMirrorFromEngineStore(state);
        return BackupLoad::Unreadable;
    }

    state.data = std::move(*decoded.data);
    if (decoded.skipped > 0)
        Log::Warning("PlayerPrefsExt: " + std::to_string(decoded.skipped) +
                     " member(s) of the backup are not texts and were skipped.");
    if (underFileId)
        Log::Info("PlayerPrefsExt: the backup was opened under the device id of its id file; the next save "
                  "rewrites it under the current id.");
    else if (state.fileId != state.keyId && !WriteDeviceIdFile(state))
        Log::Warning("PlayerPrefsExt: the device id file could not be written.");
    return BackupLoad::Opened;
}

BackupLoad Load(StoreState& state) {
    bool created = false;
    try {
        if (!engine::File::Exists(state.filepath)) {
            state.data.Set(kRoot, kRoot);
            created = EncryptFileAndWrite(state);
        }
        const BackupLoad loaded = DecryptFileAndLoad(state);
        return loaded == BackupLoad::Opened && created ? BackupLoad::Created : loaded;
    } catch (const std::exception& e) {
        Log::Warning(std::string("PlayerPrefsExt: the backup could not be loaded: ") + e.what());
        return BackupLoad::Unreadable;
    }
}

// Decides what the device id file's id may do at start. When the engine's store has lost the
// saved device id, the id the backup was written under takes its place (and the installation
// id's too, when that is gone as well), so the backup key stays the same. But an interrupted
// profile reset leaves the engine's store with a new installation id while the id file and
// the backup still name the old one: then the old id must neither come back nor open the old
// backup, or the wiped progress would return under the new id.
void AdoptDeviceIdFile(StoreState& state) {
    if (state.fileId.empty()) return;
    const std::string installKey = VxPlugin::VxSystemInfo::IdentifierKey();
    const std::string installId = EnginePrefs::GetString(installKey, "");
    const std::string savedId = EnginePrefs::GetString(CONST::UUID_KEY, CONST::DEFAULT_UUID);
    if (!installId.empty() && installId != state.fileId) {
        // Said only where it changes something: a saved id equal to the file's opens the backup anyway.
        if (savedId != state.fileId)
            Log::Info("PlayerPrefsExt: the device id file " + state.idFilePath +
                      " names another installation than the preferences store (a profile reset that did not "
                      "finish); its id is neither restored nor used to open the backup.");
        return;
    }
    state.fileIdUsable = true;
    if (savedId != CONST::DEFAULT_UUID) return;
    EnginePrefs::SetString(CONST::UUID_KEY, state.fileId);
    if (installId.empty()) EnginePrefs::SetString(installKey, state.fileId);
    Log::Info("PlayerPrefsExt: the saved device id was restored from " + state.idFilePath +
              (installId.empty() ? ", and the installation id with it." : "."));
}

// The engine's store reports its own loss; this says what the backup gives back.
void ReportLostPreferences(const StoreState& state, BackupLoad backup) {
    if (!EnginePrefs::LoadedFromUnreadableFile()) return;
    std::size_t values = state.data.Size();
    if (state.data.Has(kRoot)) --values;
    if (backup == BackupLoad::Opened && values > 0) {
        Log::Info("PlayerPrefsExt: the preferences file could not be read; the profile comes back from the backup " +
                  state.filepath + " (" + std::to_string(values) +
                  " saved values, each restored when it is first read).");
        return;
    }
    const char* why = backup == BackupLoad::Opened       ? "the backup holds no saved values"
                      : backup == BackupLoad::Unreadable ? "the backup could not be loaded either"
                                                         : "there is no backup";
    Log::Warning(std::string("PlayerPrefsExt: the preferences file could not be read and ") + why +
                 "; the profile starts empty.");
}

StoreState& Store() {
    StoreState& state = RawState();
    if (state.initialised) return state;
    state = StoreState{};
    state.initialised = true;
    try {
        const std::string folder = engine::Paths::PersistentDataPath();
        state.filepath = folder + "/" + PlayerPrefsExt::BACKUP_FILE_NAME;
        state.idFilePath = folder + "/" + PlayerPrefsExt::DEVICE_ID_FILE_NAME;
        // Saves killed mid-write leave their temporary files; nothing else removes them.
        engine::File::RemoveStaleTemporaryFiles(state.filepath);
        engine::File::RemoveStaleTemporaryFiles(state.idFilePath);
        state.fileId = ReadDeviceIdFile(state);
        AdoptDeviceIdFile(state);
        RefreshKeyWithNewUUID(state, GameUtil::GetSavedUDID());
        RegisterPauseSaver();
    } catch (const std::exception& e) {
        Log::Warning(std::string("PlayerPrefsExt: the store could not be initialised: ") + e.what());
        return state;
    }
    ReportLostPreferences(state, Load(state));
    return state;
}

// The engine's store reports a refusal only in its log; reading the entry back tells.
bool EngineStoreHolds(const std::string& key, const std::string& text) {
    return EnginePrefs::GetString(key, text + '\x01') == text;
}

bool Write(const char* operation, const std::string& key, const std::string& text) {
    return Guarded(operation, false, [&] {
        StoreState& state = Store();
        EnginePrefs::SetString(key, text);
        if (!EngineStoreHolds(key, text)) {
            Log::Warning(std::string("PlayerPrefsExt.") + operation +
                         ": the engine's store refused the value; nothing was stored.");
            return false;
        }
        state.data.Set(key, text);
        return true;
    });
}

template <class T, class Parse, class Format>
T ReadNumber(const char* operation, const std::string& key, T defaultValue, Parse parse, Format format) {
    return Guarded(operation, defaultValue, [&] {
        const StoreState& state = Store();
        if (EnginePrefs::HasKey(key)) return parse(EnginePrefs::GetString(key)).value_or(T{0});
        T result = defaultValue;
        if (const std::string* text = state.data.Find(key)) result = parse(*text).value_or(T{0});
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

std::string PlayerPrefsExt::GetString(const std::string& key, const std::string& defaultValue) {
    return Guarded("GetString", defaultValue, [&] {
        const StoreState& state = Store();
        if (EnginePrefs::HasKey(key)) return EnginePrefs::GetString(key);
        const std::string* text = state.data.Find(key);
        if (!text) return defaultValue;
        EnginePrefs::SetString(key, *text);
        return *text;
    });
}

bool PlayerPrefsExt::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool PlayerPrefsExt::HasKey(const std::string& key) {
    return Guarded("HasKey", false, [&] { return EnginePrefs::HasKey(key) || Store().data.Has(key); });
}

void PlayerPrefsExt::DeleteKey(const std::string& key) {
    Guarded("DeleteKey", false, [&] {
        StoreState& state = Store();
        EnginePrefs::DeleteKey(key);
        state.data.Erase(key);
        return true;
    });
}

void PlayerPrefsExt::DeleteAll() {
    Guarded("DeleteAll", false, [&] {
        StoreState& state = Store();
        EnginePrefs::DeleteAll();
        state.data.Clear();
        state.data.Set(kRoot, kRoot);
        // The device ids went with the engine's store: the wipe gets a new identity at once, and
        // the backup key follows it. The wipe then reaches the disk in an order no crash can undo:
        // the engine's file (the new id is saved as it is made), the id file, the emptied backup.
        // Left to the next save, a crash in between would bring the old id and its backup back.
        RefreshKeyWithNewUUID(state, GameUtil::GetSavedUDID());
        const bool written = EnginePrefs::Save() && EncryptFileAndWrite(state);
        if (!written)
            Log::Warning("PlayerPrefsExt.DeleteAll: the emptied store could not be written to disk yet; the next "
                         "save tries again.");
        return true;
    });
}

bool PlayerPrefsExt::Save() {
    return Guarded("Save", false, [&] {
        StoreState& state = Store();
        Log::Info("Saving progress!");
        const bool engineSaved = EnginePrefs::Save();
        const bool backupWritten = EncryptFileAndWrite(state);
        return engineSaved && backupWritten;
    });
}

void PlayerPrefsExt::ResetForTesting() { RawState() = StoreState{}; }
