/*
 * Checks how reflected records turn into JSON and back, using a made-up car record that has a
 * field of each supported kind. `Sample` and `kSampleJson` are the same record as an object and as
 * text, and most tests compare against one or the other. Reading goes through a
 * `FieldReadContext`, which carries the error callback and an optional resolver for object
 * references; writing can take a `FieldWriteContext` that turns references into JSON. Bad input
 * has to produce an exact message with the path of the field and leave that field as it was.
 */
#include "engine/data/FieldJson.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/CaseName.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fieldjson_test {

using namespace engine;

// Stored in JSON as its number, so Sequential is written as 2 and reordering the values would
// change `kSampleJson`.
enum class Gearbox { Manual, Automatic, Sequential };

// Used both as a single nested record and as a list element, to exercise paths such as
// "front.radius" and "spares[0].spokes[1]".
class Wheel : public Reflected {
    ENGINE_CLASS(Wheel, Reflected)
public:
    float radius = 0.3f;
    std::vector<int> spokes;
    static void Describe(ClassBuilder<Wheel>& c) {
        c.Field("radius", &Wheel::radius);
        c.Field("spokes", &Wheel::spokes);
    }
};

// Gives `CarSetup` an inherited field, whose key has to come before those of the derived class.
class BaseSetup : public Reflected {
    ENGINE_CLASS(BaseSetup, Reflected)
public:
    std::string name = "stock";
    static void Describe(ClassBuilder<BaseSetup>& c) { c.Field("name", &BaseSetup::name); }
};

class CarSetup : public BaseSetup {
    ENGINE_CLASS(CarSetup, BaseSetup)
public:
    bool drift = false;
    int gears = 5;
    // Narrower than `gears`, so that 300 is a valid int but out of range here, where the limit is
    // 127.
    std::int8_t trim = 0;
    Gearbox gearbox = Gearbox::Manual;
    float grip = 1.0f;
    double mass = 1200.0;
    Vector2 uv;
    Vector3 centre;
    Vector4 tuning;
    Quaternion tilt;
    Color paint;
    Color32 decal;
    Rect badge;
    // Refers to an object outside the record, so reading or writing it needs help from the
    // context; the other fields are handled by value.
    Handle<GameObject> target;
    Wheel front;
    std::vector<Vector3> checkpoints;
    std::vector<Wheel> spares;

    // The order of these calls is the order of the keys in the output, so a field added or moved
    // here needs the same change in `kSampleJson`.
    static void Describe(ClassBuilder<CarSetup>& c) {
        c.Field("drift", &CarSetup::drift);
        c.Field("gears", &CarSetup::gears);
        c.Field("trim", &CarSetup::trim);
        c.Field("gearbox", &CarSetup::gearbox);
        c.Field("grip", &CarSetup::grip);
        c.Field("mass", &CarSetup::mass);
        c.Field("uv", &CarSetup::uv);
        c.Field("centre", &CarSetup::centre);
        c.Field("tuning", &CarSetup::tuning);
        c.Field("tilt", &CarSetup::tilt);
        c.Field("paint", &CarSetup::paint);
        c.Field("decal", &CarSetup::decal);
        c.Field("badge", &CarSetup::badge);
        c.Field("target", &CarSetup::target);
        c.Field("front", &CarSetup::front);
        c.Field("checkpoints", &CarSetup::checkpoints);
        c.Field("spares", &CarSetup::spares);
    }
};

