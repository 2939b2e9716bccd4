/*
 * Exercises an integer wrapper that holds its 64-bit value masked under a key: construction,
 * writes, addition and a round trip through text of the form key,mask. The two helpers carry that
 * text through a pugixml element in memory, so no folder or fixture is involved. A key of 0 means
 * that there is none yet. Tests pass fixed keys where they must compare them, and 0 where the
 * constructor should draw one.
 */
#include "foundation/store/VxSecuredLong.h"

#include "foundation/serialization/VxSerializationException.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using VxGameplay::Support::VxSecuredLong;

// The element text an instance writes.
std::string XmlText(const VxSecuredLong& value) {
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("bank");
    value.WriteXml(element);
    return element.text().get();
}

void ReadText(VxSecuredLong& value, const std::string& text) {
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("bank");
    element.text().set(text.c_str());
    value.ReadXml(element);
}

TEST(VxSecuredLongTest, AZeroKeyIsReplacedByADrawnOne) {
    const VxSecuredLong value(5, 0);
    EXPECT_EQ(value.Data(), 5);
    EXPECT_NE(value.Key(), 0);
    // A drawn key is positive and fits in 31 bits; a key given by the caller, such as 77, is kept
    // as it is.
    EXPECT_GT(value.Key(), 0);
    EXPECT_LE(value.Key(), 0x7FFFFFFF);
    EXPECT_EQ(VxSecuredLong(5, 77).Key(), 77);
}

TEST(VxSecuredLongTest, ThePlainValueIsNotWhatIsStored) {
    // Zero, both its neighbours and both ends of the range: unmasking has to restore all 64 bits,
    // sign included.
    for (std::int64_t v : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::max(),
                           std::numeric_limits<std::int64_t>::min()}) {
        const VxSecuredLong value(v, 0);
        EXPECT_NE(value.MaskedData(), v) << v;
        EXPECT_EQ(value.Data(), v) << v;
        EXPECT_EQ(static_cast<std::int64_t>(value), v) << v;
    }
}

TEST(VxSecuredLongTest, TwoInstancesOfOneValueGenerallyStoreDifferentMasks) {
    int differing = 0;
    for (int i = 0; i < 20; ++i)
        if (VxSecuredLong(1000, 0).MaskedData() != VxSecuredLong(1000, 0).MaskedData()) ++differing;
    // Two draws may coincide, so two equal pairs in 20 are tolerated.
    EXPECT_GE(differing, 18);
}

TEST(VxSecuredLongTest, WritingDrawsAKeyOnlyWhenThereIsNone) {
    VxSecuredLong value;
    EXPECT_EQ(value.Key(), 0);
    EXPECT_EQ(value.Data(), 0);
    value.SetData(42);
    // The first write drew this key; the second must reuse it, so -42 is masked under the same key
    // as 42.
    const std::int64_t key = value.Key();
    EXPECT_NE(key, 0);
    EXPECT_EQ(value.Data(), 42);
    value.SetData(-42);
    EXPECT_EQ(value.Key(), key);
    EXPECT_EQ(value.Data(), -42);
}

TEST(VxSecuredLongTest, AdditionGivesANewInstanceWithItsOwnKey) {
    const VxSecuredLong a(2, 11);
    const VxSecuredLong b(3, 13);
    const VxSecuredLong sum = a + b;
    EXPECT_EQ(sum.Data(), 5);
    EXPECT_NE(sum.Key(), 0);
    EXPECT_NE(sum.Key(), 11);
    EXPECT_NE(sum.Key(), 13);
    // Overflow wraps around: the maximum plus 1 reads back as the minimum.
    const VxSecuredLong wrapped = VxSecuredLong(std::numeric_limits<std::int64_t>::max(), 0) + VxSecuredLong(1, 0);
    EXPECT_EQ(wrapped.Data(), std::numeric_limits<std::int64_t>::min());
}

TEST(VxSecuredLongTest, TheXmlTextReadsBackToTheSameKeyMaskAndValue) {
    // The value needs more than 32 bits, so a narrowing step in writing or reading would show.
    const VxSecuredLong value(-9876543210, 0);
    const std::string text = XmlText(value);
    EXPECT_EQ(text, std::to_string(value.Key()) + "," + std::to_string(value.MaskedData()));
    // Starts with a key and value of its own, so equality afterwards proves that reading replaced
    // both.
    VxSecuredLong other(1, 0);
    ReadText(other, text);
    EXPECT_EQ(other.Key(), value.Key());
    EXPECT_EQ(other.MaskedData(), value.MaskedData());
    EXPECT_EQ(other.Data(), -9876543210);
    EXPECT_EQ(value.GetSchema(), nullptr);
}

TEST(VxSecuredLongTest, ReadingAcceptsBlanksAroundEachNumber) {
    VxSecuredLong value;
    ReadText(value, " 12 ,\t-34 ");
    EXPECT_EQ(value.Key(), 12);
    EXPECT_EQ(value.MaskedData(), -34);
}

TEST(VxSecuredLongTest, TextThatIsNotTwoDecimalsFailsAndChangesNothing) {
    // The last text is above 9223372036854775807, the 64-bit maximum, so a number out of range is
    // an error too.
    for (const char* text : {"", "5", "a,b", "1,", ",2", "1,2,3", "1;2", "1.5,2", "99999999999999999999,1"}) {
        // For "1," the first number is good and the second missing; key 99 and value 7 must
        // survive even that.
        VxSecuredLong value(7, 99);
        EXPECT_THROW(ReadText(value, text), VxPlugin::VxSerializationException) << text;
        EXPECT_EQ(value.Key(), 99) << text;
        EXPECT_EQ(value.Data(), 7) << text;
    }
}

} // namespace
