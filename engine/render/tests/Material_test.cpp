// The material model as renderers use it: copies, texture placement, matrices, cube maps and
// property queries answered by the shader list.
#include "engine/data/Material.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/data/tests/fixtures/AssetFolderTest.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using MaterialTest = engine::testing::EngineTest;

// Fills each kind of property, copies the material, then changes both sides to show that the
// values are separate while the textures are the same objects.
TEST_F(MaterialTest, ACopyHasEverythingAndGoesItsOwnWay) {
    Material original("Tolmek/TexLMw_Cube_Mask_ColorMask");
    original.SetName("car_body");
    // The materials refer to these locals without owning them.
    Texture lightMap;
    Cubemap cube;
    original.SetFloat("_Shine", 0.5f);
    original.SetColor("_MaskColor", Color::red);
    original.SetVector("_WorldPos", Vector4(-500, 0, -300, 0));
    original.SetMatrix("_Rotation", Matrix4x4::Scale(Vector3(2, 3, 4)));
    original.SetTexture("_LightTex", &lightMap);
    original.SetTexture("_Cube", &cube);
    original.SetTextureOffset("_LightTex", Vector2(0.0005f, 0.0005f));
    original.SetTextureScale("_LightTex", Vector2(-0.001f, -0.001f));

    Material copy(original);
    EXPECT_EQ(copy.GetName(), "car_body");
    EXPECT_EQ(copy.ResourcePath(), "");
    EXPECT_EQ(copy.ShaderName(), original.ShaderName());
    EXPECT_EQ(copy.GetFloat("_Shine"), 0.5f);
    EXPECT_EQ(copy.GetColor("_MaskColor"), Color::red);
    EXPECT_EQ(copy.GetVector("_WorldPos"), Vector4(-500, 0, -300, 0));
    // Column 2 of a scale matrix holds the z factor, 4.
    EXPECT_EQ(copy.GetMatrix("_Rotation").GetColumn(2), Vector4(0, 0, 4, 0));
    EXPECT_EQ(copy.GetTexture("_LightTex"), &lightMap); // textures are shared, not copied
    EXPECT_EQ(copy.GetCubemap("_Cube"), &cube);
    EXPECT_EQ(copy.GetTextureOffset("_LightTex"), Vector2(0.0005f, 0.0005f));
    EXPECT_EQ(copy.GetTextureScale("_LightTex"), Vector2(-0.001f, -0.001f));

    // The changes go both ways: two on the copy and one on the original, each checked on the other
    // side.
    copy.SetColor("_MaskColor", Color::blue);
    copy.SetTextureOffset("_LightTex", Vector2(1, 1));
    original.SetFloat("_Shine", 0.75f);
    EXPECT_EQ(original.GetColor("_MaskColor"), Color::red);
    EXPECT_EQ(original.GetTextureOffset("_LightTex"), Vector2(0.0005f, 0.0005f));
    EXPECT_EQ(copy.GetFloat("_Shine"), 0.5f);
}