// Every kind with a value other than its default; floats like 0.1 show the shortest form.
CarSetup Sample() {
    CarSetup s;
    // The quotes make the writer escape and the parser unescape.
    s.name = "drift \"pro\"";
    s.drift = true;
    s.gears = -6;
    s.trim = -12;
    s.gearbox = Gearbox::Sequential;
    s.grip = 0.1f;
    s.mass = 1234.5;
    s.uv = Vector2(0.25f, -1);
    s.centre = Vector3(0, -0.5f, 0.1f);
    s.tuning = Vector4(1, 2, 3, 4);
    s.tilt = Quaternion(0, 0.6f, 0, 0.8f);
    s.paint = Color(1, 0.5f, 0, 0.75f);
    s.decal = Color32(255, 128, 0, 7);
    s.badge = Rect(10, 20, 30.5f, 40);
    s.front.radius = 0.35f;
    s.front.spokes = {5, 6};
    s.checkpoints = {Vector3(1, 2, 3), Vector3(-4, 5.5f, 0)};
    // The first spare keeps its defaults, which shows that default values are written out as well:
    // it appears as radius 0.3 with empty spokes. `target` stays unset and is written as null.
    s.spares.resize(2);
    s.spares[1].radius = 0.4f;
    return s;
}

// Compared as text, so key order, spacing and number form all count. Whole floats keep their ".0"
// while integers, including the colour bytes of `decal`, have none.
const char* const kSampleJson =
    R"({"name":"drift \"pro\"","drift":true,"gears":-6,"trim":-12,"gearbox":2,"grip":0.1,"mass":1234.5,)"
    R"("uv":[0.25,-1.0],"centre":[0.0,-0.5,0.1],"tuning":[1.0,2.0,3.0,4.0],"tilt":[0.0,0.6,0.0,0.8],)"
    R"("paint":[1.0,0.5,0.0,0.75],"decal":[255,128,0,7],"badge":[10.0,20.0,30.5,40.0],"target":null,)"
    R"("front":{"radius":0.35,"spokes":[5,6]},"checkpoints":[[1.0,2.0,3.0],[-4.0,5.5,0.0]],)"
    R"("spares":[{"radius":0.3,"spokes":[]},{"radius":0.4,"spokes":[]}]})";

// A syntax error in a test's own JSON fails the test here with the text shown, instead of
// surfacing later as a puzzling read error.
Json Parse(const std::string& text) {
    JsonParseResult parsed = ParseJson(text);
    EXPECT_TRUE(parsed) << parsed.error << " in " << text;
    return parsed.value;
}

// Collects the reader's messages in `errors`, which is never cleared, so a test with several reads
// sees them all together. `resolveReference` stays unset unless a test assigns it, and without it
// references into a tree are refused.
class FieldJsonTest : public engine::testing::EngineTest {
protected:
    FieldJsonTest() { context.error = [this](std::string message) { errors.push_back(std::move(message)); }; }

    std::vector<std::string> errors;
    FieldReadContext context;
};

TEST_F(FieldJsonTest, RecordToJsonWritesEveryKindInItsFormBasesFirst) {
    EXPECT_EQ(WriteJson(RecordToJson(Sample())), kSampleJson);
}

TEST_F(FieldJsonTest, RecordFromJsonReadsBackEveryKind) {
    CarSetup s;
    ASSERT_TRUE(RecordFromJson(s, Parse(kSampleJson), context));
    EXPECT_THAT(errors, ::testing::IsEmpty());
    const CarSetup expected = Sample();
    EXPECT_EQ(s.name, expected.name);
    EXPECT_TRUE(s.drift);
    EXPECT_EQ(s.gears, -6);
    EXPECT_EQ(s.trim, -12);
    EXPECT_EQ(s.gearbox, Gearbox::Sequential);
    EXPECT_EQ(s.grip, 0.1f); // bit-exact: the shortest form reads back as the same float
    EXPECT_EQ(s.mass, 1234.5);
    EXPECT_EQ(s.uv, expected.uv);
    EXPECT_EQ(s.centre, expected.centre);
    EXPECT_EQ(s.tuning, expected.tuning);
    EXPECT_EQ(s.tilt.y, 0.6f);
    EXPECT_EQ(s.tilt.w, 0.8f);
    EXPECT_EQ(s.paint, expected.paint);
    EXPECT_EQ(s.decal, expected.decal);
    EXPECT_EQ(s.badge, expected.badge);
    EXPECT_EQ(s.front.radius, 0.35f);
    EXPECT_THAT(s.front.spokes, ::testing::ElementsAre(5, 6));
    EXPECT_THAT(s.checkpoints, ::testing::ElementsAre(expected.checkpoints[0], expected.checkpoints[1]));
    ASSERT_EQ(s.spares.size(), 2u);
    EXPECT_EQ(s.spares[1].radius, 0.4f);
    // Writing the record again also covers what is not compared above, such as the first spare and
    // the null target.
    EXPECT_EQ(WriteJson(RecordToJson(s)), kSampleJson);
}

