/*
 * Tests how a LocalizedAsset replaces the main texture of its target with the current language's
 * version. The fixture writes logo.png in three sizes, so the width tells which version is in
 * place: 1 for the default, 2 for FR, 3 for DE. The tests switch language before or after the
 * component becomes active and read the width back from the material.
 */
#include "foundation/text/LocalizedAsset.h"

#include "foundation/tests/text/LanguageTestFolder.h"

#include "engine/core/GameObject.h"
#include "engine/data/Material.h"
#include "engine/data/Texture.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::LogLevel;
using engine::Texture;

// The most significant byte comes first, as PNG requires: 13 becomes 00 00 00 0D. The braces build
// the string from a list of characters, so zero bytes are kept.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The PNG signature and header; textures read nothing more.
std::string Png(std::uint32_t width, std::uint32_t height) {
    // The explicit lengths matter: read as a C string, the five-byte tail would end at its first
    // zero, after two characters.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + "IHDR" + BigEndian(width) + BigEndian(height) +
           std::string("\x08\x06\x00\x00\x00", 5);
}

class LocalizedAssetTest : public foundation_testing::LanguageTestFolder {
protected:
    void SetUp() override {
        LanguageTestFolder::SetUp();
        WriteFourLanguages();
        WriteResource("Textures/logo.png", Png(1, 1));
        WriteResource("Languages/Assets/FR/logo.png", Png(2, 2));
        WriteResource("Languages/Assets/DE/logo.png", Png(3, 3));
        logo = engine::Resources::Load<Texture>("Textures/logo");
        ASSERT_NE(logo, nullptr);
    }

    static int WidthOf(const engine::Material* m) {
        // A missing material or texture gives 0, which is none of the widths written in SetUp, so
        // the expectation fails instead of the test crashing.
        const Texture* t = m ? m->GetMainTexture() : nullptr;
        return t ? t->Width() : 0;
    }

    LocalizedAsset* AddLocalizer(engine::Object* target) {
        engine::GameObject* go = engine::GameObject::Create("Sign");
        // The object stays inactive until localizeTarget is set, because activation is when the
        // component first localises its target.
        go->SetActive(false);
        auto* localizer = go->AddComponent<LocalizedAsset>();
        localizer->localizeTarget = target;
        go->SetActive(true);
        return localizer;
    }

    Texture* logo = nullptr;
};

TEST_F(LocalizedAssetTest, AMaterialFollowsEverySwitch) {
    engine::Material sign;
    sign.SetMainTexture(logo);
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    AddLocalizer(&sign);
    EXPECT_EQ(WidthOf(&sign), 2) << "localised when created";

    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::DE));
    EXPECT_EQ(WidthOf(&sign), 3);
    // No JA logo was written, so the width stays at 3 from the German version and does not go back
    // to the default's 1.
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::JA));
    EXPECT_EQ(WidthOf(&sign), 3) << "a language without its own version keeps the texture";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(LocalizedAssetTest, AMeshRendererGetsItsOwnMaterialLocalised) {
    engine::Material shared;
    shared.SetMainTexture(logo);
    engine::GameObject* board = engine::GameObject::Create("Board");
    auto* renderer = board->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(&shared);
    AddLocalizer(renderer);
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::DE));

    EXPECT_EQ(WidthOf(renderer->GetMaterial()), 3);
    EXPECT_EQ(WidthOf(&shared), 1) << "the shared material is left alone";
}

TEST_F(LocalizedAssetTest, TargetsItCannotLocalise) {
    EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::FR));
    LocalizedAsset* none = AddLocalizer(nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "LocalizedAsset target is null"));

    none->LocalizeAsset(none->GetGameObject());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Could not localize this object type: GameObject"));

    engine::Material bare;  // no main texture: nothing to do
    // Drops the warnings raised above, so the count below covers the bare material alone.
    log.Clear();
    none->LocalizeAsset(&bare);
    EXPECT_EQ(bare.GetMainTexture(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace
