#pragma once
// Compares a generator's fresh output with the committed assets, path by path, and names every
// file that is missing, left over or different, so a stale commit says what to regenerate.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace devtools_testing {

/// Both maps go from a path below the assets root to the file's bytes.
inline void ExpectSameFiles(const std::map<std::string, std::string>& generated,
                            const std::map<std::string, std::string>& committed) {
    std::vector<std::string> missing, extra, differing;
    for (const auto& [path, bytes] : generated) {
        const auto it = committed.find(path);
        if (it == committed.end()) missing.push_back(path);
        else if (it->second != bytes) differing.push_back(path);
    }
    for (const auto& [path, bytes] : committed)
        if (!generated.contains(path)) extra.push_back(path);
    const auto list = [](const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& p : paths) text += "\n  " + p;
        return text;
    };
    EXPECT_TRUE(missing.empty()) << "not committed (run drift_content assets):" << list(missing);
    EXPECT_TRUE(extra.empty()) << "committed but no longer generated:" << list(extra);
    EXPECT_TRUE(differing.empty()) << "committed file differs:" << list(differing);
}

} // namespace devtools_testing
