/*
 * Checks that VxTextLanguageOffset shifts its object by the offsets listed for the language in
 * GAME_SETTINGS, and that lists of unequal length log an error and leave the object in place. Each
 * test sets the language first, because activating the object in MakeTitle is what makes the
 * component run.
 */
#include "foundation/text/VxTextLanguageOffset.h"

#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;
using engine::Vector3;

class VxTextLanguageOffsetTest : public drift::testing::GameTest {
protected:
    // The component runs when created: its lists are filled while the object is inactive.
    engine::GameObject* MakeTitle(std::vector<LanguageCode> languages, std::vector<Vector3> offsets) {
        engine::GameObject* go = engine::GameObject::Create("Title");
        // A start away from the origin shows whether offsets are added to the position or replace
        // it.
        go->GetTransform()->SetPosition(Vector3(1, 1, 1));
        go->SetActive(false);
        auto* offset = go->AddComponent<VxTextLanguageOffset>();
        offset->m_arLanguages = std::move(languages);
        offset->m_offsets = std::move(offsets);
        go->SetActive(true);
        return go;
    }
};

TEST_F(VxTextLanguageOffsetTest, EveryEntryOfTheLanguageSettingAdds) {
    // The language setting, not the text table's current language (English here), decides.
    GAME_SETTINGS::SetLanguage(LanguageCode::JA);
    engine::GameObject* go = MakeTitle({LanguageCode::JA, LanguageCode::EN, LanguageCode::JA},
                                       {Vector3(0, -1, 0), Vector3(5, 0, 0), Vector3(0, 0, 2)});
    // Both JA entries count: (1, 1, 1) + (0, -1, 0) + (0, 0, 2) = (1, 0, 3).
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(1, 0, 3));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(VxTextLanguageOffsetTest, ListsOfUnequalLengthAreAnErrorAndMoveNothing) {
    GAME_SETTINGS::SetLanguage(LanguageCode::JA);
    // Entry 0 matches and has an offset, so an unmoved object shows that the whole list is
    // refused.
    engine::GameObject* go = MakeTitle({LanguageCode::JA, LanguageCode::EN}, {Vector3(0, -1, 0)});
    EXPECT_TRUE(log.Has(LogLevel::Error, "Null or not equal lengths!"));
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(1, 1, 1));
}

} // namespace
