/*
 * Implements the helpers the fuzz targets call around each input: quieting the log, handing out an
 * emptied scratch folder, writing the input and checking a promise. Setup happens once per process
 * through function-local statics, and failures end in abort.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <stdlib.h>

namespace drift::fuzz {

namespace {

// Removes the folder when the process ends normally; after a crash it stays for a look.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the real name
        // is known only after it returns.
        std::string pattern = (std::filesystem::temp_directory_path() / "drift-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("fuzz: cannot make a scratch folder");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path;
};

} // namespace

void QuietLog() {
    // The static's initializer runs once, so a later change to the environment variable has no
    // effect.
    static const bool quiet = [] {
        const char* keep = std::getenv("DRIFT_FUZZ_LOG");
        const bool silence = keep == nullptr || std::string_view(keep) != "1";
        if (silence) engine::Log::SetConsoleEnabled(false);
        return silence;
    }();
    (void)quiet;
}

const std::string& FreshFolder() {
    QuietLog();
    static ScratchFolder folder;
    std::error_code ec;
    // Removes the contents but keeps the folder, so the returned path stays valid between inputs.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return folder.path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

} // namespace drift::fuzz
