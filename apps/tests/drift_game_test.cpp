// The game's command line, run for real: where saved data lands, what a refused command line
// says, the exit status when nothing could be saved, and the run without a display. Runs
// without a race pass --headless, so that no test opens a window on the developer's desktop.

#include "apps/tests/ProgramTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

using drift::testing::kSkipTheIntro;
using drift::testing::ProgramRun;
using drift::testing::RefusedCase;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// Game() serves the runs that need no window. Tests that open a window, or that check how the game
// looks for a display, call Run() directly, because Game() would add --headless to their command
// line.
class DriftGameTest : public drift::testing::ProgramTest {
protected:
    // A command line with --race is passed on unchanged, so a race that is to stay without a
    // window has to bring --headless itself.
    ProgramRun Game(std::vector<std::string> args, const std::map<std::string, std::string>& env = {},
                    const std::string& subfolder = "") {
        // Goes in front, not at the end: a lone "--data-dir" must stay the last argument. With
        // --headless after it, the game would complain about an option in the folder's place and
        // the DataDirAtTheEnd case would fail.
        if (std::find(args.begin(), args.end(), "--race") == args.end()) args.insert(args.begin(), "--headless");
        return Run(DRIFT_GAME_PROGRAM, std::move(args), env, subfolder);
    }
    /// True when the store and its backup were written into the folder.
    bool HoldsSavedData(const std::string& folder) const {
        // Both files are required, so a save that wrote only one of them does not pass.
        return fs::is_regular_file(folder + "/prefs.json") && fs::is_regular_file(folder + "/vxdata.txt");
    }
};

// One way of naming the data folder, by option, by environment or by both. Each case has to lead
// to saves/a below the start folder, since the test checks that one place for all of them.
struct RelativeFolderCase {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    // Names the case in test listings instead of a dump of its bytes.
    friend void PrintTo(const RelativeFolderCase& c, std::ostream* out) { *out << c.name; }
};

class RelativeDataFolder : public DriftGameTest, public ::testing::WithParamInterface<RelativeFolderCase> {};

TEST_P(RelativeDataFolder, IsTakenFromTheFolderTheGameWasStartedIn) {
    // An `env` without DRIFT_DATA_DIR leaves it removed, as Run() does by default, so the Option
    // cases are not helped by a variable of the test runner.
    const ProgramRun run = Game(GetParam().args, GetParam().env, "start");

    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Path() gives an absolute path and the line break follows it directly, so this also checks
    // how the folder is spelt: "./saves/../saves/a/" must be printed as .../start/saves/a, without
    // dot parts or a slash at the end.
    EXPECT_THAT(run.out, HasSubstr("saved data:     " + Path("start/saves/a") + "\n"));
    EXPECT_TRUE(HoldsSavedData(Path("start/saves/a")));
    // The folder that OptionOverEnvironment names in DRIFT_DATA_DIR. It must not even be created
    // when the option wins.
    EXPECT_FALSE(fs::exists(Path("start/elsewhere")));
    EXPECT_FALSE(fs::exists(DefaultDataFolder()));
}

