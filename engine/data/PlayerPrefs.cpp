#include "engine/data/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/text/Unicode.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr int kFormatVersion = 1;

// An entry and its text in the file ("key": value, the key escaped), kept until the value
// changes, so a save after one change encodes that one entry and copies the rest.
template <typename T>
struct Entry {
    T value{};
    std::string encoded; // "" until the next save encodes it
};

template <typename T>
using Section = std::map<std::string, Entry<T>>;

struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    std::string pathOverride;
    std::string path; // the file the loaded store came from and is saved to
    bool loadedFromUnreadable = false;
    // The unreadable file at path could not be moved aside; it must be before a save.
    bool unreadablePending = false;
    Section<int> ints;
    Section<float> floats;
    Section<std::string> strings;
};

PrefsState& RawState() {
    static PrefsState state;
    return state;
}

// The JSON writer would otherwise fail on such text at Save() time, long after the bad call.
bool IsValidUtf8(const std::string& text) { return FindInvalidUtf8(text) == std::string_view::npos; }

std::string FloatBitsText(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
    return text;
}

bool ParseFloatBits(const std::string& text, float& value) {
    if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    std::uint32_t bits = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), bits, 16);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = std::bit_cast<float>(bits);
    return true;
}

void SkipEntry(const PrefsState& state, const std::string& section, const std::string& key, const char* why) {
    Log::Warning("Preferences file " + state.path + ": skipped \"" + key + "\" in \"" + section + "\" (" + why + ").");
}

bool ReadInt(const Json& value, int& out) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(number);
        return true;
    }
    return false;
}

bool ReadFloat(const Json& value, float& out) {
    if (value.is_string()) return ParseFloatBits(value.get<std::string>(), out);
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // Beyond the float range the value would silently become an infinity.
    if (!(std::fabs(number) <= static_cast<double>(FLT_MAX))) return false;
    out = static_cast<float>(number);
    return true;
}

// False when the document is not of the store's shape; single bad entries are skipped.
bool ReadDocument(const Json& root, PrefsState& state) {
    if (!root.is_object()) return false;
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion)
        return false;
    for (const char* section : {"int", "float", "string"}) {
        const auto it = root.find(section);
        if (it != root.end() && !it->is_object()) return false;
    }

    if (const auto ints = root.find("int"); ints != root.end()) {
        for (const auto& [key, value] : ints->items()) {
            int number = 0;
            if (ReadInt(value, number)) state.ints[key].value = number;
            else SkipEntry(state, "int", key, "not a 32-bit integer");
        }
    }
    if (const auto floats = root.find("float"); floats != root.end()) {
        for (const auto& [key, value] : floats->items()) {
            float number = 0;
            if (ReadFloat(value, number)) state.floats[key].value = number;
            else SkipEntry(state, "float", key, "not a float");
        }
    }
    if (const auto strings = root.find("string"); strings != root.end()) {
        for (const auto& [key, value] : strings->items()) {
            if (value.is_string()) state.strings[key].value = value.get<std::string>();
            else SkipEntry(state, "string", key, "not a string");
        }
    }
    return true;
}

// True when no unreadable file is left at the path.
bool MoveAsideUnreadable(PrefsState& state, bool atSave) {
    std::string error;
    if (const std::optional<std::string> aside = File::MoveAside(state.path, ".corrupt", error)) {
        state.unreadablePending = false;
        if (!atSave)
            Log::Warning("Preferences file " + state.path + " could not be read; moved it to " + *aside +
                         " and loaded none of its entries.");
        return true;
    }
    state.unreadablePending = true;
    Log::Warning("Preferences file " + state.path + (atSave ? " is unreadable and still" : " could not be read and") +
                 " could not be moved aside (" + error + "); it is not overwritten" +
                 (atSave ? ", and the changes stay pending." : ", and none of its entries were loaded."));
    return false;
}

