#pragma once
// Fixture of the platform-service tests: a clean runtime, a preferences file of the test's
// own (removed afterwards), and services created the way the registry creates them.

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"
#include "engine/data/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace VxPlugin::testing {

class ServiceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "drift-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        engine::PlayerPrefs::SetFilePathForTesting(m_dir + "/prefs.json");
    }
    void TearDown() override {
        engine::PlayerPrefs::SetFilePathForTesting("");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        EngineTest::TearDown();
    }

    /// A service on an object named after its class, as the registry makes it; the log
    /// starts empty after its creation.
    template <class T>
    T* Create() {
        auto* service = engine::GameObject::Create(T::StaticClass().Name())->template AddComponent<T>();
        log.Clear();
        return service;
    }

    /// A folder of the test's own, removed after the test.
    const std::string& Folder() const { return m_dir; }

private:
    std::string m_dir;
};

} // namespace VxPlugin::testing
