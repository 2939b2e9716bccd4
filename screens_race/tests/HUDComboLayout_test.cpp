/*
 * Tests the race display's combo labels, track map and sprites as HUDController::Initialize builds
 * them. The fixtures build on one another: the first makes a bare display, the second finds its
 * labels and checks them against their boxes, and the third resizes the window and slides labels
 * in. A test calls Initialize itself, so that it can first change settings or add objects the
 * display should find. Positions are compared in the UI camera's units, whose half height the
 * resize tests expect to be 10, so the half width follows the window's ratio.
 */
#include "screens_race/HUDComboLayout.h"

#include "content/device/eDeviceClassQvn.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/text/Language.h"
#include "foundation/plugin/VxCore.h"
#include "foundation/text/VxTextController.h"
#include "foundation/testing/GameTest.h"
#include "race/map/maskMapController.h"
#include "screens_race/HUDController.h"
#include "ui/AlignAfterLabel.h"
#include "ui/HudArt.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/display/DamageController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/data/Application.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/data/Screen.h"
#include "engine/data/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace HUDComboLayout_test {

using engine::GameObject;

/// A display as a track scene authors it (scorer and damage bar, no layout objects), in English.
class HUDComboLayoutTest : public drift::testing::GameTest {
protected:
    // Initialize is deliberately left to the tests. The scorer and the damage bar are handed to
    // the display here, so they are in place whenever a test calls it.
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        Language::ResetForTesting();
        display = GameObject::Create("HUD");
        hud = display->AddComponent<HUDController>();
        combo = display->AddComponent<ComboController>();
        hud->m_comboContoller = combo;
        hud->damageController = display->AddComponent<DamageController>();
    }
    // Undoes SetUp in reverse order: the runtime with its objects first, then the language, the
    // application and the resource root, and the base fixture last.
    void TearDown() override {
        engine::Runtime::Get().Reset();
        Language::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
    /// The display's object of that name, inactive ones too (the tire-mark icon starts so).
    GameObject* Find(const char* name) const {
        // Gives the first match in the whole display. Names that occur in both label groups, such
        // as HUD_SPEEDBONUS, are therefore looked up through LabelOf, which starts from the group.
        const auto found = GameUtil::FindChildrenByName(display, name, true);
        return found.empty() ? nullptr : found.front();
    }

    GameObject* display = nullptr;
    HUDController* hud = nullptr;
    ComboController* combo = nullptr;
};

TEST_F(HUDComboLayoutTest, TheDisplaysSetUpBuildsEveryComboLabelAndTheMapAndHandsThemToTheScorer) {
    // Cleared here so that the error count below covers Initialize alone.
    log.Clear();
    hud->Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // These are non-fatal checks, so one run names every object that is missing.
    for (const char* name : {"LEFT_TEXT_GROUP", "RIGHT_TEXT_GROUP", "HUD_MESSAGESDRIFT", "HUD_MESSAGESRED",
                             "TEXT_CURRENT_SCORE", "TEXT_CURRENT_SCORE_PTS", "TEXT_TOTAL_SCORE", "HUD_DRIFT_COMBO",
                             "HUD_MINIMAP", "MM_MASK", "MM_CONTAINER", "MM_PLAYER", "MM_OPPONENT"})
        EXPECT_NE(Find(name), nullptr) << name;
    EXPECT_NE(display->GetComponent<maskMapController>(), nullptr);

    // Both groups, with their English captions; the value follows its caption.
    std::set<const engine::Material*> materials;
    for (std::size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const char* keys[] = {"SPEED BONUS", "STYLE BONUS", "ZONE BONUS"};
        for (std::size_t b = 0; b < 3; ++b) {
            const engine::SpriteText* label = combo->m_arBonusTexts[side][b].Get();
            // A fatal check, because the label is dereferenced on the next line.
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Text(), keys[b]);
            ASSERT_TRUE(combo->m_arComboSliders[side][b].has_value());
            EXPECT_NE(label->GetComponent<VxTextController>(), nullptr);
            materials.insert(label->GetComponent<engine::Renderer>()->SharedMaterial());
        }
        EXPECT_EQ(combo->m_txtMultiplierString[side]->Text(), "MULTIPLIER");
        const auto* align = combo->m_txtMultiplier[side]->GetComponent<AlignAfterLabel>();
        ASSERT_NE(align, nullptr);
        EXPECT_EQ(align->referenceLabel.Get(), combo->m_txtMultiplierString[side].Get());
        // Only the caption slides; the value does not, and takes its place from the caption
        // through AlignAfterLabel.
        EXPECT_FALSE(combo->m_csMultiplier[side]->CanSlide());
        EXPECT_TRUE(combo->m_csMultiplierString[side]->CanSlide());
        materials.insert(combo->m_txtMultiplier[side]->GetComponent<engine::Renderer>()->SharedMaterial());
        materials.insert(combo->m_txtMultiplierString[side]->GetComponent<engine::Renderer>()->SharedMaterial());
    }
    // Two sides with three bonus labels, a multiplier value and its caption make 2 * 5 = 10. The
    // set keeps a shared material once, so any sharing would give a smaller number.
    EXPECT_EQ(materials.size(), 10u) << "every label colours a material of its own";
    EXPECT_EQ(combo->m_txtTotalScore->Text(), "0");
    EXPECT_FALSE(combo->ImgTireMark()->ActiveSelf());

    // Fading one label leaves the others' colour alone.
    ComboSlider& speed = *combo->m_arComboSliders[0][0];
    // A shared material would carry the alpha of 0.25 over to the neighbouring label, which is
    // what the last check looks for.
    speed.SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.25f));
    EXPECT_FLOAT_EQ(speed.Text()->GetComponent<engine::Renderer>()->SharedMaterial()->GetColor("_Color").a, 0.25f);
    EXPECT_NE(combo->m_arComboSliders[0][1]->Text()->GetComponent<engine::Renderer>()->SharedMaterial()->GetColor("_Color").a,
              0.25f);
}

