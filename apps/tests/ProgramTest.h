#pragma once
// Fixture for tests that run the built programs: the game fixture's own folder serves as the
// folder the programs are started from, so every file they write lands there and goes with it.

#include "apps/tests/RunProgram.h"
#include "foundation/testing/GameTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace drift::testing {

/// A command line that a program refuses, and what it says about it.
struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    std::string says;
    // Names the case in test listings instead of a dump of its bytes.
    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

/// A key script for the game's window that holds Space from the start, which skips the race's
/// intro as soon as it shows, and lets go of it when the race starts.
inline constexpr const char* kSkipTheIntro = "0 press Space\ngo+0 release Space\n";

class ProgramTest : public GameTest {
protected:
    /// Runs the program from `subfolder` of the test's folder (created when missing), with
    /// the changes `env` makes to the environment. The default data folder lies in the test's
    /// folder (DefaultDataFolder) and the test runner's own DRIFT_DATA_DIR is removed, so no
    /// run reaches the user's data. The session's runtime folder is the test's too: the sound
    /// libraries a window's sound opens keep their files there, as in a desktop session, and
    /// not in the temporary folder.
    ProgramRun Run(const std::string& program, std::vector<std::string> args,
                   const std::map<std::string, std::string>& env = {}, const std::string& subfolder = "") {
        const std::string folder = Path(subfolder);
        std::filesystem::create_directories(folder);
        std::map<std::string, std::string> changes{{"HOME", Path("")},
                                                   {"XDG_DATA_HOME", Path("")},
                                                   {"XDG_RUNTIME_DIR", Path("")},
                                                   {"DRIFT_DATA_DIR", ""}};
        for (const auto& [name, value] : env) changes[name] = value;
        return RunProgram({program, std::move(args), folder, std::move(changes)});
    }

    /// The run refused its command line: the usage exit status, the message, and no output of
    /// a started program.
    static void ExpectRefused(const ProgramRun& run, const std::string& says) {
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, ::testing::HasSubstr(says));
        EXPECT_THAT(run.out, ::testing::IsEmpty());
    }

    /// Where saved data goes without --data-dir or DRIFT_DATA_DIR.
    std::string DefaultDataFolder() const { return Path("drift-racer"); }

    /// A path inside the test's folder ("" for the folder itself), spelt as a program started
    /// there sees it (the temporary folder's links resolved).
    std::string Path(const std::string& relative) const {
        const std::string root = std::filesystem::canonical(DataFolder()).string();
        return relative.empty() ? root : root + "/" + relative;
    }
};

} // namespace drift::testing
