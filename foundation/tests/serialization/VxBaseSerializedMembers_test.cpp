/*
 * Exercises how a type finds its one asset: Instance() looks for a JSON resource named after the
 * full type name, namespace included. A failed lookup must not stick, so the first test asks
 * twice, writes the file and asks again. Once found, the object is shared until the resource cache
 * is cleared.
 */
#include "foundation/serialization/VxBaseSerializedMembers.h"

#include "engine/data/tests/fixtures/AssetFolderTest.h"

#include <gtest/gtest.h>

namespace VxTestData {

class TuningTable : public VxBaseSerializedMembers<TuningTable> {
    ENGINE_CLASS(TuningTable, VxBaseSerializedMembers<TuningTable>)
public:
    int laps = 3;
    static void Describe(engine::ClassBuilder<TuningTable>& c) { c.Field("laps", &TuningTable::laps); }
};

class OtherTable : public VxBaseSerializedMembers<OtherTable> {
    ENGINE_CLASS(OtherTable, VxBaseSerializedMembers<OtherTable>)
};

} // namespace VxTestData

namespace {

using VxTestData::OtherTable;
using VxTestData::TuningTable;

class VxBaseSerializedMembersTest : public enginetest::AssetFolderTest {};

TEST_F(VxBaseSerializedMembersTest, IsNoneWithoutTheResourceOnEveryReadThenTheAssetOnceItExists) {
    EXPECT_EQ(TuningTable::Instance(), nullptr);
    EXPECT_EQ(TuningTable::Instance(), nullptr);
    WriteResource("VxTestData.TuningTable.json", R"({"laps": 9})");
    TuningTable* table = TuningTable::Instance();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->laps, 9);
    // The same address shows that the second call reuses the loaded object instead of building
    // another.
    EXPECT_EQ(TuningTable::Instance(), table);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(VxBaseSerializedMembersTest, EachTypeHasItsOwnAssetUnderItsFullName) {
    WriteResource("TuningTable.json", R"({"laps": 1})"); // no namespace: not this type's path
    WriteResource("VxTestData.OtherTable.json", "{}");
    EXPECT_EQ(TuningTable::Instance(), nullptr);
    // An empty JSON object is enough to give an asset; no field has to be present.
    EXPECT_NE(OtherTable::Instance(), nullptr);
}

TEST_F(VxBaseSerializedMembersTest, AClearedCacheLoadsTheAssetAgain) {
    WriteResource("VxTestData.TuningTable.json", R"({"laps": 4})");
    ASSERT_NE(TuningTable::Instance(), nullptr);
    // Instance() is asked afresh after this call, and laps can only go from 4 to 5 if the
    // rewritten file is read again.
    engine::Resources::ClearCache();
    WriteResource("VxTestData.TuningTable.json", R"({"laps": 5})");
    ASSERT_NE(TuningTable::Instance(), nullptr);
    EXPECT_EQ(TuningTable::Instance()->laps, 5);
}

} // namespace