INSTANTIATE_TEST_SUITE_P(
    DriftGame, RelativeDataFolder,
    ::testing::Values(RelativeFolderCase{"Option", {"--data-dir", "saves/a"}, {}},
                      RelativeFolderCase{"OptionWithDotParts", {"--data-dir", "./saves/../saves/a/"}, {}},
                      RelativeFolderCase{"Environment", {}, {{"DRIFT_DATA_DIR", "saves/a"}}},
                      RelativeFolderCase{"OptionOverEnvironment", {"--data-dir", "saves/a"},
                                         {{"DRIFT_DATA_DIR", "elsewhere"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriftGameTest, ASecondRunFromAnotherFolderFindsTheSameInstallation) {
    // Started in the test's own folder, so this makes the `saves` folder that the second run has
    // to find.
    ASSERT_EQ(Game({"--data-dir", "saves"}).exitCode, 0);

    // Seen from `sub`, "../saves" is the folder the first run wrote. A launch count of 2 shows
    // that its data was read; a run that began a new installation would not get there.
    const ProgramRun second = Game({"--data-dir", "../saves"}, {}, "sub");

    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_THAT(second.out, HasSubstr("launch count:   2\n"));
    EXPECT_FALSE(fs::exists(Path("sub/saves")));
}

// Run() points HOME and XDG_DATA_HOME at the test's folder and removes DRIFT_DATA_DIR, so the
// default folder is a fresh one inside it.
TEST_F(DriftGameTest, WithoutAFolderTheDefaultFolderIsUsed) {
    const ProgramRun run = Game({});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(HoldsSavedData(DefaultDataFolder()));
}

class RefusedCommandLine : public DriftGameTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrongAndStartsNothing) {
    const ProgramRun run = Game(GetParam().args);

    ExpectRefused(run, GetParam().says);
    // A refusal has to come before the store is opened: even an empty default folder would fail
    // this.
    EXPECT_FALSE(fs::exists(DefaultDataFolder()));
}

// The texts are searched for as parts of the error output, so those that break off inside a list
// of valid names check only its beginning. Cases without --race run with the --headless that
// Game() adds, and the cases about options that need a window or a race depend on it. Several
// values lie just outside their range: car 21 with 0..20, seed -1 with 0..2147483647, race time 0
// where it must be above 0.
INSTANTIATE_TEST_SUITE_P(
    DriftGame, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{"DataDirAtTheEnd", {"--data-dir"}, "drift_game: --data-dir needs a folder, got nothing after it"},
        RefusedCase{"DataDirEmpty", {"--data-dir", ""}, "drift_game: --data-dir needs a folder, got an empty text"},
        RefusedCase{"DataDirFollowedByAnOption",
                    {"--data-dir", "--help"},
                    "drift_game: --data-dir needs a folder, got the option \"--help\""},
        RefusedCase{"UnknownArgument", {"--frobnicate"}, "drift_game: unknown argument \"--frobnicate\""},
        RefusedCase{"UnknownArgumentAfterAFolder",
                    {"--data-dir", "saves", "extra"},
                    "drift_game: unknown argument \"extra\""},
        RefusedCase{"RaceWithoutATrack", {"--race"}, "drift_game: --race needs a value, got nothing after it"},
        RefusedCase{"UnknownTrack",
                    {"--race", "track_14"},
                    "drift_game: --race: unknown track \"track_14\" (valid: canyon2 (track_5), sanfrancisco2 "
                    "(track_8), japan2 (track_2)"},
        RefusedCase{"UnknownCar",
                    {"--race", "japan3", "--car", "car_21"},
                    "drift_game: --car: unknown car \"car_21\" (valid: car_mizuchi_srz, car_rohr_turbo"},
        RefusedCase{"CarNumberOutOfRange",
                    {"--race", "japan3", "--car", "21"},
                    "(or their numbers 0..20)"},
        RefusedCase{"ModeWithoutARaceOfItsOwn",
                    {"--race", "japan3", "--mode", "tournament"},
                    "drift_game: --mode: unknown mode \"tournament\" (valid: career, practice)"},
        RefusedCase{"UnknownDifficulty",
                    {"--race", "japan3", "--difficulty", "insane"},
                    "drift_game: --difficulty: unknown difficulty \"insane\" (valid: easy, medium, hard or 0..2)"},
        RefusedCase{"SkillAboveOne",
                    {"--race", "japan3", "--skill", "1.5"},
                    "drift_game: --skill: \"1.5\" is outside 0..1"},
        RefusedCase{"SkillNotANumber", {"--race", "japan3", "--skill", "nan"}, "drift_game: --skill: \"nan\" is outside 0..1"},
        RefusedCase{"RaceTimeZero",
                    {"--race", "japan3", "--race-time", "0"},
                    "drift_game: --race-time: \"0\" is no number of seconds above 0 and at most 3600"},
        RefusedCase{"NegativeSeed",
                    {"--race", "japan3", "--seed", "-1"},
                    "drift_game: --seed: \"-1\" is no whole number in 0..2147483647"},
        RefusedCase{"ScriptedRaceOptionWithoutARace",
                    {"--seed", "3"},
                    "drift_game: --seed belongs to the scripted race: give --race TRACK too"},
        RefusedCase{"RaceOptionWhenHeadless",
                    {"--car", "3"},
                    "drift_game: --car belongs to a race, which --headless does not run without --race TRACK"},
        RefusedCase{"PlayersTrackWhenHeadless",
                    {"--track", "japan2"},
                    "drift_game: --track belongs to a race, which --headless does not run without --race TRACK"},
        RefusedCase{"PlayersTrackWithARace",
                    {"--race", "japan3", "--track", "japan2"},
                    "drift_game: --track chooses the player's track; --race names its own"},
        RefusedCase{"UnknownPlayersTrack",
                    {"--track", "monaco"},
                    "drift_game: --track: unknown track \"monaco\" (valid: canyon2 (track_5)"},
        RefusedCase{"WindowWidthTooSmall",
                    {"--width", "10"},
                    "drift_game: --width: \"10\" is no whole number of pixels in 64..16384"},
        RefusedCase{"WindowOptionWhenHeadless",
                    {"--fullscreen"},
                    "drift_game: --fullscreen needs the window, which --headless does not open"},
        RefusedCase{"WindowOptionWithAHeadlessRace",
                    {"--race", "japan3", "--headless", "--height", "600"},
                    "drift_game: --height needs the window, which --headless does not open"},
        RefusedCase{"InputScriptWhenHeadless",
                    {"--input-script", "keys.txt"},
                    "drift_game: --input-script needs the window, which --headless does not open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriftGameTest, AHeadlessRaceReachesTheResultsAndOneSeedPrintsTheSameTwice) {
    // A race the clock ends soon: the whole flow, from the start-up to the results scene.
    const std::vector<std::string> args = {"--race", "track_3", "--race-time", "3", "--headless", "--seed", "7"};
    // The race gets a temporary folder of its own, empty at the start, so the check at the end
    // that it is empty again sees only what these two runs left behind.
    fs::create_directories(Path("tmp"));
    const std::map<std::string, std::string> env = {{"TMPDIR", Path("tmp")}};

    // Neither run is given --data-dir. With a shared data folder the second would start from what
    // the first had saved, and the outputs could differ for that reason alone.
    const ProgramRun first = Game(args, env);
    const ProgramRun second = Game(args, env);

    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_THAT(first.out, HasSubstr("end:       Game Time Up\n"));
    EXPECT_THAT(first.out, HasSubstr("results:   loaded (scene \"race_results\" active)\n"));
    EXPECT_THAT(first.out, HasSubstr("SESSION.IS_TIME_UP = true\n"));
    EXPECT_THAT(first.out, HasSubstr("log:       0 errors"));
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // The whole output is compared, not just the score. Anything on standard output that changes
    // from run to run, such as a measured time or the name of a temporary folder, would break
    // this.
    EXPECT_EQ(second.out, first.out) << "one seed repeats exactly";
    EXPECT_TRUE(fs::is_empty(Path("tmp"))) << "the race's temporary data folder is removed";
    EXPECT_FALSE(fs::exists(DefaultDataFolder())) << "no saved data of the player is touched";
}

TEST_F(DriftGameTest, ARaceWithADataFolderKeepsItsSavedDataThere) {
    // The same kind of short race as above, but with --data-dir, so its data has to stay in that
    // folder after the run.
    const ProgramRun race =
        Game({"--race", "japan3", "--race-time", "3", "--headless", "--difficulty", "hard", "--data-dir", "saves"});
    ASSERT_EQ(race.exitCode, 0) << race.err;
    EXPECT_TRUE(HoldsSavedData(Path("saves")));

    // An ordinary start on the same folder. It prints 2 only if the race counted itself as a
    // launch and saved that count.
    const ProgramRun startUp = Game({"--data-dir", "saves"});

    ASSERT_EQ(startUp.exitCode, 0) << startUp.err;
    EXPECT_THAT(startUp.out, HasSubstr("launch count:   2\n")) << "the race was the first launch there";
    EXPECT_FALSE(fs::exists(DefaultDataFolder()));
}

class HelpSwitch : public DriftGameTest, public ::testing::WithParamInterface<const char*> {};

// The switch arrives as the second argument, after the --headless that Game() adds, so help has to
// be recognised behind another option too.
TEST_P(HelpSwitch, PrintsTheUsageAndStartsNothing) {
    const ProgramRun run = Game({GetParam()});

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, HasSubstr("usage: drift_game [--track TRACK] [--car CAR]"));
    EXPECT_THAT(run.err, Not(HasSubstr("unknown argument")));
    EXPECT_FALSE(fs::exists(DefaultDataFolder()));
}

// Test names cannot contain hyphens, so the switches are named by their second character: "-h" has
// 'h' there and becomes Short, "--help" has '-' and becomes Long.
INSTANTIATE_TEST_SUITE_P(DriftGame, HelpSwitch, ::testing::Values("-h", "--help"),
                         [](const auto& info) { return std::string(info.param[1] == '-' ? "Long" : "Short"); });

// Uses Run(), since with --headless from Game() the game would have no reason to look for a
// display. The variables given as empty are removed from the environment, so the test behaves the
// same on a desktop that has a display.
TEST_F(DriftGameTest, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
    // SDL's display-less drivers make windows nowhere: the game takes them for no display.
    const ProgramRun run = Run(DRIFT_GAME_PROGRAM, {"--data-dir", "saves"},
                               {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                                {"LSAN_OPTIONS", DRIFT_LSAN_DISPLAY_OPTIONS}});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("drift_game: no display to open a window on (DISPLAY and WAYLAND_DISPLAY name "
                                   "none); running headless.\n"));
    // Counts the lines that contain "display", not the occurrences, as each line adds 0 or 1. The
    // search is case-sensitive, so the variable names in capitals do not count by themselves.
    std::istringstream lines(run.err);
    int mentions = 0;
    for (std::string line; std::getline(lines, line);) mentions += line.find("display") != std::string::npos;
    EXPECT_EQ(mentions, 1) << run.err;
    // The fallback is a complete headless start that also saves, not an early exit.
    EXPECT_THAT(run.out, HasSubstr("Drift Racer start-up (headless)\n"));
    EXPECT_TRUE(HoldsSavedData(Path("saves")));
}

TEST_F(DriftGameTest, InAWindowThePlayersRaceRunsUntilTheGameIsToldToQuitAndThenSaves) {
    // SDL turns the termination signal into a quit, as closing the window is; it arrives while
    // the start-up runs or while the race shows, and either way the game quits and saves.
    const ProgramRun run = Run(DRIFT_WITH_XVFB,
                               {"timeout", "-s", "TERM", "--preserve-status", "5", DRIFT_GAME_PROGRAM, "--data-dir",
                                "saves", "--width", "320", "--height", "200"},
                               {{"LSAN_OPTIONS", DRIFT_LSAN_DISPLAY_OPTIONS}, {"GALLIUM_DRIVER", "softpipe"}});

    // `timeout` sends TERM after five seconds and, with --preserve-status, returns the game's own
    // status and not its usual 124. A 0 therefore means that the game ended by itself in good
    // order; death by the signal would give another status.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Drift Racer start-up (window 320 x 200, "));
    EXPECT_THAT(run.out, HasSubstr("screen:         320 x 200"));
    EXPECT_TRUE(HoldsSavedData(Path("saves")));
}

/// A number the output prints after `label` ("SESSION.STAT.TOP_SPEED = "), or -1.
int PrintedNumber(const std::string& out, const std::string& label) {
    // `label` has to reach up to the number, with its " = ". atoi stops at the first character
    // that is no digit, so "TOP_SPEED = 87.4" would give 87, and text that is no number gives 0,
    // not -1.
    const std::size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + label.size());
}

/// The game seconds a printed race phase lasted ("  1 GameIntro  at 0.333 for 0.333"), or -1
/// when the report has no such phase.
double PrintedPhaseSeconds(const std::string& out, const std::string& phase) {
    // The spaces on both sides make the name match as a whole word: "GameIntro" is not found
    // inside a longer phase name.
    const std::size_t at = out.find(" " + phase + " ");
    if (at == std::string::npos) return -1.0;
    const std::size_t lasted = out.find(" for ", at);
    const std::size_t end = out.find('\n', at);
    // A " for " beyond the line's end belongs to a later line and does not count. The 5 is the
    // length of " for ": in "  1 GameIntro  at 0.333 for 0.333" atof starts at the second 0.333.
    // On a last line without a line break `end` is npos, and the line is still read.
    return lasted == std::string::npos || lasted > end ? -1.0 : std::atof(out.c_str() + lasted + 5);
}

// The whole way of a key: from a file into SDL's queue, through the window's driver and the
// SDL input back-end to the input hub, the keyboard back-end and the player's car. The frames
// follow the wall clock, so nothing here depends on when they come: the gas is held from the
// start to the result, and the intro's length is only bounded (a frame's game time is capped;
// the fly-by itself lasts ten seconds a point).
TEST_F(DriftGameTest, KeysFromAScriptDriveThePlayersRaceToItsResultAndEscapeThenQuits) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the game starts. The script has to end the game itself with Escape, because
    // RunProgram waits for the program without a time limit.
    std::ofstream(Path("keys.txt")) << kSkipTheIntro
                                    << "go+0 press Up\n"
                                       "results+0 release Up\n"
                                       "results+0.5 press Escape\n"
                                       "results+0.7 release Escape\n";

    // The script is named relative to the test's folder, where the program starts. The
    // three-second race clock ends the race, so the car need not reach a finish.
    const ProgramRun run = Run(DRIFT_WITH_XVFB,
                               {DRIFT_GAME_PROGRAM, "--data-dir", "saves", "--input-script", "keys.txt", "--mode",
                                "career", "--race-time", "3", "--width", "160", "--height", "100"},
                               {{"LSAN_OPTIONS", DRIFT_LSAN_DISPLAY_OPTIONS}, {"GALLIUM_DRIVER", "softpipe"}});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("race:      japan3 (track_3), career, car "));
    EXPECT_THAT(run.out, HasSubstr(", driven by the player, wall clock\n"));
    EXPECT_THAT(run.out, HasSubstr("end:       Game Time Up\n"));
    EXPECT_THAT(run.out, HasSubstr("results:   loaded (scene \"race_results\" active)\n"));
    // A report without the phase gives -1 and fails the lower bound, so a missing intro is not
    // taken for one skipped at once.
    const double intro = PrintedPhaseSeconds(run.out, "GameIntro");
    EXPECT_GE(intro, 0.0) << run.out;
    EXPECT_LT(intro, 2.0) << "skipped at once";
    // A missing label gives -1 and fails here as well.
    EXPECT_GT(PrintedNumber(run.out, "SESSION.STAT.TOP_SPEED = "), 20) << "the up arrow drove the car";
    EXPECT_THAT(run.out, HasSubstr("log:       0 errors"));
    // The hint has to be the very end of the output: a line printed after Escape would fail this.
    EXPECT_THAT(run.out, ::testing::EndsWith("Escape (or closing the window) quits.\n"));
    EXPECT_TRUE(HoldsSavedData(Path("saves")));
}

