/*
 * Loads screen layouts from prefab files and checks which file is chosen, what happens when it is
 * missing and where the loaded objects end up. Most tests write small prefabs into the fixture's
 * resource folder, fill in a shared definition and pass it to ScreenLayout::Load. The resolution
 * comes from the definition or, when none is set there, from the screen size, and 960 is the
 * fallback. The last test loads an example menu from the assets folder and works its widgets.
 */
#include "engine/ui/ScreenLayout.h"

#include "engine/data/tests/fixtures/AssetFolderTest.h"
#include "fixtures/UiTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteText.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Button;
using engine::GameObject;
using engine::LogLevel;
using engine::ScreenLayout;
using engine::ScreenLayoutDef;
using engine::Sprite;
using ::testing::ElementsAre;

// Builds a prefab whose root MENU has a Sprite and one child button. The width acts as a marker:
// each file is written with its own, so a test can tell from LoadedWidth which file was loaded.
std::string MenuLayout(float width) {
    return R"({"objects": [{"name": "MENU", "components": [{"type": "Sprite", "fields": {"width": )" +
           std::to_string(width) +
           R"(}}], "children": [{"name": "UIPlayBtn", "components": [{"type": "Button",
               "fields": {"methodToInvoke": "OnPlay"}}]}]}]})";
}

class ScreenLayoutTest : public enginetest::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        screen = GameObject::Create("MainMenuScreen");
        def.name = "MENU";
        def.parent = screen->GetTransform();
    }
    void TearDown() override {
        // The screen size is static state that outlives a test, and one test changes it. Without
        // this reset, 2048 x 1536 would carry over into whatever runs next in the same process.
        engine::Screen::ResetForTesting();
        AssetFolderTest::TearDown();
    }
    // Reads the Sprite without a null check, so the layout's root must carry one, as the root from
    // MenuLayout does.
    float LoadedWidth(GameObject* layout) const { return layout->GetComponent<Sprite>()->Width(); }

    GameObject* screen = nullptr;
    ScreenLayoutDef def;
};

TEST_F(ScreenLayoutTest, PathsFollowTheResolutionFolderAndSuffixRules) {
    def.suffix = "_FR";
    // The resolution goes in twice, as a folder and in the file name, and the suffix comes last.
    EXPECT_EQ(ScreenLayout::PathFor(def, "1280"), "Prefabs/UI/1280/MENU_1280_FR");
    def.folder = "Layouts";
    def.suffix = "";
    EXPECT_EQ(ScreenLayout::PathFor(def, "960"), "Layouts/960/MENU_960");
}

TEST_F(ScreenLayoutTest, TheExactResolutionIsLoadedUnderTheScreen) {
    WriteResource("Prefabs/UI/1280/MENU_1280.prefab", MenuLayout(12.0f));
    // With both files present, a width of 12 rather than 9 shows that the exact resolution wins
    // over the fallback.
    WriteResource("Prefabs/UI/960/MENU_960.prefab", MenuLayout(9.0f));
    def.resolution = "1280";
    // No UI camera exists yet, so the check after the load shows that loading the layout brings
    // one into being.
    EXPECT_EQ(engine::UiManager::FindUICamera(), nullptr);
    GameObject* layout = ScreenLayout::Load(def);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(LoadedWidth(layout), 12.0f);
    EXPECT_NE(engine::UiManager::FindUICamera(), nullptr); // the layout's sprites draw through it
    EXPECT_EQ(layout->GetTransform()->GetParent(), screen->GetTransform());
    EXPECT_NE(layout->GetTransform()->Find("UIPlayBtn"), nullptr);
    EXPECT_TRUE(layout->ActiveInHierarchy());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(ScreenLayoutTest, AMissingResolutionFallsBackTo960WithAWarning) {
    WriteResource("Prefabs/UI/960/MENU_960.prefab", MenuLayout(9.0f));
    def.resolution = "1280";
    GameObject* layout = ScreenLayout::Load(def);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(LoadedWidth(layout), 9.0f);
    EXPECT_EQ(layout->GetTransform()->GetParent(), screen->GetTransform());
    // Both paths in the message are resource paths, without the .prefab ending that the file on
    // disk has.
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "Screen layout Prefabs/UI/1280/MENU_1280 is missing; loading Prefabs/UI/960/MENU_960."));
}

TEST_F(ScreenLayoutTest, WithoutAResolutionTheScreenSizeChoosesIt) {
    WriteResource("Prefabs/UI/1024/MENU_1024.prefab", MenuLayout(10.0f));
    // 2048 x 1536 belongs to the 1024 family, so MENU_1024 is the file looked for.
    engine::Screen::SetResolution(2048, 1536);
    GameObject* layout = ScreenLayout::Load(def);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(LoadedWidth(layout), 10.0f);
}

TEST_F(ScreenLayoutTest, NoLayoutAtAllIsAnErrorAndGivesNothing) {
    def.resolution = "1280";
    EXPECT_EQ(ScreenLayout::Load(def), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Screen layout MENU: no layout file"));
    // An empty name is an error too, the second one counted below. Neither failed load may leave a
    // child under the screen.
    def.name = "";
    EXPECT_EQ(ScreenLayout::Load(def), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(screen->GetTransform()->ChildCount(), 0);
}

// The example layout of the assets folder: every widget loads by name and works.
class ExampleLayoutTest : public uitest::UiTest {};

TEST_F(ExampleLayoutTest, TheExampleMenuLoadsAndItsButtonCallsTheScreen) {
    engine::Resources::SetRoot("");
    GameObject* screenObject = GameObject::Create("ExampleScreen");
    auto* screen = screenObject->AddComponent<uitest::UiTestReceiver>();
    ScreenLayoutDef example;
    // The trailing slash is accepted: the path in the warning below has a single slash before 960.
    example.folder = "Layouts/Examples/";
    example.name = "EXAMPLE_MENU";
    example.resolution = "1280";
    example.parent = screenObject->GetTransform();
    GameObject* layout = ScreenLayout::Load(example);
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "loading Layouts/Examples/960/EXAMPLE_MENU_960."));

    engine::Transform* root = layout->GetTransform();
    Button* play = root->Find("UIPlayBtn")->GetGameObject()->GetComponent<Button>();
    ASSERT_NE(play, nullptr);
    // The receiver is made by the test and not by the layout, so the button must be given it
    // before the tap.
    play->SetTarget(screen);
    Frame();
    // The tap lands at world position (0, 2), which is on the play button.
    Tap(Screen(0.0f, 2.0f));
    EXPECT_THAT(screen->calls, ElementsAre("OnPlay"));

    auto* toggle = root->Find("UISoundToggle")->GetGameObject()->GetComponent<engine::ToggleButton>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->StateCount(), 3);
    auto* slider = root->Find("UIMusicSlider")->GetGameObject()->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    // The slider must have adopted the knob from the layout, which is found here by its path below
    // the root, rather than made one of its own.
    EXPECT_EQ(slider->GetKnob(), root->Find("UIMusicSlider/UIMusicSlider - Knob")->GetGameObject()->GetComponent<Button>());
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
    EXPECT_EQ(root->Find("UILoadingBar")->GetGameObject()->GetComponent<engine::ProgressBar>()->Value(), 0.5f);
    auto* title = root->Find("UITitleText")->GetGameObject()->GetComponent<engine::SpriteText>();
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->TotalWidth(), 0.0f);
    EXPECT_LE(title->TotalWidth(), 20.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
