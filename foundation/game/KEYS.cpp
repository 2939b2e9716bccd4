/*
 * Loads the configurable product constants once, checks them and serves them, with the web
 * addresses built from them, by reference. The first accessor call runs Current(), which finds the
 * cache empty, has LoadKeys() gather and check the values, and has MakeState() join hosts and
 * paths into full addresses. Later calls read the same cached State, so edits to the settings
 * files go unnoticed until the cache is reset. The cache has no locking.
 */
#include "foundation/game/KEYS.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/data/Application.h"
#include "engine/data/FieldJson.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"
#include "foundation/settings/LocalSettingsOverride.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr const char* kLeaderboardPath = "/tolmekstudio/leaderboards/";
constexpr const char* kLiveFolder = "lb_zorezezedarur_live";
constexpr const char* kDevFolder = "lb_zorezezedarur_dev";

// Holds the finished addresses beside the keys because the accessors return references, which need
// strings that outlive the call.
struct State {
    GameKeys keys;
    std::string scoreUrlLive;
    std::string emailUrlLive;
    std::string scoreUrlDev;
    std::string emailUrlDev;
    std::array<std::string, KEYS::BAND_COUNT> bandUrlsItunes;
    std::array<std::string, KEYS::BAND_COUNT> bandUrlsSocial;
};

// Null means not loaded yet. Being a local static, the pointer is created on first use, so code
// running during static initialisation can call it too.
std::unique_ptr<State>& Cached() {
    static std::unique_ptr<State> state;
    return state;
}

// The length is counted in bytes. The cast matters where char is signed: a byte such as 0xE9 would
// be negative there and pass the comparison.
bool IsAscii(const std::string& text, std::size_t length) {
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsDigits(const std::string& text, std::size_t length, bool hex) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [hex](char c) {
               return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
           });
}

// A value of the wrong form would break the server protocol or orphan the backups in a way
// that is hard to trace; the built-in value is the safer answer.
template <class T>
void CheckForm(T& value, const T& builtIn, bool valid, const char* field, const char* form) {
    if (valid) return;
    // Names the field and the expected form but not the rejected value, since several of these
    // fields are secrets.
    engine::Log::Error(std::string("Game keys: ") + field + " must be " + form + "; the built-in value is used.");
    value = builtIn;
}

void CheckForms(GameKeys& keys) {
    // A default-constructed GameKeys supplies the fallback values, so a new checked field needs
    // its default there.
    const GameKeys builtIn;
    CheckForm(keys.COMMON_KEY, builtIn.COMMON_KEY, IsAscii(keys.COMMON_KEY, 24), "COMMON_KEY", "24 ASCII characters");
    CheckForm(keys.COMMON_IV, builtIn.COMMON_IV, IsAscii(keys.COMMON_IV, 8), "COMMON_IV", "8 ASCII characters");
    CheckForm(keys.VX_MD5_KEY, builtIn.VX_MD5_KEY, IsDigits(keys.VX_MD5_KEY, 32, true), "VX_MD5_KEY",
              "32 hexadecimal digits");
    CheckForm(keys.SERVER_HASH_KEY, builtIn.SERVER_HASH_KEY, IsDigits(keys.SERVER_HASH_KEY, 6, false),
              "SERVER_HASH_KEY", "6 decimal digits");
    CheckForm(keys.CASH_SECRET_KEY, builtIn.CASH_SECRET_KEY, IsAscii(keys.CASH_SECRET_KEY, 20), "CASH_SECRET_KEY",
              "20 ASCII characters");
    CheckForm(keys.UNLOCK_SECRET_KEY, builtIn.UNLOCK_SECRET_KEY, IsAscii(keys.UNLOCK_SECRET_KEY, 22),
              "UNLOCK_SECRET_KEY", "22 ASCII characters");
    CheckForm(keys.SCORE_SERVER_HOST, builtIn.SCORE_SERVER_HOST, !keys.SCORE_SERVER_HOST.empty(),
              "SCORE_SERVER_HOST", "an address");
    CheckForm(keys.BAND_SITE_HOST, builtIn.BAND_SITE_HOST, !keys.BAND_SITE_HOST.empty(), "BAND_SITE_HOST",
              "an address");
    // Both 0 and 65536 are replaced, while 1 and 65535 pass.
    CheckForm(keys.SFS_SERVER_PORT, builtIn.SFS_SERVER_PORT,
              keys.SFS_SERVER_PORT > 0 && keys.SFS_SERVER_PORT <= 65535, "SFS_SERVER_PORT", "a port 1..65535");
}

