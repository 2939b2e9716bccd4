/*
 * Checks a quaternion stored as four integers: a write multiplies by a factor of ten times
 * decimals and rounds, and a read divides by the factor that holds at that moment. The XML and
 * JSON forms are compared as text.
 */
#include "foundation/serialization/VxSerializableQuaternion.h"

#include "foundation/serialization/VxSerializableJson.h"
#include "foundation/serialization/VxXMLSerialization.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VxPlugin::Types::VxSerializableQuaternion;

TEST(VxSerializableQuaternionTest, TheFactorIsDecimalsTimesTen) {
    const VxSerializableQuaternion plain;
    EXPECT_EQ(plain.decimals, 3);
    EXPECT_EQ(plain.Factor(), 30.0f);
    EXPECT_EQ(plain.w, 0);
    EXPECT_EQ(VxSerializableQuaternion(4).Factor(), 40.0f);
}

TEST(VxSerializableQuaternionTest, StoresEachComponentScaledAndRounded) {
    VxSerializableQuaternion q;
    q.SetValue({0.5f, -0.5f, 0.01f, 0.7071068f});
    EXPECT_EQ(q.x, 15);
    EXPECT_EQ(q.y, -15);
    EXPECT_EQ(q.z, 0);
    // 0.7071068 * 30 is about 21.2 and is stored as 21; 21 / 30 then reads back as 0.7, so a write
    // loses precision.
    EXPECT_EQ(q.w, 21);
    const engine::Quaternion back = q.Value();
    EXPECT_EQ(back.x, 0.5f);
    EXPECT_EQ(back.y, -0.5f);
    EXPECT_EQ(back.z, 0.0f);
    EXPECT_EQ(back.w, 0.7f);

    // With a factor of 10 the products 2.5, 7.5 and -2.5 lie halfway and go to the even neighbour:
    // 2, 8 and -2.
    VxSerializableQuaternion halves(1);
    halves.SetValue({0.25f, 0.75f, -0.25f, 1.0f});
    EXPECT_EQ(halves.x, 2);
    EXPECT_EQ(halves.y, 8);
    EXPECT_EQ(halves.z, -2);
    EXPECT_EQ(halves.w, 10);
}

TEST(VxSerializableQuaternionTest, ChangingDecimalsAfterAWriteChangesTheValueNotTheIntegers) {
    VxSerializableQuaternion q;
    q.SetValue({0, 0, 0, 1});
    q.decimals = 6;
    EXPECT_EQ(q.w, 30);
    // The stored 30 is now divided by 60.
    EXPECT_EQ(q.Value().w, 0.5f);
}

TEST(VxSerializableQuaternionTest, TheXmlFormHoldsTheFieldsThenTheValueButNotTheFactor) {
    VxSerializableQuaternion q;
    q.SetValue({0, 0, 0, 1});
    const std::string xml = VxGameplay::Support::VxXMLSerialization::ToXML(q);
    EXPECT_NE(xml.find("  <w>30</w>\n  <Value>\n    <x>0</x>\n    <y>0</y>\n    <z>0</z>\n    <w>1</w>\n  </Value>\n"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("Factor"), std::string::npos);
    EXPECT_EQ(VxGameplay::Support::VxXMLSerialization::FromXML<VxSerializableQuaternion>(xml)->w, 30);
    EXPECT_EQ(VxPlugin::VxSerializableJson::ToJson(q), R"({"decimals":3,"x":0,"y":0,"z":0,"w":30})");
}

} // namespace