TEST_F(DriftGameTest, TheScriptedRaceShowsInTheWindowAndEndsWithItsResults) {
    fs::create_directories(Path("tmp"));
    // Only the intro is skipped. The scripted driver needs no keys, and the script has no Escape
    // because this race ends the program after its results.
    std::ofstream(Path("keys.txt")) << kSkipTheIntro;

    const ProgramRun run = Run(DRIFT_WITH_XVFB,
                               {DRIFT_GAME_PROGRAM, "--race", "japan3", "--race-time", "3", "--input-script",
                                "keys.txt", "--width", "160", "--height", "100"},
                               {{"LSAN_OPTIONS", DRIFT_LSAN_DISPLAY_OPTIONS}, {"GALLIUM_DRIVER", "softpipe"},
                                {"TMPDIR", Path("tmp")}});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    // No --skill or --seed is given, so these are the values the game takes by default. "wall
    // clock" shows that the window's race follows real time.
    EXPECT_THAT(run.out, HasSubstr(", skill 0.500, seed 0, wall clock\n"));
    EXPECT_THAT(run.out, HasSubstr("results:   loaded (scene \"race_results\" active)\n"));
    EXPECT_TRUE(fs::is_empty(Path("tmp"))) << "the race's temporary data folder is removed";
    EXPECT_FALSE(fs::exists(DefaultDataFolder()));
}

