/*
 * Pins down how C++ values map to Java types and what the typed readers return. The first test
 * checks the type chosen at construction; the second checks that a mismatched read yields a
 * neutral value instead of failing, and that Fits accepts widening but not narrowing.
 */
#include "engine/bridge/JavaValue.h"

#include "engine/bridge/AndroidJavaObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::AndroidJavaObject;
using engine::JavaValue;
using Type = engine::JavaValue::Type;

struct Conversion {
    JavaValue value;
    Type type;
};

// Integers are sorted by width: 8, 16 and 32 bits become Int and 64 bits Long, so the char 65 is a
// number here, not text. A null object handle collapses to Null instead of Object.
TEST(JavaValueTest, CppValuesTakeTheirJavaTypes) {
    const std::vector<Conversion> cases = {
        {JavaValue(), Type::Null},
        {JavaValue(true), Type::Bool},
        {JavaValue(static_cast<char>(65)), Type::Int},
        {JavaValue(std::int16_t{-3}), Type::Int},
        {JavaValue(42), Type::Int},
        {JavaValue(std::uint32_t{7}), Type::Int},
        {JavaValue(std::int64_t{42}), Type::Long},
        {JavaValue(42LL), Type::Long},
        {JavaValue(1.5f), Type::Float},
        {JavaValue(1.5), Type::Double},
        {JavaValue("text"), Type::String},
        {JavaValue(std::string("text")), Type::String},
        {JavaValue(AndroidJavaObject()), Type::Null},
        {JavaValue(AndroidJavaObject::Existing("java.lang.Object")), Type::Object},
    };
    // One loop serves the whole table, so the message carries the index and expected type to
    // identify a failing row.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].value.GetType(), cases[i].type) << "case " << i << ": " << JavaValue::TypeName(cases[i].type);
}

TEST(JavaValueTest, ReadingAnotherTypeGivesItsNeutralValueAndOnlyWideningFits) {
    const JavaValue number(5);
    EXPECT_EQ(number.AsInt(), 5);
    EXPECT_EQ(number.AsLong(), 5);
    // A nonzero number is not converted to true; reading it as a bool is a type mismatch and gives
    // false.
    EXPECT_FALSE(number.AsBool());
    EXPECT_EQ(number.AsString(), "");
    EXPECT_TRUE(number.AsObject().IsNull());
    EXPECT_TRUE(number.Fits(Type::Long));
    EXPECT_FALSE(number.Fits(Type::Float));
    EXPECT_FALSE(JavaValue(std::int64_t{5}).Fits(Type::Int)); // no narrowing
    // The stored type decides, not the magnitude: 5 would fit in an int, yet the Long reads as 0.
    EXPECT_EQ(JavaValue(std::int64_t{5}).AsInt(), 0);
    EXPECT_DOUBLE_EQ(JavaValue(0.25f).AsDouble(), 0.25);
    EXPECT_TRUE(JavaValue().Fits(Type::String));

    const AndroidJavaObject object = AndroidJavaObject::Existing("java.lang.Object");
    EXPECT_EQ(JavaValue(object).AsObject(), object);
    EXPECT_EQ(JavaValue::At({1}, 3).GetType(), Type::Null);
}

} // namespace
