// Writes the generated content (car templates, track scenes, their meshes, materials and
// placeholder textures) below OUTPUT_FOLDER, which mirrors assets/. Deterministic: the
// committed assets/ tree is this program's output, and tests regenerate it and compare byte
// for byte.

#include "apps/CommandLine.h"
#include "devtools/CarContentGenerator.h"
#include "devtools/HudContentGenerator.h"
#include "devtools/SoundContentGenerator.h"
#include "devtools/TrackContentGenerator.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (argc == 2 && drift::cli::IsHelp(argv[1])) {
        std::printf("usage: drift_content OUTPUT_FOLDER\n"
                    "  writes the generated content tree under OUTPUT_FOLDER (laid out as assets/);\n"
                    "  a relative folder is taken from the folder the command was run from\n");
        return 0;
    }
    if (argc != 2 || std::string(argv[1]).empty()) {
        std::fprintf(stderr, "drift_content: expected one OUTPUT_FOLDER argument; nothing written (try --help).\n");
        return drift::cli::kUsageError;
    }
    const std::string root = drift::cli::ResolveAgainstWorkingFolder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        std::fprintf(stderr, "drift_content: cannot create the folder \"%s\" (%s); nothing written.\n", root.c_str(),
                     ec.message().c_str());
        return 1;
    }

    engine::Application::Initialize();
    int problems = 0;
    engine::LogCapture capture;
    drift::content::GenerateCarContent(root);
    drift::content::GenerateTrackContent(root);
    drift::content::GenerateHudContent(root);
    drift::content::GenerateSoundContent(root);
    for (const auto& message : capture.Messages())
        if (message.level != engine::LogLevel::Info) ++problems;
    std::printf("drift_content: wrote %s (%d problem%s)\n", root.c_str(), problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}
