/*
 * Turns command-line and environment text into checked values for the programs' main functions.
 * The environment variable and the option both end in SetPersistentDataPath with a resolved
 * folder, so the later call wins: a program that reads the environment first lets --data-dir
 * override it. Bad input comes back as false or nullopt, and the caller chooses the exit status.
 */
#include "apps/CommandLine.h"

#include "engine/data/FileSystem.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace drift::cli {

bool IsHelp(std::string_view arg) { return arg == "-h" || arg == "--help"; }

std::string ResolveAgainstWorkingFolder(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        std::fprintf(stderr, "warning: resolving the folder \"%s\" failed (working folder unreadable: %s); using it as given.\n",
                     path.c_str(), ec.message().c_str());
        return path;
    }
    // The folding works on the text alone, so the folder need not exist and symbolic links stay
    // unresolved: from /home/a, "../b/./c" becomes /home/b/c.
    return absolute.lexically_normal().string();
}

void UseDataFolderFromEnvironment() {
    const char* folder = std::getenv("DRIFT_DATA_DIR");
    if (folder == nullptr || *folder == '\0') return;
    engine::Paths::SetPersistentDataPath(ResolveAgainstWorkingFolder(folder));
}

std::optional<bool> ReadDataDirOption(const char* program, int argc, char** argv, int& i) {
    if (std::string_view(argv[i]) != "--data-dir") return std::nullopt;
    const char* folder = i + 1 < argc ? argv[i + 1] : nullptr;
    if (folder == nullptr || *folder == '\0') {
        std::fprintf(stderr, "%s: --data-dir needs a folder, got %s; not starting.\n", program,
                     folder == nullptr ? "nothing after it" : "an empty text");
        return false;
    }
    if (*folder == '-') {
        // A following option is far likelier a forgotten folder than a folder named "-...".
        std::fprintf(stderr,
                     "%s: --data-dir needs a folder, got the option \"%s\"; not starting (write ./%s for a "
                     "folder of that name).\n",
                     program, folder, folder);
        return false;
    }
    engine::Paths::SetPersistentDataPath(ResolveAgainstWorkingFolder(folder));
    // The caller's loop adds one more, which carries it past FOLDER; otherwise FOLDER would be
    // read as an argument of its own.
    ++i;
    return true;
}

std::optional<int> ParseWholeNumber(std::string_view text, int min, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The last != end test refuses trailing text: "12.5" parses as 12 but stops at the dot.
    if (text.empty() || error != std::errc() || last != end || value < min || value > max) return std::nullopt;
    return value;
}

} // namespace drift::cli
