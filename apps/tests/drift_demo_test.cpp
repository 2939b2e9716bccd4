// The engine demo's command line, run for real: the frame count it accepts and what it
// reports about the dropped crate.

#include "apps/tests/ProgramTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using drift::testing::ProgramRun;
using drift::testing::RefusedCase;
using ::testing::HasSubstr;

class DriftDemoTest : public drift::testing::ProgramTest {
protected:
    ProgramRun Demo(std::vector<std::string> args) { return Run(DRIFT_DEMO_PROGRAM, std::move(args)); }
};

// One frame count with two pieces of the output expected for it. `frames` is passed to the program
// as it stands and also becomes part of the test's name, so it may hold only characters a test
// name allows.
struct CrateCase {
    const char* frames;
    const char* ranLine;
    const char* crateLine;
    // Names the case in test listings instead of a dump of its bytes.
    friend void PrintTo(const CrateCase& c, std::ostream* out) { *out << c.frames; }
};

class DemoCrate : public DriftDemoTest, public ::testing::WithParamInterface<CrateCase> {};

// The crate falls from 5 m, lands at about 0.98 game seconds (frame 30) and the physics
// world puts it to sleep about two game seconds after it settled.
TEST_P(DemoCrate, ReportsWhatTheCrateDoesAtTheEnd) {
    const ProgramRun run = Demo({GetParam().frames});

    // Stops here on a failed run, so that the program's own error text is shown and not two
    // missing lines.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr(GetParam().ranLine));
    EXPECT_THAT(run.out, HasSubstr(GetParam().crateLine));
}

// One case for each state of the crate. At about 30 frames a game second, frame 1 is still at the
// drop height, frame 60 is about one second after the landing and so too early for sleep, and
// frame 300 is at ten seconds, well past it.
INSTANTIATE_TEST_SUITE_P(
    DriftDemo, DemoCrate,
    ::testing::Values(CrateCase{"1", "frames: 1, physics steps: 1,", "crate: falling, not landed yet; height 5.00 m"},
                      CrateCase{"60", "frames: 60,", "crate: on the ground, still settling; height 0.50 m"},
                      CrateCase{"300", "frames: 300,", "crate: at rest on the ground; height 0.50 m, speed 0.00 m/s"}),
    [](const auto& info) { return std::string("Frames") + info.param.frames; });

// The text is quoted unchanged, so an empty argument is expected as FRAMES "".
std::string NotACount(const std::string& text) {
    return "drift_demo: FRAMES \"" + text + "\" is not a whole number in 1..1000000; not running.";
}

class RefusedDemoCommandLine : public DriftDemoTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDemoCommandLine, SaysWhatIsWrongAndRunsNothing) {
    const ProgramRun run = Demo(GetParam().args);

    ExpectRefused(run, GetParam().says);
}

// 1000001 is one above the upper bound and 99999999999 does not fit a 32-bit int; both must give
// the same message. "12x" must not be read as 12. In GivenTwice both numbers are valid, and only
// the second one's presence is refused.
INSTANTIATE_TEST_SUITE_P(
    DriftDemo, RefusedDemoCommandLine,
    ::testing::Values(RefusedCase{"Text", {"abc"}, NotACount("abc")},
                      RefusedCase{"TrailingText", {"12x"}, NotACount("12x")},
                      RefusedCase{"Fraction", {"1.5"}, NotACount("1.5")},
                      RefusedCase{"Empty", {""}, NotACount("")},
                      RefusedCase{"Zero", {"0"}, NotACount("0")},
                      RefusedCase{"Negative", {"-3"}, NotACount("-3")},
                      RefusedCase{"AboveTheRange", {"1000001"}, NotACount("1000001")},
                      RefusedCase{"BeyondAnInt", {"99999999999"}, NotACount("99999999999")},
                      RefusedCase{"GivenTwice", {"10", "20"}, "drift_demo: FRAMES given twice (10, then \"20\")"},
                      RefusedCase{"UnknownOption", {"--frobnicate"}, "drift_demo: unknown argument \"--frobnicate\""},
                      RefusedCase{"DataDirWithoutFolder", {"--data-dir"}, "drift_demo: --data-dir needs a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// Help is a successful run: status 0 and the usage on standard output, where a refusal gives
// status 2 and leaves standard output empty.
TEST_F(DriftDemoTest, ShortHelpSwitchPrintsTheUsage) {
    const ProgramRun run = Demo({"-h"});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, HasSubstr("usage: drift_demo [FRAMES] [--data-dir FOLDER]"));
}

} // namespace
