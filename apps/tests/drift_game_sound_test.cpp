// The game's sound in its window, run for real under a private X server: OpenAL Soft is set up
// through ALSOFT_CONF, as a user or a packager would set it. Its wave-file writer stands in
// for the sound card where a test measures what the player hears; it plays in real time, so
// those races are a few seconds long.

#include "apps/tests/ProgramTest.h"

#include "engine/data/AudioClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using drift::testing::kSkipTheIntro;
using drift::testing::ProgramRun;
using ::testing::HasSubstr;

class DriftGameSoundTest : public drift::testing::ProgramTest {
protected:
    /// Runs `command` (the game, maybe under `timeout`) against a private X server, with
    /// OpenAL Soft set up by `alsoftConf`.
    ProgramRun InWindow(const std::string& alsoftConf, std::vector<std::string> command) {
        std::ofstream(Path("alsoft.conf")) << alsoftConf;
        std::filesystem::create_directories(Path("tmp"));
        return Run(DRIFT_WITH_XVFB, std::move(command),
                   {{"ALSOFT_CONF", Path("alsoft.conf")},
                    {"ALSOFT_LOGLEVEL", ""},
                    {"LSAN_OPTIONS", DRIFT_LSAN_DISPLAY_OPTIONS},
                    {"GALLIUM_DRIVER", "softpipe"},
                    {"TMPDIR", Path("tmp")}});
    }
};

TEST_F(DriftGameSoundTest, WithoutASoundDeviceTheGameStartsSilentAndSaysSoOnce) {
    // The wave-file writer is OpenAL Soft's only driver here, and without a file it opens no device.
    const ProgramRun run = InWindow("[general]\ndrivers = wave\n[wave]\nfile =\n",
                                    {"timeout", "-s", "TERM", "--preserve-status", "5", DRIFT_GAME_PROGRAM,
                                     "--data-dir", "saves", "--width", "320", "--height", "200"});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Drift Racer start-up (window 320 x 200, "));
    EXPECT_THAT(run.err, HasSubstr("[Warning] Sound: opening the default sound device failed (OpenAL found no such "
                                   "device); the game runs without sound.\n"));
    std::istringstream lines(run.err);
    int mentions = 0;
    for (std::string line; std::getline(lines, line);) {
        for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        mentions += line.find("sound") != std::string::npos || line.find("openal") != std::string::npos ||
                    line.find("al lib") != std::string::npos || line.find("alsa") != std::string::npos;
    }
    EXPECT_EQ(mentions, 1) << run.err;
}

/// Seconds of the race clock in the races below; the gas is held for all of them.
constexpr int kRaceSeconds = 4;
/// The quietest a quarter second of a race may be while the engine runs, in dB below full
/// scale. Measured with the listener on the view: -23 to -32 dBFS from the start to the end of
/// the replay; without it the car is heard from the world's origin, below -50 throughout.
constexpr double kFloorDbfs = -45.0;
constexpr double kWindowSeconds = 0.25;

/// Seconds of the longest stretch of `wav` (what the writer wrote) whose every quarter second
/// is above `floorDbfs` (both channels together); -1 when it is no WAV file.
double LongestAbove(const std::string& wav, double floorDbfs) {
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::AudioClip clip;
    std::string error;
    if (!clip.Read(bytes, ".wav", [&](std::string e) { error = std::move(e); }) || clip.Frequency() <= 0) {
        ADD_FAILURE() << "\"" << wav << "\" is no WAV file: " << error;
        return -1.0;
    }
    std::vector<float> samples(static_cast<std::size_t>(clip.Samples() * clip.Channels()));
    if (!samples.empty() && !clip.GetData(samples, 0)) return -1.0;
    const std::size_t window = static_cast<std::size_t>(kWindowSeconds * clip.Frequency()) * clip.Channels();
    int run = 0, longest = 0;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        const double rms = std::sqrt(sum / static_cast<double>(window));
        run = rms > 0.0 && 20.0 * std::log10(rms) > floorDbfs ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest * kWindowSeconds;
}

struct AudibleRaceCase {
    const char* name;
    std::vector<std::string> args;
    /// The key script after the intro's skip.
    const char* keys;
    friend void PrintTo(const AudibleRaceCase& c, std::ostream* out) { *out << c.name; }
};

class AudibleRace : public DriftGameSoundTest, public ::testing::WithParamInterface<AudibleRaceCase> {};

TEST_P(AudibleRace, TheCarIsHeardAboveTheFloorForAsLongAsItsEngineRuns) {
    std::ofstream(Path("keys.txt")) << kSkipTheIntro << GetParam().keys;
    std::vector<std::string> command = {DRIFT_GAME_PROGRAM, "--race-time", std::to_string(kRaceSeconds),
                                        "--input-script", "keys.txt", "--width", "160", "--height", "100"};
    command.insert(command.end(), GetParam().args.begin(), GetParam().args.end());

    const ProgramRun run = InWindow("[general]\ndrivers = wave\n[wave]\nfile = " + Path("race.wav") + "\n", command);

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("results:   loaded (scene \"race_results\" active)\n"));
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("Sound:"))) << "a sound device opened and stayed";
    ASSERT_TRUE(std::filesystem::is_regular_file(Path("race.wav"))) << "the race opened no sound device";
    // The race's running second to its last, at least; the intro and the replay may add more.
    EXPECT_GE(LongestAbove(Path("race.wav"), kFloorDbfs), kRaceSeconds - 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    DriftGame, AudibleRace,
    ::testing::Values(AudibleRaceCase{"ThePlayersRace",
                                      {"--data-dir", "saves", "--mode", "career"},
                                      "go+0 press Up\nresults+0.5 press Escape\nresults+0.7 release Escape\n"},
                      AudibleRaceCase{"TheScriptedRace", {"--race", "japan3"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
