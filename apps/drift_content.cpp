// Writes the generated content (car templates, meshes, materials and placeholder textures)
// below OUTPUT_FOLDER, which mirrors assets/. Deterministic: the committed assets/ tree is
// this program's output, and a test regenerates it and compares byte for byte.

#include "devtools/CarContentGenerator.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

int Usage(const char* problem) {
    if (problem) std::fprintf(stderr, "drift_content: %s; nothing written (try --help).\n", problem);
    std::fprintf(problem ? stderr : stdout,
                 "usage: drift_content OUTPUT_FOLDER\n"
                 "  Writes the generated content below OUTPUT_FOLDER, laid out as assets/;\n"
                 "  a relative folder is taken from the folder the command was run from.\n");
    return problem ? 2 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) return Usage(nullptr);
    if (argc != 2) return Usage("expected one argument, the output folder");
    std::error_code ec;
    const std::filesystem::path output = std::filesystem::absolute(argv[1], ec);
    if (ec || std::string(argv[1]).empty()) return Usage("the output folder is not a usable path");

    engine::Application::Initialize();
    int problems = 0;
    engine::LogCapture capture;
    drift::content::GenerateCarContent(output.string());
    for (const auto& message : capture.Messages())
        if (message.level != engine::LogLevel::Info) ++problems;
    std::printf("drift_content: wrote %s (%d problem%s)\n", output.string().c_str(), problems,
                problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}
