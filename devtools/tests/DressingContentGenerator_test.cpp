/*
 * Generates the crowd frames into the test's data folder and compares their PNG bytes with the
 * committed ones, then checks that no two of the eight committed pictures are the same.
 */
#include "devtools/DressingContentGenerator.h"

#include "foundation/testing/GameTest.h"

#include "engine/data/FileSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dressing_content_generator_test {

using DressingContentTest = drift::testing::GameTest;

// A file that cannot be read gives an empty string, and two unreadable files would compare as
// equal. The caller therefore checks that one side is not empty before comparing.
std::string Bytes(const std::string& root, const std::string& path) {
    return engine::File::ReadAllText(root + "/Resources/" + path + ".png").value_or("");
}

TEST_F(DressingContentTest, RegeneratedCrowdFramesMatchTheCommittedOnesByteForByte) {
    const std::string out = DataFolder() + "/generated";
    drift::content::GenerateDressingContent(out);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    const std::vector<std::string> paths = drift::content::DressingContent::CrowdFramePaths();
    ASSERT_EQ(paths.size(), 8u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string generated = Bytes(out, path);
        ASSERT_FALSE(generated.empty());
        EXPECT_EQ(generated, Bytes(DRIFT_ASSETS_DIR, path)) << "run drift_content assets";
    }
}

TEST_F(DressingContentTest, EveryCrowdFrameDiffersSoTheCycleMoves) {
    std::set<std::string> pictures;
    // The set keeps equal contents once, so two identical frames among the eight would leave a
    // size of 7.
    for (const std::string& path : drift::content::DressingContent::CrowdFramePaths())
        pictures.insert(Bytes(DRIFT_ASSETS_DIR, path));
    EXPECT_EQ(pictures.size(), 8u) << "four frames, each also on snow";
}

} // namespace dressing_content_generator_test
