/*
 * Checks a material record: a type, a name and a list of texture names in slot order. A record may
 * hold fewer names than there are slots; the later slots then read as empty without a warning,
 * while a number that is no slot at all gives an empty name and a warning.
 */
#include "content/tracks/MaterialQuality.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::LogLevel;
using Slot = eMaterialTextureSlot;

// The four real slots, 0 to 3. Slot::qty is left out because asking for it logs a warning.
constexpr Slot kSlots[] = {Slot::_MainTex, Slot::_Lightmap, Slot::_BlendTex, Slot::_Cube};

using MaterialQualityTest = drift::testing::GameTest;

TEST_F(MaterialQualityTest, ConstructorKeepsTypeNameAndTextures) {
    // Texture names are matched to slots by position alone: main texture, lightmap, blend texture,
    // cube. Swapping two of them would give a valid record with the wrong textures.
    const MaterialQuality road(eMaterialType::road, "Japan_road_city",
                               {"Japan_road_city", "track01_LM_ground", "Japan_road_City_alpha", "track01_specular"});
    EXPECT_EQ(road.m_materialType, eMaterialType::road);
    EXPECT_EQ(road.m_materialName, "Japan_road_city");
    EXPECT_EQ(road.GetTexName(Slot::_BlendTex), "Japan_road_City_alpha");
    EXPECT_EQ(road.GetTexName(Slot::_Cube), "track01_specular");
}

TEST_F(MaterialQualityTest, ShortRecordsHaveNoEntryForTheLaterSlots) {
    struct RecordCase {
        MaterialQuality record;
        // How many names the record was given, which is also the first slot without one.
        int names;
    };
    const std::vector<RecordCase> cases = {
        {MaterialQuality(eMaterialType::lights, "track01_Alpha_lights", {"Japan_Alpha_vegetation"}), 1},
        {MaterialQuality(eMaterialType::props, "Japan_props", {"Japan_props", "track01_LM_Props"}), 2},
        {MaterialQuality(eMaterialType::road, "SF_Road_city03",
                         {"SF_Road_city03", "track08_LM_Ground", "SF_Road_City_alpha", "track08_specular"}),
         4},
    };
    engine::LogCapture capture;
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.record.m_materialName);
        for (Slot slot : kSlots) {
            // With two names, slots 0 and 1 are named and slots 2 and 3 must be empty.
            const bool named = static_cast<int>(slot) < c.names;
            EXPECT_EQ(c.record.HasTexName(slot), named);
            EXPECT_EQ(c.record.GetTexName(slot).empty(), !named);
        }
    }
    // A short record is normal data, so asking it for a real slot it lacks must not fill the log.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(MaterialQualityTest, UnknownSlotGivesNoTextureWithAWarning) {
    // The material and its texture have different names, so the expected warning shows that the
    // material's name is the one reported.
    const MaterialQuality sky(eMaterialType::sky, "Nightsky01", {"Nightsky04"});
    engine::LogCapture capture;
    EXPECT_FALSE(sky.HasTexName(static_cast<Slot>(-1)));
    EXPECT_EQ(sky.GetTexName(static_cast<Slot>(-1)), "");
    EXPECT_EQ(sky.GetTexName(Slot::qty), "");
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            "MaterialQuality.GetTexName: texture slot -1 is out of range 0..3 (material Nightsky01); "
                            "no texture."));
    // Three calls used a bad slot but only the two GetTexName calls warn; HasTexName just answers
    // false.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

} // namespace
