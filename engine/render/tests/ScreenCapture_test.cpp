/*
 * Checks that a screenshot request ends up as a real PNG file on disk. A test asks for a capture,
 * runs a frame so the render step can write it, and decodes the result with libpng to compare size
 * and pixels. The fixture gives each test its own temporary folder as the persistent data path and
 * removes it afterwards.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Screen.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ScreenCaptureTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "drift-shots-XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so `pattern` holds the
        // real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        Paths::SetPersistentDataPath(m_dir);
    }
    void TearDown() override {
        Paths::SetPersistentDataPath("");
        Screen::ResetForTesting();
        std::error_code ec;
        // The error_code overload reports a failure without throwing, so the cleanup cannot stop
        // the base TearDown from running.
        std::filesystem::remove_all(m_dir, ec);
        EngineTest::TearDown();
    }

    // Decodes the file with libpng; false when it is not a readable PNG.
    static bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
        png_image image;
        // libpng's simplified reader expects a zeroed structure with the version set before the
        // first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGBA;
        // The size macro depends on the format, so RGBA must be chosen first; it then gives width
        // x height x 4 bytes.
        rgba.resize(PNG_IMAGE_SIZE(image));
        const bool ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        png_image_free(&image);
        return ok;
    }

    std::string m_dir;
};

TEST_F(ScreenCaptureTest, WritesABlankPngOfTheScreenSizeAfterTheFrameRenders) {
    Screen::SetResolution(320, 200);
    const std::string path = m_dir + "/shot.png";
    ScreenCapture::CaptureScreenshot(path);
    EXPECT_FALSE(File::Exists(path)); // written in the render step, not at once
    Frame();
    ASSERT_TRUE(File::Exists(path));

    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(ReadPng(path, width, height, pixels));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    ASSERT_EQ(pixels.size(), 320u * 200u * 4u);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // The channels are unsigned, so a sum of 0 means that red, green and blue are all 0.
        ASSERT_EQ(pixels[i] + pixels[i + 1] + pixels[i + 2], 0) << "pixel " << i / 4;
        ASSERT_EQ(pixels[i + 3], 255) << "pixel " << i / 4;
    }
}

TEST_F(ScreenCaptureTest, ARelativePathLandsInThePersistentDataFolder) {
    // A bare name has no folder, so the file must be looked for under m_dir.
    ScreenCapture::CaptureScreenshot("shots_1.png");
    Frame();
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    EXPECT_TRUE(ReadPng(m_dir + "/shots_1.png", width, height, pixels));
    EXPECT_EQ(width, Screen::Width());
    EXPECT_EQ(height, Screen::Height());
}

TEST_F(ScreenCaptureTest, BadPathsAreLogged) {
    ScreenCapture::CaptureScreenshot("");
    // An empty path is refused at once, before a frame runs.
    EXPECT_TRUE(log.Has(LogLevel::Error, "ScreenCapture.CaptureScreenshot: the file path is empty."));
    // The folder does not exist, which shows only when the render step tries to write the file.
    ScreenCapture::CaptureScreenshot(m_dir + "/missing/folder/shot.png");
    Frame();
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "ScreenCapture: cannot write " + m_dir + "/missing/folder/shot.png: "));
    Frame(); // asked once, written (or failed) once
    // One error for the empty path and one for the failed write; a request that stayed queued
    // would add a third in the second frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

} // namespace