/// The display's labels, with the group each lies in ("" for the root).
struct DisplayLabel {
    const char* group;
    const char* name;
};
// Five labels in each side group and five directly on the display. The names repeat between the
// two groups, so a name alone does not identify a label.
constexpr DisplayLabel kLabels[] = {
    {"LEFT_TEXT_GROUP", "HUD_SPEEDBONUS"},       {"LEFT_TEXT_GROUP", "HUD_STYLEBONUS"},
    {"LEFT_TEXT_GROUP", "HUD_ZONEBONUS"},        {"LEFT_TEXT_GROUP", "TEXT_MULTIPLIERTEXT"},
    {"LEFT_TEXT_GROUP", "TEXT_MULTIPLIER"},      {"RIGHT_TEXT_GROUP", "HUD_SPEEDBONUS"},
    {"RIGHT_TEXT_GROUP", "HUD_STYLEBONUS"},      {"RIGHT_TEXT_GROUP", "HUD_ZONEBONUS"},
    {"RIGHT_TEXT_GROUP", "TEXT_MULTIPLIERTEXT"}, {"RIGHT_TEXT_GROUP", "TEXT_MULTIPLIER"},
    {"", "HUD_MESSAGESDRIFT"},                   {"", "HUD_MESSAGESRED"},
    {"", "TEXT_CURRENT_SCORE"},                  {"", "TEXT_CURRENT_SCORE_PTS"},
    {"", "TEXT_TOTAL_SCORE"},
};

