/*
 * Checks the process-wide display settings: pixel size, DPI and sleep timeout, each set through a
 * static call and read back. Because that state is shared, the fixture restores the defaults
 * around each test and captures the log, so a test can check both the value that remains and the
 * message that was raised. Refused sizes and DPI values leave the previous setting in place and
 * log an error, while a bad sleep timeout raises a warning.
 */
#include "engine/data/Screen.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Screen;
using engine::SleepTimeout;

class ScreenTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps a size or DPI set in one test from leaking into the next, or
    // into other tests of the same process.
    void SetUp() override { Screen::ResetForTesting(); }
    void TearDown() override { Screen::ResetForTesting(); }
    LogCapture log;
};

TEST_F(ScreenTest, DefaultsAndResetRestoresThem) {
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 96.0f);
    EXPECT_EQ(Screen::SleepTimeout(), SleepTimeout::SystemSetting);

    Screen::SetResolution(800, 600);
    Screen::SetDpi(326.0f);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Screen::ResetForTesting();
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 96.0f);
    EXPECT_EQ(Screen::SleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(ScreenTest, ResolutionChangesAtRunTime) {
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
    Screen::SetResolution(1, 1); // the smallest size there is
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

struct BadSize {
    int width;
    int height;
};

TEST_F(ScreenTest, NonPositiveSizesAreRefusedWithAnError) {
    Screen::SetResolution(1024, 768);
    const std::vector<BadSize> sizes = {
        {0, 720}, {1280, 0}, {0, 0}, {-1, 720}, {1280, -1}, {std::numeric_limits<int>::min(), 720},
    };
    // The log is cleared for each size, so a message left by the previous one cannot satisfy the
    // check. 1024x768 differs from the 1280x720 default, which tells keeping the old size apart
    // from falling back to the default.
    for (const BadSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        log.Clear();
        Screen::SetResolution(size.width, size.height);
        EXPECT_EQ(Screen::Width(), 1024);
        EXPECT_EQ(Screen::Height(), 768);
        EXPECT_TRUE(log.Has(LogLevel::Error, "Screen resolution " + std::to_string(size.width) + "x" +
                                                 std::to_string(size.height) +
                                                 " is not a valid size; keeping 1024x768."));
    }
}

TEST_F(ScreenTest, DpiAcceptsOnlyFinitePositiveValues) {
    Screen::SetDpi(144.5f);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 144.5f);
    for (float bad : {0.0f, -96.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        log.Clear();
        Screen::SetDpi(bad);
        EXPECT_FLOAT_EQ(Screen::Dpi(), 144.5f);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

TEST_F(ScreenTest, SleepTimeoutTakesTheSpecialValuesOrSeconds) {
    for (int good : {SleepTimeout::NeverSleep, SleepTimeout::SystemSetting, 30, 1}) {
        Screen::SetSleepTimeout(good);
        EXPECT_EQ(Screen::SleepTimeout(), good);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // Each of these values must read back as 1 and log exactly one warning.
    for (int bad : {0, -3, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(bad);
        log.Clear();
        Screen::SetSleepTimeout(bad);
        EXPECT_EQ(Screen::SleepTimeout(), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
}

} // namespace
