/*
 * Holds the committed car sounds to their generator and to the code that plays them. One test runs
 * the generator into a scratch folder and compares both trees through AudioFiles, which maps
 * relative paths to file bytes. Another loads the committed engine loops and compares the pitch
 * MeasuredFundamental finds with the one their listed speed and cylinder count imply. The last
 * checks the generator's clip list against the paths the car audio builds.
 */
#include "devtools/SoundContentGenerator.h"

#include "CommittedFiles.h"

#include "foundation/testing/GameTest.h"
#include "vehicle/audio/CarSoundController.h"

#include "engine/data/AudioClip.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sound_content_generator_test {

namespace fs = std::filesystem;

class SoundContentTest : public drift::testing::CommittedAssetsTest {};

const char* const kRoots[] = {CarSoundController::c_carSoundRoot, CarSoundController::c_carSoundRootLow};

// Keys are relative to the given root, so the maps of two different roots line up. A missing
// folder adds nothing, and a file that cannot be read counts as empty text.
std::map<std::string, std::string> AudioFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const char* sub : kRoots) {
        const fs::path folder = fs::path(root) / "Resources" / sub;
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            // The display's crowd cheers share the in-game folder; their own generator owns them.
            if (entry.is_regular_file() && relative.find("/ingame_crowd") == std::string::npos)
                files[relative] = engine::File::ReadAllText(entry.path().string()).value_or("");
        }
    }
    return files;
}

TEST_F(SoundContentTest, RegeneratedClipsMatchTheCommittedOnesByteForByte) {
    const std::string out = DataFolder() + "/generated";
    drift::content::GenerateSoundContent(out);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    const std::map<std::string, std::string> generated = AudioFiles(out);
    const std::map<std::string, std::string> committed = AudioFiles(DRIFT_ASSETS_DIR);
    // 93 clips below each root.
    EXPECT_EQ(generated.size(), 2u * 93u);
    // The count above keeps two empty or equally short trees from passing as equal.
    devtools_testing::ExpectSameFiles(generated, committed);
}

// The fundamental of a periodic clip by autocorrelation over a window, wrapping round the loop:
// the first lag whose correlation comes within 10 % of the zero lag's.
double MeasuredFundamental(const std::vector<float>& x, int rate) {
    const std::size_t n = x.size();
    const std::size_t window = std::min<std::size_t>(n, 2048);
    const auto correlation = [&](std::size_t lag) {
        double sum = 0.0;
        for (std::size_t i = 0; i < window; ++i) sum += static_cast<double>(x[i]) * x[(i + lag) % n];
        return sum;
    };
    const double zero = correlation(0);
    // The lags cover 1200 Hz down to 20 Hz: at a rate of 44100 they run from 36 to 2205. The rate
    // must be at least 1200, because shortest - 1 is unsigned and is read just below.
    const std::size_t shortest = static_cast<std::size_t>(rate / 1200);
    const std::size_t longest = std::min<std::size_t>(n - 1, static_cast<std::size_t>(rate / 20));
    double previous = correlation(shortest - 1);
    double current = correlation(shortest);
    // Twice or three times the period correlates as well as the period itself, so the search goes
    // upwards and stops at the first strong peak; the highest peak overall could lie an octave or
    // more too low.
    for (std::size_t lag = shortest; lag < longest; ++lag) {
        const double next = correlation(lag + 1);
        if (current >= 0.9 * zero && current >= previous && current >= next) {
            // A parabola through the peak for the part of a sample.
            const double bend = previous - 2.0 * current + next;
            // The offset points to the higher neighbour: values 8, 10, 9 give a bend of -3 and a
            // shift of 0.5 * -1 / -3, about 0.17 of a sample towards the longer lag.
            const double shift = bend != 0.0 ? 0.5 * (previous - next) / bend : 0.0;
            return rate / (static_cast<double>(lag) + shift);
        }
        previous = current;
        current = next;
    }
    return 0.0;
}

TEST_F(SoundContentTest, EachEngineLoopSoundsAtItsPitchReference) {
    std::size_t measured = 0;
    for (const drift::content::GeneratedSound& sound : drift::content::GeneratedSounds()) {
        if (sound.referenceRPM <= 0.0f) continue;
        // Half the cylinders fire in each turn of a four-stroke engine: four cylinders at 3000 rpm
        // give 2 * 50 = 100 Hz, and the test then accepts 98 to 102.
        const double expected = sound.cylinders / 2.0 * sound.referenceRPM / 60.0;
        for (const char* root : kRoots) {
            SCOPED_TRACE(std::string(root) + sound.path);
            const engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(std::string(root) + sound.path);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->Channels(), 1);
            std::vector<float> samples(static_cast<std::size_t>(clip->Samples()));
            ASSERT_TRUE(clip->GetData(samples, 0));
            EXPECT_NEAR(MeasuredFundamental(samples, clip->Frequency()), expected, expected * 0.02);
            ++measured;
        }
    }
    // The 54 band clips and the 3 resonances, in both sets.
    EXPECT_EQ(measured, 2u * 57u);
}

TEST_F(SoundContentTest, TheClipListHoldsEveryPathTheCarAudioLoadsOnce) {
    std::set<std::string> paths;
    for (const drift::content::GeneratedSound& sound : drift::content::GeneratedSounds())
        EXPECT_TRUE(paths.insert(sound.path).second) << sound.path;
    EXPECT_EQ(paths.size(), 93u);
    for (int type = 0; type < static_cast<int>(eCarSoundType::qty); ++type)
        for (int slot = 0; slot < static_cast<int>(eCarSound::qty); ++slot) {
            // An empty path marks a pair of type and slot that has no clip, so it is passed over.
            const std::string path = CarSoundController::ClipPath(static_cast<eCarSoundType>(type), static_cast<eCarSound>(slot));
            if (!path.empty()) {
                EXPECT_TRUE(paths.contains(path)) << path;
            }
        }
}

} // namespace sound_content_generator_test