/// A built display whose labels are looked up by group and name.
class HUDLabelsTest : public HUDComboLayoutTest {
protected:
    // An empty group name means the display itself. A missing group or label gives null, which
    // callers check; the group must be a string, not a null pointer, because its first character
    // is read.
    engine::SpriteText* LabelOf(const DisplayLabel& label) const {
        GameObject* group = *label.group ? Find(label.group) : display;
        const auto found = group ? GameUtil::FindChildrenByName(group, label.name, true) : std::vector<GameObject*>{};
        return found.empty() ? nullptr : found.front()->GetComponent<engine::SpriteText>();
    }
    /// The label's drawn text lies in its box, and the box inside the UI camera's view: a
    /// middle label's text where it is drawn, a group's box from its group's place (only the
    /// group on the side the hand layout leaves free is on screen; the other waits far off).
    void ExpectInItsBox(const DisplayLabel& name, const engine::SpriteText& label) const {
        // A fatal check that fails here leaves only this helper, and the calling test goes on with
        // its next label.
        const auto* controller = label.GetComponent<VxTextController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_GT(controller->MaxWidth(), 0.0f);
        EXPECT_GT(controller->MaxHeight(), 0.0f);
        // The small allowance covers rounding, since a shrunk text may fill its box exactly.
        EXPECT_LE(controller->TextWidth(), controller->MaxWidth() + 1e-4f);
        EXPECT_LE(controller->TextHeight(), controller->MaxHeight() + 1e-4f);
        const engine::Camera* camera = hud->uiCamera.Get();
        ASSERT_NE(camera, nullptr);
        // The camera's size is half the view's height. With a size of 10, a 16:9 window gives a
        // half width of about 17.78 and a 4:3 window about 13.33.
        const float halfHeight = camera->OrthographicSize(), halfWidth = halfHeight * camera->Aspect();
        if (*name.group) {
            // The box is taken to run to the right from the group's x. Only the horizontal extent
            // is checked for a group, and the off-screen side is passed by as well as the shown
            // one only if its place fits the view.
            const float left = Find(name.group)->GetTransform()->Position().x;
            EXPECT_GE(left, -halfWidth);
            EXPECT_LE(left + controller->MaxWidth(), halfWidth);
            return;
        }
        // An empty label draws nothing, so there are no bounds to compare.
        if (label.Text().empty()) return;
        const engine::Bounds drawn = label.GetComponent<engine::Renderer>()->GetBounds();
        EXPECT_GE(drawn.Min().x, -halfWidth);
        EXPECT_LE(drawn.Max().x, halfWidth);
        EXPECT_GE(drawn.Min().y, -halfHeight);
        EXPECT_LE(drawn.Max().y, halfHeight);
    }
    // Wrapping can turn a space into a line break or put a break inside a word. With both removed,
    // the drawn text and the given text are equal exactly when no other character was lost or
    // added.
    static std::string WithoutWhiteSpace(std::string text) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    }
};