TEST_F(FieldJsonTest, MissingKeysKeepTheirValuesAndLenientFormsAreAccepted) {
    CarSetup s = Sample();
    // An integer field takes 4.0 because it has no fraction, and a float field takes a plain 2. An
    // empty array is a value and clears the list, whereas a key that is absent leaves its field
    // alone.
    ASSERT_TRUE(RecordFromJson(s, Parse(R"({"gears": 4.0, "grip": 2, "paint": [0, 1, 0], "checkpoints": []})"), context));
    EXPECT_EQ(s.gears, 4);
    EXPECT_EQ(s.grip, 2.0f);
    EXPECT_EQ(s.paint, Color(0, 1, 0, 1)); // alpha defaults to 1
    EXPECT_TRUE(s.checkpoints.empty());
    EXPECT_EQ(s.name, Sample().name);
    EXPECT_EQ(s.decal, Sample().decal);
}

// One input with a single mistake and the complete message it must produce.
struct BadValue {
    const char* json;
    const char* error;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const BadValue& c, std::ostream* os) { *os << c.json; }

class FieldJsonBadValueTest : public FieldJsonTest, public ::testing::WithParamInterface<BadValue> {};

// Starts from `Sample`, so getting `kSampleJson` back proves that no field changed, not even the
// good part of a bad value: for [[0, 0, 0], [1, 2]] the valid first checkpoint is dropped too.
TEST_P(FieldJsonBadValueTest, IsReportedOnceAndChangesNothing) {
    CarSetup s = Sample();
    EXPECT_FALSE(RecordFromJson(s, Parse(GetParam().json), context));
    EXPECT_THAT(errors, ::testing::ElementsAre(GetParam().error));
    EXPECT_EQ(WriteJson(RecordToJson(s)), kSampleJson);
}

