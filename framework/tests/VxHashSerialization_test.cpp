/*
 * Builds sample reflected classes, turns one object into a table and checks the result entry by
 * entry. Car derives from CarBase and holds a Wheel, so one conversion covers inherited fields,
 * plain values, a list, a nested record and an engine object reference. The second test covers the
 * math overloads, which take their value directly rather than through registered fields.
 */
#include "framework/VxHashSerialization.h"

#include "foundation/store/VxSecuredLong.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using VxGameplay::Support::ArrayList;
using VxGameplay::Support::Hashtable;
using VxGameplay::Support::HashValue;
using VxGameplay::Support::VxHashSerialization;
using VxGameplay::Support::VxSecuredLong;
using Kind = HashValue::Kind;

// The negative value lets the test see that an enumeration's number keeps its sign.
enum class eGear : int { Reverse = -1, First = 1 };

class Wheel : public engine::Reflected {
    ENGINE_CLASS(Wheel, engine::Reflected)
public:
    static void Describe(engine::ClassBuilder<Wheel>& c) { c.Field("radius", &Wheel::radius); }
    float radius = 0.3f;
};

class CarBase : public engine::Reflected {
    ENGINE_CLASS(CarBase, engine::Reflected)
public:
    static void Describe(engine::ClassBuilder<CarBase>& c) { c.Field("id", &CarBase::id); }
    std::int32_t id = 7;
};

// Holds fields of many different kinds. The order of the Field calls in Describe, not that of the
// members below, is what the expected key list repeats, so a field registered here needs its name
// at the same place in that list.
class Car : public CarBase {
    ENGINE_CLASS(Car, CarBase)
public:
    static void Describe(engine::ClassBuilder<Car>& c) {
        c.Field("mileage", &Car::mileage);
        c.Field("letter", &Car::letter);
        c.Field("mass", &Car::mass);
        c.Field("name", &Car::name);
        c.Field("gear", &Car::gear);
        c.Field("position", &Car::position);
        c.Field("tint", &Car::tint);
        c.Field("laps", &Car::laps);
        c.Field("frontWheel", &Car::frontWheel);
        c.Field("cash", &Car::cash);
        c.Field("driver", &Car::driver);
        c.Field("braking", &Car::braking);
    }
    // 2 to the 40th does not fit in 32 bits, so narrowing on the way into the table would change
    // the value.
    std::int64_t mileage = 1LL << 40;
    char16_t letter = u'Z';
    double mass = 1250.5;
    std::string name = "drifter";
    eGear gear = eGear::Reverse;
    engine::Vector3 position{1, 2, 3};
    engine::Color tint{1, 0, 0, 1};
    std::vector<int> laps{61, 59};
    Wheel frontWheel;
    VxSecuredLong cash{5000, 0};
    engine::Handle<engine::GameObject> driver;
    bool braking = true;
};

using VxHashSerializationTest = engine::testing::EngineTest;

TEST_F(VxHashSerializationTest, ARecordBecomesATableOfItsFieldsBasesFirst) {
    Car car;
    // Gives the handle a real object: with an empty handle, the None expected below would not show
    // that a set reference is left out too.
    car.driver = engine::GameObject::Create("driver");
    // The cast hides the static type, so Car's own fields can be found only through the object's
    // run-time class.
    const Hashtable table = VxHashSerialization::ToHash(static_cast<const engine::Reflected&>(car));

    std::vector<std::string> keys;
    for (const auto& entry : table) keys.push_back(entry.first);
    // "id" leads because it belongs to CarBase; Car's thirteen minus one names follow as
    // registered.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "mileage", "letter", "mass", "name", "gear", "position", "tint",
                                              "laps", "frontWheel", "cash", "driver", "braking"}));

    EXPECT_EQ(*table["id"].TryGet<std::int32_t>(), 7);
    EXPECT_EQ(*table["mileage"].TryGet<std::int64_t>(), 1LL << 40);
    EXPECT_EQ(*table["letter"].TryGet<char16_t>(), u'Z');
    EXPECT_EQ(*table["mass"].TryGet<double>(), 1250.5);
    EXPECT_EQ(*table["name"].TryGet<std::string>(), "drifter");
    EXPECT_EQ(table["gear"].TryGet<HashValue::Enumeration>()->number, -1);
    EXPECT_EQ(*table["position"].TryGet<engine::Vector3>(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(*table["tint"].TryGet<engine::Color>(), engine::Color(1, 0, 0, 1));
    const ArrayList* laps = table["laps"].TryGet<ArrayList>();
    ASSERT_NE(laps, nullptr);
    ASSERT_EQ(laps->size(), 2u);
    EXPECT_EQ(*(*laps)[1].TryGet<std::int32_t>(), 59);
    const Hashtable* wheel = table["frontWheel"].TryGet<Hashtable>();
    ASSERT_NE(wheel, nullptr) << "a nested record becomes its own table";
    // Exact comparison works here because the value stays a float; 0.3f widened to double would no
    // longer equal the double 0.3.
    EXPECT_EQ(*(*wheel)["radius"].TryGet<float>(), 0.3f);
    // A nested record like frontWheel, yet kept as a record of its own type instead of being
    // opened into a table.
    ASSERT_NE(table["cash"].TryGetRecord<VxSecuredLong>(), nullptr) << "a masked long stays one";
    EXPECT_EQ(table["cash"].TryGetRecord<VxSecuredLong>()->Data(), 5000);
    // Looking up a missing key also gives None, so the next check alone could not tell a dropped
    // field from an empty one.
    EXPECT_TRUE(table.ContainsKey("driver"));
    EXPECT_TRUE(table["driver"].IsNone()) << "engine objects are not data";
    EXPECT_EQ(*table["braking"].TryGet<bool>(), true);

    // The table holds copies.
    car.name = "changed";
    // The table was built before the rename, so the old text shows that it does not refer back to
    // the car.
    EXPECT_EQ(*table["name"].TryGet<std::string>(), "drifter");
}

TEST_F(VxHashSerializationTest, MathTypesWithoutACustomFormGiveTheirMembers) {
    const auto keys = [](const Hashtable& table) {
        std::vector<std::string> names;
        for (const auto& entry : table) names.push_back(entry.first);
        return names;
    };
    using Names = std::vector<std::string>;
    // The four overloads are compared by key order; Color and Color32 share the same names
    // although their component types differ.
    EXPECT_EQ(keys(VxHashSerialization::ToHash(engine::Vector4(1, 2, 3, 4))), (Names{"x", "y", "z", "w"}));
    EXPECT_EQ(keys(VxHashSerialization::ToHash(engine::Color(1, 2, 3, 4))), (Names{"r", "g", "b", "a"}));
    EXPECT_EQ(keys(VxHashSerialization::ToHash(engine::Color32(1, 2, 3, 4))), (Names{"r", "g", "b", "a"}));
    EXPECT_EQ(keys(VxHashSerialization::ToHash(engine::Rect(1, 2, 3, 4))), (Names{"x", "y", "width", "height"}));
    // Height is the fourth constructor argument, so 4 shows that the last key is paired with the
    // last member and that it is held as a float.
    EXPECT_EQ(*VxHashSerialization::ToHash(engine::Rect(1, 2, 3, 4))["height"].TryGet<float>(), 4.0f);
}

} // namespace
