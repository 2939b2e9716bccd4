/*
 * Checks a vector kept as three scaled integers with its number of decimals beside them. The tests
 * write a vector, look at the integers and read it back, and the last one sends the record through
 * XML and JSON. The scale is ten times decimals, not a power of ten, and a read uses the decimals
 * of that moment.
 */
#include "foundation/serialization/VxSerializableVector3.h"

#include "foundation/serialization/VxSerializableJson.h"
#include "foundation/serialization/VxXMLSerialization.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using VxPlugin::Types::VxSerializableVector3;

TEST(VxSerializableVector3Test, StartsWithThreeDecimalsAndZeroComponents) {
    const VxSerializableVector3 plain;
    EXPECT_EQ(plain.decimals, 3);
    EXPECT_EQ(plain.x, 0);
    EXPECT_EQ(plain.y, 0);
    EXPECT_EQ(plain.z, 0);
    EXPECT_EQ(VxSerializableVector3(5).decimals, 5);
}

TEST(VxSerializableVector3Test, TheDefaultScaleIsThirty) {
    VxSerializableVector3 v;
    v.SetValue({1.0f, -0.5f, 0.01f});
    EXPECT_EQ(v.x, 30);
    EXPECT_EQ(v.y, -15);
    // 0.01 * 30 is 0.3, which rounds to zero, so small components are lost.
    EXPECT_EQ(v.z, 0);
    const engine::Vector3 back = v.Value();
    EXPECT_EQ(back.x, 1.0f);
    EXPECT_EQ(back.y, -0.5f);
    EXPECT_EQ(back.z, 0.0f);
}

TEST(VxSerializableVector3Test, ComponentsRoundHalvesToEvenAndSaturate) {
    struct Case {
        float component;
        int stored;
    };
    // At scale 10, 0.25 gives 2.5 and is stored as 2, while 0.75 gives 7.5 and is stored as 8. The
    // last two products lie outside the int range and end at its limits.
    for (const Case& c : std::vector<Case>{{0.25f, 2}, {0.75f, 8}, {-0.25f, -2}, {-0.75f, -8}, {1.25f, 12}, {0.34f, 3}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}}) {
        VxSerializableVector3 v(1); // scale 10
        v.SetValue({c.component, 0, 0});
        EXPECT_EQ(v.x, c.stored) << c.component;
    }
}

TEST(VxSerializableVector3Test, ChangingDecimalsAfterAWriteChangesTheValueNotTheIntegers) {
    VxSerializableVector3 v;
    v.SetValue({1, 2, 3});
    v.decimals = 1;
    EXPECT_EQ(v.x, 30);
    EXPECT_EQ(v.Value().x, 3.0f);
    // The 3 was stored as 90, and 90 / 10 gives 9.
    EXPECT_EQ(v.Value().z, 9.0f);
}

TEST(VxSerializableVector3Test, TheXmlFormHoldsTheFieldsThenTheValueAndTheJsonFormTheFieldsOnly) {
    VxSerializableVector3 v;
    v.SetValue({1.0f, -0.5f, 0.1f});
    const std::string xml = VxGameplay::Support::VxXMLSerialization::ToXML(v);
    EXPECT_NE(xml.find("  <decimals>3</decimals>\n  <x>30</x>\n  <y>-15</y>\n  <z>3</z>\n"
                       "  <Value>\n    <x>1</x>\n    <y>-0.5</y>\n    <z>0.1</z>\n  </Value>\n</VxSerializableVector3>"),
              std::string::npos)
        << xml;
    auto back = VxGameplay::Support::VxXMLSerialization::FromXML<VxSerializableVector3>(xml);
    EXPECT_EQ(back->z, 3);
    EXPECT_EQ(VxPlugin::VxSerializableJson::ToJson(v), R"({"decimals":3,"x":30,"y":-15,"z":3})");
}

} // namespace