// The range cases sit past the limits of their types: 4294967296 is 2^32, too big for a 32-bit
// int, and 1e300 is far above the largest float, about 3.4e38. Messages quote the value as the
// writer prints it, so [1, 2, 3] comes back without spaces and 1e300 as 1e+300. Test names are
// made from the JSON text and must be unique, so two cases cannot share an input.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FieldJsonBadValueTest,
    ::testing::Values(
        BadValue{R"({"drift": 1})", R"(field "drift": expected true or false, got 1)"},
        BadValue{R"({"gears": 2.5})", R"(field "gears": expected an integer, got 2.5)"},
        BadValue{R"({"gears": "5"})", R"(field "gears": expected an integer, got "5")"},
        BadValue{R"({"gears": 4294967296})", R"(field "gears": 4294967296 is out of range)"},
        BadValue{R"({"trim": 300})", R"(field "trim": 300 is out of range)"},
        BadValue{R"({"gearbox": 1.5})", R"(field "gearbox": expected an integer, got 1.5)"},
        BadValue{R"({"grip": "high"})", R"(field "grip": expected a number, got "high")"},
        BadValue{R"({"grip": 1e300})", R"(field "grip": 1e+300 is out of range)"},
        BadValue{R"({"mass": null})", R"(field "mass": expected a number, got null)"},
        BadValue{R"({"name": 7})", R"(field "name": expected a string, got 7)"},
        BadValue{R"({"uv": [1, 2, 3]})", R"(field "uv": expected [x, y], got [1,2,3])"},
        BadValue{R"({"centre": [1, 2]})", R"(field "centre": expected [x, y, z], got [1,2])"},
        BadValue{R"({"centre": [1, "2", 3]})", R"(field "centre": expected [x, y, z], got [1,"2",3])"},
        BadValue{R"({"tilt": [0, 0, 1]})", R"(field "tilt": expected [x, y, z, w], got [0,0,1])"},
        BadValue{R"({"paint": [1, 0]})", R"(field "paint": expected [r, g, b] or [r, g, b, a], got [1,0])"},
        BadValue{R"({"decal": [255, 0, 0, 256]})",
                 R"(field "decal": expected [r, g, b, a] of integers 0..255, got [255,0,0,256])"},
        BadValue{R"({"decal": [255, 0, 0]})", R"(field "decal": expected [r, g, b, a] of integers 0..255, got [255,0,0])"},
        BadValue{R"({"badge": {"x": 0}})", R"(field "badge": expected [x, y, width, height], got {"x":0})"},
        BadValue{R"({"target": "car"})", R"(field "target": expected null, {"ref": path} or {"asset": path}, got "car")"},
        BadValue{R"({"target": {"ref": "car", "extra": 1}})",
                 R"(field "target": expected null, {"ref": path} or {"asset": path}, got {"ref":"car","extra":1})"},
        BadValue{R"({"target": {"ref": "car"}})",
                 R"(field "target": references into a tree ({"ref":"car"}) are only allowed in scene and template files)"},
        BadValue{R"({"front": 3})", R"(field "front": expected an object, got 3)"},
        BadValue{R"({"front": {"radius": "big"}})", R"(field "front.radius": expected a number, got "big")"},
        BadValue{R"({"front": {"rim": 1}})", R"(unknown field "front.rim")"},
        BadValue{R"({"checkpoints": [[0, 0, 0], [1, 2]]})", R"(field "checkpoints[1]": expected [x, y, z], got [1,2])"},
        BadValue{R"({"checkpoints": {}})", R"(field "checkpoints": expected an array, got {})"},
        BadValue{R"({"spares": [{}, 5]})", R"(field "spares[1]": expected an object, got 5)"},
        BadValue{R"({"wheels": 1})", R"(unknown field "wheels")"},
        BadValue{R"([1])", R"(expected an object of fields, got [1])"}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return engine::testing::CaseName(info.param.json); });

// A failed read is not rolled back. The result is false because of `grip`, yet the keys on both
// sides of it are applied, so a caller cannot take false to mean that the record is untouched.
TEST_F(FieldJsonTest, GoodKeysApplyBesideABadOne) {
    CarSetup s = Sample();
    EXPECT_FALSE(RecordFromJson(s, Parse(R"({"gears": 3, "grip": "x", "name": "b"})"), context));
    EXPECT_THAT(errors, ::testing::ElementsAre(R"(field "grip": expected a number, got "x")"));
    EXPECT_EQ(s.gears, 3);
    EXPECT_EQ(s.grip, 0.1f);
    EXPECT_EQ(s.name, "b");
}

// A bad field inside a list element does not reject the list, unlike an element that is no object
// at all. The two sample spares are replaced by one whose radius is applied, while its `spokes`
// stay empty: a list of plain values is taken whole or not at all, so the valid 1 goes with the
// 2.5.
TEST_F(FieldJsonTest, RecordElementsOfAListReadFieldByField) {
    CarSetup s = Sample();
    EXPECT_FALSE(RecordFromJson(s, Parse(R"({"spares": [{"radius": 0.5, "spokes": [1, 2.5]}]})"), context));
    EXPECT_THAT(errors, ::testing::ElementsAre(R"(field "spares[0].spokes[1]": expected an integer, got 2.5)"));
    ASSERT_EQ(s.spares.size(), 1u);
    EXPECT_EQ(s.spares[0].radius, 0.5f);
    EXPECT_TRUE(s.spares[0].spokes.empty());
}