void Load(PrefsState& state) {
    state.loaded = true;
    state.dirty = false;
    state.loadedFromUnreadable = false;
    state.unreadablePending = false;
    state.ints.clear();
    state.floats.clear();
    state.strings.clear();
    state.path = state.pathOverride.empty() ? Paths::PersistentDataPath() + "/prefs.json" : state.pathOverride;
    // Saves that were killed mid-write leave their temporary files; nothing else removes them.
    File::RemoveStaleTemporaryFiles(state.path);

    std::error_code ec;
    const auto status = std::filesystem::status(state.path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return; // first run

    const std::optional<std::string> text = File::ReadAllText(state.path);
    if (text) {
        const Json root = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (!root.is_discarded() && ReadDocument(root, state)) return;
    }
    state.ints.clear();
    state.floats.clear();
    state.strings.clear();
    state.loadedFromUnreadable = true;
    MoveAsideUnreadable(state, /*atSave=*/false);
}

PrefsState& Store() {
    PrefsState& state = RawState();
    if (!state.loaded) Load(state);
    return state;
}

bool AcceptText(const std::string& key, const std::string* value) {
    if (IsValidUtf8(key) && (!value || IsValidUtf8(*value))) return true;
    Log::Warning(std::string("PlayerPrefs: ") + (IsValidUtf8(key) ? "the value" : "the key") +
                 " is not valid UTF-8; nothing was stored.");
    return false;
}

template <typename Value, typename Same>
void Put(PrefsState& state, Section<Value>& section, const std::string& key, const Value& value, Same same) {
    const auto it = section.find(key);
    if (it != section.end() && same(it->second.value, value)) return;
    section.insert_or_assign(key, Entry<Value>{value, {}});
    state.dirty = true;
}

// Setters refuse invalid UTF-8, so "replace" only guards against a throw.
std::string JsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A float widened to double is exact, and the writer prints doubles in their shortest
// round-trip form, so reading the number back and narrowing it gives the same bits.
Json FloatJson(float value) {
    return std::isfinite(value) ? Json(static_cast<double>(value)) : Json(FloatBitsText(value));
}

// The members of one section as the JSON writer prints them at an indent of 2 (each
// member on its own line at depth 2), encoding only the entries that changed since the
// last save.
template <typename T, typename ToJson>
void AppendSection(std::string& out, std::string_view name, Section<T>& section, ToJson toJson) {
    using namespace std::string_view_literals;
    out += "  \""sv;
    out += name;
    out += "\": "sv;
    if (section.empty()) {
        out += "{},\n"sv;
        return;
    }
    out += "{\n"sv;
    bool first = true;
    for (auto& [key, entry] : section) {
        if (entry.encoded.empty()) entry.encoded = JsonText(Json(key)) + ": " + JsonText(toJson(entry.value));
        if (!first) out += ",\n"sv;
        first = false;
        out += "    "sv;
        out += entry.encoded;
    }
    out += "\n  },\n"sv;
}

} // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const PrefsState& state = Store();
    const auto it = state.ints.find(key);
    return it == state.ints.end() ? defaultValue : it->second.value;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const PrefsState& state = Store();
    const auto it = state.floats.find(key);
    return it == state.floats.end() ? defaultValue : it->second.value;
}

std::string PlayerPrefs::GetString(const std::string& key, std::string defaultValue) {
    const PrefsState& state = Store();
    const auto it = state.strings.find(key);
    return it == state.strings.end() ? defaultValue : it->second.value;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    PrefsState& state = Store();
    if (!AcceptText(key, nullptr)) return;
    Put(state, state.ints, key, value, [](int a, int b) { return a == b; });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    PrefsState& state = Store();
    if (!AcceptText(key, nullptr)) return;
    // Bit comparison: -0 differs from +0 and a NaN equals itself here.
    Put(state, state.floats, key, value,
        [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    PrefsState& state = Store();
    if (!AcceptText(key, &value)) return;
    Put(state, state.strings, key, value, [](const std::string& a, const std::string& b) { return a == b; });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    const PrefsState& state = Store();
    return state.ints.count(key) || state.floats.count(key) || state.strings.count(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& state = Store();
    const std::size_t removed = state.ints.erase(key) + state.floats.erase(key) + state.strings.erase(key);
    if (removed > 0) state.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = Store();
    if (state.ints.empty() && state.floats.empty() && state.strings.empty()) return;
    state.ints.clear();
    state.floats.clear();
    state.strings.clear();
    state.dirty = true;
}

bool PlayerPrefs::Save() {
    PrefsState& state = Store();
    if (!state.dirty) return true;
    if (state.unreadablePending && !MoveAsideUnreadable(state, /*atSave=*/true)) return false;

    // The document the JSON writer would print at an indent of 2, its members in key order
    // ("float", "int", "string", "version"), built from the entries' kept texts.
    std::string text;
    text.reserve(64 + (state.ints.size() + state.floats.size() + state.strings.size()) * 48);
    text += "{\n";
    AppendSection(text, "float", state.floats, FloatJson);
    AppendSection(text, "int", state.ints, [](int value) { return Json(value); });
    AppendSection(text, "string", state.strings, [](const std::string& value) { return Json(value); });
    text += "  \"version\": " + std::to_string(kFormatVersion) + "\n}\n";
    if (!File::WriteAllText(state.path, text)) return false;
    state.dirty = false;
    return true;
}

std::vector<std::string> PlayerPrefs::GetStringKeys() {
    const PrefsState& state = Store();
    std::vector<std::string> keys;
    keys.reserve(state.strings.size());
    for (const auto& entry : state.strings) keys.push_back(entry.first);
    return keys;
}

bool PlayerPrefs::LoadedFromUnreadableFile() { return Store().loadedFromUnreadable; }

void PlayerPrefs::SetFilePathForTesting(std::string path) {
    PrefsState& state = RawState();
    state.pathOverride = std::move(path);
    state.loaded = false;
}

void PlayerPrefs::ReloadForTesting() { RawState().loaded = false; }

} // namespace engine