TEST_F(HUDLabelsTest, EveryLabelIsDrawnByATextMeshThatShowsItsEnglishTextWholeInItsBox) {
    log.Clear();
    hud->Initialize();
    // Gives the multiplier values and the current score texts of realistic length before the boxes
    // are checked.
    for (std::size_t side = 0; side < 2; ++side) combo->m_txtMultiplier[side]->SetText("X12");
    combo->m_txtCurrentScore->SetText("123,456");
    for (const DisplayLabel& name : kLabels) {
        SCOPED_TRACE(std::string(name.group) + "/" + name.name);
        engine::SpriteText* label = LabelOf(name);
        ASSERT_NE(label, nullptr);
        const auto* mesh = label->GetComponent<engine::TextMesh>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->Text(), label->Text()) << "one line, as written";
        EXPECT_EQ(mesh->CharacterSize(), label->CharacterSize());
        EXPECT_EQ(mesh->Anchor(), label->Anchor());
        // A scale of exactly 1 shows that the text fitted at its full size; fitting by shrinking
        // would lower it.
        EXPECT_FLOAT_EQ(label->GetTransform()->LocalScale().x, 1.0f) << "not shrunk";
        ExpectInItsBox(name, *label);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(HUDLabelsTest, ALongLabelIsWrappedAndShrunkIntoItsBoxKeepingEveryWord) {
    // Texts of a few words shrink until they fit one line; a number wider than its box even
    // at half size is cut onto a second line and shrunk until both lines fit the box's height.
    struct LongText {
        DisplayLabel label;
        const char* text;
        // The signed type that std::count returns, so the comparison below does not mix signed and
        // unsigned numbers.
        std::ptrdiff_t lines;
    };
    const LongText cases[] = {
        {{"", "HUD_MESSAGESDRIFT"}, "TWENTY THOUSAND POINTS IN ONE DRIFT COMBO", 1},
        {{"", "HUD_MESSAGESRED"}, "POINTS LOST FOR LEAVING THE TRACK", 1},
        {{"LEFT_TEXT_GROUP", "HUD_SPEEDBONUS"}, "BONUS FOR TOP SPEED", 1},
        {{"RIGHT_TEXT_GROUP", "HUD_ZONEBONUS"}, "GESCHWINDIGKEITSZONE", 1},
        {{"RIGHT_TEXT_GROUP", "TEXT_MULTIPLIER"}, "X1000000", 2},
    };
    hud->Initialize();
    // Cleared after the set-up, so the final count covers only errors from fitting the long texts.
    log.Clear();
    for (const LongText& c : cases) {
        SCOPED_TRACE(c.text);
        engine::SpriteText* label = LabelOf(c.label);
        ASSERT_NE(label, nullptr);
        // Setting the text is enough to have it fitted: no frame is run before the checks.
        label->SetText(c.text);
        const auto* mesh = label->GetComponent<engine::TextMesh>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_LT(label->GetTransform()->LocalScale().x, 1.0f) << "shrunk to the box's height";
        EXPECT_EQ(WithoutWhiteSpace(mesh->Text()), WithoutWhiteSpace(c.text));
        // One line break means two lines, hence the added 1. "X1000000" has no space to break at,
        // so its expected second line comes from a cut inside the number.
        EXPECT_EQ(std::count(mesh->Text().begin(), mesh->Text().end(), '\n') + 1, c.lines);
        ExpectInItsBox(c.label, *label);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(HUDLabelsTest, TheRaceClockATrackSceneAuthorsIsFittedIntoItsBoxAsTheBuiltLabelsAre) {
    // As the track scenes author it: a bare sprite text below the display.
    GameObject* clock = GameObject::Create("TEXT_TIME");
    // The clock is attached before Initialize, which has to find it there and give it the text
    // mesh and the box that the checks below need.
    clock->GetTransform()->SetParent(display->GetTransform(), false);
    auto* text = clock->AddComponent<engine::SpriteText>();
    hud->Initialize();
    text->SetText("04:02");
    const auto* mesh = clock->GetComponent<engine::TextMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Text(), "04:02");
    EXPECT_EQ(mesh->CharacterSize(), text->CharacterSize());
    EXPECT_NE(clock->GetComponent<engine::Renderer>(), nullptr);
    EXPECT_FLOAT_EQ(clock->GetTransform()->LocalScale().x, 1.0f);
    ExpectInItsBox({"", "TEXT_TIME"}, *text);

    // A second text on the same label shows that fitting happens at each change and not just once
    // during the set-up.
    text->SetText("A CLOCK TEXT FAR TOO LONG FOR THE MIDDLE OF THE DISPLAY");
    EXPECT_LT(clock->GetTransform()->LocalScale().x, 1.0f) << "shrunk into its box";
    ExpectInItsBox({"", "TEXT_TIME"}, *text);
}

TEST_F(HUDLabelsTest, TheMultiplierValueFollowsItsCaptionAsDrawnWhateverTheScreensWidthRatio) {
    // At this ratio the caption's box leaves its sprite text narrower than the word, so the
    // sprite text's own layout breaks it while the text mesh shows it whole.
    CONST::WIDTH_RATIO = 1.3f;
    hud->Initialize();
    for (std::size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        engine::SpriteText* caption = combo->m_txtMultiplierString[side].Get();
        engine::SpriteText* value = combo->m_txtMultiplier[side].Get();
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(value, nullptr);
        value->SetText("X12");
        // Called directly because no frame runs here, and the value has just been given a new
        // text.
        value->GetComponent<AlignAfterLabel>()->Reposition();
        EXPECT_EQ(caption->GetComponent<engine::TextMesh>()->Text(), "MULTIPLIER");
        const engine::Bounds shownCaption = caption->GetComponent<engine::Renderer>()->GetBounds();
        const engine::Bounds shownValue = value->GetComponent<engine::Renderer>()->GetBounds();
        // Measured between the drawn bounds, from the caption's right edge to the value's left
        // edge. A gap taken from the sprite text's own broken layout would not come to 0.3.
        EXPECT_NEAR(shownValue.Min().x - shownCaption.Max().x, 0.3f, 1e-4f) << "the gap between the texts as shown";
    }
}

// No sprite of the display or of the touch controls is left to draw a plain quad: each shows
// its frame of the UI atlas, and the track map shows through the mask's own image.
TEST_F(HUDComboLayoutTest, EverySpriteTheDisplayBuildsShowsItsImage) {
    log.Clear();
    hud->Initialize();
    // Looks at messages of every level: a warning that mentions an image fails the test just as an
    // error does.
    for (const engine::LogMessage& message : log.Messages())
        EXPECT_EQ(message.text.find("image"), std::string::npos) << message.text;
    struct Case {
        const char* sprite;
        const char* frame; // nullptr: an image of its own
    };
    constexpr Case kCases[] = {
        {"STEERING", HudArt::kSteering},
        {"GASPEDAL", HudArt::kGasPedal},
        {"EBRAKE", HudArt::kEBrake},
        {"GASPEDAL_REVERSE_ARROW", HudArt::kReverse},
        {"THROTTLEBAR_A", HudArt::kThrottleBar},
        {"THROTTLEBAR_B", HudArt::kThrottleBar},
        {"THROTTLE_REVERSE_ARROW_A", HudArt::kThrottleReverse},
        {"THROTTLE_REVERSE_ARROW_B", HudArt::kThrottleReverse},
        {DamageController::DAMAGEBAR_NAME, HudArt::kDamageBar},
        {"MM_CONTAINER", HudArt::kMapFrame},
        {"MM_PLAYER", HudArt::kMapPlayer},
        {"MM_OPPONENT", HudArt::kMapOpponent},
        {"HUD_DRIFT_COMBO", HudArt::kDriftCombo},
        {"MM_MASK", nullptr},
    };
    // Collects the sprites that were checked, for the comparison with all existing sprites at the
    // end.
    std::set<const engine::Sprite*> dressed;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.sprite);
        GameObject* object = Find(c.sprite);
        ASSERT_NE(object, nullptr);
        const auto* sprite = object->GetComponent<engine::Sprite>();
        const auto* renderer = object->GetComponent<engine::Renderer>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->SharedMaterial(), nullptr);
        const engine::Texture* image = renderer->SharedMaterial()->GetMainTexture();
        ASSERT_NE(image, nullptr);
        dressed.insert(sprite);
        // The mask has no atlas frame, so its texture path is compared and the atlas checks are
        // skipped.
        if (!c.frame) {
            EXPECT_EQ(engine::Resources::PathOf(image), HudArt::kMapMask);
            continue;
        }
        EXPECT_EQ(engine::Resources::PathOf(image), "Textures/UI/HUD_ATLAS");
        engine::Rect uv;
        ASSERT_TRUE(HudArt::FrameUv(c.frame, uv));
        // The right texture alone is not enough: sprites sharing the atlas differ only in the
        // rectangle they show.
        EXPECT_EQ(sprite->UvRect(), uv);
    }
    // Closes the table from the other side: a sprite that exists but has no row above fails here.
    // A new sprite on the display therefore needs a row too.
    for (const engine::Sprite* sprite : engine::Sprite::All())
        EXPECT_TRUE(dressed.contains(sprite)) << sprite->GetGameObject()->GetName() << " has no image";
}

