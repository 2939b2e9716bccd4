/*
 * Pins down that the binary format converts nothing: writing gives an empty optional for a number
 * and a string, and reading gives null with or without input bytes.
 */
#include "foundation/serialization/VxSerializableBinary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using VxPlugin::VxSerializableBinary;

TEST(VxSerializableBinaryTest, BothConversionsGiveNone) {
    EXPECT_FALSE(VxSerializableBinary::Serialize(42).has_value());
    EXPECT_FALSE(VxSerializableBinary::Serialize(std::string("text")).has_value());
    EXPECT_EQ(VxSerializableBinary::FromSerialization<std::string>(std::vector<std::uint8_t>{1, 2, 3}), nullptr);
    EXPECT_EQ(VxSerializableBinary::FromSerialization<int>(std::nullopt), nullptr);
}

} // namespace
