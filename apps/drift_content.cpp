// Writes the generated content (car templates, track scenes, their meshes, materials and
// placeholder textures, the display's images) below OUTPUT_FOLDER, which mirrors assets/, and
// the style sheet's picture below DOCS_FOLDER when given. Deterministic: the committed assets/
// tree and docs/images are this program's output, and tests regenerate them and compare byte
// for byte.

#include "apps/CommandLine.h"
#include "devtools/CarContentGenerator.h"
#include "devtools/HudContentGenerator.h"
#include "devtools/SoundContentGenerator.h"
#include "devtools/TrackContentGenerator.h"
#include "devtools/art/UiArtGenerator.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (argc == 2 && drift::cli::IsHelp(argv[1])) {
        std::printf("usage: drift_content OUTPUT_FOLDER [DOCS_FOLDER]\n"
                    "  writes the generated content tree under OUTPUT_FOLDER (laid out as assets/) and,\n"
                    "  when given, the style sheet's picture under DOCS_FOLDER (laid out as docs/);\n"
                    "  a relative folder is taken from the folder the command was run from\n");
        return 0;
    }
    if (argc < 2 || argc > 3 || std::string(argv[1]).empty() || (argc == 3 && std::string(argv[2]).empty())) {
        std::fprintf(stderr, "drift_content: expected an OUTPUT_FOLDER and at most a DOCS_FOLDER argument; nothing "
                             "written (try --help).\n");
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
    drift::content::GenerateUiArt(root, argc == 3 ? drift::cli::ResolveAgainstWorkingFolder(argv[2]) : std::string());
    for (const auto& message : capture.Messages())
        if (message.level != engine::LogLevel::Info) ++problems;
    std::printf("drift_content: wrote %s (%d problem%s)\n", root.c_str(), problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}