// A script the game has to refuse, and the message it gives. The script's path differs for each
// test folder, so the message is kept as two parts and put together in the test.
struct BadScriptCase {
    const char* name;
    /// Written to keys.txt when not null.
    const char* script;
    /// The message: these texts around the script's full path.
    const char* before;
    // Follows the path directly and so begins with the closing quote, as `before` ends with the
    // opening one.
    const char* after;
    friend void PrintTo(const BadScriptCase& c, std::ostream* out) { *out << c.name; }
};

class BadInputScript : public DriftGameTest, public ::testing::WithParamInterface<BadScriptCase> {};

TEST_P(BadInputScript, IsRefusedBeforeAnyWindowOpens) {
    const BadScriptCase& c = GetParam();
    // Run() would create this folder only later, and an ofstream creates no folders: without this
    // line the script would silently not be written.
    fs::create_directories(Path("start"));
    // Null means that no file is written, which is the Missing case. An empty text would be a
    // different case, a script that exists and has no lines.
    if (c.script) std::ofstream(Path("start/keys.txt")) << c.script;

    // No display: a window would say so; a refused script stops before that.
    const ProgramRun run = Run(DRIFT_GAME_PROGRAM, {"--input-script", "keys.txt"},
                               {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, "start");

    ExpectRefused(run, std::string("drift_game: --input-script") + c.before + Path("start/keys.txt") + c.after);
    EXPECT_THAT(run.err, Not(HasSubstr("display")));
    EXPECT_FALSE(fs::exists(DefaultDataFolder()));
}

// UnknownKey begins with a valid line, so the 2 in its message shows that lines are counted from
// one and that reading got past the first.
INSTANTIATE_TEST_SUITE_P(
    DriftGame, BadInputScript,
    ::testing::Values(BadScriptCase{"Missing", nullptr, ": \"", "\" cannot be read; not starting"},
                      BadScriptCase{"UnknownKey", "0 press Up\n1 press Turbo\n", " \"",
                                    "\": line 2: unknown key \"Turbo\" (SDL's key names"}),
    [](const auto& info) { return std::string(info.param.name); });

// A run whose data folder cannot be made. `printed` is a text from the run's normal output, which
// shows how far it got in spite of that.
struct UnwritableFolderCase {
    const char* name;
    /// The command line after --data-dir blocker/saves.
    std::vector<std::string> args;
    /// What the run printed before it found that nothing was saved.
    const char* printed;
    friend void PrintTo(const UnwritableFolderCase& c, std::ostream* out) { *out << c.name; }
};

class UnwritableDataFolder : public DriftGameTest, public ::testing::WithParamInterface<UnwritableFolderCase> {};

// A folder below a regular file cannot be made, not even by root (the tests run as root).
TEST_P(UnwritableDataFolder, EndsWithNothingSavedAndAFailure) {
    std::ofstream(Path("blocker")) << "a file, not a folder";
    std::vector<std::string> args = {"--data-dir", "blocker/saves"};
    // The whole list is built before Game() looks at it: StartUp has no --race and gets --headless
    // added, while Race brings its own.
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());

    const ProgramRun run = Game(args);

    // Status 1, not the 2 of a refused command line: the arguments were valid and the program ran,
    // but it could not save.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr(GetParam().printed));
    // The folder is given relatively and has to appear in the message as the full path.
    EXPECT_THAT(run.err, HasSubstr("drift_game: nothing could be saved: \"" + Path("blocker/saves") +
                                   "\" is not a folder the game can write"));
    // The message comes last, after the store's own warnings.
    EXPECT_THAT(run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1), HasSubstr("nothing could be saved"));
}

INSTANTIATE_TEST_SUITE_P(
    DriftGame, UnwritableDataFolder,
    ::testing::Values(UnwritableFolderCase{"StartUp", {}, "profile:"},
                      // The race itself reaches its results; only the save fails.
                      UnwritableFolderCase{"Race",
                                           {"--race", "japan3", "--race-time", "3", "--headless"},
                                           "results:   loaded (scene \"race_results\" active)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