TEST_F(MaterialTest, TexturePlacementIsPerPropertyWithDefaults) {
    Material mask("Tolmek/Lights/NoOffset");
    // A placement that was never set reads as scale 1 and offset 0.
    EXPECT_EQ(mask.GetMainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(mask.GetMainTextureOffset(), Vector2(0, 0));
    mask.SetMainTextureScale(Vector2(0.125f, 0.125f));
    EXPECT_EQ(mask.GetMainTextureOffset(), Vector2(0, 0)); // setting one keeps the other
    mask.SetMainTextureOffset(Vector2(0.3f, -0.2f));
    // The main texture calls are shorthand for the property "_MainTex", so both names reach the
    // same values.
    EXPECT_EQ(mask.GetTextureScale("_MainTex"), Vector2(0.125f, 0.125f));
    EXPECT_EQ(mask.GetTextureOffset("_MainTex"), Vector2(0.3f, -0.2f));
    // Another texture property keeps its defaults, as placement is not shared across the material.
    EXPECT_EQ(mask.GetTextureScale("_MapTex"), Vector2(1, 1));

    Texture map;
    mask.SetMainTexture(&map);
    EXPECT_EQ(mask.GetMainTexture(), &map);
    EXPECT_EQ(mask.GetTexture("_MainTex"), &map);
    // A matrix that was never set reads as the identity, compared here column by column.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mask.GetMatrix("_Rotation").GetColumn(i), Matrix4x4::identity.GetColumn(i));
}

TEST_F(MaterialTest, TexturePropertiesHoldTexturesRenderTexturesOrCubeMaps) {
    Material body;
    Cubemap track;
    RenderTexture runtime(128, 128, 16);
    body.SetTexture("_Cube", &track);
    EXPECT_EQ(body.GetCubemap("_Cube"), &track);
    // One property holds one texture of either kind, and the getter for the other kind gives null.
    // A render texture counts as a plain texture, as the next lines show.
    EXPECT_EQ(body.GetTexture("_Cube"), nullptr);
    body.SetTexture("_Cube", &runtime);
    EXPECT_EQ(body.GetTexture("_Cube"), &runtime);
    EXPECT_EQ(body.GetCubemap("_Cube"), nullptr);
    // Setting null still records the property, which is why HasProperty is true below.
    body.SetTexture("_EnvMap", nullptr);
    EXPECT_EQ(body.GetTexture("_EnvMap"), nullptr);
    EXPECT_TRUE(body.HasProperty("_EnvMap")); // "Standard" is not listed: set properties count
    {
        // The inner scope ends the texture's life while the material still refers to it; the read
        // below must not give a dangling pointer.
        Texture gone;
        body.SetTexture("_BlendTex", &gone);
    }
    EXPECT_EQ(body.GetTexture("_BlendTex"), nullptr); // a freed texture reads as none
}

// For a shader in the list, its declared properties decide the answer, whatever was set on the
// material. Without a listed shader, the properties set so far decide.
TEST_F(MaterialTest, HasPropertyAsksTheShaderWhenTheListHasIt) {
    Material wheel("Tolmek/Wheels/ColorMask");
    ASSERT_EQ(wheel.GetShader(), Shader::Find("Tolmek/Wheels/ColorMask"));
    EXPECT_TRUE(wheel.HasProperty("_ColorMaskTex")); // declared, never set
    wheel.SetColor("_AmbColor", Color::red);
    EXPECT_FALSE(wheel.HasProperty("_AmbColor")); // set, but the shader does not use it
    // The value is kept although the shader does not use it, so it is there when a shader that
    // declares the property is assigned.
    EXPECT_EQ(wheel.GetColor("_AmbColor"), Color::red);

    wheel.SetShader(Shader::Find("Tolmek/Wheels/AmbientCol_ColorMask"));
    EXPECT_EQ(wheel.ShaderName(), "Tolmek/Wheels/AmbientCol_ColorMask");
    EXPECT_TRUE(wheel.HasProperty("_AmbColor"));
    // A null shader is refused with a warning and the previous one stays.
    wheel.SetShader(nullptr);
    EXPECT_EQ(wheel.ShaderName(), "Tolmek/Wheels/AmbientCol_ColorMask");
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Material.SetShader: the shader is missing"));

    // The material keeps working with a shader name that is not in the list: GetShader gives null,
    // and a property exists once it has been set.
    Material plain("Drift/Unlisted");
    EXPECT_EQ(plain.GetShader(), nullptr);
    EXPECT_FALSE(plain.HasProperty("_Color"));
    plain.SetMatrix("_Rotation", Matrix4x4::identity);
    EXPECT_TRUE(plain.HasProperty("_Rotation"));
}

// These tests need resource files on disk, which the plain engine fixture above is not used for.
class MaterialFileTest : public enginetest::AssetFolderTest {};

TEST_F(MaterialFileTest, ATexturePathOfACubeMapLoadsTheCubeMap) {
    WriteResource("Textures/Tracks/Large/canyon_cube.cubemap", R"({"size": 64})");
    // The path says neither extension nor type, so the material's loader has to find out that it
    // names a cube map. The null entry stands for a property set to no texture.
    WriteResource("Materials/body.mat", R"({"textures": {"_Cube": "Textures/Tracks/Large/canyon_cube", "_EnvMap": null}})");
    auto* body = Resources::Load<Material>("Materials/body");
    ASSERT_NE(body, nullptr);
    // Equal pointers show that the material and a direct load share one cube map.
    EXPECT_EQ(body->GetCubemap("_Cube"), Resources::Load<Cubemap>("Textures/Tracks/Large/canyon_cube"));
    EXPECT_EQ(body->GetCubemap("_Cube")->Size(), 64);
    EXPECT_TRUE(body->HasProperty("_EnvMap"));
    EXPECT_FALSE(log.HasContaining(LogLevel::Warning, "Resources.Load")); // no probing as the wrong type
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