TEST_F(HUDComboLayoutTest, ObjectsTheDisplayAlreadyHoldsAreKeptNotBuiltAgain) {
    // Stands in for an object authored in the scene, so it must be there before Initialize.
    // Afterwards there must still be one object of that name, and the scorer must hold this very
    // label.
    GameObject* authored = GameObject::Create("HUD_MESSAGESDRIFT");
    authored->GetTransform()->SetParent(display->GetTransform(), false);
    auto* caption = authored->AddComponent<engine::SpriteText>();
    hud->Initialize();
    EXPECT_EQ(GameUtil::FindChildrenByName(display, "HUD_MESSAGESDRIFT", true).size(), 1u);
    EXPECT_EQ(combo->TxtDrift(), caption);
    EXPECT_EQ(display->GetComponents<maskMapController>().size(), 1u);
}

/// A display built on a 16:9 window whose window is then resized; the combo labels slide.
class HUDResizeTest : public HUDLabelsTest {
protected:
    // The resolution is set before the ratio is refreshed, so the constants match the 1280 by 720
    // window when the test builds its display.
    void SetUp() override {
        HUDLabelsTest::SetUp();
        engine::Screen::SetResolution(1280, 720);
        CONST::RefreshScreenRatio();
        CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidFastLargeDevice;
    }
    void TearDown() override {
        HUDLabelsTest::TearDown();
        engine::Screen::ResetForTesting();
    }
    /// The window resized as the desktop reports it: the new size, then the core's event.
    static void Resize(int width, int height) {
        // The new size must be in place before the event goes out, so that whoever reacts to it
        // reads the new size and not the old one.
        engine::Screen::SetResolution(width, height);
        VxCore::Instance().ForceResize();
    }
    // Read from the camera on each call, so after a resize it gives the new view's edge.
    float HalfWidth() const {
        const engine::Camera& camera = *hud->uiCamera.Get();
        return camera.OrthographicSize() * camera.Aspect();
    }
    /// What is placed against a view edge, with the edge (-1 left, +1 right).
    struct EdgeObject {
        const char* name;
        float side;
    };
    // The order matters: a test below takes the map by its index, 3.
    static constexpr EdgeObject kEdgeObjects[] = {
        {DamageController::DAMAGEBAR_NAME, -1.0f},
        {"LEFT_TEXT_GROUP", -1.0f},
        {"RIGHT_TEXT_GROUP", 1.0f},
        {"HUD_MINIMAP", 1.0f},
    };
    // The distance inwards from the object's own edge. At a half width of 17.78 an object on the
    // left at x = -15 has a margin of 2.78; in a 4:3 window, with 13.33, it must lie at about
    // -10.56 to keep it.
    float MarginOf(const EdgeObject& edge) const {
        const float x = Find(edge.name)->GetTransform()->Position().x;
        return edge.side < 0.0f ? x + HalfWidth() : HalfWidth() - x;
    }
    /// The sliders of the side the hand layout shows (the other side waits far off).
    std::vector<ComboSlider*> ShownSliders() {
        std::vector<ComboSlider*> shown;
        for (std::size_t side = 0; side < 2; ++side) {
            for (auto& slider : combo->m_arComboSliders[side])
                if (slider && slider->ForcedOffset().x == 0.0f) shown.push_back(&*slider);
            if (auto& caption = combo->m_csMultiplierString[side]; caption && caption->ForcedOffset().x == 0.0f)
                shown.push_back(&*caption);
        }
        return shown;
    }
    GameObject* GroupOf(const ComboSlider& slider) const {
        return Find(slider.Side() == ComboSlider::eSide::Left ? "LEFT_TEXT_GROUP" : "RIGHT_TEXT_GROUP");
    }
    /// Slides the label in until it rests, and gives where it rests from its group.
    engine::Vector3 SlideIn(ComboSlider& slider) {
        slider.SetState(ComboSlider::eState::None);
        slider.SetState(ComboSlider::eState::SlidingIn);
        for (int i = 0; i < 50 && slider.State() != ComboSlider::eState::Active; ++i) {
            Frame(0.05);
            slider.Update();
        }
        EXPECT_EQ(slider.State(), ComboSlider::eState::Active);
        return slider.Text()->GetTransform()->Position() - GroupOf(slider)->GetTransform()->Position();
    }
};