// Paths are appended to the hosts unchanged, so a host configured with a trailing slash yields a
// double slash.
std::unique_ptr<State> MakeState(const GameKeys& keys) {
    auto state = std::make_unique<State>();
    state->keys = keys;
    const std::string leaderboards = keys.SCORE_SERVER_HOST + kLeaderboardPath;
    state->scoreUrlLive = leaderboards + kLiveFolder + "/viewscore.php";
    state->emailUrlLive = leaderboards + kLiveFolder + "/update_email.php";
    state->scoreUrlDev = leaderboards + kDevFolder + "/viewscore.php";
    state->emailUrlDev = leaderboards + kDevFolder + "/update_email.php";
    for (std::size_t i = 0; i < KEYS::BAND_COUNT; ++i) {
        // Indices count from 0 but pages from 1: i = 0 gives ".../music_band1/" and
        // ".../music_band1_am/", i = 3 gives the band4 pair.
        const std::string band = keys.BAND_SITE_HOST + "/qvbr/music_band" + std::to_string(i + 1);
        state->bandUrlsItunes[i] = band + "/";
        state->bandUrlsSocial[i] = band + "_am/";
    }
    return state;
}

GameKeys LoadKeys() {
    GameKeys keys;
    // Copied out of the resource cache so that the values outlive cache clears.
    if (const GameKeys* shipped = engine::Resources::LoadRecord<GameKeys>(KEYS::RESOURCE_PATH))
        keys = *shipped;
    else
        engine::Log::Error(std::string("Game keys: the settings file \"") + KEYS::RESOURCE_PATH +
                           "\" is missing or unreadable; the built-in values are used.");
    // The override goes on top of the shipped values and before the checks, so overridden fields
    // are checked too. A malformed override falls back to the built-in value, not to the shipped
    // one it replaced.
    ApplyLocalSettingsOverride(keys, KEYS::LOCAL_OVERRIDE_PATH, "Game keys");
    CheckForms(keys);
    return keys;
}

const State& Current() {
    std::unique_ptr<State>& cached = Cached();
    // The cache is assigned only after loading and building succeed, so an exception leaves it
    // empty and the next access tries again.
    if (!cached) cached = MakeState(LoadKeys());
    return *cached;
}

} // namespace

const std::string& KEYS::VX_MD5_KEY() { return Current().keys.VX_MD5_KEY; }

const std::string& KEYS::SERVER_HASH_KEY() { return Current().keys.SERVER_HASH_KEY; }

const std::string& KEYS::SCORE_URL_LIVE() { return Current().scoreUrlLive; }

const std::string& KEYS::EMAIL_URL_LIVE() { return Current().emailUrlLive; }

const std::string& KEYS::SCORE_URL_DEV() { return Current().scoreUrlDev; }

const std::string& KEYS::EMAIL_URL_DEV() { return Current().emailUrlDev; }

const std::array<std::string, KEYS::BAND_COUNT>& KEYS::BAND_URLS_ITUNES() { return Current().bandUrlsItunes; }

const std::array<std::string, KEYS::BAND_COUNT>& KEYS::BAND_URLS_SOCIAL() { return Current().bandUrlsSocial; }

const std::string& KEYS::GetBandURL(int bandIndex) {
    // The Windows-store players of the other desktop family would join this group; the
    // engine does not run on them.
    const engine::RuntimePlatform platform = engine::Application::Platform();
    const bool itunes =
        platform == engine::RuntimePlatform::WindowsPlayer || platform == engine::RuntimePlatform::IPhonePlayer;
    const std::array<std::string, BAND_COUNT>& urls = itunes ? BAND_URLS_ITUNES() : BAND_URLS_SOCIAL();
    // The range is tested while the index is still signed, before the cast below, which would turn
    // -1 into a huge subscript.
    if (bandIndex < 0 || bandIndex >= static_cast<int>(BAND_COUNT)) {
        engine::Log::Warning("KEYS.GetBandURL: band index " + std::to_string(bandIndex) +
                             " is outside 0..3; the first band's page is used.");
        return urls[0];
    }
    return urls[static_cast<std::size_t>(bandIndex)];
}

const GameKeys& KEYS::Settings() { return Current().keys; }

// The new state is complete before the old one is destroyed, so passing the reference obtained
// from Settings() works.
void KEYS::SetSettingsForTesting(const GameKeys& settings) { Cached() = MakeState(settings); }

void KEYS::ResetForTesting() { Cached().reset(); }
