#pragma once
// Fixture of the platform-service tests: the game-test isolation (clean runtime, saved data of
// the test's own) and services created the way the registry creates them.

#include "engine/core/GameObject.h"
#include "foundation/testing/GameTest.h"

#include <string>

namespace VxPlugin::testing {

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
