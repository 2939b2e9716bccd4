#pragma once
// A saved-data folder of a benchmark's own in the system's temporary folder: the engine store
// and the game store write there, the console log is off, and the folder is removed when the
// run ends.

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "foundation/store/PlayerPrefsExt.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace drift::bench {

class BenchDataFolder {
public:
    /// `prefix` names the folder ("drift-store-bench" gives drift-store-bench-XXXXXX).
    explicit BenchDataFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) m_dir = pattern;
        engine::Log::SetConsoleEnabled(false);
        engine::Paths::SetPersistentDataPath(m_dir);
        engine::PlayerPrefs::SetFilePathForTesting(m_dir + "/prefs.json");
    }
    ~BenchDataFolder() {
        PlayerPrefsExt::ResetForTesting();
        engine::PlayerPrefs::SetFilePathForTesting(m_dir + "/unused.json");
        engine::Paths::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;

    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir;
};

} // namespace drift::bench
