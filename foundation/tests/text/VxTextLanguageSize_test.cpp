/*
 * Checks that VxTextLanguageSize sets the font size of the TextMesh beside it from the entry for
 * the language in GAME_SETTINGS, and that lists of unequal length log an error and change nothing.
 * The language has to be set before MakeTitle, which activates the object and so runs the
 * component.
 */
#include "foundation/text/VxTextLanguageSize.h"

#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;

class VxTextLanguageSizeTest : public drift::testing::GameTest {
protected:
    // The component runs when created: its lists are filled while the object is inactive.
    engine::TextMesh* MakeTitle(std::vector<LanguageCode> languages, std::vector<int> sizes) {
        engine::GameObject* go = engine::GameObject::Create("Title");
        auto* mesh = go->AddComponent<engine::TextMesh>();
        // No list below contains 30, so reading it back means the size was not touched.
        mesh->SetFontSize(30);
        go->SetActive(false);
        auto* size = go->AddComponent<VxTextLanguageSize>();
        size->m_arLanguages = std::move(languages);
        size->m_sizes = std::move(sizes);
        go->SetActive(true);
        return mesh;
    }
};

TEST_F(VxTextLanguageSizeTest, TheLastEntryOfTheLanguageSettingWins) {
    GAME_SETTINGS::SetLanguage(LanguageCode::JA);
    engine::TextMesh* mesh = MakeTitle({LanguageCode::JA, LanguageCode::KO, LanguageCode::JA}, {20, 22, 24});
    // Entries 0 and 2 both match; 20 here would mean that the first match won.
    EXPECT_EQ(mesh->FontSize(), 24);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(VxTextLanguageSizeTest, ListsOfUnequalLengthAreAnErrorAndSizeNothing) {
    GAME_SETTINGS::SetLanguage(LanguageCode::JA);
    engine::TextMesh* mesh = MakeTitle({LanguageCode::JA}, {});
    EXPECT_TRUE(log.Has(LogLevel::Error, "Null or not equal lengths!"));
    EXPECT_EQ(mesh->FontSize(), 30);
}

} // namespace
