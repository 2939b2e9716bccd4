// Writes the leader ghost records of the tournament tracks below OUTPUT_FOLDER, which mirrors
// assets/: the scripted driver's graded runs on every track a tournament stage can draw,
// driven headless with the real car, track, scorer and recorder, each saved as
// Resources/_SHARED/Replays/track_N_leader/<ten-digit score>.qvtr. Deterministic for one
// build: the committed records are this program's output from the debug build, and a test
// regenerates a track's records and compares them byte for byte. The tracks and cars are read
// from the assets the game loads (DRIFT_ASSETS_DIR, else the build's assets folder).

#include "apps/CommandLine.h"
#include "devtools/GhostRunRecorder.h"

#include "content/tracks/TRACKS.h"

#include "engine/core/Log.h"
#include "engine/data/Application.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

void PrintRun(const drift::content::GhostRun& run) {
    const char* skill = drift::content::GhostSkills()[static_cast<std::size_t>(run.skill)].name;
    const std::string track(TrackTypeName(run.track));
    if (run.Counts())
        std::printf("  %s, %s, seed %u: %lld points in %.2f s, %zu snapshots\n", track.c_str(), skill, run.seed,
                    static_cast<long long>(run.score), static_cast<double>(run.raceSeconds),
                    run.record.m_arSnapshots.size());
    else
        std::printf("  %s, %s, seed %u: does not count: %s\n", track.c_str(), skill, run.seed, run.failure.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && drift::cli::IsHelp(argv[1])) {
        std::printf("usage: drift_ghosts OUTPUT_FOLDER\n"
                    "  drives the graded ghost runs on every tournament track and writes their leader\n"
                    "  records under OUTPUT_FOLDER (laid out as assets/), replacing the records there;\n"
                    "  a relative folder is taken from the folder the command was run from\n");
        return 0;
    }
    if (argc != 2 || std::string(argv[1]).empty()) {
        std::fprintf(stderr, "drift_ghosts: expected one OUTPUT_FOLDER argument; nothing written (try --help).\n");
        return drift::cli::kUsageError;
    }
    const std::string root = drift::cli::ResolveAgainstWorkingFolder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        std::fprintf(stderr, "drift_ghosts: cannot create the folder \"%s\" (%s); nothing written.\n", root.c_str(),
                     ec.message().c_str());
        return 1;
    }

    engine::Application::Initialize();
    int failedTracks = 0;
    std::string table;
    std::uintmax_t bytes = 0;
    engine::LogCapture capture;
    for (const eTrack track : drift::content::GhostTracks()) {
        std::printf("%s (%s):\n", std::string(TrackTypeName(track)).c_str(), TRACKS::GetSceneNameFromTrack(track).c_str());
        const drift::content::GhostTrackRuns runs = drift::content::RecordGhostTrack(track, PrintRun);
        if (!runs.complete) {
            ++failedTracks;
            std::fprintf(stderr, "drift_ghosts: %s has %zu of the %zu runs it needs; its records are left as they were.\n",
                         std::string(TrackTypeName(track)).c_str(), runs.runs.size(),
                         drift::content::GhostSkills().size());
            continue;
        }
        const std::optional<std::size_t> written = drift::content::WriteGhostRecords(root, runs);
        if (written) bytes += *written;
        else ++failedTracks;
        table += drift::content::GhostTableRows(runs);
    }

    int problems = 0;
    for (const auto& message : capture.Messages()) {
        if (message.level == engine::LogLevel::Info) continue;
        ++problems;
        std::fprintf(stderr, "drift_ghosts: logged: %s\n", message.text.c_str());
    }
    std::printf("\n%s\n%s", drift::content::GhostTableHeading().c_str(), table.c_str());
    std::printf("drift_ghosts: wrote %s (%.2f MB of records; %d track%s failed, %d problem%s)\n", root.c_str(),
                static_cast<double>(bytes) / 1e6, failedTracks, failedTracks == 1 ? "" : "s", problems,
                problems == 1 ? "" : "s");
    return failedTracks == 0 && problems == 0 ? 0 : 1;
}
