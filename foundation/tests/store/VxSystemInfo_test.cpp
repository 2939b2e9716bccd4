/*
 * Checks how an installation id is made on first read and kept in the preferences, and how a
 * second, saved id is copied from it. The fixture gives each test an empty preferences file, so an
 * id is found only if the test stored or generated it. CUSTOM_UUID is shared static state that
 * redirects the preference key, and the fixture clears it before and after each test.
 */
#include "foundation/store/VxSystemInfo.h"

#include "engine/data/PlayerPrefs.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameUtil.h"
#include "foundation/tests/store/StoreTestFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using VxPlugin::VxSystemInfo;

bool IsCanonicalGuid(const std::string& text) {
    // The form of a random GUID in lower case: the third group starts with the version digit 4,
    // the fourth with 8, 9, a or b. regex_match needs the whole text to fit, so surrounding
    // characters fail.
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(text, form);
}

class VxSystemInfoTest : public storetest::StoreTestFolder {};

TEST_F(VxSystemInfoTest, FirstReadMakesAndSavesAGuidThatLaterReadsReturn) {
    const std::string id = VxSystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsCanonicalGuid(id)) << id;
    EXPECT_EQ(PlayerPrefs::GetString("VxUUID"), id);

    // Saved to disk at once: a restart without any other save still finds it.
    PlayerPrefs::ReloadForTesting();
    EXPECT_EQ(PlayerPrefs::GetString("VxUUID"), id);
    EXPECT_EQ(VxSystemInfo::deviceUniqueIdentifier(), id);
}

TEST_F(VxSystemInfoTest, StoredTextIsReturnedAsItStandsAndEmptyTextCountsAsMissing) {
    PlayerPrefs::SetString("VxUUID", "not-a-guid");
    EXPECT_EQ(VxSystemInfo::deviceUniqueIdentifier(), "not-a-guid");

    // The empty value is not returned but overwritten with a new GUID under the same key.
    PlayerPrefs::SetString("VxUUID", "");
    const std::string id = VxSystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsCanonicalGuid(id)) << id;
    EXPECT_EQ(PlayerPrefs::GetString("VxUUID"), id);
}

TEST_F(VxSystemInfoTest, CustomKeyReplacesTheStandardOne) {
    PlayerPrefs::SetString("VxUUID", "standard");
    // A non-empty CUSTOM_UUID is itself the name of the preference key to use. The id under the
    // standard key is neither returned nor changed.
    VxSystemInfo::CUSTOM_UUID = "MyInstallId";

    const std::string id = VxSystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsCanonicalGuid(id)) << id;
    EXPECT_EQ(PlayerPrefs::GetString("MyInstallId"), id);
    EXPECT_EQ(PlayerPrefs::GetString("VxUUID"), "standard");
    EXPECT_EQ(VxSystemInfo::deviceUniqueIdentifier(), id);

    // Clearing it works on the very next read, so the key is chosen at each call.
    VxSystemInfo::CUSTOM_UUID.clear();
    EXPECT_EQ(VxSystemInfo::deviceUniqueIdentifier(), "standard");
}

TEST_F(VxSystemInfoTest, SavedDeviceIdIsCopiedOnceFromTheInstallationId) {
    // Nothing is saved yet, so this call makes the installation id and stores a copy under
    // CONST::UUID_KEY.
    const std::string saved = GameUtil::GetSavedUDID();
    EXPECT_TRUE(IsCanonicalGuid(saved)) << saved;
    EXPECT_EQ(PlayerPrefs::GetString(CONST::UUID_KEY), saved);
    EXPECT_EQ(VxSystemInfo::deviceUniqueIdentifier(), saved);

    // A new installation id does not change the saved one.
    PlayerPrefs::DeleteKey("VxUUID");
    EXPECT_NE(VxSystemInfo::deviceUniqueIdentifier(), saved);
    EXPECT_EQ(GameUtil::GetSavedUDID(), saved);
    EXPECT_FALSE(m_log.Has(LogLevel::Error, "FATAL ERROR - CANNOT FETCH UUID"));
}

TEST_F(VxSystemInfoTest, AnExistingSavedIdIsReturnedWithoutMakingAnInstallationId) {
    PlayerPrefs::SetString(CONST::UUID_KEY, "saved-before");
    EXPECT_EQ(GameUtil::GetSavedUDID(), "saved-before");
    // Asking for the installation id would have created this key, so its absence shows that the
    // saved id is looked up first.
    EXPECT_FALSE(PlayerPrefs::HasKey("VxUUID"));
}

TEST_F(VxSystemInfoTest, AnInstallationIdEqualToTheNoIdMarkerIsAFatalErrorAndGivesTheMarker) {
    // Stored text is returned unchecked, so planting the marker here is enough to make
    // GetSavedUDID find no usable id.
    PlayerPrefs::SetString("VxUUID", CONST::DEFAULT_UUID);
    EXPECT_EQ(GameUtil::GetSavedUDID(), CONST::DEFAULT_UUID);
    EXPECT_TRUE(m_log.Has(LogLevel::Error, "FATAL ERROR - CANNOT FETCH UUID"));
}

} // namespace
