#pragma once
// Older form of VxPlugin::VxPattern::VxSingleton: the same instance rules and Instance(), but
// no creation hook and no CreateInstance.

#include "engine/core/Component.h"
#include "foundation/patterns/SingletonState.h"

namespace VxPattern {

template <class T>
class VxBasicSingleton : public engine::MonoBehaviour {
    ENGINE_CLASS(VxBasicSingleton<T>, engine::MonoBehaviour)
protected:
    VxBasicSingleton() = default;

public:
    /// The registered instance, creating it when needed; nullptr once quitting without one.
    static T* Instance() { return State::Instance(); }
    /// Forgets the instance and the quitting flag of T (tests).
    static void ResetForTesting() { State::Reset(); }

    void Awake() override { (void)State::Claim(static_cast<T*>(this)); }
    void OnApplicationQuit() override { State::Quitting() = true; }

private:
    using State = VxPlugin::VxPattern::detail::SingletonState<T>;
};

} // namespace VxPattern
