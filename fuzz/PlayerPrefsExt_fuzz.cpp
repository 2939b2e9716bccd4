// The game store's backup text ("vxdata.txt"). Each input is tried twice: as the file itself
// (Base64 of the cipher text), and as the mirror's JSON text inside a well-formed file, which
// is what a decrypted backup hands the JSON reader. Whatever the file holds, the store starts,
// and after a save the backup alone brings a value back once the engine's store is lost.

#include "fuzz/FuzzSupport.h"

#include "engine/codec/Aes.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Bytes.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/game/CONST.h"
#include "foundation/store/Encription.h"
#include "foundation/game/GameKeys.h"
#include "foundation/game/KEYS.h"
#include "foundation/store/PlayerPrefsExt.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A fixed device id, so that a seed backup written under it opens.
constexpr const char* kDeviceId = "0f3c2a9e-5b7d-4e61-9a08-c4d2e7f61b35";

// A fresh data folder holding `backup`, with the engine's store knowing the device id.
std::string Start(std::string_view backup) {
    const std::string folder = drift::fuzz::FreshFolder();
    engine::Paths::SetPersistentDataPath(folder);
    engine::PlayerPrefs::SetFilePathForTesting(folder + "/prefs.json");
    engine::PlayerPrefs::SetString(CONST::UUID_KEY, kDeviceId);
    drift::fuzz::WriteFile(folder + "/" + PlayerPrefsExt::BACKUP_FILE_NAME, backup);
    PlayerPrefsExt::ResetForTesting();
    return folder;
}

void Exercise(const std::string& folder) {
    (void)PlayerPrefsExt::GetString("PLAYER_NAME");
    (void)PlayerPrefsExt::GetInt("KEY_APP_RUN_COUNT");
    (void)PlayerPrefsExt::GetFloat("GAME_SETTINGSMusicVolume", 1.0f);
    (void)PlayerPrefsExt::GetLong("CASH");
    PlayerPrefsExt::SetString("fuzz.check", "1");
    drift::fuzz::Require(PlayerPrefsExt::Save(), "the store saves");

    // A restart after the engine's preferences file was lost: the backup repairs the value.
    std::filesystem::remove(folder + "/prefs.json");
    engine::PlayerPrefs::ReloadForTesting();
    PlayerPrefsExt::ResetForTesting();
    drift::fuzz::Require(PlayerPrefsExt::GetString("fuzz.check") == "1", "the backup brings a saved value back");
    PlayerPrefsExt::ResetForTesting();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool keys = [] {
        KEYS::SetSettingsForTesting(GameKeys{}); // the shipped salt, whatever the local settings say
        return true;
    }();
    (void)keys;
    const std::string_view text = drift::fuzz::Text(data, size);

    Exercise(Start(text));

    const std::string key = Encription::Md5Sum(KEYS::VX_MD5_KEY() + kDeviceId);
    const std::optional<engine::Bytes> cipher = engine::AesEcbEncrypt(engine::ToBytes(key), engine::ToBytes(text));
    drift::fuzz::Require(cipher.has_value(), "any text encrypts");
    Exercise(Start(engine::Base64Encode(*cipher)));
    return 0;
}
