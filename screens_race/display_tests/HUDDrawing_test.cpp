// The race display drawn in a real window (the tests run through scripts/with-xvfb): no sprite
// of the display, of the touch controls or of the count-down shows as a plain white box.

#include "foundation/testing/GameTest.h"
#include "screens_race/HUDController.h"
#include "vehicle/display/DamageController.h"
#include "vehicle/score/ComboController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Screen.h"
#include "engine/desktop/DesktopDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hud_drawing_test {

using engine::GameObject;

class HUDDrawingTest : public drift::testing::GameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::Screen::ResetForTesting();
        engine::DesktopOptions options;
        options.width = GetParam().first;
        options.height = GetParam().second;
        options.visible = false;
        engine::DesktopDriver::Opening opening = engine::DesktopDriver::Open(options);
        ASSERT_EQ(opening.status, engine::DesktopDriver::OpenStatus::Opened) << opening.message;
        driver = std::move(opening.driver);
    }
    void TearDown() override {
        driver.reset();
        engine::Screen::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// The side of the largest square of plain white (every channel 250 or more) on the screen.
    static int LargestWhiteSquare(const std::vector<std::uint8_t>& rgba, int width, int height) {
        // side[x] of the row above: the largest white square ending at that pixel.
        std::vector<int> above(static_cast<std::size_t>(width) + 1, 0), here(above.size(), 0);
        int largest = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(x)) * 4];
                const bool white = p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
                const std::size_t i = static_cast<std::size_t>(x) + 1;
                here[i] = white ? 1 + std::min({above[i], above[i - 1], here[i - 1]}) : 0;
                largest = std::max(largest, here[i]);
            }
            std::swap(above, here);
        }
        return largest;
    }

    std::unique_ptr<engine::DesktopDriver> driver;
};

TEST_P(HUDDrawingTest, NoSpriteOfTheDisplayShowsAsAPlainWhiteBox) {
    const auto [width, height] = GetParam();
    // The race's view behind the display: a dark sky.
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color(0.19f, 0.3f, 0.47f, 1.0f));

    GameObject* display = GameObject::Create("HUD");
    auto* hud = display->AddComponent<HUDController>();
    hud->m_comboContoller = display->AddComponent<ComboController>();
    hud->damageController = display->AddComponent<DamageController>();
    hud->Initialize();
    // The count-down's and the start's templates, as the count-down shows them over the display.
    for (const char* step : {"Prefabs/InGame/countDownPrefab", "Prefabs/InGame/goPrefab"}) {
        const GameObject* copied = engine::Resources::Load<GameObject>(step);
        ASSERT_NE(copied, nullptr) << step;
        engine::Object::Instantiate(copied);
    }
    for (int i = 0; i < 3; ++i) driver->Frame(1.0 / 60.0);

    const std::vector<std::uint8_t> pixels = engine::RenderSystem::Get().Backend().ReadScreenPixels(width, height);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    EXPECT_LE(LargestWhiteSquare(pixels, width, height), 16);
}

INSTANTIATE_TEST_SUITE_P(Windows, HUDDrawingTest,
                         ::testing::Values(std::pair{960, 540}, std::pair{1280, 720}, std::pair{1920, 1080}));

} // namespace hud_drawing_test
