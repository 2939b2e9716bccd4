#pragma once
// Fixture of the platform-service tests: the game-test isolation (clean runtime, saved data of
// the test's own) and services created the way the registry creates them.

#include "engine/core/GameObject.h"
#include "foundation/testing/GameTest.h"

#include <regex>
#include <string>

namespace VxPlugin::testing {

/// Whether text is a GUID in lower-case hexadecimal groups of 8-4-4-4-12.
inline bool IsGuid(const std::string& text) {
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_match(text, form);
}

/// What a service logs (as information) for a call that this platform does not support.
inline const std::string kUnsupported = "This functionality is not supported by this platform.";

class ServiceTest : public drift::testing::GameTest {
protected:
    /// A service on an object named after its class, as the registry makes it; the log
    /// starts empty after its creation.
    template <class T>
    T* Create() {
        auto* service = engine::GameObject::Create(T::StaticClass().Name())->template AddComponent<T>();
        log.Clear();
        return service;
    }
};

} // namespace VxPlugin::testing