// The windows a display is resized to in turn, from its 16:9 start.
struct WindowSize {
    const char* name;
    int width;
    int height;
};
// With a half height of 10 the half widths are 13.33, 23.33, 13.33 and 17.78. The third window
// changes the size in pixels but not the ratio of the first, and the last one returns to the
// start.
constexpr WindowSize kResizes[] = {
    {"4:3", 960, 720}, {"21:9", 1680, 720}, {"taller 4:3", 1280, 960}, {"16:9 again", 1280, 720}};

TEST_F(HUDResizeTest, AfterAResizeWhatIsPlacedAgainstAnEdgeKeepsItsMarginAndEveryLabelStaysInTheView) {
    hud->Initialize();
    std::vector<float> margins;
    for (const EdgeObject& edge : kEdgeObjects) {
        ASSERT_NE(Find(edge.name), nullptr) << edge.name;
        // Taken once, before the first resize. Later windows are compared with these values and
        // not with the window before, so small errors that add up would show.
        margins.push_back(MarginOf(edge));
    }
    const float middle = Find("TEXT_TOTAL_SCORE")->GetTransform()->Position().x;
    combo->m_txtCurrentScore->SetText("123,456");
    for (const WindowSize& size : kResizes) {
        SCOPED_TRACE(size.name);
        Resize(size.width, size.height);
        // The factor 10.0f makes this a float division: 1680 by 720 gives 23.33, where whole
        // numbers would lose the fraction.
        ASSERT_NEAR(HalfWidth(), 10.0f * size.width / size.height, 1e-4f) << "the UI camera follows the window";
        for (std::size_t i = 0; i < std::size(kEdgeObjects); ++i) {
            SCOPED_TRACE(kEdgeObjects[i].name);
            EXPECT_NEAR(MarginOf(kEdgeObjects[i]), margins[i], 1e-4f);
        }
        // The margins only follow the objects' positions; here half the sprite's width is added on
        // both sides, so the whole picture must lie in the view.
        for (const char* name : {DamageController::DAMAGEBAR_NAME, "MM_CONTAINER"}) {
            const engine::Sprite* sprite = Find(name)->GetComponent<engine::Sprite>();
            const float x = sprite->GetTransform()->Position().x;
            EXPECT_GE(x - sprite->Width() / 2.0f, -HalfWidth()) << name;
            EXPECT_LE(x + sprite->Width() / 2.0f, HalfWidth()) << name;
        }
        EXPECT_FLOAT_EQ(Find("TEXT_TOTAL_SCORE")->GetTransform()->Position().x, middle) << "the middle stays";
        // The label boxes are checked again in each window, since a narrower view could leave a
        // box hanging over the edge.
        for (const DisplayLabel& name : kLabels) {
            SCOPED_TRACE(std::string(name.group) + "/" + name.name);
            engine::SpriteText* label = LabelOf(name);
            ASSERT_NE(label, nullptr);
            ExpectInItsBox(name, *label);
        }
    }
}

