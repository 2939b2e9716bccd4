// The ghost record writer's command line, run for real: its usage and the command lines and
// output folders it refuses before driving anything. Regenerating records is tested in
// devtools/tests.

#include "apps/tests/ProgramTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using drift::testing::ProgramRun;
using drift::testing::RefusedCase;
using ::testing::HasSubstr;

// Starts the real ghost writer as a separate process for each case and judges it by exit code, the
// two output streams and what is left on disk. Relative arguments such as "out" land in the test's
// own folder, so Path() on the same name finds what the program wrote.
class DriftGhostsTest : public drift::testing::ProgramTest {
protected:
    ProgramRun Ghosts(std::vector<std::string> args) { return Run(DRIFT_GHOSTS_PROGRAM, std::move(args)); }
};

const std::string kExpectedOneFolder = "drift_ghosts: expected one OUTPUT_FOLDER argument; nothing written (try --help).";

class RefusedGhostsCommandLine : public DriftGhostsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedGhostsCommandLine, SaysWhatIsWrongAndWritesNothing) {
    const ProgramRun run = Ghosts(GetParam().args);

    ExpectRefused(run, GetParam().says);
    // Records go under a Resources folder inside the output folder, so an empty argument taken as
    // the current folder would show up here.
    EXPECT_FALSE(std::filesystem::exists(Path("Resources")));
}

// The last argument turns each case's name into the test's suffix, as in .../EmptyFolder, so names
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(DriftGhosts, RefusedGhostsCommandLine,
                         ::testing::Values(RefusedCase{"NoFolder", {}, kExpectedOneFolder},
                                           RefusedCase{"EmptyFolder", {""}, kExpectedOneFolder},
                                           RefusedCase{"TwoFolders", {"a", "b"}, kExpectedOneFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriftGhostsTest, HelpPrintsTheUsage) {
    for (const char* help : {"-h", "--help"}) {
        const ProgramRun run = Ghosts({help});

        EXPECT_EQ(run.exitCode, 0);
        EXPECT_THAT(run.out, HasSubstr("usage: drift_ghosts OUTPUT_FOLDER"));
    }
}

TEST_F(DriftGhostsTest, AnOutputFolderBelowAFileIsRefusedBeforeAnyRun) {
    // The temporary stream closes at the end of this statement, so the file exists before the
    // program starts; a folder cannot be created beneath it.
    std::ofstream(Path("taken")) << "a file";

    const ProgramRun run = Ghosts({"taken/assets"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("drift_ghosts: cannot create the folder \"" + Path("taken/assets") + "\""));
    EXPECT_THAT(run.err, HasSubstr("nothing written."));
    // Per-seed results go to standard output, so its emptiness shows that no run was tried.
    EXPECT_THAT(run.out, ::testing::IsEmpty());
}

TEST_F(DriftGhostsTest, WithoutTrackScenesEveryTrackFailsAndTheRunFails) {
    // The game's resources, but no track scenes: no run can start, so every seed is tried.
    const std::string assets = Path("assets");
    // Also creates the assets folder itself, which must exist before the link is placed in it.
    std::filesystem::create_directories(assets + "/Scenes");
    std::filesystem::create_directory_symlink(std::filesystem::path(DRIFT_ASSETS_DIR) / "Resources",
                                              assets + "/Resources");

    // The environment variable redirects the program to the folder built here, while the macro of
    // the same name above still names the real assets.
    const ProgramRun run = Run(DRIFT_GHOSTS_PROGRAM, {"out"}, {{"DRIFT_ASSETS_DIR", assets}});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr("japan3, steady, seed 5: does not count: the track scene \"track_3\" did not load"));
    EXPECT_THAT(run.err, HasSubstr("drift_ghosts: japan3 has 0 of the 3 runs it needs; its records are left as they were."));
    // The count shows that one failed track does not stop the others from being tried.
    EXPECT_THAT(run.out, HasSubstr("11 tracks failed"));
    EXPECT_FALSE(std::filesystem::exists(Path("out/Resources")));
}

} // namespace
