/*
 * Checks the shortcuts that turn tables and text maps into JSON and JSON back into a table or a
 * list. Reading has two typed entry points, and each gives a value only if the text decodes to its
 * own container kind.
 */
#include "foundation/serialization/VxJsonExtensions.h"

#include "foundation/serialization/VxJsonParser.h"

#include "engine/core/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using VxGameplay::Support::ArrayList;
using VxGameplay::Support::Hashtable;
using VxGameplay::Support::TextMap;
using VxGameplay::Support::VxJsonExtensions;
using VxGameplay::Support::VxJsonParser;

using VxJsonExtensionsTest = engine::testing::EngineTest;

TEST_F(VxJsonExtensionsTest, ToJsonWritesTablesAndTextMapsAsObjects) {
    Hashtable table;
    table.Set("speed", engine::Vector3(0, 0, 12.5f));
    table.Set("name", "car01");
    // Members follow the order in which they were set, so speed precedes name.
    EXPECT_EQ(VxJsonExtensions::toJson(table), R"({"speed":(v3,0,0,12.5), "name":"car01"})");
    // A text map comes out sorted by key instead: car precedes lang although it was given second.
    EXPECT_EQ(VxJsonExtensions::toJson(TextMap{{"lang", "EN"}, {"car", "7"}}), R"({"car":"7", "lang":"EN"})");
}

TEST_F(VxJsonExtensionsTest, FromJsonGivesAContainerOnlyOfItsOwnKind) {
    struct Case {
        const char* json;
        bool isTable;
        bool isList;
    };
    // Well-formed text of another kind gives no value, just as malformed text does; the caller
    // can't tell the two apart from the result.
    const std::vector<Case> cases = {
        {R"({"a":[1, 2]})", true, false},
        {"[{}, {}]", false, true},
        {R"("text")", false, false},
        {"(v3,1,2,3)", false, false},
        {R"({"a":[1, 2)", false, false}, // malformed inside
        {"[1, {]", false, false},
    };
    for (const Case& c : cases) {
        const std::optional<Hashtable> table = VxJsonExtensions::hashtableFromJson(c.json);
        EXPECT_EQ(table.has_value(), c.isTable) << c.json;
        const std::optional<ArrayList> list = VxJsonExtensions::arrayListFromJson(c.json);
        EXPECT_EQ(list.has_value(), c.isList) << c.json;
    }
    const std::optional<Hashtable> table = VxJsonExtensions::hashtableFromJson(R"({"a":[1, 2]})");
    ASSERT_TRUE(table.has_value());
    // Encoding the member again checks the nested list's type and contents in one comparison.
    EXPECT_EQ(VxJsonParser::jsonEncode((*table)["a"]), "[1, 2]");
}

} // namespace
