/*
 * Checks that shaders are found by exact name, first in the shipped list and then in lists that a
 * test writes under its own asset root. The first fixture runs against the shipped assets and
 * treats a logged warning or error as a failure of the main list check. The second works in the
 * folder m_root, where a test writes Settings/Shaders.json before its first lookup, so that the
 * lookup answers from that file. The log is part of the expected result: damaged entries are
 * reported with exact messages while the usable rest stays available.
 */
#include "engine/render/Shader.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/Resources.h"
#include "engine/data/tests/fixtures/AssetFolderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using ShaderTest = engine::testing::EngineTest;

// Every shader the game looks up by name must be in the shipped list.
TEST_F(ShaderTest, TheShippedListHasEveryShaderTheGameNames) {
    const std::vector<std::string> names = {
        "Tolmek/Lights/NoOffset", "Tolmek/Lights/Hood", "Tolmek/Lights/Follow", "Tolmek/Lights/FollowFar",
        "Tolmek/CarShadow", "Tolmek/CarShadow_Android",
        "Tolmek/TexLMw_EnvMap_ColorMask", "Tolmek/TexLMw_Cube_Mask_ColorMask", "Tolmek/TexCol_ColorMask_EnvMap",
        "Tolmek/TexLMw_Cube_Mask_ColorMask_Android", "Tolmek/CarCubeMap_Mask_ColorMask",
        "Tolmek/Wheels/AmbientCol_ColorMask", "Tolmek/Wheels/ColorMask_TexLMw", "Tolmek/Wheels/ColorMask",
        "Tolmek/Wheels/ColorMask_TexLMw_Android", "Tolmek/Wheels/ColorMask_Cube",
        "Tolmek/TexLMw_EnvMap", "Tolmek/TexLMw_CubeMap", "Tolmek/TexCol_EnvMap", "Tolmek/Spoilers/Showroom",
        "Tolmek/Windows/ColorMask_EnvMap_TexLMw", "Tolmek/Windows/ColorMask_Cube_TexLMw",
        "Tolmek/Windows/ColorMask_Opaque_EnvMap", "Tolmek/Windows/ColorMask_Cube_Opaque", "Tolmek/Windows/ColorMask_Cube",
        "Tolmek/RoadCubeMap_Mask", "Tolmek/RoadCubeMap_Mask_highp",
    };
    for (const std::string& name : names) {
        const Shader* shader = Shader::Find(name);
        // The assertion ends the test on a null result, because the next checks dereference the
        // pointer.
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->GetName(), name);
        EXPECT_TRUE(shader->HasProperty("_MainTex")) << name;
    }
    // Makes the check work both ways: the names above are distinct, so a shader that is listed but
    // not named here changes the count and fails.
    EXPECT_EQ(Shader::All().size(), names.size());
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

TEST_F(ShaderTest, PropertiesCarryTheirTypes) {
    const Shader* body = Shader::Find("Tolmek/TexLMw_Cube_Mask_ColorMask");
    ASSERT_NE(body, nullptr);
    struct Case {
        const char* property;
        ShaderPropertyType type;
    };
    // Each case has a different type, so a lookup that gave one fixed type could not pass.
    for (const Case& c : {Case{"_LightTex", ShaderPropertyType::Texture}, Case{"_WorldPos", ShaderPropertyType::Vector},
                          Case{"_Rotation", ShaderPropertyType::Matrix}, Case{"_Cube", ShaderPropertyType::Cube},
                          Case{"_MaskColor", ShaderPropertyType::Color}}) {
        ShaderPropertyType type{};
        ASSERT_TRUE(body->GetPropertyType(c.property, type)) << c.property;
        EXPECT_EQ(type, c.type) << c.property;
    }
    ShaderPropertyType ignored{};
    // An undeclared property is reported through the return value, so the out argument needs no
    // check here.
    EXPECT_FALSE(body->GetPropertyType("_EnvMap", ignored));
    EXPECT_FALSE(Shader::Find("Tolmek/Wheels/ColorMask")->HasProperty("_Cube"));
}

TEST_F(ShaderTest, AnUnknownNameFindsNothing) {
    EXPECT_EQ(Shader::Find("Tolmek/NoSuchShader"), nullptr);
    EXPECT_EQ(Shader::Find(""), nullptr);
    EXPECT_EQ(Shader::Find("tolmek/carshadow"), nullptr); // names are case-sensitive
}

class ShaderListFileTest : public enginetest::AssetFolderTest {};

TEST_F(ShaderListFileTest, AMissingListIsAWarningAndKnowsNoShader) {
    // This test writes no list, so the lookup meets a root without the file and must return null
    // instead of failing.
    EXPECT_EQ(Shader::Find("Tolmek/CarShadow"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Shader list " + m_root + "/Settings/Shaders.json is missing; no shader is known."));
}

TEST_F(ShaderListFileTest, BadEntriesAreLoggedAndSkipped) {
    // Four entries with one flaw each: an unknown property type, a missing name, a repeated name
    // and an unknown key.
    Write("Settings/Shaders.json", R"({"shaders": [
        {"name": "Good", "properties": {"_Color": "Color", "_Odd": "Colour"}},
        {"properties": {}},
        {"name": "Good", "properties": {}},
        {"name": "Extra", "queue": 3}
    ]})");
    const Shader* good = Shader::Find("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->HasProperty("_Color"));
    // A bad type drops that property alone; its shader and the valid "_Color" beside it stay.
    EXPECT_FALSE(good->HasProperty("_Odd"));
    // An unknown key is logged, yet the entry itself is kept.
    EXPECT_NE(Shader::Find("Extra"), nullptr);
    const std::string file = m_root + "/Settings/Shaders.json: ";
    EXPECT_TRUE(log.Has(LogLevel::Error, file + "shader \"Good\" property \"_Odd\": expected one of Float, Range, Color, "
                                                "Vector, Texture, Cube, Matrix"));
    // An entry without a name is identified by its zero-based position, so the second one is [1].
    EXPECT_TRUE(log.Has(LogLevel::Error, file + "shader [1]: expected an object with a \"name\" text"));
    EXPECT_TRUE(log.Has(LogLevel::Error, file + "shader \"Good\": listed twice; the first entry is kept"));
    EXPECT_TRUE(log.Has(LogLevel::Error, file + "shader \"Extra\": unknown key \"queue\""));
    // Of the four entries, the first "Good" and "Extra" remain.
    EXPECT_EQ(Shader::All().size(), 2u);
}

TEST_F(ShaderListFileTest, AChangedAssetsRootReadsItsOwnList) {
    Write("Settings/Shaders.json", R"({"shaders": [{"name": "Local"}]})");
    EXPECT_NE(Shader::Find("Local"), nullptr);
    // Changing the root must also discard what was read from the old one: "Local" disappears and a
    // shipped shader is found again.
    Resources::SetRoot("");
    EXPECT_EQ(Shader::Find("Local"), nullptr);
    EXPECT_NE(Shader::Find("Tolmek/CarShadow"), nullptr);
}

} // namespace