TEST_F(HUDResizeTest, ADisplaySwitchedOffThroughAResizeFollowsTheViewWhenSwitchedOnAgain) {
    hud->Initialize();
    const EdgeObject& map = kEdgeObjects[3];
    const float margin = MarginOf(map);
    // While switched off, the display goes through a real change of size, from 16:9 to 4:3. The
    // margin must be right as soon as it is enabled, with no further resize.
    hud->SetEnabled(false);
    Resize(960, 720);
    hud->SetEnabled(true);
    EXPECT_NEAR(MarginOf(map), margin, 1e-4f);
    // The size is the same but the event is sent again. Code that shifted objects by a fixed step
    // at each event would move the map a second time and fail here.
    Resize(960, 720);
    EXPECT_NEAR(MarginOf(map), margin, 1e-4f) << "a second notice of the same size moves nothing";
}

TEST_F(HUDResizeTest, AfterAResizeTheComboLabelsSlideInToTheirGroupsNewPlace) {
    for (const eHUDLayout layout : {eHUDLayout::layout_left, eHUDLayout::layout_right}) {
        SCOPED_TRACE(static_cast<int>(layout));
        GAME_SETTINGS::SetHUDLayout(layout);
        // The display is built only in the first round; the second switches the hand layout on the
        // same display, through SyncHandChange.
        if (!hud->isInit) hud->Initialize();
        combo->SyncHandChange();
        const std::vector<ComboSlider*> shown = ShownSliders();
        ASSERT_EQ(shown.size(), 4u) << "three bonus labels and the multiplier caption";
        std::vector<engine::Vector3> places;
        // The reference places are taken in a 1280 by 720 window for both layouts, because the
        // last resize of the first round returns to that size.
        for (ComboSlider* slider : shown) places.push_back(SlideIn(*slider));
        for (const WindowSize& size : kResizes) {
            SCOPED_TRACE(size.name);
            // One label rests on screen through the resize, the others wait off screen.
            shown.front()->SetState(ComboSlider::eState::Active);
            for (std::size_t i = 1; i < shown.size(); ++i) shown[i]->SetState(ComboSlider::eState::None);
            Resize(size.width, size.height);
            // Measured before any label slides again, so it shows what the resize itself did to
            // the resting label.
            const engine::Vector3 resting =
                shown.front()->Text()->GetTransform()->Position() - GroupOf(*shown.front())->GetTransform()->Position();
            EXPECT_NEAR(resting.x, places.front().x, 1e-4f) << "a shown label moves with its group";
            for (std::size_t i = 0; i < shown.size(); ++i) {
                SCOPED_TRACE(shown[i]->Text()->GetGameObject()->GetName());
                if (i > 0) {
                    const float waiting = shown[i]->Text()->GetTransform()->Position().x;
                    // The sign lets one comparison serve both sides. A left label waiting at x =
                    // -20 gives 20, which is beyond a half width of 17.78.
                    const float outwards = shown[i]->Side() == ComboSlider::eSide::Left ? -1.0f : 1.0f;
                    EXPECT_GT(outwards * waiting, HalfWidth()) << "it waits beyond its edge";
                }
                // The label that was resting is slid in again as well, so each of the four must
                // reach its earlier place from its group.
                const engine::Vector3 place = SlideIn(*shown[i]);
                EXPECT_NEAR(place.x, places[i].x, 1e-4f);
                EXPECT_NEAR(place.y, places[i].y, 1e-4f);
            }
        }
    }
}

} // namespace HUDComboLayout_test

