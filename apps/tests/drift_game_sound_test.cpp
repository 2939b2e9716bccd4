// The game's sound in its window, run for real under a private X server: OpenAL Soft is set up
// through ALSOFT_CONF, as a user or a packager would set it.

#include "apps/tests/ProgramTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using drift::testing::ProgramRun;
using ::testing::HasSubstr;

class DriftGameSoundTest : public drift::testing::ProgramTest {};

TEST_F(DriftGameSoundTest, WithoutASoundDeviceTheGameStartsSilentAndSaysSoOnce) {
    // The wave-file writer is OpenAL Soft's only driver here, and without a file it opens no device.
    std::ofstream(Path("alsoft.conf")) << "[general]\ndrivers = wave\n[wave]\nfile =\n";
    const ProgramRun run = Run(DRIFT_WITH_XVFB,
                               {"timeout", "-s", "TERM", "--preserve-status", "5", DRIFT_GAME_PROGRAM, "--data-dir",
                                "saves", "--width", "320", "--height", "200"},
                               {{"ALSOFT_CONF", Path("alsoft.conf")},
                                {"ALSOFT_LOGLEVEL", ""},
                                {"LSAN_OPTIONS", DRIFT_LSAN_DISPLAY_OPTIONS},
                                {"GALLIUM_DRIVER", "softpipe"}});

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

} // namespace
