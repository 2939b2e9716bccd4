#include "screens_race/HUDComboLayout.h"

#include "foundation/GameUtil.h"
#include "foundation/Language.h"
#include "foundation/VxTextController.h"
#include "foundation/testing/GameTest.h"
#include "race/maskMapController.h"
#include "screens_race/HUDController.h"
#include "ui/AlignAfterLabel.h"
#include "vehicle/ComboController.h"
#include "vehicle/DamageController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/data/Application.h"
#include "engine/data/Material.h"
#include "engine/data/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace HUDComboLayout_test {

using engine::GameObject;

/// A display as a track scene authors it (scorer and damage bar, no layout objects), in English.
class HUDComboLayoutTest : public drift::testing::GameTest {
protected:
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
    void TearDown() override {
        engine::Runtime::Get().Reset();
        Language::ResetForTesting();
        engine::Application::ResetForTesting();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
    /// The display's object of that name, inactive ones too (the tire-mark icon starts so).
    GameObject* Find(const char* name) const {
        const auto found = GameUtil::FindChildrenByName(display, name, true);
        return found.empty() ? nullptr : found.front();
    }

    GameObject* display = nullptr;
    HUDController* hud = nullptr;
    ComboController* combo = nullptr;
};

TEST_F(HUDComboLayoutTest, TheDisplaysSetUpBuildsEveryComboLabelAndTheMapAndHandsThemToTheScorer) {
    log.Clear();
    hud->Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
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
        EXPECT_FALSE(combo->m_csMultiplier[side]->CanSlide());
        EXPECT_TRUE(combo->m_csMultiplierString[side]->CanSlide());
        materials.insert(combo->m_txtMultiplier[side]->GetComponent<engine::Renderer>()->SharedMaterial());
        materials.insert(combo->m_txtMultiplierString[side]->GetComponent<engine::Renderer>()->SharedMaterial());
    }
    EXPECT_EQ(materials.size(), 10u) << "every label colours a material of its own";
    EXPECT_EQ(combo->m_txtTotalScore->Text(), "0");
    EXPECT_FALSE(combo->ImgTireMark()->ActiveSelf());

    // Fading one label leaves the others' colour alone.
    ComboSlider& speed = *combo->m_arComboSliders[0][0];
    speed.SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.25f));
    EXPECT_FLOAT_EQ(speed.Text()->GetComponent<engine::Renderer>()->SharedMaterial()->GetColor("_Color").a, 0.25f);
    EXPECT_NE(combo->m_arComboSliders[0][1]->Text()->GetComponent<engine::Renderer>()->SharedMaterial()->GetColor("_Color").a,
              0.25f);
}

TEST_F(HUDComboLayoutTest, ObjectsTheDisplayAlreadyHoldsAreKeptNotBuiltAgain) {
    GameObject* authored = GameObject::Create("HUD_MESSAGESDRIFT");
    authored->GetTransform()->SetParent(display->GetTransform(), false);
    auto* caption = authored->AddComponent<engine::SpriteText>();
    hud->Initialize();
    EXPECT_EQ(GameUtil::FindChildrenByName(display, "HUD_MESSAGESDRIFT", true).size(), 1u);
    EXPECT_EQ(combo->TxtDrift(), caption);
    EXPECT_EQ(display->GetComponents<maskMapController>().size(), 1u);
}

} // namespace HUDComboLayout_test