namespace HUDComboLayout_test {

// While a drift scores, its bonus label, the multiplier's caption and value, the drift and
// penalty messages, the scores and the tire-mark icon are shown together: on any window none
// covers another.
TEST_F(HUDResizeTest, TheCaptionsShownTogetherNeverOverlapOnAnyWindow) {
    hud->Initialize();
    combo->SyncHandChange();
    const std::vector<ComboSlider*> shown = ShownSliders();
    ASSERT_EQ(shown.size(), 4u) << "three bonus labels and the multiplier caption";
    const std::array<const char*, 3> bonuses = {"SPEED BONUS", "STYLE BONUS", "ZONE BONUS"};
    // Long scores and the messages are set together, so that the labels take up much of the room
    // they may need at once.
    const std::pair<engine::SpriteText*, const char*> texts[] = {
        {combo->m_txtDrift.Get(), "CURRENT COMBO"},     {combo->m_txtPenalty.Get(), "COLLISION"},
        {combo->m_txtCurrentScore.Get(), "1,234,567"}, {combo->m_txtCurrentScoreText.Get(), "PTS"},
        {combo->m_txtTotalScore.Get(), "12,345,678"},
    };
    // The half widths run from 15 for 960x640 through 17.78 to about 23.7 for 2560x1080. The
    // narrow window leaves the least room between the sides and the middle.
    constexpr WindowSize kWindows[] = {
        {"960x640", 960, 640}, {"1280x720", 1280, 720}, {"1920x1080", 1920, 1080}, {"2560x1080", 2560, 1080}};
    for (const WindowSize& size : kWindows) {
        SCOPED_TRACE(size.name);
        Resize(size.width, size.height);
        for (const auto& [label, text] : texts) {
            ASSERT_NE(label, nullptr);
            // Set again after each resize, so the texts are fitted in the window being tested.
            label->SetText(text);
        }
        for (std::size_t side = 0; side < 2; ++side) combo->m_txtMultiplier[side]->SetText("X6");
        // Each bonus in turn, with the multiplier (the last shown slider is its caption).
        for (std::size_t b = 0; b + 1 < shown.size(); ++b) {
            SCOPED_TRACE(bonuses[b]);
            shown[b]->Text()->SetText(bonuses[b]);
            SlideIn(*shown[b]);
            SlideIn(*shown.back());
            std::vector<std::pair<std::string, engine::Bounds>> drawn;
            // Leaves out labels that draw nothing, whether empty or inactive, since they cannot
            // cover anything. The text is kept beside the bounds to name the pair in a failure.
            const auto add = [&](const engine::SpriteText* label) {
                if (label && !label->Text().empty() && label->GetGameObject()->ActiveInHierarchy())
                    drawn.emplace_back(label->Text(), label->GetComponent<engine::Renderer>()->GetBounds());
            };
            add(shown[b]->Text());
            add(shown.back()->Text());
            // Both sides have a value, but the hidden side's lies beyond the view's edge, so only
            // the one on screen is compared.
            for (const auto& multiplier : combo->m_txtMultiplier)
                if (std::fabs(multiplier->GetTransform()->Position().x) < HalfWidth()) add(multiplier.Get());
            for (const auto& [label, text] : texts) add(label);
            // The tire-mark icon beside them: the window draws sprites over labels.
            const auto* icon = Find("HUD_DRIFT_COMBO")->GetComponent<engine::Sprite>();
            // The box is worked out from the sprite's rectangle and position, so the icon counts
            // even while it is inactive. Scale and rotation are not taken into account.
            const engine::Rect local = icon->LocalRect();
            const engine::Vector3 at = icon->GetTransform()->Position();
            drawn.emplace_back("tire-mark icon",
                               engine::Bounds(at + engine::Vector3(local.Center().x, local.Center().y, 0.0f),
                                              engine::Vector3(local.width, local.height, 0.0f)));
            // Starting j after i compares each pair once and never a box with itself. With nine
            // boxes, namely the bonus, caption, value, five texts and the icon, that makes 36
            // pairs.
            for (std::size_t i = 0; i < drawn.size(); ++i)
                for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                    const engine::Bounds &a = drawn[i].second, &c = drawn[j].second;
                    // Two boxes are apart if a gap separates them along either axis. Touching
                    // edges count as apart: boxes from 0 to 4 and from 4 to 7 do not overlap.
                    const bool apart = a.Max().x <= c.Min().x || c.Max().x <= a.Min().x || a.Max().y <= c.Min().y ||
                                       c.Max().y <= a.Min().y;
                    EXPECT_TRUE(apart) << "\"" << drawn[i].first << "\" and \"" << drawn[j].first << "\" overlap";
                }
            // Takes both labels off again, so that the next round shows its own bonus and not the
            // previous one beside it.
            shown[b]->SetState(ComboSlider::eState::None);
            shown.back()->SetState(ComboSlider::eState::None);
        }
    }
}

} // namespace HUDComboLayout_test
