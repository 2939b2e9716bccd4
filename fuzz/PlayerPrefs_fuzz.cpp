// The engine's preferences file. Whatever the file holds, the store starts (from it, or empty
// with the file moved aside), and what it saves then loads back.

#include "fuzz/FuzzSupport.h"

#include "engine/data/PlayerPrefs.h"

#include <cstddef>
#include <cstdint>
#include <string>

using engine::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = drift::fuzz::FreshFolder() + "/prefs.json";
    drift::fuzz::WriteFile(path, drift::fuzz::Text(data, size));
    PlayerPrefs::SetFilePathForTesting(path);

    (void)PlayerPrefs::GetInt("laps");
    (void)PlayerPrefs::GetFloat("volume");
    (void)PlayerPrefs::GetString("name");
    PlayerPrefs::SetString("fuzz.check", "1");
    drift::fuzz::Require(PlayerPrefs::Save(), "the store saves to its file");

    PlayerPrefs::ReloadForTesting();
    drift::fuzz::Require(PlayerPrefs::GetString("fuzz.check") == "1", "a saved store loads back");
    return 0;
}