TEST_F(FieldJsonTest, TreeReferencesGoThroughTheResolverWithTheFieldsTargetClass) {
    GameObject* car = GameObject::Create("car");
    std::vector<std::string> asked;
    // Stands in for a scene lookup: it knows just "car" and records each request with the class
    // the field wants.
    context.resolveReference = [&](const Json& ref, const ClassInfo& target) -> Object* {
        asked.push_back(WriteJson(ref) + " as " + target.Name());
        return ref["ref"] == "car" ? car : nullptr;
    };
    CarSetup s;
    ASSERT_TRUE(RecordFromJson(s, Parse(R"({"target": {"ref": "car"}})"), context));
    EXPECT_EQ(s.target.Get(), car);

    EXPECT_FALSE(RecordFromJson(s, Parse(R"({"target": {"ref": "bus", "component": "Transform"}})"), context));
    // A reference that cannot be found is an error and keeps the earlier target instead of
    // clearing it.
    EXPECT_EQ(s.target.Get(), car);
    EXPECT_THAT(errors, ::testing::ElementsAre(
                            R"(field "target": no GameObject found for {"ref":"bus","component":"Transform"})"));

    ASSERT_TRUE(RecordFromJson(s, Parse(R"({"target": null})"), context));
    EXPECT_EQ(s.target.Get(), nullptr);
    // Three reads but two requests, because null clears the handle without asking the resolver.
    EXPECT_THAT(asked, ::testing::ElementsAre(R"({"ref":"car"} as GameObject)",
                                              R"({"ref":"bus","component":"Transform"} as GameObject)"));
}

TEST_F(FieldJsonTest, AResolvedObjectOfTheWrongClassIsRefused) {
    GameObject* car = GameObject::Create("car");
    // Returns a Transform where the field holds a GameObject. The reader has to check the class of
    // what the resolver gives back, and it reports a mismatch with the same message as an object
    // that was not found.
    context.resolveReference = [&](const Json&, const ClassInfo&) -> Object* { return car->GetTransform(); };
    CarSetup s;
    EXPECT_FALSE(RecordFromJson(s, Parse(R"({"target": {"ref": "car"}})"), context));
    EXPECT_EQ(s.target.Get(), nullptr);
    EXPECT_THAT(errors, ::testing::ElementsAre(R"(field "target": no GameObject found for {"ref":"car"})"));
}

TEST_F(FieldJsonTest, ReferencesAreWrittenByTheWriteContextElseAsNull) {
    CarSetup s;
    s.target = GameObject::Create("car");
    // Without a write context even a set reference comes out as null, so it is lost when the JSON
    // is read back.
    EXPECT_TRUE(RecordToJson(s)["target"].is_null());
    FieldWriteContext write;
    // Decides the JSON form of a reference; its result is placed under the field's key as it is.
    write.reference = [](const Object& o) { return Json{{"ref", o.GetName()}}; };
    EXPECT_EQ(WriteJson(RecordToJson(s, write)["target"]), R"({"ref":"car"})");
}

// `ReadField` reads a single value with no record around it, so the message lacks the usual field
// prefix. The type passed in has to match the variable, which keeps its value on failure.
TEST_F(FieldJsonTest, ReadFieldReportsWithoutAFieldName) {
    float grip = 1.5f;
    EXPECT_FALSE(ReadField(FieldTypeOf<float>(), &grip, Json("x"), context));
    EXPECT_EQ(grip, 1.5f);
    EXPECT_THAT(errors, ::testing::ElementsAre(R"(expected a number, got "x")"));
}

TEST_F(FieldJsonTest, WithoutAnErrorSinkProblemsAreLoggedAsErrors) {
    // A context with no error callback. The read still returns false, and the message goes to the
    // log in the same wording the callback would get.
    FieldReadContext silent;
    CarSetup s;
    EXPECT_FALSE(RecordFromJson(s, Parse(R"({"nope": 1})"), silent));
    EXPECT_TRUE(log.Has(LogLevel::Error, R"(unknown field "nope")"));
}

} // namespace fieldjson_test
